// The chain's stage classes on their own: curves, ramps, filters against the framework's own, limiter, delay.

#include "processor/dsp/BiquadStage.h"
#include "processor/dsp/FastTanh.h"
#include "processor/dsp/GainCurves.h"
#include "processor/dsp/ControlRamp.h"
#include "processor/dsp/OutputLimiter.h"
#include "processor/dsp/PhaseDelay.h"
#include "processor/dsp/TptFilter.h"
#include "processor/dsp/TptStage.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

using namespace nolSig::dsp;

TEST (GainCurves, KnownPoints)
{
    EXPECT_NEAR (driveGainFromKnob (0.0f, 7.5f), 3.0f, 1.0e-5f);
    EXPECT_NEAR (driveGainFromKnob (5.0f, 7.5f), 18.04f, 5.0e-3f); // 18.0375
    EXPECT_NEAR (driveGainFromKnob (10.0f, 7.5f), 135.0f, 1.0e-3f);
    EXPECT_NEAR (driveBaseGain (5.0f), 6.5f, 1.0e-6f);
    EXPECT_NEAR (driveCompensationGain (10.0f), 0.31622777f, 1.0e-7f);
    EXPECT_NEAR (driveCompensationGain (5.0f), 0.56234133f, 1.0e-7f);

    const float amount = biteAmountFromKnob (5.0f);
    EXPECT_FLOAT_EQ (amount, 0.5f);
    EXPECT_FLOAT_EQ (biteDriveFromAmount (amount, 2.5f), 1.4375f);
    EXPECT_NEAR (biteNormFromDrive (1.4375f), 0.83405766f, 1.0e-7f);
    EXPECT_FLOAT_EQ (biteMixFromAmount (amount, 2.5f), 0.25f);
    EXPECT_FLOAT_EQ (biteMixFromAmount (1.0f, 20.0f), 1.0f);

    EXPECT_FLOAT_EQ (biteClipShape (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (biteClipShape (-50.0f), -1.0f);
    EXPECT_FLOAT_EQ (biteClipShape (0.0f), 0.0f);

    EXPECT_EQ (decibelsToGain (-100.0f), 0.0f);
    EXPECT_NEAR (decibelsToGain (-99.0f), 1.1220185e-5f, 1.0e-10f);
    EXPECT_NEAR (limiterThreshold, 0.99884939f, 1.0e-7f);
    EXPECT_NEAR (limiterCeiling, 0.99965465f, 1.0e-7f);
    EXPECT_NEAR (limiterReleaseCoefficient (1, 44100.0f), 0.99984884f, 1.0e-7f);
    EXPECT_NEAR (limiterReleaseCoefficient (2, 44100.0f), 0.99773502f, 1.0e-7f);
    EXPECT_EQ (limiterReleaseCoefficient (0, 44100.0f), limiterReleaseCoefficient (1, 44100.0f));
}

namespace
{
// Steps a ramp and the framework's smoother of the same shape side by side through a run of targets; each target
// gets 200 steps, a skip of 100 and 200 more steps of an 881-step ramp, so most targets arrive mid-ramp and
// the ramp has to land on one. The tolerance is absolute plus relative to the value.
template <typename Smoother>
void expectStepsLikeTheFramework (ControlRamp::Shape shape, float start, std::initializer_list<float> targets, float absolute, float relative)
{
    ControlRamp ramp;
    Smoother framework;
    ramp.setShape (shape);
    ramp.reset (881);
    framework.reset (881);
    ramp.setCurrentAndTargetValue (start);
    framework.setCurrentAndTargetValue (start);

    for (float t : targets)
    {
        ramp.setTargetValue (t);
        framework.setTargetValue (t);

        for (int part = 0; part < 3; ++part)
        {
            if (part == 1)
            {
                ramp.skip (100);
                framework.skip (100);
                ASSERT_NEAR (ramp.getCurrentValue(), framework.getCurrentValue(), absolute + relative * std::abs (framework.getCurrentValue()));
                continue;
            }

            for (int i = 0; i < 200; ++i)
            {
                ASSERT_EQ (ramp.isSmoothing(), framework.isSmoothing()) << "target " << t;
                const float expected = framework.getNextValue();
                ASSERT_NEAR (ramp.getNextValue(), expected, absolute + relative * std::abs (expected)) << "target " << t << ", step " << i;

                if (! framework.isSmoothing())
                    ASSERT_EQ (ramp.getCurrentValue(), t); // lands exactly
            }
        }
    }
}
} // namespace

TEST (ControlRamp, BehavesLikeTheFrameworkSmoother)
{
    using Shape = ControlRamp::Shape;
    using juce::ValueSmoothingTypes::Linear;
    using juce::ValueSmoothingTypes::Multiplicative;

    // The framework adds its step in float sample after sample and drifts by a few units in the last place; the
    // ramp counts its steps from where it started.
    expectStepsLikeTheFramework<juce::SmoothedValue<float, Linear>> (Shape::linear, 0.0f, { 1.0f, 1.0f, -0.3f, 5.0f }, 1.0e-6f, 2.0e-5f);

    // +30 dB, the same target again (no restart), -60 dB, then back up before that ramp ends. The framework
    // multiplies in float and drifts by up to about 5e-5 of the value over 881 steps.
    expectStepsLikeTheFramework<juce::SmoothedValue<float, Multiplicative>> (Shape::multiplicative, 1.0f, { 31.622776f, 31.622776f, 0.031622775f, 2.0f, 0.5f },
                                                                             0.0f, 1.0e-4f);
}

TEST (ControlRamp, MultiplicativeStepsAreEvenInDecibels)
{
    // From 0.1 to 10 in 100 steps: each step is +0.4 dB; a target change half-way restarts from the value reached.
    ControlRamp ramp;
    ramp.setShape (ControlRamp::Shape::multiplicative);
    ramp.reset (100);
    ramp.setCurrentAndTargetValue (0.1f);
    ramp.setTargetValue (10.0f);

    for (int k = 1; k <= 50; ++k)
        ASSERT_NEAR (ramp.getNextValue(), 0.1 * std::pow (100.0, k / 100.0), 1.0e-6 * 0.1 * std::pow (100.0, k / 100.0)) << k;

    const double reached = ramp.getCurrentValue();
    ramp.setTargetValue (0.5f);
    for (int k = 1; k <= 100; ++k)
        ASSERT_NEAR (ramp.getNextValue(), reached * std::pow (0.5 / reached, k / 100.0), 1.0e-6) << k;
    EXPECT_EQ (ramp.getCurrentValue(), 0.5f);

    // A ramp from or to a value that is not above 0 steps linearly.
    for (const auto& [from, to] : { std::pair { 0.0f, 2.0f }, std::pair { 2.0f, 0.0f }, std::pair { -1.0f, 1.0f } })
    {
        ramp.setCurrentAndTargetValue (from);
        ramp.setTargetValue (to);
        for (int k = 1; k <= 100; ++k)
            ASSERT_NEAR (ramp.getNextValue(), from + (to - from) * (float) k / 100.0f, 1.0e-5f) << from << " to " << to << ", step " << k;
    }
}

TEST (ControlRamp, BlockFillGivesTheSingleSteps)
{
    // A fill gives the same values as single steps, does not accumulate rounding, and lands exactly on the
    // target, also when the target changes between two fills.
    for (auto shape : { ControlRamp::Shape::linear, ControlRamp::Shape::multiplicative })
    {
        ControlRamp stepped, filled;
        for (auto* r : { &stepped, &filled })
        {
            r->setShape (shape);
            r->reset (100);
            r->setCurrentAndTargetValue (0.25f);
            r->setTargetValue (2.0f);
        }

        std::vector<float> values (150);
        filled.fill (values.data(), 40);
        for (int i = 0; i < 40; ++i)
            ASSERT_NEAR (values[(size_t) i], stepped.getNextValue(), 4.0e-6f) << i;

        stepped.setTargetValue (0.5f);
        filled.setTargetValue (0.5f);
        filled.fill (values.data(), 150);

        for (float v : values)
            ASSERT_NEAR (v, stepped.getNextValue(), 4.0e-6f);

        EXPECT_EQ (values[99], 0.5f);
        EXPECT_EQ (values[100], 0.5f);
        EXPECT_FALSE (filled.isSmoothing());
        EXPECT_EQ (filled.getCurrentValue(), 0.5f);
    }
}

TEST (BiquadStage, MatchesTheFrameworkFilter)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const std::array<float, 6> designs[] = {
        Design::makeHighPass (48000.0, 300.0f, 0.7f),
        Design::makeLowPass (8000.0, 3920.0f, 1.2f),
        Design::makePeakFilter (192000.0, 2300.0f, 0.7f, 2.818383f),
    };

    for (const auto& d : designs)
    {
        BiquadStage stage;
        stage.setCoefficients (d);
        juce::dsp::IIR::Filter<float> reference (new juce::dsp::IIR::Coefficients<float> (d));
        std::vector<float> a (1000), b (1000);

        for (size_t i = 0; i < a.size(); ++i)
            a[i] = b[i] = std::sin (0.37f * (float) i) + (i == 10 ? 1.0f : 0.0f);

        float* channels[1] = { a.data() };
        stage.process<1> (channels, (int) a.size());

        for (size_t i = 0; i < b.size(); ++i)
            ASSERT_EQ (a[i], reference.processSample (b[i])) << i;
    }
}

TEST (TptFilter, MatchesTheFrameworkStateVariableFilter)
{
    for (bool highPass : { true, false })
    {
        juce::dsp::StateVariableTPTFilter<float> reference;
        reference.prepare ({ 44100.0, 64, 1 });
        reference.setType (highPass ? juce::dsp::StateVariableTPTFilterType::highpass : juce::dsp::StateVariableTPTFilterType::lowpass);
        reference.setResonance (0.70710677f);
        reference.setCutoffFrequency (1234.0f);

        TptFilter filter;
        const auto k = TptFilter::design (44100.0, 1234.0f, 0.70710677f);

        for (int i = 0; i < 500; ++i)
        {
            const float x = std::sin (0.21f * (float) i);
            const float y = highPass ? filter.processSample<true> (0, x, k) : filter.processSample<false> (0, x, k);
            ASSERT_EQ (y, reference.processSample (0, x)) << i;
        }
    }
}

// Held still, the voicing's moving filters are the framework's biquad designs: the impulse response of the
// design in double precision, up to float rounding (relative to the response's largest sample).
TEST (TptStage, HeldStillHasTheFrameworkDesignsResponse)
{
    struct Case
    {
        bool highPass;
        double rate;
        float corner, q;
    };

    const Case cases[] = {
        { false, 48000.0, 300.0f, 0.7f },
        { false, 48000.0, 9000.0f, 1.2f },
        { false, 8000.0, 3920.0f, 1.2f },
        { false, 192000.0, 300.0f, 0.7f },
        { true, 44100.0, 300.0f, 0.7f },
        { true, 192000.0, 80.0f, 0.7f },
    };

    for (const auto& c : cases)
    {
        using Design = juce::dsp::IIR::ArrayCoefficients<double>;
        juce::dsp::IIR::Filter<double> reference (new juce::dsp::IIR::Coefficients<double> (
            c.highPass ? Design::makeHighPass (c.rate, c.corner, c.q) : Design::makeLowPass (c.rate, c.corner, c.q)));

        CoefficientSegment segment;
        segment.toneLowPass = TptFilter::design (c.rate, c.corner, c.q);
        segment.modeHighPass = segment.toneLowPass;
        TptStage<true> highPass;
        TptStage<false> lowPass;

        std::vector<float> response ((size_t) c.rate / 10);
        response[0] = 1.0f;
        float* channels[1] = { response.data() };

        if (c.highPass)
            highPass.process<1> (channels, (int) response.size(), &segment, 1, &CoefficientSegment::modeHighPass);
        else
            lowPass.process<1> (channels, (int) response.size(), &segment, 1, &CoefficientSegment::toneLowPass);

        double worst = 0.0, largest = 0.0;
        for (size_t i = 0; i < response.size(); ++i)
        {
            const double expected = reference.processSample (i == 0 ? 1.0 : 0.0);
            worst = std::max (worst, std::abs (response[i] - expected));
            largest = std::max (largest, std::abs (expected));
        }

        EXPECT_LT (worst, 1.0e-5 * largest) << (c.highPass ? "high-pass " : "low-pass ") << c.corner << " Hz, Q " << c.q << " at " << c.rate;
    }
}

// Retuned every few samples (a corner sweeping down fast), the stage keeps the state-variable filter's states:
// it follows TptFilter step for step, up to float rounding.
TEST (TptStage, RetunedInSegmentsFollowsTheStateVariableFilter)
{
    for (bool highPass : { false, true })
    {
        constexpr int length = 4096;
        std::vector<CoefficientSegment> segments;
        for (int start = 0; start < length; start += 32)
        {
            CoefficientSegment segment;
            segment.start = start;
            const float corner = 9000.0f * std::pow (0.97f, (float) (start / 32));
            segment.toneLowPass = TptFilter::design (48000.0, corner, 1.2f - 0.5f * (float) start / length);
            segment.modeHighPass = segment.toneLowPass;
            segments.push_back (segment);
        }

        std::vector<float> a (length), b (length);
        for (int i = 0; i < length; ++i)
            a[(size_t) i] = b[(size_t) i] = std::tanh (3.0f * std::sin (0.0288f * (float) i));

        float* channels[1] = { a.data() };
        TptStage<true> hp;
        TptStage<false> lp;
        if (highPass)
            hp.process<1> (channels, length, segments.data(), (int) segments.size(), &CoefficientSegment::modeHighPass);
        else
            lp.process<1> (channels, length, segments.data(), (int) segments.size(), &CoefficientSegment::toneLowPass);

        TptFilter reference;
        float worst = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            const auto& k = segments[(size_t) i / 32].toneLowPass;
            const float y = highPass ? reference.processSample<true> (0, b[(size_t) i], k) : reference.processSample<false> (0, b[(size_t) i], k);
            worst = std::max (worst, std::abs (a[(size_t) i] - y));
        }

        EXPECT_LT (worst, 1.0e-5f) << (highPass ? "high-pass" : "low-pass");
    }
}

