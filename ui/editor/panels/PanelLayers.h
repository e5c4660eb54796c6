#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/dialogs/DialogHostStack.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"

#include <array>
#include <functional>

struct VornaAudioProcessorEditorTestAccess;

// The editor's panels and layers: the info, settings and saturation panels with their fades, the click
// anywhere that closes the info panel (the global mouse closer), the stacking of the layers (bypass dim,
// panels, top bar, flashes, open menus, the top dialog), the bypass dim and the flashes that acknowledge a
// click or a loaded preset.
class PanelLayers
{
public:
    // The editor's widgets this works on; all of them outlive it.
    struct Widgets
    {
        juce::Component& editor;
        EphemeralOverlay& dimOverlay;
        InfoPanel& infoPanel;
        InfoPanel& settingsPanel;
        InfoPanel& saturationPanel;
        juce::Component& logoHitbox;
        BarButton& prevPresetButton;
        BarButton& nextPresetButton;
        BarButton& presetDisplay;
        BarButton& slotAButton;
        BarButton& slotBButton;
        BarButton& settingsToggleButton;
        EphemeralOverlay& presetFlashOverlay;
        EphemeralOverlay& buttonFlashOverlay;
        InteractiveSlider& biteSaturationSlider;
        InteractiveSlider& driveSaturationSlider;
    };

    struct Wiring
    {
        VornaAudioProcessor& processor;
        DialogHostStack& dialogs;
        const bool& isClosing;
        // The open preset menu's and state menu's call-out boxes (either may be null).
        std::function<std::array<juce::Component*, 2>()> openCallouts;
        std::function<void()> refreshParameterViews;
    };

    PanelLayers (Widgets, Wiring);
    ~PanelLayers();

    void restackLayers();
    // Fades the bypass dim in or out and restacks the layers above it.
    void fadeBypassDim (bool bypassed);
    bool isBypassDimShown() const noexcept { return dimShown; }

    void toggleInfoPanel();
    void setSettingsPanelVisible (bool show);
    bool toggleSaturationPanel();

    void setGlobalMouseCloserActive (bool on);
    // Teardown on a host thread: the closer counts as gone without touching the desktop.
    void forgetGlobalMouseCloser() noexcept { mouseCloserRegistered = false; }
    // Whether a press on this component closes the info panel: one outside the panel and the logo. Decided
    // by the component pressed, never by screen positions: an embedded editor learns where its host window
    // lies only from its own window's events.
    bool shouldCloseInfoPanelFor (const juce::Component* pressed) const;
    void handleCloseClick (const juce::MouseEvent&, bool fromEditor);

    void flashButton (juce::Component* button, float peakAlpha);
    void flashSlotButton (int slot);
    // The flash over the preset display that acknowledges a loaded preset.
    void flashPresetDisplay();

    void cancelAnimations() { panelAnimator.cancelAllAnimations (true); }

    // Listens to every mouse press while the info panel is open, so a click outside it closes it.
    class NolSigGlobalMouseCloser final : public juce::MouseListener
    {
    public:
        explicit NolSigGlobalMouseCloser (PanelLayers& layers);
        void mouseDown (const juce::MouseEvent&) override;

    private:
        PanelLayers& layers;
        juce::Component::SafePointer<juce::Component> editor;
    };

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    void keepMenusAndDialogAbove();

    Widgets w;
    Wiring wiring;

    bool dimShown = false;
    bool saturationPanelVisible = false;
    juce::ComponentAnimator panelAnimator;
    NolSigGlobalMouseCloser mouseCloser { *this };
    bool mouseCloserRegistered = false;
    juce::uint32 lastCloseClickTime = 0;
    juce::Point<int> lastCloseClickPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelLayers)
};
