// The A/B state menu (right-click on A or B): copy to the other slot, copy and paste through the state
// clipboard, reset; and the editor's mirror of the processor's slot tags, flags and baselines.

#include "VornaAudioProcessorEditor.h"

#include "ui/editor/clipboard/SlotTreeValues.h"
#include "ui/editor/clipboard/StateClipboard.h"
#include "ui/editor/statemenu/StateMenuCallout.h"

namespace
{
// The menu opens a little above the button it belongs to.
constexpr int anchorLift = 12;
} // namespace

//==============================================================================
void VornaAudioProcessorEditor::showStateMenu (int slot, juce::Component* anchor)
{
    if (isClosing || anchor == nullptr)
        return;

    slot = juce::jlimit (0, 1, slot);

    if (auto* open = dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()); open != nullptr && open->isShowing())
        closeStateMenu();

    closeOpenMenus();

    const bool pasteEnabled = isClipboardUsable (getStateClipboard(), audioProcessor.getParameterState());
    const int other = 1 - slot;
    using Safe = juce::Component::SafePointer<VornaAudioProcessorEditor>;
    const Safe safe (this);

    auto copyToOther = [safe, slot, other] {
        if (safe != nullptr && ! safe->isClosing && safe->audioProcessor.getSlotBank().copySlot (slot, other))
        {
            safe->refreshSlotView (other);
            safe->flashSlotButton (other);
        }
    };

    auto copyState = [safe, slot] {
        if (safe != nullptr && ! safe->isClosing && safe->copySlotStateToClipboard (slot))
            safe->flashSlotButton (slot);
    };

    auto pasteState = [safe, slot] {
        if (safe != nullptr && ! safe->isClosing && safe->pasteSlotStateFromClipboard (slot))
            safe->flashButton (slot == 0 ? &safe->slotAButton : &safe->slotBButton, 0.35f);
    };

    auto reset = [safe, slot] {
        if (safe != nullptr && ! safe->isClosing && safe->audioProcessor.getSlotBank().resetSlotToDefaults (slot))
        {
            safe->refreshSlotView (slot);
            safe->flashButton (slot == 0 ? &safe->slotAButton : &safe->slotBButton, 0.3f);
        }
    };

    auto chosen = [safe] {
        if (safe != nullptr)
            safe->closeStateMenu();
    };

    auto menu = std::make_unique<NolStateMenu> (slot == 0 ? "Copy A to B" : "Copy B to A", pasteEnabled,
                                                std::move (copyToOther), std::move (copyState), std::move (pasteState),
                                                std::move (reset), std::move (chosen));
    const auto target = getLocalArea (anchor->getParentComponent(), anchor->getBounds()).translated (0, -anchorLift);
    auto& box = nolStateMenu::launch (std::move (menu), target, *this, calloutLookAndFeel, this);

    stateMenuCallout = &box;
    restackLayers();

    bringTopDialogToFront();
}

void VornaAudioProcessorEditor::closeStateMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // As for the preset menu: a host thread that closes the editor holds the lock and closes the box itself,
    // or the box would outlive the editor with the editor still listening to it.
    if (! mayTouchComponents())
    {
        if (! isClosing)
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                if (safe != nullptr)
                    safe->closeStateMenu();
            });

        return;
    }

    // While the editor is being destroyed the box goes at once, with no delayed work.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()))
        nolStateMenu::close (*box, this, isClosing);

    stateMenuCallout = nullptr;
}

//==============================================================================
bool VornaAudioProcessorEditor::copySlotStateToClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);
    const auto& entry = slotMirror[(size_t) slot];

    ClipboardSlotView view;
    view.presetTag = entry.presetTag;
    view.dirty = entry.dirty;
    view.hasBaseline = entry.hasBaseline;
    view.baseline = entry.baseline;
    return copySlotToClipboard (audioProcessor, slot, view, getStateClipboard());
}

bool VornaAudioProcessorEditor::pasteSlotStateFromClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);

    if (! pasteClipboardToSlot (audioProcessor, slot, getStateClipboard()))
        return false;

    refreshSlotView (slot);
    return true;
}

void VornaAudioProcessorEditor::refreshSlotView (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    // The slot's sound and tag came from elsewhere (copy, paste, reset): the arrows start from its tag again.
    if (slot == triedPreset.slot)
        triedPreset = {};

    if (! mirrorSlotBaseline (slot))
    {
        refreshSlotPresetTag (slot);
        auto& entry = slotMirror[(size_t) slot];
        const auto source = audioProcessor.getSlotBank().getSnapshot (slot);
        entry.dirty = source.dirty;
        entry.hasBaseline = source.hasBaseline;

        if (entry.hasBaseline)
            entry.baseline = source.baseline;
    }

    updatePresetDisplay();
    repaint();
}

bool VornaAudioProcessorEditor::mirrorSlotBaseline (int slot)
{
    if (slot != 0 && slot != 1)
        return false;

    juce::ValueTree tree;

    auto& bank = audioProcessor.getSlotBank();

    if (! bank.getSlotTree (slot, tree))
        return false;

    juce::String tagA, tagB;
    bank.getSlotPresetTags (tagA, tagB);

    auto& entry = slotMirror[(size_t) slot];
    const auto source = bank.getSnapshot (slot);
    entry.presetTag = presetTagOrDefault (slot == 0 ? tagA : tagB);

    if (source.hasBaseline)
    {
        entry.baseline = source.baseline;
    }
    else
    {
        for (size_t i = 0; i < entry.baseline.size(); ++i)
        {
            auto* p = slotParameters[i];
            float value = 0.0f;

            if (p == nullptr)
                value = 0.0f;
            else if (float stored = 0.0f; findParamValueInTree (tree, p->getParameterID(), stored))
                value = toBaselineValue (p->getNormalisableRange().convertTo0to1 (stored));
            else
                value = p->getValue();

            entry.baseline[i] = value;
        }
    }

    entry.hasBaseline = true;
    entry.dirty = source.dirty;
    return true;
}
