// What plays after the input stops ends within the tail the processor reports, at the settings that ring longest
// (found by tools/tailmeasure): below -100 dBFS within the tail, and silent from then on.

#include "ProcessorChainSupport.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
// Full-scale excitations that stop abruptly; each ends with its last non-zero sample.
std::vector<float> squareWave10Hz (double rate)
{
    const int half = (int) std::lround (rate / 20.0);
    std::vector<float> x ((size_t) (10 * half));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (i / (size_t) half) % 2 == 0 ? 1.0f : -1.0f;
    return x;
}

std::vector<float> sine10HzStoppedAtItsPeak (double rate)
{
    const int length = (int) std::lround (5.25 * rate / 10.0);
    std::vector<float> x ((size_t) length);
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 10.0 * (i + 1) / rate);
    return x;
}

struct TailCase
{
    const char* name;
    RawSettings settings;
    float driveScale, biteScale;
    std::vector<float> (*excitation) (double rate);
};

// Every gain at its top, Drive and Bite 10, Tone 0, Vintage, Delay 6 ms, limiter off.
const RawSettings loudest = with ({ { inputGain, 30 }, { outputGain, 30 }, { level, 12 }, { drive, 10 }, { bite, 10 }, { tone, 0 }, { raw::mode, 1 }, { delayMs, 6 } });

// Seconds from the last non-zero input sample until the output stays below 1e-5, with `silenceSeconds` of silence
// after the excitation.
double ringingSeconds (const TailCase& c, double rate, double silenceSeconds)
{
    VornaAudioProcessor processor;
    applySettings (processor, c.settings);
    processor.setDriveSaturationScale (c.driveScale);
    processor.setBiteSaturationScale (c.biteScale);
    prepare (processor, rate, 512);

    const auto input = c.excitation (rate);
    const int total = (int) input.size() + (int) std::lround (silenceSeconds * rate);
    std::vector<std::vector<float>> signal (2, std::vector<float> ((size_t) total, 0.0f));
    std::copy (input.begin(), input.end(), signal[0].begin());
    std::copy (input.begin(), input.end(), signal[1].begin());
    size_t next = 0;
    processInBlocks (processor, signal, 0, total, { 512 }, next);

    int lastLoud = -1;
    for (const auto& ch : signal)
        for (int i = 0; i < total; ++i)
            if (! (std::abs (ch[(size_t) i]) < 1.0e-5f))
                lastLoud = std::max (lastLoud, i);

    return (lastLoud + 1 - ((int) input.size() - 1)) / rate;
}
} // namespace

TEST (ProcessorTail, TheLongestRingingEndsWithinTheReportedTail)
{
    const TailCase cases[] = {
        { "high- and low-pass at 10 Hz before the pedal", with (loudest, { { hpfHz, 10 }, { lpfHz, 10 } }), 20.0f, 20.0f, squareWave10Hz },
        { "low-pass at 10 Hz before the pedal", with (loudest, { { lpfHz, 10 } }), 20.0f, 20.0f, squareWave10Hz },
        { "high-pass at 10 Hz before the pedal", with (loudest, { { hpfHz, 10 } }), 20.0f, 20.0f, sine10HzStoppedAtItsPeak },
        { "high- and low-pass at 10 Hz after the pedal", with (loudest, { { hpfHz, 10 }, { lpfHz, 10 }, { placement, 1 }, { drive, 2 }, { bite, 0 } }),
          20.0f, 20.0f, sine10HzStoppedAtItsPeak },
    };

    const double tail = VornaAudioProcessor().getTailLengthSeconds();

    for (const auto& c : cases)
    {
        for (double rate : { 44100.0, 192000.0 })
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate) + " Hz");
            const double ringing = ringingSeconds (c, rate, tail + 1.0);

            EXPECT_GT (ringing, 0.25); // the case does ring long
            EXPECT_LT (ringing, tail);
        }
    }
}
