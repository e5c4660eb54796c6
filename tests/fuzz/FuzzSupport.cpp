#include "FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vornaFuzz
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

std::string& homePath()
{
    static std::string path;
    return path;
}

void removeHome()
{
    if (! homePath().empty())
        juce::File (homePath()).deleteRecursively();
}

// A sine at -6 dBFS with a burst near full scale: enough to drive every stage.
const juce::AudioBuffer<float>& testSignal()
{
    static const auto signal = [] {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto s = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / sampleRate);
            buffer.setSample (0, i, i % 64 == 0 ? 0.99f : s);
            buffer.setSample (1, i, -s);
        }

        return buffer;
    }();

    return signal;
}
} // namespace

void initialise()
{
    if (! homePath().empty())
        return;

    // In memory where there is such a folder: the preset code syncs every file it writes to disk.
    std::string pattern = juce::File ("/dev/shm").isDirectory() ? "/dev/shm/vorna-fuzz-home-XXXXXX" : "/tmp/vorna-fuzz-home-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr || setenv ("HOME", pattern.c_str(), 1) != 0 || unsetenv ("XDG_CONFIG_HOME") != 0)
    {
        std::fprintf (stderr, "cannot make a temporary HOME\n");
        std::abort();
    }

    homePath() = pattern;
    std::atexit (removeHome);

    // Lives until the process ends (libFuzzer never returns from its loop); held, so not a leak.
    static auto* runtime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (runtime);
}

juce::File home()
{
    return juce::File (homePath());
}

VornaAudioProcessor& processor()
{
    static auto* instance = [] {
        auto* p = new VornaAudioProcessor();
        p->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        p->prepareToPlay (sampleRate, blockSize);
        return p;
    }();

    return *instance;
}

void processAndCheck (VornaAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (testSignal());
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
            {
                std::fprintf (stderr, "non-finite output at channel %d, sample %d\n", c, i);
                std::abort();
            }
}

void writeFile (const juce::File& file, const std::uint8_t* data, std::size_t size)
{
    // Plainly, without the framework's sync to disk: this runs for every input.
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

    if (out == nullptr || std::fwrite (data, 1, size, out) != size || std::fclose (out) != 0)
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::abort();
    }
}
} // namespace vornaFuzz

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vornaFuzz::initialise();
    return 0;
}
