/*
 * Helpers for a command-line VST3 host: finding and loading the bundle through JUCE's VST3 format,
 * making a test signal, running it through the plug-in in place and measuring it. The usual path
 * is loadPlugin, then makeTestSignal, measure on the input, processInBlocks, and measure again on
 * the same buffer, which by then holds the output. None of the functions keep state between calls.
 */
#include "PluginHost.h"

#include "processor/platform/Platform.h"

#include <cmath>

namespace vornaHost
{
juce::File findVornaBundle()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VORNA_VST3_PATH", {});

    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/VORNA.vst3");
}

juce::File interfaceSizeFile()
{
    // The test HOME always gives a folder.
    return nolSig::platform::getUserApplicationDataDirectory().value().getChildFile ("nolSig/Rescale-VORNA.settings");
}

int countPluginParameters (juce::AudioPluginInstance& plugin)
{
    // The wrapper's own parameter ids: 'byps' and 'prst'.
    const juce::StringArray wrapperIds { juce::String (0x62797073u), juce::String (0x70727374u) };
    int count = 0;

    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p); hosted == nullptr || ! wrapperIds.contains (hosted->getParameterID()))
            ++count;

    return count;
}

LoadedPlugin loadPlugin (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    LoadedPlugin result;

    if (! bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return result;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only the first description found is used, even when the bundle lists several.
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "the bundle holds no VST3 plug-in: " + bundle.getFullPathName();
        return result;
    }

    result.description = *types.getFirst();
    // On failure the instance comes back null and createInstanceFromDescription fills error, which
    // the caller must check.
    result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, error);
    return result;
}

SignalStats measure (const juce::AudioBuffer<float>& buffer)
{
    SignalStats stats;
    double sumOfSquares = 0.0;
    // Non-finite samples are skipped for peak and sum but still counted here, so they pull the RMS
    // down; 2 channels of 100 samples divide by 200 either way. An empty buffer gives an RMS of 0.
    const auto total = (double) buffer.getNumChannels() * buffer.getNumSamples();

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float s = data[i];

            if (! std::isfinite (s))
            {
                stats.allFinite = false;
                continue;
            }

            // Subnormal samples still count toward peak and RMS; only the flag records them.
            if (std::fpclassify (s) == FP_SUBNORMAL)
                stats.anySubnormal = true;

            stats.peak = juce::jmax (stats.peak, std::abs (s));
            sumOfSquares += (double) s * s;
        }
    }

    stats.rms = total > 0 ? std::sqrt (sumOfSquares / total) : 0.0;
    return stats;
}

void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& signal, int blockSize)
{
    juce::MidiBuffer midi;

    // blockSize must be positive. The last block is shorter: 1000 samples in blocks of 512 run as
    // 512 then 488.
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, signal.getNumSamples() - start);
        // This buffer points into signal's own channel data from start on, so the plug-in writes
        // its output straight into signal.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        plugin.processBlock (block, midi);
    }
}

juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, double seconds)
{
    const int numSamples = (int) std::lround (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (0x5eed);
    // Samples left over when the count doesn't split into thirds go to the noise part; 3 s at 48
    // kHz gives 48000 samples per part.
    const int third = numSamples / 3;
    double sweepPhase = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        float s;

        if (i < third)
        {
            s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
        }
        else if (i < 2 * third)
        {
            // jmax keeps the division defined when there are fewer than 3 samples.
            const double progress = (double) (i - third) / juce::jmax (1, third);
            // Exponential sweep: progress 0 gives 40 Hz, 0.5 gives 40 × 20 = 800 Hz, and near 1
            // almost 16 kHz.
            const double frequency = 40.0 * std::pow (16000.0 / 40.0, progress);
            // The phase is summed sample by sample rather than taken from t, so the changing
            // frequency doesn't make the wave jump.
            sweepPhase += 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
            s = (float) std::sin (sweepPhase);
        }
        else
        {
            // Uniform in [-1, 1) before the 0.25 scaling below.
            s = random.nextFloat() * 2.0f - 1.0f;
        }

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, 0.25f * s);
    }

    return buffer;
}
} // namespace vornaHost
