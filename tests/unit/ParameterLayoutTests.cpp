/*
 * Checks the filter mapping, snapping and text conversion helpers in nolSig::params as free
 * functions, using tables of inputs and expected results. It then checks the parameter layout that
 * a VornaAudioProcessor gives a host. The fixture builds a fresh processor for each test and looks
 * parameters up by ID through its parameter state. Later tests check group order, names, defaults
 * and labels, follow host text through getValueForText, and save and restore state. The last test
 * ties parameterTable to the host order and to the raw and slot index lists.
 */
#include "processor/params/ParameterIds.h"
#include "processor/params/ParameterLayout.h"
#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

using namespace nolSig::params;

namespace
{
// One row of a mapping table: the value handed to the function under test and the value it must
// return.
struct MapCase
{
    float input;
    float expected;
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // A lookup that finds nothing records a failure tagged with the ID, so a mistyped ID shows up
    // by name in the output.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.getParameterState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Each TEST_F builds a new fixture, so every test starts from a freshly constructed processor
    // at its default values.
    VornaAudioProcessor processor;
};
} // namespace

TEST (FilterMaps, HighPassFromNormalised)
{
    // The table shows an off zone: everything below 0.02 maps to 0 Hz. Then 0.02 gives 10 Hz, 0.51
    // gives 200 Hz and 1.0 gives 20000 Hz, and inputs outside 0..1 clamp to the ends.
    const MapCase cases[] = { { -1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.019f, 0.0f }, { 0.02f, 10.0f }, { 0.51f, 200.0f }, { 1.0f, 20000.0f }, { 2.0f, 20000.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (hpfFromNormalised (0, 20000, c.input), c.expected, c.expected * 1.0e-4f + 1.0e-3f) << c.input;
}

TEST (FilterMaps, HighPassToNormalised)
{
    // 9.4 Hz falls below the 10 Hz step and reads as the off position 0. Negative and above-range
    // inputs clamp.
    const MapCase cases[] = { { 0.0f, 0.0f }, { 9.4f, 0.0f }, { 10.0f, 0.02f }, { 200.0f, 0.51f }, { 20000.0f, 1.0f }, { 50000.0f, 1.0f }, { -5.0f, 0.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (hpfToNormalised (0, 20000, c.input), c.expected, 1.0e-5f) << c.input;
}

TEST (FilterMaps, LowPassBothWays)
{
    // 0 gives 10 Hz, 0.49 gives 2000 Hz and 0.98 gives 20000 Hz. Everything from 0.99 up lands on
    // 20001, which isLpfActive treats as off.
    const MapCase fromNormalised[] = { { 0.0f, 10.0f }, { 0.49f, 2000.0f }, { 0.98f, 20000.0f }, { 0.99f, 20001.0f }, { 1.0f, 20001.0f } };

    for (const auto& c : fromNormalised)
        EXPECT_NEAR (lpfFromNormalised (10, 20001, c.input), c.expected, c.expected * 1.0e-4f) << c.input;

    // 1 Hz lies below the 10 Hz floor and clamps to 0.
    const MapCase toNormalised[] = { { 20001.0f, 1.0f }, { 20000.0f, 0.98f }, { 2000.0f, 0.49f }, { 10.0f, 0.0f }, { 1.0f, 0.0f } };

    for (const auto& c : toNormalised)
        EXPECT_NEAR (lpfToNormalised (10, 20001, c.input), c.expected, 1.0e-5f) << c.input;
}

TEST (FilterMaps, SnapAndOffZones)
{
    // HPF values round to whole hertz, so 123.4 becomes 123. 9.5 rounds to 10 and stays active,
    // while 9.4 drops to the off value 0.
    const MapCase hpf[] = { { 9.4f, 0.0f }, { 9.5f, 10.0f }, { 123.4f, 123.0f }, { 25000.0f, 20000.0f }, { -3.0f, 0.0f } };
    // 20000.5 rounds up to 20001, the LPF off value. 999.5 rounds half up to 1000, and 3 is raised
    // to the 10 Hz floor.
    const MapCase lpf[] = { { 20000.4f, 20000.0f }, { 20000.5f, 20001.0f }, { 3.0f, 10.0f }, { 999.5f, 1000.0f } };

    for (const auto& c : hpf)
        EXPECT_EQ (snapHpfValue (0, 0, c.input), c.expected) << c.input;

    for (const auto& c : lpf)
        EXPECT_EQ (snapLpfValue (0, 0, c.input), c.expected) << c.input;

    // A filter is active unless it sits at its off value: 0 for HPF, 20001 for LPF.
    EXPECT_FALSE (isHpfActive (0.0f));
    EXPECT_TRUE (isHpfActive (10.0f));
    EXPECT_TRUE (isLpfActive (20000.0f));
    EXPECT_FALSE (isLpfActive (20001.0f));

    // The cutoff actually used has a 10 Hz floor and whole-hertz rounding, even when the stored
    // HPF value is off.
    EXPECT_EQ (clampHpfCutoff (0.0f), 10.0f);
    EXPECT_EQ (clampHpfCutoff (250.2f), 250.0f);
    // The LPF cutoff is limited by the sample rate. At 44100 the off value 20001 comes down to
    // 20000, and at 32000 a request of 18000 comes down to 15680.
    EXPECT_EQ (clampLpfCutoff (20001.0f, 44100.0f), 20000.0f);
    EXPECT_EQ (clampLpfCutoff (18000.0f, 32000.0f), 15680.0f);
}

TEST (FilterMaps, RoundTripEveryWholeFrequency)
{
    // Snap rounds to the nearest whole hertz. Getting every value from 10 to 20000 back therefore
    // means the mapping round trip never drifts by half a hertz. ASSERT stops at the first failure
    // instead of flooding the output.
    for (int hz = 10; hz <= 20000; ++hz)
    {
        ASSERT_EQ (snapHpfValue (0, 0, hpfFromNormalised (0, 0, hpfToNormalised (0, 0, (float) hz))), (float) hz) << hz;
        ASSERT_EQ (snapLpfValue (0, 0, lpfFromNormalised (0, 0, lpfToNormalised (0, 0, (float) hz))), (float) hz) << hz;
    }
}

TEST (ParameterText, ParseTable)
{
    // Surrounding spaces and the suffixes dB, ms, %, sec, s and x are stripped, with no regard to
    // case ("4DB", "3S"). Exponents, a second point, a lone or trailing sign, "Hz", a doubled %
    // and letters all yield 0, so a refusal reads the same as a real zero.
    const std::pair<const char*, float> cases[] = {
        { "  -3.5 dB  ", -3.5f },
        { "12ms", 12.0f },
        { "5 %", 5.0f },
        { "1e3", 0.0f },
        { "12.5.1", 0.0f },
        { "+", 0.0f },
        { "", 0.0f },
        { "   ", 0.0f },
        { "+4.25", 4.25f },
        { "-.5", -0.5f },
        { "2 sec", 2.0f },
        { "3S", 3.0f },
        { "1.5x", 1.5f },
        { "4DB", 4.0f },
        { "7-", 0.0f },
        { "abc", 0.0f },
        { "10 Hz", 0.0f },
        { "50%%", 0.0f },
        { "1e400", 0.0f }
    };

    for (const auto& [text, expected] : cases)
        EXPECT_FLOAT_EQ (parseParameterText (text), expected) << '"' << text << '"';
}

TEST (ParameterText, ValueToTextTable)
{
    // Gain shows two decimals and a dB suffix. -0.004 rounds to "0.00 dB" with no minus sign.
    EXPECT_EQ (gainStringFromValue (-3.5f, 0), "-3.50 dB");
    EXPECT_EQ (gainStringFromValue (0.0f, 0), "0.00 dB");
    EXPECT_EQ (gainStringFromValue (-0.004f, 0), "0.00 dB");
    EXPECT_EQ (gainStringFromValue (30.0f, 0), "30.00 dB");
    EXPECT_EQ (gainStringFromValue (-30.0f, 2), "-30.00 dB"); // never shortened
    EXPECT_EQ (delayStringFromValue (1.25f, 0), "1.25 ms");
    // Mix rounds to a whole percent and clamps to 0..100.
    EXPECT_EQ (mixStringFromValue (100.4f, 0), "100%");
    EXPECT_EQ (mixStringFromValue (-3.0f, 0), "0%");
    // Each filter shows "Off" at its own off value and whole hertz otherwise.
    EXPECT_EQ (hpfStringFromValue (0.0f, 0), "Off");
    EXPECT_EQ (hpfStringFromValue (200.0f, 0), "200 Hz");
    EXPECT_EQ (lpfStringFromValue (20001.0f, 0), "Off");
    EXPECT_EQ (lpfStringFromValue (20000.0f, 0), "20000 Hz");
    EXPECT_EQ (switchStringFromValue (true, 0), "On");
    EXPECT_EQ (modeStringFromValue (true, 0), "Vintage");
    EXPECT_EQ (modeStringFromValue (false, 0), "Modern");
}

TEST (ParameterText, TextToValueTable)
{
    EXPECT_FLOAT_EQ (mixValueFromString ("150%"), 100.0f);
    EXPECT_FLOAT_EQ (mixValueFromString ("-20"), 0.0f);
    EXPECT_FLOAT_EQ (gainValueFromString ("45 dB"), 45.0f); // clamped later by the range

    // Any case and padding of "off" maps to each filter's own off value.
    for (const char* off : { "OFF", " off ", "Off" })
    {
        EXPECT_EQ (hpfValueFromString (off), 0.0f);
        EXPECT_EQ (lpfValueFromString (off), 20001.0f);
    }

    EXPECT_EQ (hpfValueFromString ("250"), 250.0f);
    EXPECT_EQ (lpfValueFromString ("250 Hz"), 10.0f); // "Hz" is not a unit the reader strips: reads as 0
    // 9 Hz is under the 10 Hz step, so the HPF turns off. 30000 clamps to 20000 for the HPF but to
    // the off value 20001 for the LPF.
    EXPECT_EQ (hpfValueFromString ("9"), 0.0f);
    EXPECT_EQ (hpfValueFromString ("30000"), 20000.0f);
    EXPECT_EQ (lpfValueFromString ("30000"), 20001.0f);

    // Only true, on or 1, in any case and with spaces, read as on. "yes", "2" and empty text all
    // read as off.
    for (const char* yes : { "TRUE", "On", "1", " on " })
        EXPECT_TRUE (switchValueFromString (yes)) << yes;

    for (const char* no : { "yes", "2", "", "off", "0" })
        EXPECT_FALSE (switchValueFromString (no)) << no;
}

TEST_F (ParameterLayoutTest, GroupsNamesAndDefaults)
{
    const auto& tree = processor.getParameterTree();
    // Passing false lists only direct subgroups, so exactly three top-level groups are expected.
    const auto groups = tree.getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);

    // Each list gives the order in which its group must hold its parameters.
    const std::vector<std::pair<juce::String, juce::StringArray>> expected {
        { "General", { "bypassOn", "inputGain", "outputGain" } },
        { "Pedal", { "vornaDrive", "vornaTone", "vornaLevel", "vornaBite", "vornaMode" } },
        { "Advanced", { "limiterButton", "channelMode", "hpfHz", "lpfHz", "filterButton", "wetPolarity", "msDelayForPhase", "globalMix" } }
    };

    for (size_t g = 0; g < expected.size(); ++g)
    {
        EXPECT_EQ (groups[(int) g]->getName(), expected[g].first);
        const auto params = groups[(int) g]->getParameters (false);
        ASSERT_EQ (params.size(), expected[g].second.size());

        for (int i = 0; i < params.size(); ++i)
            EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params[i])->getParameterID(), expected[g].second[i]);
    }

    // Columns are ID, display name, default, label and the text expected at the default. nullptr
    // skips the text check for the pedal knobs.
    const std::tuple<const char*, const char*, float, const char*, const char*> table[] = {
        { nolSig::ParamIds::bypassOn, "Bypass", 0.0f, "", "Off" },
        { nolSig::ParamIds::inputGain, "Input", 0.0f, "dB", "0.00 dB" },
        { nolSig::ParamIds::outputGain, "Output", 0.0f, "dB", "0.00 dB" },
        { nolSig::ParamIds::vornaDrive, "Drive", 5.0f, "", nullptr },
        { nolSig::ParamIds::vornaTone, "Tone", 5.0f, "", nullptr },
        { nolSig::ParamIds::vornaLevel, "Level", 0.0f, "", nullptr },
        { nolSig::ParamIds::vornaBite, "Bite", 5.0f, "", nullptr },
        { nolSig::ParamIds::vornaMode, "Mode", 0.0f, "", "Modern" },
        { nolSig::ParamIds::limiterButton, "Limiter Mode", 0.0f, "", "Off" },
        { nolSig::ParamIds::channelMode, "Channel Mode (ignored in mono)", 0.0f, "", "Stereo" },
        { nolSig::ParamIds::hpfHz, "HPF", 0.0f, "Hz", "Off" },
        { nolSig::ParamIds::lpfHz, "LPF", 20001.0f, "Hz", "Off" },
        { nolSig::ParamIds::filterButton, "Filters Placement", 0.0f, "", "Pre Pedal" },
        { nolSig::ParamIds::wetPolarity, "Phase Flip", 0.0f, "", "Off" },
        { nolSig::ParamIds::msDelayForPhase, "Delay (ms)", 0.0f, "ms", "0.00 ms" },
        { nolSig::ParamIds::globalMix, "Global Mix", 100.0f, "%", "100%" },
    };

    for (const auto& [id, name, defaultValue, label, text] : table)
    {
        auto& p = param (id);
        // The 100-character limit keeps the long channel mode name whole for the comparison.
        EXPECT_EQ (p.getName (100), name);
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), defaultValue) << id;
        // The current value must equal the default too, so a freshly built processor starts at its
        // defaults.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), defaultValue) << id;
        EXPECT_EQ (p.getLabel(), label) << id;
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter());

        if (text != nullptr)
            EXPECT_EQ (p.getCurrentValueAsText(), text) << id;
    }
}

