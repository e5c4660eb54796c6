#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/SlotStateBlock.h"

using namespace vornaTest;

namespace
{
class Slots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runMessageLoop (30);
        processor.prepareToPlay (48000.0, 512); // seeds both slot blocks with the live state
        processor.captureSlotBaseline (0);
        clearRequests();
    }

    void clearRequests()
    {
        processor.uiRefreshPending.store (false);
        processor.poller.pending.store (false);
    }

    juce::MemoryBlock blockOf (int slot)
    {
        const nolSig::rt::SpinLock::ScopedLock lock (processor.slotStateLock);
        return processor.slots[(size_t) slot].stateBlock;
    }

    std::pair<juce::String, juce::String> tags()
    {
        juce::String a, b;
        processor.getSlotPresetTags (a, b);
        return { a, b };
    }

    // A slot block holding the live state with one parameter changed.
    juce::MemoryBlock liveStateWith (const char* id, double value)
    {
        auto tree = processor.parameterState.copyState();
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        juce::MemoryBlock block;
        nolSig::state::encodeStateTree (tree, block);
        return block;
    }

    VornaAudioProcessor processor;
};
} // namespace

TEST_F (Slots, SwitchingStoresTheOutgoingSlotAndAppliesTheIncomingOneKeepingBypass)
{
    processor.setSlotPresetTag (0, "User/Crunch");
    setValue (processor, nolSig::ParamIds::vornaDrive, 7.0f);
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);

    processor.switchToSlotB();
    EXPECT_FALSE (processor.isStateA.load());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_TRUE (processor.slots[1].hasBaseline.load()) << "landing on a slot without a baseline captures one";
    EXPECT_FALSE (processor.slots[1].dirty.load());
    EXPECT_DOUBLE_EQ (valueIn (treeOf (blockOf (0)), nolSig::ParamIds::vornaDrive), 7.0);
    EXPECT_TRUE (processor.uiRefreshPending.load());

    setValue (processor, nolSig::ParamIds::vornaTone, 1.0f);
    processor.switchToSlotA();
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 7.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_TRUE (processor.slots[0].dirty.load()) << "drive 7 against a baseline of 5";
    EXPECT_EQ (tags(), std::make_pair (juce::String ("User/Crunch"), juce::String ("Factory/Default")));
    EXPECT_FALSE (processor.stateSwapActive.load());
    EXPECT_FALSE (processor.suppressParameterTracking.load());
}

TEST_F (Slots, SwitchingToTheActiveSlotDoesNothing)
{
    const auto before = blockOf (0);
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    clearRequests();

    processor.switchToSlotA();
    EXPECT_EQ (blockOf (0), before);
    EXPECT_FALSE (processor.uiRefreshPending.load());
}

TEST (SlotsUnseeded, SwitchingToAnEmptySlotStoresTheLiveStateAndStaysPut)
{
    VornaAudioProcessor processor;
    setValue (processor, nolSig::ParamIds::vornaDrive, 3.0f);
    processor.uiRefreshPending.store (false);

    processor.switchToSlotB();
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_TRUE (processor.uiRefreshPending.load());
    EXPECT_FALSE (processor.stateSwapActive.load());

    const nolSig::rt::SpinLock::ScopedLock lock (processor.slotStateLock);
    EXPECT_DOUBLE_EQ (valueIn (treeOf (processor.slots[0].stateBlock), nolSig::ParamIds::vornaDrive), 3.0);
    EXPECT_TRUE (processor.slots[1].stateBlock.isEmpty());
}

