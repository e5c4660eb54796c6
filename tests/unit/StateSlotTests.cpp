/*
 * Exercises the processor's two state slots through its slot bank: switching, copying, resetting
 * to defaults, pasting encoded blocks, refusing unusable blocks, trimming preset tags and
 * baselining on preset load. The fixture pumps the message loop and prepares the processor so both
 * slot blocks are seeded. It then baselines slot 0 and clears the UI-refresh and poller flags, so
 * each test starts with two populated slots and no pending requests. Stored blocks are read under
 * the slot-state spin lock, decoded with treeOf and queried with valueIn. Plain TEST cases build
 * their own unprepared processor to see the unseeded behaviour.
 */
#include "ProcessorTestAccess.h"
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/SlotStateBlock.h"

using namespace vornaTest;

namespace
{
// Each test gets a fresh processor, constructed as a member before SetUp runs.
class Slots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Gives message-thread work queued during construction a chance to run before the slots
        // are seeded.
        runMessageLoop (30);
        processor.prepareToPlay (48000.0, 512); // seeds both slot blocks with the live state
        // Re-baselines slot 0 against the prepared live state, so dirty checks compare against
        // this state rather than the one from construction.
        processor.getSlotBank().captureSlotBaseline (0);
        // Seeding raises requests; clearing them lets a test assert that its own operation raised
        // one.
        clearRequests();
    }

    // Resets both the editor refresh flag and the poller's pending flag.
    void clearRequests()
    {
        TestAccess::uiRefreshPending (processor).store (false);
        TestAccess::poller (processor).pending.store (false);
    }

    // Copies the stored block out while holding the slot-state lock, so the read never overlaps a
    // write to the same block.
    juce::MemoryBlock blockOf (int slot)
    {
        const nolSig::rt::SpinLock::ScopedLock lock (TestAccess::slotStateLock (processor));
        return TestAccess::storedBlock (processor, (size_t) slot);
    }

    // Returns the tags as (slot A, slot B).
    std::pair<juce::String, juce::String> tags()
    {
        juce::String a, b;
        processor.getSlotBank().getSlotPresetTags (a, b);
        return { a, b };
    }

    // A slot block holding the live state with one parameter changed.
    juce::MemoryBlock liveStateWith (const char* id, double value)
    {
        // Works on a copy of the parameter tree so the live parameters stay as they are. If no
        // child has the id, the invalid child ignores setProperty and the block holds the
        // unchanged live state.
        auto tree = processor.getParameterState().copyState();
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        juce::MemoryBlock block;
        nolSig::state::encodeStateTree (tree, block);
        return block;
    }

    VornaAudioProcessor processor;
};
} // namespace

// Slot A is tagged and given drive 7 and bypass on, then switched away from and back. Drive and
// tone follow their slots while bypass stays put.
TEST_F (Slots, SwitchingStoresTheOutgoingSlotAndAppliesTheIncomingOneKeepingBypass)
{
    processor.getSlotBank().setSlotPresetTag (0, "User/Crunch");
    setValue (processor, nolSig::ParamIds::vornaDrive, 7.0f);
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);

    // A is stored first, so block 0 reads drive 7. Then B's seeded block, holding drive 5, is
    // applied. Bypass is not in slot blocks and stays 1.
    processor.getSlotBank().switchToSlotB();
    EXPECT_FALSE (processor.getSlotBank().isStateA());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (1).hasBaseline) << "landing on a slot without a baseline captures one";
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).dirty);
    EXPECT_DOUBLE_EQ (valueIn (treeOf (blockOf (0)), nolSig::ParamIds::vornaDrive), 7.0);
    EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load());

    // Tone is changed on B only. Switching back stores B and applies A, so tone returns to A's
    // stored 5 and drive returns to 7.
    setValue (processor, nolSig::ParamIds::vornaTone, 1.0f);
    processor.getSlotBank().switchToSlotA();
    EXPECT_TRUE (processor.getSlotBank().isStateA());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 7.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (0).dirty) << "drive 7 against a baseline of 5";
    // Only slot 0 was tagged, so B keeps the default tag.
    EXPECT_EQ (tags(), std::make_pair (juce::String ("User/Crunch"), juce::String ("Factory/Default")));
    // After a switch returns, neither the swap flag nor tracking suppression may be left set.
    EXPECT_FALSE (processor.getSlotBank().isStateSwapActive());
    EXPECT_FALSE (processor.getSlotBank().isParameterTrackingSuppressed());
}