TEST_F (ParameterLayoutTest, ChoiceTextsAndHostTextRoundTrips)
{
    auto& limiter = param (nolSig::ParamIds::limiterButton);
    // The limiter has three steps: Off at 0 (see the table above), Safe at 0.5 and Aggro at 1.0.
    EXPECT_EQ (limiter.getText (0.5f, 0), "Safe");
    EXPECT_EQ (limiter.getText (1.0f, 0), "Aggro");
    EXPECT_EQ (param (nolSig::ParamIds::filterButton).getText (1.0f, 0), "Post Pedal");
    EXPECT_EQ (param (nolSig::ParamIds::channelMode).getText (1.0f, 0), "Dual Mono");

    // Typed text goes through each parameter's range, so out-of-range entries clamp: output 99
    // becomes 30 dB, delay 9 becomes 6 ms and mix 150% becomes 100. Bypass reads "maybe" as off.
    const std::tuple<const char*, const char*, float> roundTrips[] = {
        { nolSig::ParamIds::inputGain, "-3.5 dB", -3.5f },
        { nolSig::ParamIds::outputGain, "99", 30.0f },
        { nolSig::ParamIds::hpfHz, "250", 250.0f },
        { nolSig::ParamIds::hpfHz, "off", 0.0f },
        { nolSig::ParamIds::lpfHz, "1000 ", 1000.0f },
        { nolSig::ParamIds::lpfHz, "OFF", 20001.0f },
        { nolSig::ParamIds::msDelayForPhase, "1.25ms", 1.25f },
        { nolSig::ParamIds::msDelayForPhase, "9", 6.0f },
        { nolSig::ParamIds::globalMix, "150%", 100.0f },
        { nolSig::ParamIds::globalMix, "42", 42.0f },
        { nolSig::ParamIds::wetPolarity, "On", 1.0f },
        { nolSig::ParamIds::bypassOn, "maybe", 0.0f },
    };

    for (const auto& [id, text, expected] : roundTrips)
    {
        auto& p = param (id);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (text)), expected, 1.0e-3f) << id << " " << text;
    }

    auto& hpf = param (nolSig::ParamIds::hpfHz);
    // A fractional frequency set by a host rounds to 232 on the way in.
    hpf.setValueNotifyingHost (hpf.convertTo0to1 (231.7162780761719f));
    EXPECT_EQ (hpf.convertFrom0to1 (hpf.getValue()), 232.0f); // values always pass the snap
    EXPECT_EQ (hpf.getCurrentValueAsText(), "232 Hz");
}

