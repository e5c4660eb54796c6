// vornahost: loads VORNA.vst3 through JUCE's VST3 hosting, plays a generated test signal through it,
// prints a one-line summary and writes the result to a WAV file.
//
// Usage: vornahost [--plugin <VORNA.vst3>] [--out <file.wav>] [--rate <Hz>] [--block <samples>] [--seconds <s>]

#include "PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
juce::String argumentAfter (const juce::StringArray& args, const juce::String& flag, const juce::String& fallback)
{
    // Only the first occurrence of the flag counts; a flag given last, with nothing after it, gets
    // the fallback.
    const int index = args.indexOf (flag);
    return (index >= 0 && index + 1 < args.size()) ? args[index + 1] : fallback;
}

float toDecibels (float gain)
{
    // Silence maps to -120 dB instead of minus infinity, so the printed figures stay finite.
    return juce::Decibels::gainToDecibels (gain, -120.0f);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // Deleted first because JUCE's file output stream appends to an existing file, which would
    // leave the old contents in front of the new ones.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    // 24-bit samples and no metadata; the writer gets a raw pointer while stream keeps ownership,
    // so the stream is still freed when no writer is made.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up JUCE's message manager and GUI runtime for the whole of main; the VST3 hosting below
    // runs inside it.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const juce::File bundle (argumentAfter (args, "--plugin", vornaHost::findVornaBundle().getFullPathName()));
    // A relative --out name resolves against the working directory; getChildFile leaves an
    // absolute path as it is.
    const juce::File outFile = juce::File::getCurrentWorkingDirectory().getChildFile (argumentAfter (args, "--out", "vorna-demo.wav"));
    const double sampleRate = argumentAfter (args, "--rate", "48000").getDoubleValue();
    const int blockSize = argumentAfter (args, "--block", "512").getIntValue();
    const double seconds = argumentAfter (args, "--seconds", "3").getDoubleValue();

    // Text that doesn't parse as a number reads as 0 and is refused here, e.g. "--block abc" gives
    // 0. Exit code 2 marks bad arguments, 1 a failed load or run.
    if (sampleRate < 8000.0 || blockSize < 1 || seconds <= 0.0)
    {
        std::cerr << "vornahost: bad --rate, --block or --seconds\n";
        return 2;
    }

    juce::String error;
    auto loaded = vornaHost::loadPlugin (bundle, sampleRate, blockSize, error);

    if (loaded.instance == nullptr)
    {
        std::cerr << "vornahost: " << error << "\n";
        return 1;
    }

    auto& plugin = *loaded.instance;
    // Two inputs and two outputs are set before prepareToPlay, so the plug-in prepares for the
    // stereo signal made below.
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    auto signal = vornaHost::makeTestSignal (2, sampleRate, seconds);
    // Measured before processing, since processInBlocks overwrites signal with the output.
    const auto input = vornaHost::measure (signal);
    vornaHost::processInBlocks (plugin, signal, blockSize);
    const auto output = vornaHost::measure (signal);
    plugin.releaseResources();

    const bool written = writeWav (outFile, signal, sampleRate);

    const auto ownParameters = vornaHost::countPluginParameters (plugin);

    std::cout << loaded.description.name << " " << loaded.description.version << " by " << loaded.description.manufacturerName
              << " (" << loaded.description.category << "): " << ownParameters << " parameters, "
              << seconds << " s stereo at " << sampleRate << " Hz in blocks of " << blockSize << "; in peak "
              << juce::String (toDecibels (input.peak), 1) << " dBFS, out peak " << juce::String (toDecibels (output.peak), 1)
              << " dBFS, out RMS " << juce::String (toDecibels ((float) output.rms), 1) << " dBFS, "
              << (output.allFinite ? "all samples finite" : "NON-FINITE SAMPLES") << "; "
              << (written ? "wrote " + outFile.getFullPathName() : juce::String ("could not write ") + outFile.getFullPathName())
              << std::endl;

    // Exit 0 only when every output sample was finite and the file was written; output level plays
    // no part in it.
    return (output.allFinite && written) ? 0 : 1;
}