TEST_F (Slots, SwitchingToTheActiveSlotDoesNothing)
{
    const auto before = blockOf (0);
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    // The setValue above may raise requests; clearing them here isolates the switch.
    clearRequests();

    // A is already active, so the drive of 9 is not written into block 0 and no refresh is
    // requested.
    processor.getSlotBank().switchToSlotA();
    EXPECT_EQ (blockOf (0), before);
    EXPECT_FALSE (TestAccess::uiRefreshPending (processor).load());
}

// Without prepareToPlay the processor's slot B block stays empty.
TEST (SlotsUnseeded, SwitchingToAnEmptySlotStoresTheLiveStateAndStaysPut)
{
    VornaAudioProcessor processor;
    setValue (processor, nolSig::ParamIds::vornaDrive, 3.0f);
    TestAccess::uiRefreshPending (processor).store (false);

    // B has nothing to apply, so the live state is stored into A and A stays active, yet a refresh
    // is still requested.
    processor.getSlotBank().switchToSlotB();
    EXPECT_TRUE (processor.getSlotBank().isStateA());
    EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load());
    EXPECT_FALSE (processor.getSlotBank().isStateSwapActive());

    // The lock is held to the end of the test so both stored blocks are read under it.
    const nolSig::rt::SpinLock::ScopedLock lock (TestAccess::slotStateLock (processor));
    EXPECT_DOUBLE_EQ (valueIn (treeOf (TestAccess::storedBlock (processor, 0)), nolSig::ParamIds::vornaDrive), 3.0);
    EXPECT_TRUE (TestAccess::storedBlock (processor, 1).isEmpty());
}

TEST_F (Slots, CopyCarriesStateTagDirtyAndBaselineToTheOtherSlot)
{
    // A same-slot copy and out-of-range indices all report success; only their return value is
    // checked here.
    EXPECT_TRUE (processor.getSlotBank().copySlot (0, 0));
    EXPECT_TRUE (processor.getSlotBank().copySlot (-3, 0));
    EXPECT_TRUE (processor.getSlotBank().copySlot (5, 1));

    // Leading and trailing spaces are dropped when the tag is stored, as the check on B's tag
    // shows.
    processor.getSlotBank().setSlotPresetTag (0, "  User/Lead  ");
    setValue (processor, nolSig::ParamIds::globalMix, 30.0f);
    ASSERT_TRUE (processor.getSlotBank().getSnapshot (0).dirty);

    // Copying from the active slot takes a fresh capture of the live state rather than its stored
    // block, and carries the trimmed tag, the dirty flag and the baseline.
    ASSERT_TRUE (processor.getSlotBank().copySlot (0, 1));
    EXPECT_NEAR (valueIn (treeOf (blockOf (1)), nolSig::ParamIds::globalMix), 30.0, 1e-4) << "a fresh capture of the live state";
    EXPECT_EQ (tags().second, "User/Lead");
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (1).dirty);
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (1).hasBaseline);

    // Compares every baseline entry, with the count taken from slot 0.
    for (size_t i = 0; i < processor.getSlotBank().getSnapshot (0).baseline.size(); ++i)
        EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[i], processor.getSlotBank().getSnapshot (0).baseline[i]) << i;

    // Copying into the active slot applies it live.
    processor.getSlotBank().switchToSlotB();
    // Switching back to A stores B with mix 80. Copying B into the now active A must then apply 80
    // live.
    setValue (processor, nolSig::ParamIds::globalMix, 80.0f);
    processor.getSlotBank().switchToSlotA();
    ASSERT_TRUE (processor.getSlotBank().copySlot (1, 0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::globalMix), 80.0f);
}