// A host reads back what it would read after saving and restoring: switches and choices hold only their steps.
TEST_F (ParameterLayoutTest, SteppedParametersHoldOnlyTheirSteps)
{
    // Booleans split at 0.5: 0.84 gives 1 and 0.49 gives 0, while Mode at exactly 0.5 goes to 1.
    // The three-step limiter takes 0.3 to 0.5 and 0.8 to 1, and -3 clamps to 0.
    const std::tuple<const char*, float, float> cases[] = {
        { nolSig::ParamIds::bypassOn, 0.84f, 1.0f },
        { nolSig::ParamIds::bypassOn, 0.49f, 0.0f },
        { nolSig::ParamIds::vornaMode, 0.5f, 1.0f },
        { nolSig::ParamIds::wetPolarity, 0.84f, 1.0f },
        { nolSig::ParamIds::wetPolarity, -3.0f, 0.0f },
        { nolSig::ParamIds::limiterButton, 0.3f, 0.5f },
        { nolSig::ParamIds::limiterButton, 0.8f, 1.0f },
        { nolSig::ParamIds::channelMode, 0.7f, 1.0f },
        { nolSig::ParamIds::filterButton, 0.2f, 0.0f },
    };

    for (const auto& [id, set, expected] : cases)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (set);
        EXPECT_EQ (p.getValue(), expected) << id << " set to " << set;
        // The raw atomic value that audio code reads must hold the stepped value, not the one that
        // was set.
        EXPECT_EQ (processor.getParameterState().getRawParameterValue (id)->load(), p.convertFrom0to1 (expected)) << id;

        juce::MemoryBlock saved;
        // Saving and restoring into a second processor shows that the stepped value survives
        // serialisation.
        processor.getStateInformation (saved);
        VornaAudioProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (restored.getParameterState().getParameter (id)->getValue(), p.getValue()) << id << " after a round trip";
    }

    auto& bypass = param (nolSig::ParamIds::bypassOn);
    EXPECT_TRUE (bypass.isBoolean());
    EXPECT_TRUE (bypass.isDiscrete());
    EXPECT_EQ (bypass.getNumSteps(), 2);
    EXPECT_EQ (bypass.getText (0.84f, 0), "On");
    EXPECT_EQ (param (nolSig::ParamIds::vornaMode).getText (1.0f, 0), "Vintage");
    // The Mode parameter accepts "yes" as Vintage, whereas switchValueFromString rejects "yes".
    EXPECT_EQ (param (nolSig::ParamIds::vornaMode).getValueForText ("yes"), 1.0f);
    EXPECT_EQ (param (nolSig::ParamIds::vornaMode).getValueForText ("off"), 0.0f);
}

