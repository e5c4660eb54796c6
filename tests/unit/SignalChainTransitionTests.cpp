// Changing from one setting to another while music plays: whatever changes at once (gains in opposite
// directions, the limiter switched while the output gain moves, a whole factory preset), as automation or as a
// jump to a new state, the output during the change peaks no more than 1 dB above the louder of the two settings
// at rest.

#include "BinaryData.h"
#include "ChainTestSupport.h"
#include "processor/dsp/CrossfadingChain.h"
#include "processor/params/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
struct Change
{
    const char* name;
    RawSettings a, b;
};

struct Peaks
{
    float steadyA = 0.0f, change = 0.0f, steadyB = 0.0f;

    float allowed() const { return std::max (steadyA, steadyB) * oneDecibel; }
};

// How a change reaches the chain: as automation (every value moves along its ramp) or as a jump to a new state.
enum class How
{
    automation,
    jump
};

const char* nameOf (How how) { return how == How::jump ? "as a jump" : "as automation"; }

// `a` at rest for 0.3 s, then `b` from a block boundary on: the steady peak of `a` over its last 0.1 s, the peak
// of the 0.15 s after the change, and the steady peak of `b` over 0.25..0.35 s after it.
Peaks measure (const RawSettings& a, const RawSettings& b, How how, double rate, int blockSize, double frequency = 220.0,
               float amplitude = 0.5f)
{
    const int settle = (int) (rate * 0.3);
    const int length = settle + (int) (rate * 0.35);
    auto signal = sine (2, length, rate, frequency, amplitude);

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare (rate, blockSize, toChainSettings (a));
    const int change = settle / blockSize * blockSize;

    for (int done = 0; done < length;)
    {
        const int n = std::min (blockSize, length - done);
        float* pointers[2] = { signal[0].data() + done, signal[1].data() + done };
        chain.setSettings (toChainSettings (done < change ? a : b), done == change && how == How::jump);
        chain.process (pointers, 2, n, rate);
        done += n;
    }

    Peaks p;
    p.steadyA = peakOf (signal, change - (int) (rate * 0.1), change);
    p.change = peakOf (signal, change, change + (int) (rate * 0.15));
    p.steadyB = peakOf (signal, change + (int) (rate * 0.25), length);
    return p;
}

std::vector<Change> opposingChanges()
{
    return {
        { "level +12 / output -12 against level -12 / output +12", with ({ { level, 12 }, { outputGain, -12 } }),
          with ({ { level, -12 }, { outputGain, 12 } }) },
        { "input +18 / output -18 against the reverse, drive 0", with ({ { inputGain, 18 }, { outputGain, -18 }, { drive, 0 } }),
          with ({ { inputGain, -18 }, { outputGain, 18 }, { drive, 0 } }) },
        { "aggro at output +30 against limiter off at 0 dB", with ({ { limiter, 2 }, { outputGain, 30 } }), with ({ { limiter, 0 } }) },
        { "safe at output +30 against limiter off at 0 dB", with ({ { limiter, 1 }, { outputGain, 30 } }), with ({ { limiter, 0 } }) },
        { "aggro at input +24 against limiter off at input -24", with ({ { limiter, 2 }, { inputGain, 24 }, { level, 12 } }),
          with ({ { limiter, 0 }, { inputGain, -24 }, { level, -12 } }) },
        { "drive 10 against drive 0 at level +12 / -12", with ({ { drive, 10 }, { level, -12 } }), with ({ { drive, 0 }, { level, 12 } }) },
        { "bite 10 at output -6 against bite 0 at output +6", with ({ { bite, 10 }, { outputGain, -6 } }), with ({ { bite, 0 }, { outputGain, 6 } }) },
    };
}

// The factory presets as raw settings, in the order the store lists them.
std::vector<std::pair<juce::String, RawSettings>> factoryPresets()
{
    std::vector<std::pair<juce::String, RawSettings>> presets;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (BinaryData::sourceFilenameList[i]);
        if (! file.endsWith (".nol"))
            continue;

        int size = 0;
        const char* data = BinaryData::getNamedResource (BinaryData::resourceNameList[i], size);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        auto settings = defaults();

        for (auto* param : xml->getChildIterator())
            for (const auto& info : nolSig::params::parameterTable)
                if (param->getStringAttribute ("id") == info.id)
                    settings[(size_t) info.rawIndex] = (float) param->getDoubleAttribute ("value");

        presets.emplace_back (file.upToLastOccurrenceOf (".", false, false), settings);
    }

    return presets;
}

std::string describe (const Peaks& p)
{
    return "steady " + std::to_string (p.steadyA) + " / " + std::to_string (p.steadyB) + ", change " + std::to_string (p.change);
}
} // namespace

TEST (SignalChainTransitions, OpposingChangesNeverPeakAboveTheLouderSetting)
{
    for (const auto& c : opposingChanges())
        for (How how : { How::automation, How::jump })
            for (bool forwards : { true, false })
            {
                const auto p = measure (forwards ? c.a : c.b, forwards ? c.b : c.a, how, 48000.0, 256);
                EXPECT_LE (p.change, p.allowed()) << c.name << (forwards ? "" : " (back)") << " " << nameOf (how) << ": " << describe (p);
            }
}

TEST (SignalChainTransitions, HoldAtEveryBlockSizeAndRate)
{
    const std::pair<double, int> runs[] = { { 48000.0, 1 }, { 48000.0, 37 }, { 48000.0, 4096 }, { 44100.0, 256 }, { 96000.0, 512 }, { 192000.0, 256 } };

    for (const auto& c : opposingChanges())
        for (const auto& [rate, block] : runs)
            for (How how : { How::automation, How::jump })
                for (bool forwards : { true, false })
                {
                    const auto p = measure (forwards ? c.a : c.b, forwards ? c.b : c.a, how, rate, block);
                    EXPECT_LE (p.change, p.allowed()) << c.name << (forwards ? "" : " (back)") << " " << nameOf (how) << " at " << rate
                                                      << " Hz in blocks of " << block << ": " << describe (p);
                }
}

// Loading a preset is a jump. Settings between two presets can be far louder than either (a saturated drive
// against its compensation, a filter ahead of the drive): 110 Hz from Classic OD to Vintage Overheads passes
// +6 dB above both on the way.
TEST (SignalChainTransitions, GoingFromAnyFactoryPresetToAnotherNeverPeaksAboveBoth)
{
    const auto presets = factoryPresets();
    ASSERT_GE (presets.size(), 10u);

    for (double frequency : { 82.0, 110.0, 220.0, 440.0, 880.0, 1760.0 })
        for (size_t i = 0; i < presets.size(); ++i)
            for (size_t j = 0; j < presets.size(); ++j)
            {
                if (i == j)
                    continue;

                const auto p = measure (presets[i].second, presets[j].second, How::jump, 48000.0, 256, frequency);
                EXPECT_LE (p.change, p.allowed()) << presets[i].first << " -> " << presets[j].first << " at " << frequency << " Hz: " << describe (p);
            }
}
