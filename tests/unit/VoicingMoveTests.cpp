// Turning Tone, switching Mode or moving Bite while music plays, by automation in one step or swept in many, at
// any block size and rate: the output never peaks more than 1 dB above the loudest of the settings it passes
// through, each held steady. And every steady setting keeps the response of the framework's filter designs.

#include "ChainTestSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <map>

using namespace chainTest;

namespace
{

struct Signal
{
    double rate;
    float amplitude = 0.5f;
    double frequency = 220.0;
};

std::string describe (const Signal& s, int block)
{
    return std::to_string ((int) s.rate) + " Hz, blocks of " + std::to_string (block) + ", " + std::to_string (s.frequency) + " Hz sine at " + std::to_string (s.amplitude);
}

// `seconds` of a stereo sine through the chain in host blocks, each block with the settings of the time its first
// sample plays at.
std::vector<std::vector<float>> render (const std::function<RawSettings (double)>& settingsAt, const Signal& s, int block,
                                        double seconds)
{
    const int length = (int) (s.rate * seconds);
    std::vector<std::vector<float>> out (2, std::vector<float> ((size_t) length));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            out[(size_t) c][(size_t) i] = s.amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * s.frequency * i / s.rate + c * 0.7);

    TestChain chain;
    applySettings (chain, settingsAt (0.0));
    prepare (chain, s.rate, block);

    for (int done = 0; done < length;)
    {
        const int n = std::min (block, length - done);
        applySettings (chain, settingsAt (done / s.rate));
        float* pointers[2] = { out[0].data() + done, out[1].data() + done };
        chain.process (pointers, 2, n);
        done += n;
    }

    return out;
}

// The peak of a setting held steady: its last 0.1 s after 0.3 s.
float steadyPeak (const RawSettings& settings, const Signal& s)
{
    static std::map<std::tuple<std::vector<float>, double, float, double>, float> known;
    const auto key = std::make_tuple (std::vector<float> (settings.begin(), settings.end()), s.rate, s.amplitude, s.frequency);

    if (const auto found = known.find (key); found != known.end())
        return found->second;

    const auto out = render ([&] (double) { return settings; }, s, 512, 0.3);
    return known[key] = peakOf (out, (int) (s.rate * 0.2), (int) (s.rate * 0.3));
}

// The loudest steady peak of `base` with parameter `index` at every value between `from` and `to` (every half
// unit of Tone or Bite, both ends included).
float loudestBetween (RawSettings base, int index, float from, float to, const Signal& s)
{
    float loudest = 0.0f;
    const float lo = std::min (from, to), hi = std::max (from, to);

    for (float v = lo;; v = std::min (hi, v + 0.5f))
    {
        base[(size_t) index] = v;
        loudest = std::max (loudest, steadyPeak (base, s));

        if (v >= hi)
            return loudest;
    }
}

// `base` with parameter `index` at `from` for 0.3 s, then moved to `to` over `sweepSeconds` in `steps` equal steps
// (all at once when 0 or 1 step): the peak from the first step until 0.15 s after the last.
float peakOfMove (RawSettings base, int index, float from, float to, int steps, double sweepSeconds, const Signal& s, int block)
{
    const double start = std::ceil (0.3 * s.rate / block) * block / s.rate;
    const double end = start + sweepSeconds;

    auto settingsAt = [=] (double t) {
        auto r = base;
        const double done = t < start ? 0.0 : (steps <= 1 || t >= end ? 1.0 : std::floor ((t - start) / sweepSeconds * steps + 1.0) / steps);
        r[(size_t) index] = from + (to - from) * (float) std::min (1.0, done);
        return r;
    };

    const auto out = render (settingsAt, s, block, end + 0.2);
    return peakOf (out, (int) std::lround (start * s.rate), (int) ((end + 0.15) * s.rate));
}

struct Move
{
    const char* name;
    RawSettings base;
    int index;
    float from, to;
    float amplitude = 0.5f;
    double frequency = 220.0;
};

void expectWithinTheSettingsBetween (const Move& m, int steps, double sweepSeconds, double rate, int block)
{
    const Signal s { rate, m.amplitude, m.frequency };
    const float loudest = loudestBetween (m.base, m.index, m.from, m.to, s);
    const float peak = peakOfMove (m.base, m.index, m.from, m.to, steps, sweepSeconds, s, block);

    EXPECT_LE (peak, loudest * oneDecibel) << m.name << " in " << steps << " steps over " << sweepSeconds * 1000.0 << " ms, "
                                           << describe (s, block) << ": peak " << peak << " against " << loudest << " at rest ("
                                           << juce::Decibels::gainToDecibels (peak / loudest) << " dB)";
}

