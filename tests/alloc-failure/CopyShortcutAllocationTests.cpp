// The copy shortcut under memory pressure: an allocation that fails inside the slot copy must end in the
// key handler, never leave it (an exception out of a host's key event ends the host).

#include "FailingAllocator.h"
#include "processor/VornaAudioProcessor.h"
#include "processor/params/ParameterIds.h"
#include "ui/editor/VornaAudioProcessorEditor.h"
#include "ui/editor/shortcuts/ShortcutKeys.h"

#include <gtest/gtest.h>

namespace
{
float slotDrive (VornaAudioProcessor& processor, int slot)
{
    juce::ValueTree tree;

    if (! processor.getSlotBank().getSlotTree (slot, tree))
        return -1.0f;

    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == nolSig::ParamIds::vornaDrive)
            return (float) child.getProperty ("value");

    return -1.0f;
}

TEST (CopyShortcutUnderMemoryPressure, AFailedAllocationInTheCopyStaysInsideTheKeyHandler)
{
    VornaAudioProcessor processor;
    VornaAudioProcessorEditor editor (processor);

    auto* drive = processor.getParameterState().getParameter (nolSig::ParamIds::vornaDrive);
    ASSERT_NE (drive, nullptr);
    drive->setValueNotifyingHost (0.9f);
    const auto driveInB = slotDrive (processor, 1);
    const auto driveInA = drive->convertFrom0to1 (0.9f);
    ASSERT_NE (driveInB, driveInA);

    // Each of the copy's first allocations failing in turn: the copy does not happen and nothing escapes.
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE (n);
        const auto failuresBefore = vornaTest::allocation::failuresSoFar();
        vornaTest::allocation::failAfter (n);
        EXPECT_NO_THROW (editor.handleCommandMessage (nolUiShortcuts::copySlotToOtherCommand));
        vornaTest::allocation::failAfter (0);

        ASSERT_EQ (vornaTest::allocation::failuresSoFar(), failuresBefore + 1) << "no allocation failed";
        EXPECT_EQ (slotDrive (processor, 1), driveInB);
    }

    // With memory to spare the same key copies.
    editor.handleCommandMessage (nolUiShortcuts::copySlotToOtherCommand);
    EXPECT_NEAR (slotDrive (processor, 1), driveInA, 1.0e-4f);
}
} // namespace