TEST_F (Slots, CopyCarriesStateTagDirtyAndBaselineToTheOtherSlot)
{
    EXPECT_TRUE (processor.copySlot (0, 0));
    EXPECT_TRUE (processor.copySlot (-3, 0));
    EXPECT_TRUE (processor.copySlot (5, 1));

    processor.setSlotPresetTag (0, "  User/Lead  ");
    setValue (processor, nolSig::ParamIds::globalMix, 30.0f);
    ASSERT_TRUE (processor.slots[0].dirty.load());

    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_NEAR (valueIn (treeOf (blockOf (1)), nolSig::ParamIds::globalMix), 30.0, 1e-4) << "a fresh capture of the live state";
    EXPECT_EQ (tags().second, "User/Lead");
    EXPECT_TRUE (processor.slots[1].dirty.load());
    EXPECT_TRUE (processor.slots[1].hasBaseline.load());

    for (size_t i = 0; i < processor.slots[0].baseline.size(); ++i)
        EXPECT_EQ (processor.slots[1].baseline[i].load(), processor.slots[0].baseline[i].load()) << i;

    // Copying into the active slot applies it live.
    processor.switchToSlotB();
    setValue (processor, nolSig::ParamIds::globalMix, 80.0f);
    processor.switchToSlotA();
    ASSERT_TRUE (processor.copySlot (1, 0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::globalMix), 80.0f);
}

TEST_F (Slots, CopyFromAnUnusableSlotLeavesTheTargetUntouched)
{
    {
        const nolSig::rt::SpinLock::ScopedLock lock (processor.slotStateLock);
        processor.slots[1].stateBlock.reset();
    }

    setValue (processor, nolSig::ParamIds::vornaDrive, 2.0f);
    EXPECT_FALSE (processor.copySlot (1, 0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 2.0f);
}

TEST_F (Slots, ResetAppliesDefaultsOnlyToTheNamedSlot)
{
    setValue (processor, nolSig::ParamIds::vornaDrive, 8.0f);
    setValue (processor, nolSig::ParamIds::hpfHz, 120.0f);
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);
    processor.setSlotPresetTag (1, "User/Other");

    ASSERT_TRUE (processor.resetSlotToDefaults (1));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 8.0f) << "the inactive slot's reset leaves the sound alone";
    EXPECT_DOUBLE_EQ (valueIn (treeOf (blockOf (1)), nolSig::ParamIds::vornaDrive), 5.0);
    EXPECT_EQ (tags().second, "Factory/Default");
    EXPECT_TRUE (processor.slots[1].hasBaseline.load());
    EXPECT_FALSE (processor.slots[1].dirty.load());
    EXPECT_FLOAT_EQ (processor.slots[1].baseline[13].load(), 1.0f) << "globalMix defaults to 100 %";

    ASSERT_TRUE (processor.resetSlotToDefaults (0));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 5.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::hpfHz), 0.0f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 1.0f);
    runMessageLoop (60);
    EXPECT_FALSE (processor.slots[0].dirty.load());
}

TEST_F (Slots, PasteStoresAStrippedBlockAndAppliesItWhenActive)
{
    auto tree = treeOf (liveStateWith (nolSig::ParamIds::vornaTone, 2.5));
    tree.setProperty ("isStateA", 0, nullptr).setProperty ("presetName", "x", nullptr);
    tree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).setProperty ("value", 1.0, nullptr);
    juce::MemoryBlock pasted;
    nolSig::state::encodeStateTree (tree, pasted);

    ASSERT_TRUE (processor.setSlotState (1, pasted));
    const auto stored = treeOf (blockOf (1));
    EXPECT_FALSE (stored.hasProperty ("isStateA"));
    EXPECT_FALSE (stored.hasProperty ("presetName"));
    EXPECT_FALSE (stored.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 5.0f);

    ASSERT_TRUE (processor.setSlotState (0, pasted));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaTone), 2.5f);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::bypassOn), 0.0f) << "bypass never travels with a state";

    processor.setSlotMeta (1, "   ", true, true, { 2.0f, -1.0f, 0.25f });
    EXPECT_EQ (tags().second, "Factory/Default");
    EXPECT_TRUE (processor.slots[1].dirty.load());
    EXPECT_EQ (processor.slots[1].baseline[0].load(), 1.0f);
    EXPECT_EQ (processor.slots[1].baseline[1].load(), 0.0f);
    EXPECT_EQ (processor.slots[1].baseline[2].load(), 0.25f);
    EXPECT_EQ (processor.slots[1].baseline[14].load(), 0.0f);

    processor.setSlotMeta (1, "User/X", true, false, {});
    EXPECT_FALSE (processor.slots[1].dirty.load()) << "no baseline, never dirty";
}