const int blockSizes[] = { 1, 64, 512, 4096 };
const double rates[] = { 48000.0, 192000.0 };

std::vector<Move> toneSteps()
{
    return {
        { "Tone 10 -> 0", defaults(), tone, 10.0f, 0.0f },
        { "Tone 3 -> 0", defaults(), tone, 3.0f, 0.0f },
        { "Tone 1 -> 0", defaults(), tone, 1.0f, 0.0f },
        { "Tone 0 -> 10", defaults(), tone, 0.0f, 10.0f },
        { "Tone 10 -> 0 at -20 dBFS", defaults(), tone, 10.0f, 0.0f, 0.05f },
        { "Tone 10 -> 0, vintage, drive 10, bite 10", with ({ { raw::mode, 1 }, { drive, 10 }, { bite, 10 } }), tone, 10.0f, 0.0f },
        { "Tone 10 -> 2, drive 0, 82 Hz", with ({ { drive, 0 } }), tone, 10.0f, 2.0f, 0.5f, 82.0 },
    };
}
} // namespace

TEST (VoicingMoves, ToneTurnedInOneStepNeverRingsAboveTheSettingsBetween)
{
    for (const auto& m : toneSteps())
        for (double rate : rates)
            for (int block : blockSizes)
                expectWithinTheSettingsBetween (m, 1, 0.0, rate, block);
}

TEST (VoicingMoves, ToneSweptFastOrSlowStaysWithinTheSettingsBetween)
{
    const Move sweeps[] = {
        { "Tone 10 -> 0", defaults(), tone, 10.0f, 0.0f },
        { "Tone 0 -> 10", defaults(), tone, 0.0f, 10.0f },
        { "Tone 10 -> 0 at -20 dBFS, vintage", with ({ { raw::mode, 1 } }), tone, 10.0f, 0.0f, 0.05f },
    };

    for (const auto& m : sweeps)
        for (double seconds : { 0.2, 0.05, 0.01 })
            for (double rate : rates)
                for (int block : blockSizes)
                    expectWithinTheSettingsBetween (m, 20, seconds, rate, block);
}

// Mode moves the high-pass ahead of the drive between 300 Hz (Modern) and 80 Hz (Vintage); Bite fades the presence
// boost and the clipper in.
TEST (VoicingMoves, ModeAndBiteStayWithinTheSettingsBetween)
{
    const Move moves[] = {
        { "Modern -> Vintage", defaults(), raw::mode, 0.0f, 1.0f },
        { "Vintage -> Modern", with ({ { raw::mode, 1 } }), raw::mode, 1.0f, 0.0f },
        { "Vintage -> Modern, tone 10, drive 0, 110 Hz", with ({ { raw::mode, 1 }, { tone, 10 }, { drive, 0 } }), raw::mode, 1.0f, 0.0f, 0.5f, 110.0 },
        { "Modern -> Vintage, tone 0, drive 0, 82 Hz at -20 dBFS", with ({ { tone, 0 }, { drive, 0 } }), raw::mode, 0.0f, 1.0f, 0.05f, 82.0 },
        { "Vintage -> Modern, drive 10, 440 Hz", with ({ { raw::mode, 1 }, { drive, 10 } }), raw::mode, 1.0f, 0.0f, 0.5f, 440.0 },
        { "Modern -> Vintage, drive 0, at -20 dBFS", with ({ { drive, 0 } }), raw::mode, 0.0f, 1.0f, 0.05f },
        { "Modern -> Vintage, tone 10 at -46 dBFS", with ({ { tone, 10 } }), raw::mode, 0.0f, 1.0f, 0.005f },
        { "Modern -> Vintage, drive 0, tone 0, 110 Hz at -20 dBFS", with ({ { drive, 0 }, { tone, 0 } }), raw::mode, 0.0f, 1.0f, 0.05f, 110.0 },
        { "Bite 0 -> 10", defaults(), bite, 0.0f, 10.0f },
        { "Bite 10 -> 0, tone 10", with ({ { tone, 10 }, { bite, 10 } }), bite, 10.0f, 0.0f },
    };

    for (const auto& m : moves)
        for (double rate : rates)
            for (int block : blockSizes)
                expectWithinTheSettingsBetween (m, 1, 0.0, rate, block);
}

