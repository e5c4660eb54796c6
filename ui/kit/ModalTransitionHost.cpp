/*
 * Fades a dialog layer in and out from a timer. Each 16 ms frame turns the time since
 * `fadeStartMs` into a smoothstep progress, sets the content holder's alpha from it and moves
 * `dimLevel`, which paint draws as black over the whole layer. A fade-out first hands any dim to
 * another host under the same parent that is not fading out. It calls its callback once, when the
 * progress reaches 1.
 */
#include "ui/kit/ModalTransitionHost.h"

namespace nolSig::ui
{
namespace
{
juce::uint8 alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    // Nearest integer, ties to even.
    return (juce::uint8) std::nearbyint (255.0f * alpha);
}
} // namespace

ModalTransitionHost::ModalTransitionHost()
    : contentHolder (std::make_unique<juce::Component>())
{
    addAndMakeVisible (*contentHolder);
    contentHolder->setAlpha (0.0f);

    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (true);
}

ModalTransitionHost::~ModalTransitionHost()
{
    // The timer is stopped before anything is released, so no frame runs against a half-destroyed
    // host.
    juce::Timer::stopTimer();
    setLookAndFeel (nullptr);
    onFadeOutFinished = nullptr;
    contentHolder.reset();
}

double ModalTransitionHost::now() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounterHiRes();
}

void ModalTransitionHost::setClock (std::function<double()> newClock)
{
    clock = std::move (newClock);
}

void ModalTransitionHost::beginFadeOut (std::function<void()> callback)
{
    if (fadingOut)
        return;

    fadingOut = true;
    onFadeOutFinished = std::move (callback);
    // The fade-out scales from the alpha the holder has now, so a fade-out started halfway through
    // the fade-in does not jump back to full opacity.
    holderAlphaAtFadeOut = contentHolder != nullptr ? contentHolder->getAlpha() : 0.0f;
    dimFrom = dimLevel;

    if (dimming)
    {
        if (auto* parent = getParentComponent())
        {
            // Searches from the topmost child down. The first other host that is still open takes
            // over the current dim level, and this host stops painting its own dim.
            for (int i = parent->getNumChildComponents(); --i >= 0;)
            {
                auto* other = dynamic_cast<ModalTransitionHost*> (parent->getChildComponent (i));

                if (other != nullptr && other != this && ! other->fadingOut)
                {
                    other->dimming = true;
                    other->dimLevel = dimLevel;
                    other->dimFrom = dimLevel;
                    other->repaint();
                    dimming = false;
                    break;
                }
            }
        }
    }

    if (contentHolder != nullptr)
        contentHolder->setEnabled (false);

    fadeStartMs = now();
    juce::Timer::startTimer (frameIntervalMs);
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (! dimming)
        return;

    g.fillAll (juce::Colours::black.withAlpha (alphaByte (fullDimAlpha * dimLevel)));
}

void ModalTransitionHost::timerCallback()
{
    // t is the clamped progress and s is smoothstep, e.g. 62.5 ms into 250 gives t = 0.25 and s =
    // 0.0625 × 2.5 = 0.15625.
    const auto t = juce::jlimit (0.0, 1.0, (now() - fadeStartMs) / fadeDurationMs);
    const auto s = (float) (t * t * (3.0 - 2.0 * t));

    const auto holderAlpha = fadingOut ? (1.0f - s) * holderAlphaAtFadeOut : s;

    if (contentHolder != nullptr)
        contentHolder->setAlpha ((float) juce::jlimit (0, 255, juce::roundToInt (255.0f * holderAlpha)) / 255.0f);

    // On the way in, the dim rises from `dimFrom` to 1; on the way out, it falls from `dimFrom` to
    // 0.
    dimLevel = fadingOut ? (1.0f - s) * dimFrom : dimFrom + (1.0f - dimFrom) * s;
    repaint();

    if (t >= 1.0)
    {
        juce::Timer::stopTimer();

        if (fadingOut)
        {
            // The callback is moved out and cleared before it is called, so it runs only once even
            // if it re-enters the host.
            auto finished = std::move (onFadeOutFinished);
            onFadeOutFinished = nullptr;

            if (finished != nullptr)
                finished();
        }
    }
}
} // namespace nolSig::ui
