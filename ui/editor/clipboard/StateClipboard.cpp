/*
 * Keeps one process-wide clipboard record behind a critical section and moves slot state between
 * it and a processor's slot bank. Copying builds fresh content from the slot's blob and the
 * editor's view, then writes it in one locked step. Pasting takes a copy, checks it against the
 * receiving processor's parameters, and only then sets the slot's state and meta. Reads return
 * copies, so the lock covers just the copy and is never held across processor calls.
 */
#include "StateClipboard.h"

#include "processor/state/OutsideSlotState.h"
#include "processor/state/StateSlot.h"

#include <cmath>

namespace
{
// A whitespace-only tag counts as empty and becomes the default tag.
juce::String tagOrDefault (const juce::String& tag)
{
    const auto trimmed = tag.trim();
    return trimmed.isEmpty() ? juce::String (nolSig::state::defaultPresetTag) : trimmed;
}
} // namespace

StateClipboardContent StateClipboard::read() const
{
    // The content is returned by value, copied while the lock is held.
    const juce::ScopedLock guard (lock);
    return content;
}

void StateClipboard::write (StateClipboardContent newContent)
{
    const juce::ScopedLock guard (lock);
    content = std::move (newContent);
}

void StateClipboard::clear()
{
    // Default content: an empty blob and no baseline, which checkClipboardContent refuses.
    write ({});
}

StateClipboard& getStateClipboard()
{
    // A function-local static, so it is built once, thread-safely, on first call.
    static StateClipboard clipboard;
    return clipboard;
}

//==============================================================================
std::optional<StateClipboardContent> checkClipboardContent (const StateClipboardContent& content,
                                                            juce::AudioProcessorValueTreeState& parameterState)
{
    // Built fresh from checked values only, so the caller's content is never changed.
    StateClipboardContent checked;

    if (! nolSig::state::checkOutsideSlotBlock (content.stateBlob, parameterState, checked.stateBlob))
        return std::nullopt;

    if (content.hasBaseline)
    {
        if (content.baseline.size() != (size_t) VornaAudioProcessor::numSlotParameters)
            return std::nullopt;

        for (const auto value : content.baseline)
        {
            if (! std::isfinite (value))
                return std::nullopt;

            // Values are already known finite here, and out-of-range ones are clamped, so 1.2
            // becomes 1.0 and -0.1 becomes 0.0.
            checked.baseline.push_back (juce::jlimit (0.0f, 1.0f, value));
        }
    }

    checked.presetTag = tagOrDefault (content.presetTag);
    checked.hasBaseline = content.hasBaseline;
    // The dirty mark survives only together with a baseline.
    checked.dirty = content.hasBaseline && content.dirty;
    return checked;
}

bool isClipboardUsable (const StateClipboard& clipboard, juce::AudioProcessorValueTreeState& parameterState)
{
    return checkClipboardContent (clipboard.read(), parameterState).has_value();
}

bool copySlotToClipboard (VornaAudioProcessor& processor, int slot, const ClipboardSlotView& view, StateClipboard& clipboard)
{
    StateClipboardContent content;

    // The slot index is clamped to 0 or 1, so slot 5 copies slot 1.
    if (! processor.getSlotBank().getSlotState (juce::jlimit (0, 1, slot), content.stateBlob))
        return false;

    content.presetTag = tagOrDefault (view.presetTag);
    content.dirty = view.dirty;
    content.hasBaseline = view.hasBaseline;
    // The view's array has exactly numSlotParameters entries, so a copied baseline always passes
    // the size check on paste.
    content.baseline.assign (view.baseline.begin(), view.baseline.end());
    clipboard.write (std::move (content));
    return true;
}

bool pasteClipboardToSlot (VornaAudioProcessor& processor, int slot, const StateClipboard& clipboard)
{
    slot = juce::jlimit (0, 1, slot);
    const auto checked = checkClipboardContent (clipboard.read(), processor.getParameterState());

    // Meta is set only after the state is accepted, so a refused state leaves the slot's tag and
    // baseline as they were.
    if (! checked.has_value() || ! processor.getSlotBank().setSlotState (slot, checked->stateBlob))
        return false;

    processor.getSlotBank().setSlotMeta (slot, checked->presetTag, checked->dirty, checked->hasBaseline, checked->baseline);
    return true;
}