TEST_F (Slots, CopyFromAnUnusableSlotLeavesTheTargetUntouched)
{
    {
        const nolSig::rt::SpinLock::ScopedLock lock (TestAccess::slotStateLock (processor));
        // Emptying B's block under the lock makes it an unusable source.
        TestAccess::storedBlock (processor, 1).reset();
    }

    setValue (processor, nolSig::ParamIds::vornaDrive, 2.0f);
    // The copy is refused, and A's live drive of 2 is left as it was.
    EXPECT_FALSE (processor.getSlotBank().copySlot (1, 0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 2.0f);
}

TEST_F (Slots, ResetAppliesDefaultsOnlyToTheNamedSlot)
{
    setValue (processor, nolSig::ParamIds::vornaDrive, 8.0f);
    setValue (processor, nolSig::ParamIds::hpfHz, 120.0f);
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);
    processor.getSlotBank().setSlotPresetTag (1, "User/Other");

    // Resetting inactive slot B rewrites only its stored block, tag and baseline. The live drive
    // stays 8.
    ASSERT_TRUE (processor.getSlotBank().resetSlotToDefaults (1));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 8.0f) << "the inactive slot's reset leaves the sound alone";
    EXPECT_DOUBLE_EQ (valueIn (treeOf (blockOf (1)), nolSig::ParamIds::vornaDrive), 5.0);
    EXPECT_EQ (tags().second, "Factory/Default");
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (1).hasBaseline);
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).dirty);
    EXPECT_FLOAT_EQ (processor.getSlotBank().getSnapshot (1).baseline[13], 1.0f) << "globalMix defaults to 100 %";

    // Resetting active slot A applies defaults live: drive 5 and hpf 0. Bypass is not part of slot
    // state, so it keeps 1.
    ASSERT_TRUE (processor.getSlotBank().resetSlotToDefaults (0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::hpfHz), 0.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    // Pumps the loop so deferred work runs, then checks that A is still clean against its new
    // default baseline.
    runMessageLoop (60);
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (0).dirty);
}

TEST_F (Slots, PasteStoresAStrippedBlockAndAppliesItWhenActive)
{
    auto tree = treeOf (liveStateWith (nolSig::ParamIds::vornaTone, 2.5));
    // The pasted tree carries isStateA, presetName and a bypass value, none of which belong in a
    // slot block.
    tree.setProperty ("isStateA", 0, nullptr).setProperty ("presetName", "x", nullptr);
    tree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).setProperty ("value", 1.0, nullptr);
    juce::MemoryBlock pasted;
    nolSig::state::encodeStateTree (tree, pasted);

    // B is stored without those entries. B is inactive, so the live tone stays at 5.
    ASSERT_TRUE (processor.getSlotBank().setSlotState (1, pasted));
    const auto stored = treeOf (blockOf (1));
    EXPECT_FALSE (stored.hasProperty ("isStateA"));
    EXPECT_FALSE (stored.hasProperty ("presetName"));
    EXPECT_FALSE (stored.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 5.0f);

    // Pasting into active A applies tone 2.5. The stripped bypass of 1 never reaches the live
    // parameter, which stays at its prior 0.
    ASSERT_TRUE (processor.getSlotBank().setSlotState (0, pasted));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 2.5f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 0.0f) << "bypass never travels with a state";

    // A blank tag falls back to Factory/Default. Baseline entries are clamped into 0..1, so 2
    // becomes 1 and -1 becomes 0, and entries not given read 0, as index 14 shows.
    processor.getSlotBank().setSlotMeta (1, "   ", true, true, { 2.0f, -1.0f, 0.25f });
    EXPECT_EQ (tags().second, "Factory/Default");
    EXPECT_TRUE (processor.getSlotBank().getSnapshot (1).dirty);
    EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[0], 1.0f);
    EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[1], 0.0f);
    EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[2], 0.25f);
    EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[14], 0.0f);

    // With an empty baseline list the slot is not reported dirty, even though a true flag is
    // passed.
    processor.getSlotBank().setSlotMeta (1, "User/X", true, false, {});
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).dirty) << "no baseline, never dirty";
}

