// Creating an instance (the processor, whose preset store makes, installs, syncs and tidies the preset folders)
// with 20,000 user presets on disk and with none: a large library should cost nothing here.

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/StaleTemporaryFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>

namespace
{
// A configuration folder of its own per library size, below the temporary HOME, filled once per process:
// 200 folders of 100 presets each in User.
juce::File configFolderWith (int userPresets)
{
    const auto config = juce::File (juce::String (std::getenv ("HOME"))).getChildFile ("config-" + juce::String (userPresets));

    if (config.isDirectory())
        return config;

    const auto user = config.getChildFile ("nolSig/VORNA/Presets/User");
    const juce::String text ("<VORNAParamsV1/>");

    for (int i = 0; i < userPresets; ++i)
    {
        const auto folder = user.getChildFile ("Folder " + juce::String (i / 100));
        folder.createDirectory();
        folder.getChildFile ("Preset " + juce::String (i) + ".nol").replaceWithText (text);
    }

    user.createDirectory();
    return config;
}

double maxResidentMiB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

// firstInProcess: each instance is made as the process's first, which also looks for leftovers of cut-off saves.
void createInstances (benchmark::State& state, bool firstInProcess)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto config = configFolderWith ((int) state.range (0));
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    {
        VornaAudioProcessor first;
    }

    for (auto _ : state)
    {
        if (firstInProcess)
        {
            state.PauseTiming();
            nolSig::presets::staleTemporaryFilesRemoved = 0;
            state.ResumeTiming();
        }

        VornaAudioProcessor processor;
        benchmark::DoNotOptimize (&processor);
    }

    unsetenv ("XDG_CONFIG_HOME");
    state.counters["user_presets"] = (double) state.range (0);
    state.counters["max_rss_MiB"] = maxResidentMiB();
}

// What every further instance of a project pays.
void InstanceCreation (benchmark::State& state)
{
    createInstances (state, false);
}

void FirstInstanceCreation (benchmark::State& state)
{
    createInstances (state, true);
}
} // namespace

BENCHMARK (InstanceCreation)->Arg (0)->Arg (20000)->Unit (benchmark::kMillisecond);
BENCHMARK (FirstInstanceCreation)->Arg (0)->Arg (20000)->Unit (benchmark::kMillisecond);
