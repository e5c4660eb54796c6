#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nolSig::ui
{
// A full-size transparent layer that dims what lies behind it and fades its content in and out. The
// content sits in `contentHolder`, whose alpha is the fade; the dim is this component's own paint, so
// the content is never darkened by it. A host that starts fading out hands its dim to the next open host
// below it, so stacked dialogs never dim twice or flash.
//
// The fade-in is started by whoever shows the host: set `dimFrom` and `dimLevel`, set `fadeStartMs` to
// `now()` and start the timer at 16 ms.
class ModalTransitionHost : public juce::Component, public juce::Timer
{
public:
    static constexpr double fadeDurationMs = 250.0;
    static constexpr int frameIntervalMs = 16;
    static constexpr float fullDimAlpha = 0.55f;

    ModalTransitionHost();
    ~ModalTransitionHost() override;

    // Starts the fade-out; only the first call counts, later callbacks are dropped without being called.
    void beginFadeOut (std::function<void()> callback);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // The clock of the fades, in milliseconds of the high-resolution counter unless replaced (tests step it).
    double now() const;
    void setClock (std::function<double()> newClock);

    std::unique_ptr<juce::Component> contentHolder;
    std::function<void()> onFadeOutFinished;
    double fadeStartMs = 0.0;
    float holderAlphaAtFadeOut = 0.0f;
    float dimFrom = 0.0f;
    float dimLevel = 0.0f;
    bool fadingOut = false;
    bool dimming = true;

private:
    std::function<double()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace nolSig::ui