// Tone and Mode automated in every block, far each time, with both ends of Tone and both modes steady peaks.
TEST (VoicingMoves, ToneAndModeJumpingEveryBlockStayWithinTheirRange)
{
    for (double rate : rates)
        for (int block : { 32, 128 })
        {
            const Signal s { rate };
            float loudest = 0.0f;
            for (float m : { 0.0f, 1.0f })
                loudest = std::max (loudest, loudestBetween (with ({ { raw::mode, m } }), tone, 0.0f, 10.0f, s));

            int blockIndex = 0;
            const auto out = render (
                [&] (double) {
                    ++blockIndex;
                    return with ({ { tone, (blockIndex / 3) % 2 == 0 ? 10.0f : 0.0f }, { raw::mode, (float) ((blockIndex / 5) % 2) } });
                },
                s, block, 0.5);
            const float peak = peakOf (out, (int) (0.05 * rate), (int) out[0].size());

            EXPECT_LE (peak, loudest * oneDecibel) << describe (s, block) << ": peak " << peak << " against " << loudest;
        }
}

namespace
{
// The chain's steady response at a small level, where the drive and the clipper are linear: the impulse response
// of `settings`, at frequency f, relative to the impulse's size.
std::complex<double> responseAt (const std::vector<float>& impulseResponse, double rate, double f, float impulse)
{
    std::complex<double> sum, z (1.0);
    const auto step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / rate);

    for (float h : impulseResponse)
    {
        sum += (double) h * z;
        z *= step;
    }

    return sum / (double) impulse;
}

// The response of a framework design, in double precision.
std::complex<double> designResponse (const std::array<double, 6>& c, double rate, double f)
{
    const auto z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / rate);
    const auto z2 = z1 * z1;
    return (c[0] + c[1] * z1 + c[2] * z2) / (c[3] + c[4] * z1 + c[5] * z2);
}
} // namespace

TEST (VoicingResponse, EverySteadySettingHasTheResponseOfTheFrameworkDesigns)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<double>;
    constexpr float impulse = 1.0e-3f;

    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (float toneValue : { 0.0f, 1.0f, 2.5f, 5.0f, 7.5f, 9.0f, 10.0f })
            for (float vintage : { 0.0f, 1.0f })
                for (float biteValue : { 0.0f, 10.0f })
                {
                    const auto settings = with ({ { tone, toneValue }, { raw::mode, vintage }, { bite, biteValue }, { drive, 0 } });
                    std::vector<std::vector<float>> ir (2, std::vector<float> ((size_t) (rate * 0.1)));
                    ir[0][0] = ir[1][0] = impulse;

                    TestChain chain;
                    applySettings (chain, settings);
                    prepare (chain, rate, 1024);
                    size_t next = 0;
                    processInBlocks (chain, ir, 0, (int) ir[0].size(), { 1024 }, next);

                    const double t = toneValue;
                    const auto modeHighPass = Design::makeHighPass (rate, vintage > 0.5f ? 80.0 : 300.0, 0.7);
                    const auto midPeak = Design::makePeakFilter (rate, 1200.0, 0.8, std::pow (10.0, 0.075));
                    const auto topLowPass = Design::makeLowPass (rate, 5000.0, 0.7);
                    const auto toneLowPass = Design::makeLowPass (rate, 300.0 + 870.0 * t, 0.7 + 0.05 * t);
                    const auto presence = Design::makePeakFilter (rate, 2300.0, 0.7, std::pow (10.0, 0.45));

                    // Drive 0: tanh (3 x); the clipper's slope at 0 is bite drive x bite norm; Level 0 dB, drive
                    // compensation 1, the pedal's -4 dB trim.
                    const double amount = biteValue / 10.0;
                    const double biteDrive = amount * 0.35 * 2.5 + 1.0;
                    const double clipSlope = 1.0 + (biteDrive / std::sqrt (biteDrive) - 1.0) * std::min (1.0, amount * 0.2 * 2.5);
                    const double gain = 3.0 * clipSlope * 0.63095737;

                    double worst = 0.0, largest = 0.0;
                    for (double f = 20.0; f < 0.45 * rate; f *= 1.25)
                    {
                        const auto expected = gain * designResponse (modeHighPass, rate, f) * designResponse (midPeak, rate, f) * designResponse (topLowPass, rate, f) * designResponse (toneLowPass, rate, f) * (1.0 + (designResponse (presence, rate, f) - 1.0) * amount);
                        largest = std::max (largest, std::abs (expected));

                        for (const auto& channel : ir)
                            worst = std::max (worst, std::abs (responseAt (channel, rate, f, impulse) - expected));
                    }

                    EXPECT_LT (worst, 1.0e-3 * largest) << "tone " << toneValue << (vintage > 0.5f ? ", vintage" : ", modern")
                                                        << ", bite " << biteValue << " at " << rate << " Hz";
                }
}
