// Paint time of each kit widget at 1x and 2x with warm caches, the glass panel with a cold and a warm
// shadow cache, Stack Blur at its largest radius, and the editor's stacked glass scenes (a panel under a
// dialog; two panels under the preset menu) at 1x to 4x with the shadows they re-blur per paint.

#include "BinaryData.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/NolSigWhiteSmallKnobVectorLNF.h"
#include "ui/kit/PhatLookAndFeel.h"
#include "ui/kit/PresetCalloutContent.h"
#include "ui/kit/ShadowImageCache.h"
#include "ui/kit/SimpleVUMeter.h"
#include "ui/kit/SmallKnobTextOverlay.h"
#include "ui/kit/StackBlur.h"

#include <benchmark/benchmark.h>

namespace
{
// The static initialiser is made by the first benchmark that calls this and lasts for the rest of
// the process, so every benchmark in this file shares one GUI runtime and later calls do nothing.
void ensureGui()
{
    static juce::ScopedJuceInitialiser_GUI gui;
}

// Draws over whatever the image already holds, so callers that want a fresh frame clear it first.
// The scale transform maps the component's own coordinates onto an image that is already scaled,
// and passing true to paintEntireComponent ignores the component's alpha.
void paintInto (juce::Image& image, juce::Component& component, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
}

// Paints one widget again and again into an image of its size at the benchmark's scale (its argument,
// in percent).
void runPaint (benchmark::State& state, juce::Component& component)
{
    const auto scale = (float) state.range (0) / 100.0f;
    // The image matches the widget at the chosen scale, e.g. a 180 x 30 button at 200 gives a 360
    // x 60 image.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);

    paintInto (image, component, scale); // warm: typefaces, images, glyphs, shadows

    for (auto _ : state)
    {
        // Each measured paint starts from the same transparent pixels as the warm-up did, instead
        // of blending onto the previous frame.
        image.clear (image.getBounds());
        paintInto (image, component, scale);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    // juce::String (scale, 0) prints no decimals, so 100 and 200 label as "1x" and "2x", e.g. "180
    // x 30 at 2x".
    state.SetLabel ((juce::String (component.getWidth()) + " x " + juce::String (component.getHeight()) + " at " + juce::String (scale, 0) + "x").toStdString());
}

void PaintBarButton (benchmark::State& state)
{
    ensureGui();
    BarButton button ("Classic OD", getMontserratMediumFont (14.0f));
    button.topBarStyle = true;
    button.setSize (180, 30);
    runPaint (state, button);
}

void PaintPedalKnob (benchmark::State& state)
{
    ensureGui();
    PhatLookAndFeel look;
    InteractiveSlider knob;
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setRange (0.0, 10.0, 0.1);
    knob.setValue (6.3);
    knob.getProperties().set ("knob_type", "od");
    knob.setAlwaysShowValue (true);
    knob.setSize (78, 78);
    runPaint (state, knob);
    // The knob lets go of the look-and-feel before both locals are destroyed.
    knob.setLookAndFeel (nullptr);
}

void PaintSmallKnob (benchmark::State& state)
{
    ensureGui();
    InteractiveSlider knob;
    knob.setLookAndFeel (&getSharedWhiteSmallKnobLookAndFeel());
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setRange (0.0, 100.0);
    knob.setValue (40.0);
    knob.setSize (44, 44);
    runPaint (state, knob);
    knob.setLookAndFeel (nullptr);
}

void PaintIoSlider (benchmark::State& state)
{
    ensureGui();
    IOVerticalSlider slider ("IN");
    slider.setRange (-30.0, 30.0);
    slider.setValue (3.0);
    slider.setSize (68, 252);
    runPaint (state, slider);
}

void PaintLevelMeter (benchmark::State& state)
{
    ensureGui();
    // The meter reads time from this counter, so the loop below can give it 100 ticks 16 ms apart
    // (1.6 s of a steady 0.7 level) without waiting on the real clock.
    juce::uint32 now = 1000;
    SimpleVUMeter meter;
    meter.setClock ([&now] { return now; });
    meter.setSize (16, 184);
    meter.setVisible (true);
    meter.setSources ([] { return 0.7f; }, nullptr);

    for (int i = 0; i < 100; ++i, now += 16)
        meter.tick();

    runPaint (state, meter);
}

void PaintDelayBox (benchmark::State& state)
{
    ensureGui();
    MsDelayForPhaseControl box;
    // A fixed value of 1.25 and callbacks that do nothing let the box paint with no processor
    // behind it.
    box.setCallbacks ([] { return 1.25f; }, [] (float) {}, [] {}, [] {});
    box.setSize (84, 30);
    runPaint (state, box);
}

void PaintKnobTextOverlay (benchmark::State& state)
{
    ensureGui();
    juce::Slider knob;
    knob.setRange (20.0, 20000.0);
    SmallKnobTextOverlay overlay;
    // The overlay holds a plain pointer to the knob, which is declared first and so is destroyed
    // after the overlay.
    overlay.slider = &knob;
    overlay.labelText = "HPF";
    overlay.setSize (96, 24);
    overlay.dragStarted();
    runPaint (state, overlay);
}

void PaintInfoPanelWarm (benchmark::State& state)
{
    ensureGui();
    InfoPanel panel;
    panel.setSize (400, 300);
    runPaint (state, panel);
}

// Every paint renders both shadows anew.
void PaintInfoPanelCold (benchmark::State& state)
{
    ensureGui();
    const auto scale = (float) state.range (0) / 100.0f;
    InfoPanel panel;
    panel.setSize (400, 300);
    // There is no warm-up paint here, because every paint is meant to start with empty shadow
    // caches.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (400 * scale), juce::roundToInt (300 * scale), true);

    for (auto _ : state)
    {
        // Emptying the shared cache happens inside the timed loop, so its cost is part of the
        // measurement, and the cache is left empty for whatever paints next.
        getSharedShadowImageCache().clear();
        image.clear (image.getBounds());
        paintInto (image, panel, scale);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    state.SetLabel ("400 x 300, both shadows rendered each time");
}

// The largest blur on the image a full-editor panel's shadow would need at that radius.
void PaintStackBlurLargest (benchmark::State& state)
{
    ensureGui();
    // The 512 x 528 of the glass scenes is grown by the shadow padding for the largest radius on
    // every side.
    const int pad = getShadowPadding (stackBlur::maxRadius);
    juce::Image image (juce::Image::ARGB, 512 + 2 * pad, 528 + 2 * pad, true);

    for (auto _ : state)
    {
        // The blur works in place, so the image is refilled with white each time and every pass
        // starts from the same pixels.
        image.clear (image.getBounds(), juce::Colours::white);
        stackBlur::blur (image, stackBlur::maxRadius);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    state.SetLabel ((juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()) + " ARGB, radius 254").toStdString());
}

// Renders from both shared caches are summed; only the difference between two readings is
// reported.
size_t shadowRendersDone() { return getSharedShadowImageCache().rendersDone() + getSharedPanelShadowCache().rendersDone(); }

void reportShadowCaches (benchmark::State& state, size_t rendersBefore)
{
    const auto bytes = getSharedShadowImageCache().bytesHeld() + getSharedPanelShadowCache().bytesHeld();
    // kAvgIterations divides by the iteration count, e.g. 40 renders over 20 measured paints
    // report 2.
    state.counters["blurs"] = benchmark::Counter ((double) (shadowRendersDone() - rendersBefore), benchmark::Counter::kAvgIterations);
    // Bytes become MiB, e.g. 3,145,728 bytes report 3.0.
    state.counters["cache_MiB"] = (double) bytes / (1024.0 * 1024.0);
}

// The editor's glass layers where it shows them, over its artwork: the settings panel with a confirm dialog
// above it (scene 0), or the info and settings panels with the preset menu open (scene 1). The benchmark's
// arguments are the scene and the scale in percent.
class GlassScene : public juce::Component
{
public:
    // The dialog and the menu are both always built, but only the one the scene needs is added as
    // a child.
    explicit GlassScene (bool presetMenu)
        : dialog (std::make_unique<NolDialog::ConfirmContent> ("Delete Current Preset", "Delete \"User/Velvet Lead\"?", "DELETE", "CANCEL"), nullptr)
        , menu (menuRows(), nullptr, nullptr, nullptr, true, nullptr, nullptr)
    {
        // This is the same 512 x 528 that PaintGlassScene sizes its image to.
        setSize (512, 528);
        addAndMakeVisible (settingsPanel);
        settingsPanel.setBounds (256, 72, 240, 344);

        if (presetMenu)
        {
            addAndMakeVisible (infoPanel);
            infoPanel.setBounds (8, 72, 240, 288);
            menu.setSize (406, menu.getHeight());
            addAndMakeVisible (menu);
            menu.setTopLeftPosition (54, 55);
        }
        else
        {
            // The dialog paints with its content's look-and-feel, which the destructor detaches
            // again.
            dialog.setLookAndFeel (&dialog.getContent()->lookAndFeel);
            // Full alpha and full dim level are set directly, so the measured paints see the
            // dialog's end state and not a fade.
            dialog.contentHolder->setAlpha (1.0f);
            dialog.dimLevel = 1.0f;
            addAndMakeVisible (dialog);
            // The dialog covers the whole scene, above the settings panel.
            dialog.setBounds (getLocalBounds());
        }
    }

    ~GlassScene() override { dialog.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // ImageCache keeps the decoded background, so after the unmeasured first paint the
        // measured paints only draw it scaled into the scene's bounds.
        g.drawImage (juce::ImageCache::getFromMemory (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize),
                     getLocalBounds().toFloat());
    }

private:
    static std::vector<PresetMenuRow> menuRows()
    {
        std::vector<PresetMenuRow> rows { { PresetMenuRow::SectionHeader, "Factory", "FACTORY", false } };

        for (const auto* name : { "Default", "Classic OD", "Heat", "Midnight Sauce", "Velvet Lead", "Glass Fuzz", "Crunch", "Bass Grit", "Edge", "Warm Up" })
            rows.push_back ({ PresetMenuRow::Preset, juce::String ("Factory/") + name, name, juce::String (name) == "Heat" });

        rows.push_back ({ PresetMenuRow::Separator, {}, {}, false });
        rows.push_back ({ PresetMenuRow::SavePreset, {}, {}, false });
        // Unlike the editor benchmark's menu, this one also ends with a delete row.
        rows.push_back ({ PresetMenuRow::DeleteCurrentPreset, {}, {}, false });
        return rows;
    }

    // The settings panel is a second InfoPanel, so both panels paint the same kind of glass.
    InfoPanel infoPanel, settingsPanel;
    NolDialog::EmbeddedDialogHost dialog;
    NolDialog::PresetCalloutContent menu;
};

// A steady-state repaint of a glass scene: the first paint is not measured; blurs counts the shadow images
// rendered and composed per measured paint, cache_MiB what the shared shadow caches hold afterwards.
void PaintGlassScene (benchmark::State& state)
{
    ensureGui();
    GlassScene scene (state.range (0) != 0);
    const auto scale = (float) state.range (1) / 100.0f;
    juce::Image image (juce::Image::ARGB, juce::roundToInt (512 * scale), juce::roundToInt (528 * scale), true);

    // This paint is not measured; it fills the shadow caches and the background image. There is no
    // clearing between paints here, unlike runPaint.
    paintInto (image, scene, scale);
    // The count is taken after the warm-up, so blurs reflects only the measured paints.
    const auto rendersBefore = shadowRendersDone();

    for (auto _ : state)
    {
        paintInto (image, scene, scale);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    reportShadowCaches (state, rendersBefore);
    // For example, scene 1 at 300 gives the label "two panels + preset menu at 3x".
    state.SetLabel ((juce::String (state.range (0) != 0 ? "two panels + preset menu" : "settings panel + dialog") + " at " + juce::String (scale, 0) + "x").toStdString());
}
} // namespace

// Each widget runs twice, with 100 and 200 as the scale in percent.
BENCHMARK (PaintBarButton)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintPedalKnob)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintSmallKnob)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintIoSlider)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintLevelMeter)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintDelayBox)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintKnobTextOverlay)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintInfoPanelWarm)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintInfoPanelCold)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
// There are no arguments, because the image size is fixed by the largest radius.
BENCHMARK (PaintStackBlurLargest)->Unit (benchmark::kMillisecond);
// The product gives eight runs: scenes 0 and 1, each at 100, 200, 300 and 400 percent.
BENCHMARK (PaintGlassScene)->ArgsProduct ({ { 0, 1 }, { 100, 200, 300, 400 } })->Unit (benchmark::kMillisecond);
