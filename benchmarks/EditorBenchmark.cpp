// The editor's costs on the message thread: opening it (construction and first paint) cold and warm, a full
// repaint at 100 % and 200 %, a steady-state repaint of its stacked glass layers (the settings panel under a
// dialog; the info and settings panels under the preset menu) at 1x to 4x, and the message-thread time one
// second of an open editor takes, idle and with moving meters. The last two need a display (run under
// xvfb-run); they are skipped without one.

#include "processor/VornaAudioProcessor.h"
#include "tests/support/EditorTestAccess.h"
#include "ui/editor/PresetMenuModel.h"
#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/PresetCalloutContent.h"
#include "ui/kit/ShadowImageCache.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

namespace
{
double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

void paintOnce (juce::Component& c, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
}

struct Runtime
{
    juce::ScopedJuceInitialiser_GUI gui;
    VornaAudioProcessor processor;
};

// Measures the editor's own message-thread work: its timer step, and every paint of its window (a child's
// repaint paints the editor's background under it first and ends after the children, in paintOverChildren).
struct MeasuredEditor final : VornaAudioProcessorEditor
{
    using VornaAudioProcessorEditor::VornaAudioProcessorEditor;

    void timerCallback() override
    {
        const double start = threadCpuMs();
        VornaAudioProcessorEditor::timerCallback();
        busyMs += threadCpuMs() - start;
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        paintStart = threadCpuMs();
        VornaAudioProcessorEditor::paint (g);
    }

    void paintOverChildren (juce::Graphics&) override { busyMs += threadCpuMs() - paintStart; }

    int paints = 0;
    double busyMs = 0.0, paintStart = 0.0;
};

Runtime& runtime()
{
    static Runtime r;
    return r;
}

// The first editor of the process: typefaces, images and shadow caches are made here.
void EditorOpenCold (benchmark::State& state)
{
    auto& r = runtime();

    for (auto _ : state)
    {
        VornaAudioProcessorEditor editor (r.processor);
        paintOnce (editor, 1.0f);
    }
}

void EditorOpenWarm (benchmark::State& state)
{
    auto& r = runtime();

    for (auto _ : state)
    {
        VornaAudioProcessorEditor editor (r.processor);
        paintOnce (editor, 1.0f);
    }
}

void EditorFullRepaint (benchmark::State& state)
{
    auto& r = runtime();
    VornaAudioProcessorEditor editor (r.processor);
    editor.setSettingsPanelVisible (true);
    const float scale = (float) state.range (0) / 100.0f;
    paintOnce (editor, scale);

    for (auto _ : state)
        paintOnce (editor, scale);
}

// The editor with its glass layers open as a user leaves them; the first argument picks the scene (0: the
// settings panel and the delete question above it; 1: the info and settings panels and the preset menu, its
// content where the call-out box puts it), the second is the scale in percent. The first paint is not measured; blurs counts
// the shadow images rendered and composed per measured repaint, cache_MiB what the shared shadow caches hold
// afterwards.
void EditorGlassSceneRepaint (benchmark::State& state)
{
    auto& r = runtime();
    VornaAudioProcessorEditor editor (r.processor);
    editor.setSettingsPanelVisible (true);
    std::unique_ptr<NolDialog::PresetCalloutContent> menu;

    if (state.range (0) == 0)
    {
        auto host = std::make_unique<NolDialog::EmbeddedDialogHost> (
            std::make_unique<NolDialog::ConfirmContent> ("Delete Current Preset", "Delete \"User/Velvet Lead\"?", "DELETE", "CANCEL"), nullptr);
        host->setLookAndFeel (&host->getContent()->lookAndFeel);
        host->contentHolder->setAlpha (1.0f);
        host->dimLevel = 1.0f;
        EditorAccess::dialogStack (editor).pushDialogHost (std::move (host));
    }
    else
    {
        EditorAccess::panels (editor).toggleInfoPanel();
        std::vector<PresetMenuRow> rows { { PresetMenuRow::SectionHeader, "Factory", "FACTORY", false } };

        for (const auto* name : { "Default", "Classic OD", "Heat", "Midnight Sauce", "Velvet Lead", "Glass Fuzz", "Crunch", "Bass Grit", "Edge", "Warm Up" })
            rows.push_back ({ PresetMenuRow::Preset, juce::String ("Factory/") + name, name, false });

        rows.push_back ({ PresetMenuRow::Separator, {}, {}, false });
        rows.push_back ({ PresetMenuRow::SavePreset, {}, {}, false });
        menu = std::make_unique<NolDialog::PresetCalloutContent> (std::move (rows), nullptr, nullptr, nullptr, false, nullptr, nullptr);
        menu->setSize (nolPresetMenu::menuWidth, menu->getHeight());
        editor.addAndMakeVisible (*menu);
        menu->setTopLeftPosition (54, 55);
    }

    // Let the panels' fades finish: a fading panel paints through a transparency layer.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);

    const float scale = (float) state.range (1) / 100.0f;
    const auto rendersDone = [] { return getSharedShadowImageCache().rendersDone() + getSharedPanelShadowCache().rendersDone(); };
    paintOnce (editor, scale);
    const auto rendersBefore = rendersDone();

    for (auto _ : state)
        paintOnce (editor, scale);

    const auto bytes = getSharedShadowImageCache().bytesHeld() + getSharedPanelShadowCache().bytesHeld();
    state.counters["blurs"] = benchmark::Counter ((double) (rendersDone() - rendersBefore), benchmark::Counter::kAvgIterations);
    state.counters["cache_MiB"] = (double) bytes / (1024.0 * 1024.0);

    if (menu != nullptr)
        editor.removeChildComponent (menu.get());
}

// Message-thread CPU time per second of an open editor on screen; with moving meters a thread plays a
// level into the processor's meter positions as the audio thread would.
void EditorMessageThreadPerSecond (benchmark::State& state)
{
    auto& r = runtime();

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display: run under xvfb-run");
        return;
    }

    const bool meters = state.range (0) != 0;

    MeasuredEditor editor (r.processor);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // Audio played through the processor as a host's audio thread would, when the meters are to move.
    r.processor.prepareToPlay (48000.0, 512);
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running.load())
        {
            if (meters)
            {
                // A level that rises and falls a few times a second.
                const auto level = 0.05f + 0.45f * (float) (0.5 + 0.5 * std::sin (phase * 0.0003));

                for (int i = 0; i < block.getNumSamples(); ++i, phase += 0.05)
                    for (int ch = 0; ch < 2; ++ch)
                        block.setSample (ch, i, level * (float) std::sin (phase));

                r.processor.processBlock (block, midi);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });

    for (auto _ : state)
    {
        editor.paints = 0;
        editor.busyMs = 0.0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        state.SetIterationTime (1.0);
    }

    running.store (false);
    audio.join();
    r.processor.releaseResources();
    state.counters["editor_ms_per_s"] = editor.busyMs;
    state.counters["editor_core_percent"] = editor.busyMs / 10.0;
    state.counters["paints_per_s"] = editor.paints;
    editor.removeFromDesktop();
}
} // namespace

BENCHMARK (EditorOpenCold)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorOpenWarm)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorFullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorGlassSceneRepaint)->ArgsProduct ({ { 0, 1 }, { 100, 200, 300, 400 } })->Unit (benchmark::kMillisecond);
BENCHMARK (EditorMessageThreadPerSecond)->Arg (0)->Arg (1)->Iterations (2)->UseManualTime()->Unit (benchmark::kMillisecond);
