// Meter ballistics, the display scale and the idle fall, driven by an injected clock.

#include "ProcessorTestAccess.h"
#include "ProcessorChainSupport.h"
#include "processor/dsp/MeterBallistics.h"

#include <gtest/gtest.h>

using nolSig::dsp::MeterBallistics;

TEST (Meters, DisplayScale)
{
    const std::pair<float, float> cases[] = {
        { 0.0f, 1.0f },
        { 6.0f, 1.0f },
        { -24.0f, 0.5f },
        { -80.0f, 0.0f },
        { -120.0f, 0.0f },
        { -52.0f, 0.25f },
        { -12.0f, 0.75f },
        { -79.95f, 0.0f }, // the last would be 4.5e-4: below 5e-4 it is 0
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& [dB, position] : cases)
        EXPECT_NEAR (MeterBallistics::meterPositionFromDb (dB), position, 1.0e-6f) << dB;

    // Continuous and rising across the blend zone.
    float previous = 0.0f;
    for (float dB = -79.0f; dB <= 0.0f; dB += 0.25f)
    {
        const float p = MeterBallistics::meterPositionFromDb (dB);
        EXPECT_GT (p, previous) << dB;
        EXPECT_LT (p - previous, 0.01f) << dB;
        previous = p;
    }
}

TEST (Meters, PeakRisesAtOnceAndFallsWithTheBlockCoefficient)
{
    MeterBallistics ballistics;
    const float c = ballistics.blockDecayCoefficient (48000.0, 480);
    EXPECT_NEAR (c, std::exp (-0.1f), 1.0e-6f);
    EXPECT_EQ (ballistics.blockDecayCoefficient (48000.0, 0), 1.0f);

    std::atomic<float> peak { 0.1f }, position { 0.0f };
    MeterBallistics::updateMeterPeak (peak, position, 0.5f, c, 0.0f);
    EXPECT_EQ (peak.load(), 0.5f);

    peak = 1.0f;
    const float expected[] = { 0.904837f, 0.818731f, 0.740818f };
    for (float e : expected)
    {
        MeterBallistics::updateMeterPeak (peak, position, 0.0f, c, 0.0f);
        EXPECT_NEAR (peak.load(), e, 1.0e-5f);
    }

    const float before = peak.load();
    for (float bad : { -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        MeterBallistics::updateMeterPeak (peak, position, bad, c, 0.0f);
        EXPECT_LT (peak.load(), before) << bad;
    }
}

TEST (Meters, ProcessorMetersFollowBlocksThenFallWhenIdle)
{
    using namespace chainTest;
    VornaAudioProcessor processor;
    double now = 10.0;
    processor.setMeterClock ([&now] { return now; });

    auto s = defaults();
    s[globalMix] = 0.0f;
    s[inputGain] = -24.0f;
    applySettings (processor, s);
    prepare (processor, 48000.0, 480);
    EXPECT_FALSE (processor.isTransportActive());

    // A full-scale block: the output meter (dry only) is at 1, the input meter, 24 dB down, at 0.5.
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    block.clear();
    block.setSample (0, 100, 1.0f);
    processor.processBlock (block, midi);
    EXPECT_FLOAT_EQ (processor.getOutputMeterPosition(), 1.0f);
    EXPECT_NEAR (processor.getInputMeterPosition(), 0.5f, 1.0e-4f);
    EXPECT_TRUE (processor.isTransportActive()); // no play head counts as running

    block.clear();
    processor.processBlock (block, midi);
    EXPECT_NEAR (TestAccess::outputPeak (processor).load(), 0.904837f, 1.0e-5f);

    // Idle: nothing for 50 ms, then a fall with a 0.15 s time constant, the flag cleared at 0.2 s.
    const float held = TestAccess::outputPeak (processor).load();
    now += 0.04;
    processor.decayMetersWhenIdle();
    EXPECT_EQ (TestAccess::outputPeak (processor).load(), held);

    now += 0.02;
    processor.decayMetersWhenIdle();
    EXPECT_NEAR (TestAccess::outputPeak (processor).load(), held * std::exp (-0.02f / 0.15f), 1.0e-6f);
    EXPECT_TRUE (processor.isTransportActive());

    now += 1.0; // a late tick counts at most 0.15 s
    processor.decayMetersWhenIdle();
    EXPECT_NEAR (TestAccess::outputPeak (processor).load(), held * std::exp (-0.02f / 0.15f) * std::exp (-1.0f), 1.0e-6f);
    EXPECT_FALSE (processor.isTransportActive());

    // From full scale the meters reach exactly 0 after about 1.73 s of 16 ms ticks.
    double fell = 0.0;
    while (TestAccess::outputPeak (processor).load() > 0.0f && fell < 5.0)
    {
        now += 0.016;
        fell += 0.016;
        processor.decayMetersWhenIdle();
    }
    EXPECT_LT (fell, 1.73);
    EXPECT_EQ (processor.getOutputMeterPosition(), 0.0f);
    EXPECT_EQ (processor.getInputMeterPosition(), 0.0f);
}
