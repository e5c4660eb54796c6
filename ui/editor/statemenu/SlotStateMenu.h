#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/dialogs/DialogHostStack.h"
#include "ui/editor/panels/PanelLayers.h"
#include "ui/editor/slots/SlotMirror.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <functional>
#include <memory>

struct VornaAudioProcessorEditorTestAccess;

// The A/B state menu (a right-click on A or B): copy to the other slot, copy and paste through the state
// clipboard shared by every instance in the process, and reset; with the open box.
class SlotStateMenu
{
public:
    struct Wiring
    {
        VornaAudioProcessor& processor;
        juce::Component& editor;
        juce::ComponentListener& boxListener;
        BarButton& slotAButton;
        BarButton& slotBButton;
        SlotMirror& slots;
        PanelLayers& layers;
        DialogHostStack& dialogs;
        const std::shared_ptr<TransparentCalloutLookAndFeel>& calloutLookAndFeel;
        // Closes the editor's other menu before this one opens.
        std::function<void()> closeOtherMenu;
        const bool& isClosing;
    };

    explicit SlotStateMenu (Wiring);

    juce::Component* getOpenBox() const noexcept { return stateMenuCallout.getComponent(); }

    void showStateMenu (int slot, juce::Component* anchor);
    void closeStateMenu();
    // The box is going: forgets it if it is this menu's.
    void forgetBox (juce::Component& box);
    // Teardown on a host thread: the box counts as gone without touching it.
    void forgetOpenBox() noexcept { stateMenuCallout = nullptr; }

    bool copySlotStateToClipboard (int slot);
    bool pasteSlotStateFromClipboard (int slot);

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    Wiring wiring;
    juce::Component::SafePointer<juce::Component> stateMenuCallout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotStateMenu)
};
