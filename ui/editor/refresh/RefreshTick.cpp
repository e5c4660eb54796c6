// The editor's 16 ms timer: animations, the views following the parameters, the meters and the bus layout.

#include "RefreshTick.h"

namespace
{
// Minimum milliseconds between slow passes; a tick arriving a little early skips the slow part
// until a later one.
constexpr juce::uint32 slowTickMs = 16;
} // namespace

RefreshTick::RefreshTick (VornaAudioProcessor& p, ParameterViews& v, Widgets widgets, std::function<void()> refresh)
    : audioProcessor (p)
    , views (v)
    , w (widgets)
    , refreshParameterViews (std::move (refresh))
{
}

void RefreshTick::takeBusLayout()
{
    const auto layout = audioProcessor.getBusesLayout();
    busInputChannels = ParameterViews::mainBusChannels (layout, true);
    busOutputChannels = ParameterViews::mainBusChannels (layout, false);
}

void RefreshTick::tick()
{
    // Animations and the parameter views are stepped on every tick, before the slow gate.
    const auto now = juce::Time::getMillisecondCounter();
    tickAnimations (now);
    refreshParameterViews();

    // Unsigned subtraction keeps the gap right when the millisecond counter wraps.
    if ((juce::uint32) (now - lastSlowTickMs) < slowTickMs)
        return;

    lastSlowTickMs = now;
    // Read through isMeterActive.
    meterActive = audioProcessor.isTransportActive();

    const auto layout = audioProcessor.getBusesLayout();
    const int in = ParameterViews::mainBusChannels (layout, true);
    const int out = ParameterViews::mainBusChannels (layout, false);

    // The counts start at -1, so without takeBusLayout the first slow pass always rewrites the
    // channel-mode text.
    if (in != busInputChannels || out != busOutputChannels)
    {
        busInputChannels = in;
        busOutputChannels = out;
        views.updateChannelModeText();
    }

    // The meters tick only on slow passes.
    w.inputMeter.tick();
    w.outputMeter.tick();
}

void RefreshTick::tickAnimations (juce::uint32 nowMs)
{
    w.logoHitbox.tick (nowMs);

    for (auto* overlay : { &w.dimOverlay, &w.presetFlashOverlay, &w.buttonFlashOverlay })
        overlay->tick (nowMs);

    w.inputSlider.tick (nowMs);
    w.outputSlider.tick (nowMs);

    for (auto* overlay : { &w.hpfOverlay, &w.mixOverlay, &w.lpfOverlay })
        overlay->tick (nowMs);

    w.biteSaturationSlider.tick (nowMs);
    w.driveSaturationSlider.tick (nowMs);
    w.delayBox.tick (nowMs);
}
