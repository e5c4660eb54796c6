/*
 * Checks how the processor's slot bank marks the active slot dirty: each parameter edit is
 * compared with a captured baseline by the value the editor shows, recorded as one bit per
 * parameter in the slot's diff mask, and sets a pending editor refresh. The fixture swaps the
 * bank's millisecond clock for a counter the tests set, so a dirty-tracking deadline can be placed
 * on either side of 2^31 and of the 32-bit wrap. Edits made while a state swap is flagged are left
 * for a later full recompute on the message loop, and a deadline still pending holds tracking back
 * until it passes.
 */
#include "ProcessorTestAccess.h"
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/rt/DirtyTrackingDeadline.h"
#include "processor/params/ParameterIds.h"

using namespace vornaTest;

namespace
{
// Read by the slot bank through fakeClock once installed; each test stores the time it needs
// before the edits whose timing it checks.
std::atomic<juce::uint32> fakeNow { 0 };

juce::uint32 fakeClock()
{
    return fakeNow.load();
}

class DirtyTracking : public ::testing::Test
{
protected:
    // Installs the settable clock, gives slot 0 a baseline to be dirty against, then clears the
    // refresh flag so a test can tell whether its own edit set it.
    void SetUp() override
    {
        runMessageLoop (30);
        processor.getSlotBank().setMillisecondClock (&fakeClock);
        processor.getSlotBank().captureSlotBaseline (0);
        TestAccess::uiRefreshPending (processor).store (false);
    }

    // Returned by value, so it holds slot 0's flag and mask as they stood at the call; read it
    // again after each edit.
    nolSig::state::SlotBank::Snapshot slotA() { return processor.getSlotBank().getSnapshot (0); }

    VornaAudioProcessor processor;
};
} // namespace

TEST (DisplayQuantisation, FollowsWhatTheEditorShows)
{
    // Each case is id, raw value and the shown value; -1 is expected outside the shown range, as
    // hpfHz below 9.5 or lpfHz from 20000.5 up, and halves go to the even step: 10.5 to 10, 11.5
    // to 12, 48.5 to 48, -6.125 to -6.12.
    const std::tuple<const char*, double, double> cases[] = {
        { nolSig::ParamIds::hpfHz, 9.4, -1.0 },
        { nolSig::ParamIds::hpfHz, 9.5, 10.0 },
        { nolSig::ParamIds::hpfHz, 0.0, -1.0 },
        { nolSig::ParamIds::hpfHz, 10.5, 10.0 },
        { nolSig::ParamIds::hpfHz, 11.5, 12.0 },
        { nolSig::ParamIds::lpfHz, 20000.4, 20000.0 },
        { nolSig::ParamIds::lpfHz, 20000.5, -1.0 },
        { nolSig::ParamIds::lpfHz, 20001.0, -1.0 },
        { nolSig::ParamIds::lpfHz, 999.5, 1000.0 },
        { nolSig::ParamIds::globalMix, 49.5, 50.0 },
        { nolSig::ParamIds::globalMix, 48.5, 48.0 },
        { nolSig::ParamIds::vornaMode, 0.4, 0.0 },
        { nolSig::ParamIds::limiterButton, 1.6, 2.0 },
        { nolSig::ParamIds::channelMode, 0.5, 0.0 },
        { nolSig::ParamIds::vornaDrive, 5.004, 5.0 },
        { nolSig::ParamIds::vornaDrive, 5.006, 5.01 },
        { nolSig::ParamIds::inputGain, -6.125, -6.12 },
        { nolSig::ParamIds::msDelayForPhase, 1.2349, 1.23 },
    };

    for (const auto& [id, value, shown] : cases)
        EXPECT_DOUBLE_EQ (nolSig::state::SlotBank::quantiseForDisplay (id, value), shown) << id << " " << value;
}

TEST_F (DirtyTracking, SameDisplayedValueComparesWhatIsShown)
{
    const std::tuple<const char*, float, float, bool> cases[] = {
        { nolSig::ParamIds::lpfHz, 20000.0f, 20001.0f, false },
        { nolSig::ParamIds::hpfHz, 10.0f, 0.0f, false },
        { nolSig::ParamIds::hpfHz, 5.0f, 0.0f, true },
        { nolSig::ParamIds::globalMix, 49.6f, 50.0f, true },
        { nolSig::ParamIds::globalMix, 49.4f, 50.0f, false },
        { nolSig::ParamIds::vornaDrive, 5.004f, 5.0f, true },
        { nolSig::ParamIds::vornaDrive, 5.006f, 5.0f, false },
    };

    for (const auto& [id, a, b, same] : cases)
    {
        auto& p = parameter (processor, id);
        // The bank takes normalised values, so each pair goes through the parameter's own
        // convertTo0to1; mix 49.6 and 50 both show 50 and match, 49.4 shows 49 and does not, and
        // hpf 5 and 0 both lie below the shown range.
        EXPECT_EQ (processor.getSlotBank().sameDisplayedValue (id, p.convertTo0to1 (a), p.convertTo0to1 (b)), same) << id << " " << a << " vs " << b;
    }

    // An id with no display rule compares the normalised values closely: 5e-7 apart matches, 0.001
    // apart does not; a NaN never matches.
    EXPECT_TRUE (processor.getSlotBank().sameDisplayedValue ("noSuchParameter", 0.5f, 0.5000005f));
    EXPECT_FALSE (processor.getSlotBank().sameDisplayedValue ("noSuchParameter", 0.5f, 0.501f));
    EXPECT_FALSE (processor.getSlotBank().sameDisplayedValue (nolSig::ParamIds::vornaDrive, std::numeric_limits<float>::quiet_NaN(), 0.5f));
}