TEST_F (Slots, UnusableBlocksAreRefusedAndChangeNothing)
{
    juce::MemoryBlock otherRoot, lowerCase;
    // Two correctly encoded trees whose root types the slot bank refuses; they differ only in
    // letter case.
    nolSig::state::encodeStateTree (juce::ValueTree ("VORNAStateV1"), otherRoot);
    nolSig::state::encodeStateTree (juce::ValueTree ("vornaparamsv1"), lowerCase);
    // An empty block, a block one byte over maxSlotBlockBytes, and a short byte string that does
    // not decode as a tree.
    juce::MemoryBlock empty, oversized (nolSig::state::maxSlotBlockBytes + 1, true), garbage ("VC2!garbage", 11);

    // Values that are no plain number (the framework's reader overflows on the long exponent; fuzz finding)
    // and parameters the processor does not have.
    const auto withValue = [this] (const char* id, const juce::var& value) {
        // Starts from a valid block and overwrites one parameter's value with the given var.
        auto tree = treeOf (liveStateWith (nolSig::ParamIds::vornaTone, 2.5));
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        juce::MemoryBlock block;
        nolSig::state::encodeStateTree (tree, block);
        return block;
    };
    auto longExponent = withValue (nolSig::ParamIds::hpfHz, "44444444441e39444444444");
    auto notANumber = withValue (nolSig::ParamIds::globalMix, "nan");
    auto extra = treeOf (liveStateWith (nolSig::ParamIds::vornaTone, 2.5));
    // Adds a PARAM child whose id matches no processor parameter.
    extra.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "noSuchParameter", nullptr).setProperty ("value", 1.0, nullptr), nullptr);
    juce::MemoryBlock unknownParameter;
    nolSig::state::encodeStateTree (extra, unknownParameter);

    // Records B's block and sets a live drive to show later that nothing changed.
    const auto before = blockOf (1);
    setValue (processor, nolSig::ParamIds::vornaDrive, 6.0f);

    // Every block must fail validation, be refused by both slots, and fail a live apply without
    // leaving swap or suppression flags set.
    for (const auto* block : { &empty, &oversized, &garbage, &otherRoot, &lowerCase, &longExponent, &notANumber, &unknownParameter })
    {
        EXPECT_FALSE (processor.getSlotBank().isValidStateBlock (*block));
        EXPECT_FALSE (processor.getSlotBank().setSlotState (1, *block));
        EXPECT_FALSE (processor.getSlotBank().setSlotState (0, *block));

        // Clears the flags so the refresh check reflects only this iteration's apply.
        clearRequests();
        EXPECT_FALSE (processor.getSlotBank().applyStateBlock (*block));
        EXPECT_FALSE (processor.getSlotBank().isStateSwapActive());
        EXPECT_FALSE (processor.getSlotBank().isParameterTrackingSuppressed());
        EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load()) << "a failed apply still refreshes the editor";
    }

    // After all the refusals, B's block and the live drive of 6 are unchanged.
    EXPECT_EQ (blockOf (1), before);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 6.0f);
}

