// Reading the preset list from disk with 20,000 user presets: the store's listing alone, and the editor's refresh
// of its menu list (listing, entries, natural sort) as a click on the preset name or a save runs it.

#include "processor/VornaAudioProcessor.h"
#include "tests/support/EditorTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int userPresets = 20000;

// 200 folders of 100 presets each, made once per process below the temporary HOME.
void fillUserFolder (nolSig::presets::PresetStore& store)
{
    static bool filled = false;

    if (std::exchange (filled, true))
        return;

    const juce::String text ("<VORNAParamsV1/>");

    for (int i = 0; i < userPresets; ++i)
    {
        const auto folder = store.userDir.getChildFile ("Folder " + juce::String (i / 100));
        folder.createDirectory();
        folder.getChildFile ("Preset " + juce::String (i) + ".nol").replaceWithText (text);
    }
}

void PresetListing (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    VornaAudioProcessor processor;
    fillUserFolder (processor.getPresetStore());

    for (auto _ : state)
    {
        const auto tags = processor.getPresetStore().getAllPresetTags();
        benchmark::DoNotOptimize (tags.size());
        state.counters["presets"] = tags.size();
    }
}

void PresetMenuRefresh (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    VornaAudioProcessor processor;
    fillUserFolder (processor.getPresetStore());
    VornaAudioProcessorEditor editor (processor);

    for (auto _ : state)
    {
        EditorAccess::navigator (editor).refreshPresetList();
        state.counters["entries"] = (double) EditorAccess::presetList (editor).size();
    }
}
} // namespace

BENCHMARK (PresetListing)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetMenuRefresh)->Unit (benchmark::kMillisecond);
