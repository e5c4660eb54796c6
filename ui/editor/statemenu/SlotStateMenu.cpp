// The A/B state menu (right-click on A or B): copy to the other slot, copy and paste through the state
// clipboard, reset.

#include "SlotStateMenu.h"

#include "StateMenuCallout.h"
#include "ui/editor/EditorTeardownLock.h"
#include "ui/editor/clipboard/StateClipboard.h"

namespace
{
// The menu opens a little above the button it belongs to.
constexpr int anchorLift = 12;

using EditorPointer = juce::Component::SafePointer<juce::Component>;
} // namespace

SlotStateMenu::SlotStateMenu (Wiring w)
    : wiring (std::move (w))
{
}

void SlotStateMenu::showStateMenu (int slot, juce::Component* anchor)
{
    if (wiring.isClosing || anchor == nullptr)
        return;

    slot = juce::jlimit (0, 1, slot);

    if (auto* open = dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()); open != nullptr && open->isShowing())
        closeStateMenu();

    wiring.closeOtherMenu();

    const bool pasteEnabled = isClipboardUsable (getStateClipboard(), wiring.processor.getParameterState());
    const int other = 1 - slot;
    const EditorPointer safe (&wiring.editor);
    auto* slotButton = slot == 0 ? &wiring.slotAButton : &wiring.slotBButton;

    auto copyToOther = [this, safe, slot, other] {
        if (safe != nullptr && ! wiring.isClosing && wiring.processor.getSlotBank().copySlot (slot, other))
        {
            wiring.slots.refreshSlotView (other);
            wiring.layers.flashSlotButton (other);
        }
    };

    auto copyState = [this, safe, slot] {
        if (safe != nullptr && ! wiring.isClosing && copySlotStateToClipboard (slot))
            wiring.layers.flashSlotButton (slot);
    };

    auto pasteState = [this, safe, slot, slotButton] {
        if (safe != nullptr && ! wiring.isClosing && pasteSlotStateFromClipboard (slot))
            wiring.layers.flashButton (slotButton, 0.35f);
    };

    auto reset = [this, safe, slot, slotButton] {
        if (safe != nullptr && ! wiring.isClosing && wiring.processor.getSlotBank().resetSlotToDefaults (slot))
        {
            wiring.slots.refreshSlotView (slot);
            wiring.layers.flashButton (slotButton, 0.3f);
        }
    };

    auto chosen = [this, safe] {
        if (safe != nullptr)
            closeStateMenu();
    };

    auto menu = std::make_unique<NolStateMenu> (slot == 0 ? "Copy A to B" : "Copy B to A", pasteEnabled,
                                                std::move (copyToOther), std::move (copyState), std::move (pasteState),
                                                std::move (reset), std::move (chosen));
    const auto target = wiring.editor.getLocalArea (anchor->getParentComponent(), anchor->getBounds()).translated (0, -anchorLift);
    auto& box = nolStateMenu::launch (std::move (menu), target, wiring.editor, wiring.calloutLookAndFeel,
                                      &wiring.boxListener, [this, safe] {
                                          if (safe != nullptr && ! wiring.isClosing)
                                              closeStateMenu();
                                      });

    stateMenuCallout = &box;
    wiring.layers.restackLayers();
    wiring.dialogs.bringTopDialogToFront();
}

void SlotStateMenu::closeStateMenu()
{
    // As for the preset menu: a host thread that closes the editor holds the lock and closes the box itself,
    // or the box would outlive the editor with the editor still listening to it.
    if (! EditorTeardownLock::mayTouchComponentsOrPost (wiring.editor, wiring.isClosing, [this] { closeStateMenu(); }))
        return;

    // While the editor is being destroyed the box goes at once, with no delayed work.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()))
        nolStateMenu::close (*box, &wiring.boxListener, wiring.isClosing);

    stateMenuCallout = nullptr;
}

void SlotStateMenu::forgetBox (juce::Component& box)
{
    if (stateMenuCallout.getComponent() == &box)
        stateMenuCallout = nullptr;
}

//==============================================================================
bool SlotStateMenu::copySlotStateToClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);
    const auto& entry = wiring.slots.getEntry (slot);

    ClipboardSlotView view;
    view.presetTag = entry.presetTag;
    view.dirty = entry.dirty;
    view.hasBaseline = entry.hasBaseline;
    view.baseline = entry.baseline;
    return copySlotToClipboard (wiring.processor, slot, view, getStateClipboard());
}

bool SlotStateMenu::pasteSlotStateFromClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);

    if (! pasteClipboardToSlot (wiring.processor, slot, getStateClipboard()))
        return false;

    wiring.slots.refreshSlotView (slot);
    return true;
}