TEST_F (Slots, CapturedStatesNeverCarrySlotForeignData)
{
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);
    // Puts slot-foreign data on the live tree, and bypass was set above, so the capture has
    // something to strip.
    processor.getParameterState().state.setProperty ("presetName", "old", nullptr);
    processor.getParameterState().state.setProperty ("isStateA", 1, nullptr);

    juce::MemoryBlock block;
    processor.getSlotBank().captureLiveState (block);
    const auto tree = treeOf (block);
    // Each capture stamps filterOffSentinelsVersion as 1.
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
    EXPECT_FALSE (tree.hasProperty ("presetName"));
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_FALSE (tree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    // Exactly 15 children remain once bypass is left out.
    EXPECT_EQ (tree.getNumChildren(), 15);

    juce::ValueTree slotTree;
    // Stored slot trees lack bypass too.
    ASSERT_TRUE (processor.getSlotBank().getSlotTree (1, slotTree));
    EXPECT_FALSE (slotTree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    ASSERT_TRUE (processor.getSlotBank().getSlotState (0, block));
}

TEST_F (Slots, ApplyingAnOldTreeMigratesFilterOffValues)
{
    auto tree = treeOf (liveStateWith (nolSig::ParamIds::hpfHz, 10.0));
    tree.getChildWithProperty ("id", nolSig::ParamIds::lpfHz).setProperty ("value", 20000.0, nullptr);
    // Removing the version marks the block as an old tree. On apply, hpf 10 becomes 0 and lpf
    // 20000 becomes 20001.
    tree.removeProperty ("filterOffSentinelsVersion", nullptr);
    juce::MemoryBlock block;
    nolSig::state::encodeStateTree (tree, block);

    ASSERT_TRUE (processor.getSlotBank().applyStateBlock (block));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::hpfHz), 0.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::lpfHz), 20001.0f);
}

TEST_F (Slots, PresetTagsAreStoredTrimmedWithADefault)
{
    const std::pair<const char*, const char*> cases[] = {
        { "  User/Warm \t", "User/Warm" },
        { "   ", "Factory/Default" },
        { "", "Factory/Default" },
        { "Factory/Heat", "Factory/Heat" },
    };

    for (const auto& [given, stored] : cases)
    {
        // Index 7 is out of range, yet the tag is read back from slot B's side.
        processor.getSlotBank().setSlotPresetTag (7, given);
        EXPECT_EQ (tags().second, stored) << "[" << given << "]";
    }

    // Sets both tags at once with the same trimming and default rule.
    processor.getSlotBank().setSlotPresetTags (" a ", "");
    EXPECT_EQ (tags(), std::make_pair (juce::String ("a"), juce::String ("Factory/Default")));
}

TEST (SlotsAndPresets, LoadingAPresetTagsAndBaselinesTheActiveSlot)
{
    VornaAudioProcessor processor;
    juce::String tagA, tagB;
    processor.getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    // Construction loads the default preset, which tags and baselines slot A.
    ASSERT_TRUE (processor.getSlotBank().getSnapshot (0).hasBaseline) << "the default preset is loaded at construction";
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).hasBaseline);

    // A's baseline holds each slot parameter's normalized value, compared entry by entry.
    for (size_t i = 0; i < processor.getSlotBank().getSlotParameterIds().size(); ++i)
        EXPECT_EQ (processor.getSlotBank().getSnapshot (0).baseline[i], TestAccess::slotParameter (processor, (int) i)->getValue()) << processor.getSlotBank().getSlotParameterIds()[i];

    // Preparing seeds B's block. Without it, the switch would store A and stay on A, as the
    // unseeded test shows.
    processor.prepareToPlay (48000.0, 512);
    processor.getSlotBank().switchToSlotB();
    ASSERT_FALSE (processor.getSlotBank().isStateA());
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    // Loading a preset while on B tags and re-baselines B, so the earlier drive 9 edit no longer
    // counts as dirty.
    ASSERT_TRUE (processor.getPresetStore().loadPresetFile (processor.getPresetStore().getFileForPresetTag ("Factory/Heat")));
    processor.getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    EXPECT_EQ (tagB, "Factory/Heat");
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).dirty);
    EXPECT_EQ (processor.getSlotBank().getSnapshot (1).baseline[2], TestAccess::slotParameter (processor, (int) 2)->getValue());

    // Runs deferred work, then checks that B is still clean.
    runMessageLoop (60);
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (1).dirty);
}