TEST (TptStage, ClearsAStateOnlyAnOverflowingInputCanMake)
{
    CoefficientSegment segment;
    segment.modeHighPass = TptFilter::design (48000.0, 300.0, 0.7f);

    for (float hot : { 1.0f, 1.0e6f, 3.0e38f, std::numeric_limits<float>::infinity() })
    {
        TptStage<true> stage;
        std::vector<float> block (64, hot);
        float* channels[1] = { block.data() };
        stage.process<1> (channels, (int) block.size(), &segment, 1, &CoefficientSegment::modeHighPass);

        EXPECT_EQ (stage.resetIfOverflowed(), hot > 1.0e20f) << hot;

        // Cleared or not, silence in gives a finite signal out that dies away.
        std::vector<float> silence (48000, 0.0f);
        channels[0] = silence.data();
        stage.process<1> (channels, (int) silence.size(), &segment, 1, &CoefficientSegment::modeHighPass);
        EXPECT_LT (std::abs (silence.back()), 1.0e-6f) << hot;
    }
}

TEST (OutputLimiter, SafeCatchesASinglePeakAndRecovers)
{
    OutputLimiter limiter;
    limiter.prepare (1, false);
    limiter.setActive (true);
    const float c = limiterReleaseCoefficient (1, 44100.0f);

    float left = 2.0f, right = 0.0f;
    limiter.processSample (left, right, false, c, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR (limiter.getGains().left, 0.49942470f, 1.0e-7f);
    EXPECT_NEAR (left, 0.99884939f, 1.0e-7f);

    const float g = limiter.getGains().left;
    for (int n = 1; n <= 1000; ++n)
    {
        float quiet = 0.1f;
        limiter.processSample (quiet, right, false, c, 1.0f, 1.0f, 1.0f);
        if (n % 250 == 0)
            EXPECT_NEAR (limiter.getGains().left, 1.0f - (1.0f - g) * std::pow (c, (float) n), 2.0e-5f) << n;
    }

    // Inactive: nothing happens, and the end of the block restarts it from unity.
    limiter.setActive (false);
    float loud = 3.0f;
    limiter.processSample (loud, right, false, c, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ (loud, 3.0f);
    limiter.endBlock();
    EXPECT_EQ (limiter.getGains().left, 1.0f);
}

TEST (OutputLimiter, LinkedAndDualMonoGainsAndTheirHandOver)
{
    const float c = limiterReleaseCoefficient (1, 48000.0f);

    for (float link : { 0.0f, 1.0f })
    {
        OutputLimiter limiter;
        limiter.prepare (1, link > 0.5f);
        limiter.setActive (true);
        float left = 2.0f, right = 0.5f;
        limiter.processSample (left, right, true, c, link, 1.0f, 1.0f);

        if (link > 0.5f)
            EXPECT_FLOAT_EQ (right, 0.5f); // dual mono: the quiet channel keeps its level
        else
            EXPECT_NEAR (right, 0.5f * 0.49942470f, 1.0e-6f); // linked: both channels go down together
        EXPECT_LE (std::abs (left), limiterCeiling);
    }

    OutputLimiter limiter;
    limiter.prepare (1, false);
    limiter.setGains ({ 1.0f, 1.0f, 0.6f });
    limiter.handOver (true);
    EXPECT_EQ (limiter.getGains().left, 0.6f);
    EXPECT_EQ (limiter.getGains().right, 0.6f);

    limiter.setGains ({ 0.3f, std::numeric_limits<float>::quiet_NaN(), 0.6f });
    limiter.handOver (false);
    EXPECT_EQ (limiter.getGains().linked, 0.3f);
    EXPECT_EQ (limiter.getGains().right, 1.0f);
}

TEST (PhaseDelay, FractionalDelayInterpolatesLinearly)
{
    PhaseDelay delay;
    delay.prepare ((int) std::ceil (44100.0f * 0.006f));
    EXPECT_EQ (delay.getMaximumDelay(), 265);
    EXPECT_FLOAT_EQ (delay.clampDelay (300.0f), 265.0f);
    EXPECT_EQ (delay.clampDelay (std::numeric_limits<float>::quiet_NaN()), 0.0f);

    // A ramp input delayed by 264.6 samples reads back as the ramp shifted by 264.6.
    std::vector<float> left (600), right (600);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = (float) i;

    float* channels[2] = { left.data(), right.data() };
    const float d = 6.0f * 0.001f * 44100.0f;
    delay.process<2> (
        channels, 600, [d] (int) { return d; }, [] (int) { return -1.0f; });

    for (size_t i = 300; i < 600; ++i)
    {
        EXPECT_NEAR (left[i], -((float) i - 264.6f), 1.0e-3f);
        EXPECT_EQ (left[i], right[i]);
    }

    // With no delay the popped sample is the one just pushed.
    delay.reset();
    std::vector<float> mono { 0.25f, -0.5f, 0.75f };
    float* one[1] = { mono.data() };
    delay.process<1> (
        one, 3, [] (int) { return 0.0f; }, [] (int) { return 1.0f; });
    EXPECT_EQ (mono, (std::vector<float> { 0.25f, -0.5f, 0.75f }));
}

TEST (FastTanh, StaysWithinAFewFloatStepsOfTheLibrary)
{
    float worst = 0.0f;

    for (float x = -12.0f; x <= 12.0f; x += 0.000731f)
        worst = std::max (worst, std::abs (fastTanh (x) - std::tanh (x)));

    EXPECT_LT (worst, 3.0e-7f);
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_EQ (fastTanh (9.5f), 1.0f);
    EXPECT_EQ (fastTanh (-1.0e30f), -1.0f);
    EXPECT_EQ (fastTanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_NEAR (fastTanh (1.0e-6f), 1.0e-6f, 1.0e-12f);
}