TEST_F (DirtyTracking, EditsMarkTheActiveSlotAtOnceAndUndoingClearsIt)
{
    setValue (processor, nolSig::ParamIds::vornaDrive, 7.0f);
    EXPECT_TRUE (slotA().dirty);
    // Drive is bit 2 and mix bit 13; setting both back to the baseline values clears the mask and
    // the dirty flag.
    EXPECT_EQ (slotA().diffMask, 1u << 2);
    EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load());

    setValue (processor, nolSig::ParamIds::globalMix, 20.0f);
    EXPECT_EQ (slotA().diffMask, (1u << 2) | (1u << 13));

    setValue (processor, nolSig::ParamIds::vornaDrive, 5.0f);
    setValue (processor, nolSig::ParamIds::globalMix, 100.0f);
    EXPECT_EQ (slotA().diffMask, 0u);
    EXPECT_FALSE (slotA().dirty);

    // Without a baseline there is nothing to be dirty against.
    processor.getSlotBank().setSlotMeta (0, "Factory/Default", false, false, {});
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    EXPECT_FALSE (slotA().dirty);
}

TEST_F (DirtyTracking, ChangesDuringASwapAreLeftToTheNextFullRecompute)
{
    // With both flags up the edit is not compared; a recompute is marked pending instead and done
    // on the message loop, which then finds tone as bit 4.
    processor.getSlotBank().getStateSwapFlag().store (true);
    processor.getSlotBank().getSuppressTrackingFlag().store (true);
    setValue (processor, nolSig::ParamIds::vornaTone, 2.0f);
    processor.getSlotBank().getStateSwapFlag().store (false);
    processor.getSlotBank().getSuppressTrackingFlag().store (false);

    EXPECT_EQ (slotA().diffMask, 0u);
    EXPECT_TRUE (TestAccess::dirtyRecomputePending (processor).load());

    EXPECT_TRUE (runMessageLoopUntil ([&] { return slotA().diffMask != 0; }));
    EXPECT_EQ (slotA().diffMask, 1u << 4);
    EXPECT_TRUE (slotA().dirty);
}

TEST_F (DirtyTracking, TracksEditsWhateverTheMillisecondCounterReads)
{
    // Just past 2^31, and just before and after the counter wraps: a cleared deadline never blocks tracking.
    for (juce::uint32 now : { 0u, 0x7fffff00u, 0x80000010u, 0xfffffff0u, 0x00000010u })
    {
        fakeNow.store (now);
        processor.getSlotBank().captureSlotBaseline (0);
        EXPECT_FALSE (processor.getSlotBank().getDirtyTrackingDeadline().isSet());

        setValue (processor, nolSig::ParamIds::vornaBite, 8.0f);
        EXPECT_TRUE (slotA().dirty) << std::hex << now;
        setValue (processor, nolSig::ParamIds::vornaBite, 5.0f);
        EXPECT_FALSE (slotA().dirty) << std::hex << now;
    }
}

TEST_F (DirtyTracking, ADeadlineInFlightHoldsTrackingBackUntilItPasses)
{
    for (juce::uint32 start : { 1000u, 0x7fffff80u, 0xffffff80u })
    {
        fakeNow.store (start);
        processor.getSlotBank().captureSlotBaseline (0);
        processor.getSlotBank().getDirtyTrackingDeadline().extendTo (start + 200); // a capture running on another thread

        // One millisecond before the deadline the edit stays untracked and at the deadline it
        // counts, for deadlines before 2^31, across it and across the wrap.
        fakeNow.store (start + 199);
        setValue (processor, nolSig::ParamIds::vornaLevel, 6.0f);
        EXPECT_FALSE (slotA().dirty) << std::hex << start;

        fakeNow.store (start + 200);
        setValue (processor, nolSig::ParamIds::vornaLevel, 6.5f);
        EXPECT_TRUE (slotA().dirty) << std::hex << start;

        // Level back to its starting value and the deadline cleared, so the next start begins with
        // nothing pending.
        setValue (processor, nolSig::ParamIds::vornaLevel, 0.0f);
        processor.getSlotBank().getDirtyTrackingDeadline().clear();
    }
}

TEST (DirtyTrackingDeadline, MovesOnlyForwardAcrossTheWrap)
{
    nolSig::rt::DirtyTrackingDeadline deadline;
    EXPECT_FALSE (deadline.isSet());
    EXPECT_FALSE (deadline.isPending (0));

    deadline.extendTo (0xffffffa0u + 200); // wraps to 0x68
    EXPECT_EQ (deadline.getTime(), 0x68u);
    deadline.extendTo (0xffffffb0u); // earlier, before the wrap
    EXPECT_EQ (deadline.getTime(), 0x68u);
    deadline.extendTo (0x100u); // later
    EXPECT_EQ (deadline.getTime(), 0x100u);

    deadline.clear();
    deadline.extendTo (0x68u);

    // Pending means now is before the deadline: 0xffffffa0 is 200 before 0x68 across the wrap;
    // 0x68 and later have passed, and 0x80000068, half the counter away, is not pending.
    const std::pair<juce::uint32, bool> pending[] = {
        { 0xffffffa0u, true },
        { 0x0u, true },
        { 0x67u, true },
        { 0x68u, false },
        { 0x69u, false },
        { 0xffffff9fu, false }, // more than the window ahead: stale
        { 0x80000068u, false },
    };

    for (const auto& [now, expected] : pending)
        EXPECT_EQ (deadline.isPending (now), expected) << std::hex << now;

    // Once cleared, the deadline is not pending even just before its old time.
    deadline.clear();
    EXPECT_FALSE (deadline.isPending (0x67u));
}
