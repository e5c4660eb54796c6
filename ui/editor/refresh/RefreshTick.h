#pragma once

#include "ParameterViews.h"
#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/NolSigPanelToggleHitboxButton.h"
#include "ui/kit/SimpleVUMeter.h"
#include "ui/kit/SmallKnobTextOverlay.h"

#include <functional>

// What the editor's 16 ms timer does: steps every animation, lets the views follow the parameters and, at
// most every 16 ms, follows the transport (the meters rest while it stops) and the bus layout, and ticks
// the meters.
class RefreshTick
{
public:
    struct Widgets
    {
        NolSigPanelToggleHitboxButton& logoHitbox;
        EphemeralOverlay& dimOverlay;
        EphemeralOverlay& presetFlashOverlay;
        EphemeralOverlay& buttonFlashOverlay;
        IOVerticalSlider& inputSlider;
        IOVerticalSlider& outputSlider;
        SmallKnobTextOverlay& hpfOverlay;
        SmallKnobTextOverlay& mixOverlay;
        SmallKnobTextOverlay& lpfOverlay;
        InteractiveSlider& biteSaturationSlider;
        InteractiveSlider& driveSaturationSlider;
        MsDelayForPhaseControl& delayBox;
        SimpleVUMeter& inputMeter;
        SimpleVUMeter& outputMeter;
    };

    RefreshTick (VornaAudioProcessor&, ParameterViews&, Widgets, std::function<void()> refreshParameterViews);

    // The bus layout as the editor opens.
    void takeBusLayout();
    // The slow tick starts counting from now.
    void restart() { lastSlowTickMs = juce::Time::getMillisecondCounter(); }
    void tick();
    void tickAnimations (juce::uint32 nowMs);

    // Whether the meters move: false while the host's transport stands.
    bool isMeterActive() const noexcept { return meterActive; }

private:
    VornaAudioProcessor& audioProcessor;
    ParameterViews& views;
    Widgets w;
    std::function<void()> refreshParameterViews;

    int busInputChannels = -1;
    int busOutputChannels = -1;
    juce::uint32 lastSlowTickMs = 0;
    bool meterActive = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefreshTick)
};