TEST_F (ParameterLayoutTest, TheParameterTableAgreesWithTheLayout)
{
    using nolSig::params::parameterTable;
    const auto& hostOrder = processor.getParameters();
    // parameterTable must hold exactly one entry per host parameter, in host order.
    ASSERT_EQ (hostOrder.size(), (int) parameterTable.size());

    std::set<int> rawIndexes, slotIndexes;

    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& info = parameterTable[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (hostOrder[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), info.id) << i;
        EXPECT_EQ (p->getName (100), info.name) << info.id;
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), info.defaultValue) << info.id;

        auto* group = processor.getParameterTree().getGroupsForParameter (p).getFirst();
        ASSERT_NE (group, nullptr);
        EXPECT_EQ (group->getID(), info.group) << info.id;

        rawIndexes.insert (info.rawIndex);
        if (info.slotIndex >= 0)
            slotIndexes.insert (info.slotIndex);
        // Only bypass has a negative slot index, which leaves the other 15 parameters with slots.
        EXPECT_EQ (info.slotIndex < 0, juce::String (info.id) == nolSig::ParamIds::bypassOn) << info.id;
    }

    // Both orders are permutations, and the derived lists follow them.
    EXPECT_EQ (rawIndexes.size(), 16u);
    // Sixteen distinct values with 15 as the largest leave only 0..15 for non-negative indexes.
    // The slot set works the same way for 0..14.
    EXPECT_EQ (*rawIndexes.rbegin(), 15);
    EXPECT_EQ (slotIndexes.size(), 15u);
    EXPECT_EQ (*slotIndexes.rbegin(), 14);
    // Indexing rawParameterOrder by the raw::delayMs enum must give the delay ID, and the slot
    // order must end with channelMode.
    EXPECT_STREQ (nolSig::params::rawParameterOrder[(size_t) nolSig::params::raw::delayMs], nolSig::ParamIds::msDelayForPhase);
    EXPECT_STREQ (nolSig::params::slotParameterOrder.back(), nolSig::ParamIds::channelMode);
}
