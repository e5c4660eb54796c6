#pragma once

#include "PresetActions.h"
#include "PresetNavigator.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <functional>
#include <memory>

struct VornaAudioProcessorEditorTestAccess;

// The preset menu: a call-out box under the preset display with the presets grouped by folder (sections fold
// and stay folded while the editor is open), "Save Preset" and "Delete Current Preset". It keeps the open
// box, the hover lock on "<", the display and ">" while the box is open, and the short guard that stops
// the click which closed the menu from opening it again.
class PresetMenu
{
public:
    struct Wiring
    {
        juce::Component& editor;
        // Hears the box hide and go (the editor, which forwards to closeOpenMenus' clean-up).
        juce::ComponentListener& boxListener;
        BarButton& prevPresetButton;
        BarButton& presetDisplay;
        BarButton& nextPresetButton;
        PresetNavigator& navigator;
        PresetActions& actions;
        SlotMirror& slots;
        PanelLayers& layers;
        const std::shared_ptr<TransparentCalloutLookAndFeel>& calloutLookAndFeel;
        // Closes the editor's other menu before this one opens.
        std::function<void()> closeOtherMenu;
        const bool& isClosing;
    };

    explicit PresetMenu (Wiring);

    juce::Component* getOpenBox() const noexcept { return presetCallout.getComponent(); }

    void togglePresetMenu();
    void showPresetMenu();
    // Closes the preset menu (only it; the A/B state menu has its own close).
    void closeOpenMenus();
    bool isPresetMenuReopenBlocked() const;
    void blockPresetMenuReopen();

    // The box is going: forgets it if it is the menu's.
    void forgetBox (juce::Component& box);
    // Teardown on a host thread: the box counts as gone without touching it.
    void forgetOpenBox() noexcept { presetCallout = nullptr; }
    void releasePresetMenuHoverLocks();
    void resetTopBarHover();

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    Wiring wiring;
    std::shared_ptr<PresetSectionStates> sectionExpanded = std::make_shared<PresetSectionStates>();
    juce::Component::SafePointer<juce::Component> presetCallout;
    juce::uint32 presetMenuReopenBlockedUntil = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