TEST_F (Slots, UnusableBlocksAreRefusedAndChangeNothing)
{
    juce::MemoryBlock otherRoot, lowerCase;
    nolSig::state::encodeStateTree (juce::ValueTree ("VORNAStateV1"), otherRoot);
    nolSig::state::encodeStateTree (juce::ValueTree ("vornaparamsv1"), lowerCase);
    juce::MemoryBlock empty, oversized (nolSig::state::maxSlotBlockBytes + 1, true), garbage ("VC2!garbage", 11);
    const auto before = blockOf (1);
    setValue (processor, nolSig::ParamIds::vornaDrive, 6.0f);

    for (const auto* block : { &empty, &oversized, &garbage, &otherRoot, &lowerCase })
    {
        EXPECT_FALSE (processor.isValidStateBlock (*block));
        EXPECT_FALSE (processor.setSlotState (1, *block));
        EXPECT_FALSE (processor.setSlotState (0, *block));

        clearRequests();
        EXPECT_FALSE (processor.applyStateBlock (*block));
        EXPECT_FALSE (processor.stateSwapActive.load());
        EXPECT_FALSE (processor.suppressParameterTracking.load());
        EXPECT_TRUE (processor.uiRefreshPending.load()) << "a failed apply still refreshes the editor";
    }

    EXPECT_EQ (blockOf (1), before);
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 6.0f);
}

TEST_F (Slots, CapturedStatesNeverCarrySlotForeignData)
{
    setValue (processor, nolSig::ParamIds::bypassOn, 1.0f);
    processor.parameterState.state.setProperty ("presetName", "old", nullptr);
    processor.parameterState.state.setProperty ("isStateA", 1, nullptr);

    juce::MemoryBlock block;
    processor.captureLiveState (block);
    const auto tree = treeOf (block);
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
    EXPECT_FALSE (tree.hasProperty ("presetName"));
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_FALSE (tree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    EXPECT_EQ (tree.getNumChildren(), 15);

    juce::ValueTree slotTree;
    ASSERT_TRUE (processor.getSlotTree (1, slotTree));
    EXPECT_FALSE (slotTree.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
    ASSERT_TRUE (processor.getSlotState (0, block));
}

TEST_F (Slots, ApplyingAnOldTreeMigratesFilterOffValues)
{
    auto tree = treeOf (liveStateWith (nolSig::ParamIds::hpfHz, 10.0));
    tree.getChildWithProperty ("id", nolSig::ParamIds::lpfHz).setProperty ("value", 20000.0, nullptr);
    tree.removeProperty ("filterOffSentinelsVersion", nullptr);
    juce::MemoryBlock block;
    nolSig::state::encodeStateTree (tree, block);

    ASSERT_TRUE (processor.applyStateBlock (block));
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
        processor.setSlotPresetTag (7, given);
        EXPECT_EQ (tags().second, stored) << "[" << given << "]";
    }

    processor.setSlotPresetTags (" a ", "");
    EXPECT_EQ (tags(), std::make_pair (juce::String ("a"), juce::String ("Factory/Default")));
}

TEST (SlotsAndPresets, LoadingAPresetTagsAndBaselinesTheActiveSlot)
{
    VornaAudioProcessor processor;
    juce::String tagA, tagB;
    processor.getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    ASSERT_TRUE (processor.slots[0].hasBaseline.load()) << "the default preset is loaded at construction";
    EXPECT_FALSE (processor.slots[1].hasBaseline.load());

    for (size_t i = 0; i < processor.slotParameters.size(); ++i)
        EXPECT_EQ (processor.slots[0].baseline[i].load(), processor.slotParameters[i]->getValue()) << processor.slotParameterIds[i];

    processor.prepareToPlay (48000.0, 512);
    processor.switchToSlotB();
    ASSERT_FALSE (processor.isStateA.load());
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    ASSERT_TRUE (processor.presetStore->loadPresetFile (processor.presetStore->getFileForPresetTag ("Factory/Heat")));
    processor.getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    EXPECT_EQ (tagB, "Factory/Heat");
    EXPECT_FALSE (processor.slots[1].dirty.load());
    EXPECT_EQ (processor.slots[1].baseline[2].load(), processor.slotParameters[2]->getValue());

    runMessageLoop (60);
    EXPECT_FALSE (processor.slots[1].dirty.load());
}
