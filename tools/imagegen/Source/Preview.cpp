/*
 * Draws a three-panel preview of the editor from the PNGs already written to the image folder.
 * makePreview loads the five images, sets up three PreviewState values and draws each one with
 * drawEditor into one wide image, using a scale and a horizontal offset for each panel. drawEditor
 * paints in layers: background, knobs, faders, LED, footswitch, mode switch, bypass shade and
 * top-bar buttons. It places every element by a rectangle from layout, in design units, so only
 * the transform set by makePreview decides the pixel size.
 */
#include "Artwork.h"

namespace imagegen
{

namespace
{
    const juce::Colour graphite { 0xff383838 };
    const juce::Colour charcoal { 0xff2d2d2d };
    const juce::Colour cream { 0xfff2f0e9 };
    const juce::Colour meterRed { 0xffc01c2c };

    // The framework's default rotary range, which the pedal knobs keep.
    constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
    // The knob sweep runs from 1.2π to 2.8π, a span of 1.6π (288°). A position of 0.5 gives 2π,
    // which leaves the pointer upright as drawn.
    constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;

    // Knob, slider and meter values are fractions from 0 to 1. The flags choose which optional
    // layers drawEditor paints.
    struct PreviewState
    {
        bool modern = true;
        bool bypassed = false;
        bool footswitchHeld = false;
        float knobPositions[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
        float inputPosition = 0.5f;
        float outputPosition = 0.5f;
        float meterLevel = 0.6f;
    };

    struct PreviewImages
    {
        juce::Image background, pointer, led, modeSwitch, footswitch;
    };

    // loadFrom gives an invalid Image when the file is missing or unreadable; makePreview checks
    // every result before drawing.
    juce::Image load (const juce::File& folder, const char* name)
    {
        return juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
    }

    // Same placement as the knob look-and-feel: rotate about the image centre, then fit.
    void drawKnob (juce::Graphics& g, const juce::Image& pointer, juce::Rectangle<float> bounds, float position)
    {
        // The position maps linearly onto the sweep. For example, 0.75 gives 1.2π + 0.75 × 1.6π =
        // 2.4π.
        const float angle = rotaryStart + position * (rotaryEnd - rotaryStart);
        const float iw = (float) pointer.getWidth(), ih = (float) pointer.getHeight();
        // Uses one uniform scale, the smaller of the two fits, so the pointer keeps its aspect.
        // For example, a 121 px pointer in an 80 × 80 box scales by 80/121.
        const float s = juce::jmin (bounds.getWidth() / iw, bounds.getHeight() / ih);
        // Rotates about the centre in source pixels first, so the pointer turns in place. It then
        // scales and centres the result in the bounds; scaling first would move the pivot.
        const auto transform = juce::AffineTransform::rotation (angle, iw * 0.5f, ih * 0.5f)
                                   .scaled (s)
                                   .translated (bounds.getX() + (bounds.getWidth() - s * iw) * 0.5f,
                                                bounds.getY() + (bounds.getHeight() - s * ih) * 0.5f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (pointer, transform);
    }

    void drawFader (juce::Graphics& g, const ArtFonts& fonts, juce::Rectangle<float> slider,
                    juce::Rectangle<float> meter, float position, float level, const char* label)
    {
        g.setColour (charcoal);
        g.fillRoundedRectangle (meter, 3.0f);

        // The bar fills up from the meter's bottom by this fraction of its height, so 0 draws no
        // bar.
        const float barH = meter.getHeight() * level;
        // The gradient runs from red at the meter top to cream at its bottom. It holds red for the
        // first 8 px and reaches white at 24 px (stops are given as a fraction of the height).
        // Because the bar grows from the bottom, the red top only shows when the level is near
        // full.
        juce::ColourGradient bar (meterRed, meter.getCentreX(), meter.getY(), cream, meter.getCentreX(), meter.getBottom(), false);
        bar.addColour (8.0 / meter.getHeight(), meterRed);
        bar.addColour (24.0 / meter.getHeight(), juce::Colours::white);
        g.setGradientFill (bar);
        g.fillRoundedRectangle (meter.withTop (meter.getBottom() - barH), 3.0f);

        // The track leaves 30 px above it and 92 px below it for the label. Position 1 puts the
        // thumb at trackTop and 0 puts it at the track's bottom.
        const float trackTop = slider.getY() + 30.0f;
        const float trackHeight = slider.getHeight() - 122.0f;
        const juce::Point<float> thumb { slider.getCentreX(), trackTop + trackHeight * (1.0f - position) };
        // A flattened dark ellipse below the thumb's centre acts as its shadow.
        const float d = 24.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillEllipse (thumb.x - d * 0.6f, thumb.y + d * 0.35f, d * 1.2f, d * 0.35f);
        g.setColour (juce::Colours::white);
        g.fillEllipse (thumb.x - d * 0.5f, thumb.y - d * 0.5f, d, d);

        g.setColour (juce::Colours::white);
        g.setFont (makeFont (fonts.medium, 18.0f));
        // The label sits in an 80 × 60 box starting 92 px above the slider's bottom, inside the
        // space the track leaves free.
        g.drawText (label, juce::Rectangle<float> (slider.getX(), slider.getBottom() - 92.0f, 80.0f, 60.0f),
                    juce::Justification::centred, false);
    }

    void drawTopBarButtons (juce::Graphics& g, const ArtFonts& fonts)
    {
        // left and right round only that side's corners, so neighbouring buttons join. "<",
        // "Default" and ">" form one pill, "A" and "B" another, and "+" is rounded on both sides.
        struct Button { juce::Rectangle<float> bounds; const char* text; float fontHeight; bool left, right; };
        const Button buttons[] = {
            { { 134.0f, 15.0f, 34.0f, 34.0f }, "<", 18.0f, true, false },
            { { 168.0f, 15.0f, 176.0f, 34.0f }, "Default", 17.0f, false, false },
            { { 344.0f, 15.0f, 34.0f, 34.0f }, ">", 18.0f, false, true },
            { { 386.0f, 15.0f, 34.0f, 34.0f }, "A", 18.0f, true, false },
            { { 420.0f, 15.0f, 34.0f, 34.0f }, "B", 18.0f, false, true },
            { { 462.0f, 15.0f, 34.0f, 34.0f }, "+", 23.0f, true, true },
        };

        for (const auto& b : buttons)
        {
            juce::Path shape;
            // The four flags after the radii set the top-left, top-right, bottom-left and
            // bottom-right corners in that order.
            shape.addRoundedRectangle (b.bounds.getX(), b.bounds.getY(), b.bounds.getWidth(), b.bounds.getHeight(),
                                       12.0f, 12.0f, b.left, b.right, b.left, b.right);
            g.setColour (graphite);
            g.fillPath (shape);
            g.setColour (cream);
            g.setFont (makeFont (fonts.medium, b.fontHeight));
            g.drawText (b.text, b.bounds, juce::Justification::centred, false);
        }
    }

    // The order matters: the bypass shade comes after the controls so it dims them. It starts at
    // topBarHeight, and the top-bar buttons are drawn last, so the top bar stays undimmed.
    void drawEditor (juce::Graphics& g, const PreviewImages& images, const ArtFonts& fonts, const PreviewState& state)
    {
        // Stretches the background to the design size whatever its pixel size.
        g.drawImage (images.background, juce::Rectangle<float> (0.0f, 0.0f, (float) layout::designWidth, (float) layout::designHeight),
                     juce::RectanglePlacement::fillDestination);

        const juce::Rectangle<float> knobs[] = { layout::driveKnob, layout::levelKnob, layout::toneKnob, layout::biteKnob };

        for (int i = 0; i < 4; ++i)
            drawKnob (g, images.pointer, knobs[i], state.knobPositions[i]);

        drawFader (g, fonts, layout::inputSlider, layout::inputMeter, state.inputPosition, state.meterLevel, "IN");
        drawFader (g, fonts, layout::outputSlider, layout::outputMeter, state.outputPosition, state.meterLevel * 0.8f, "OUT");

        // The LED shows only when not bypassed. Its bounds are truncated to whole units.
        if (! state.bypassed)
            g.drawImageWithin (images.led, (int) layout::led.getX(), (int) layout::led.getY(),
                               (int) layout::led.getWidth(), (int) layout::led.getHeight(), juce::RectanglePlacement::centred);

        if (state.footswitchHeld)
        {
            // The footswitch image shows only while the switch is held, at 0.85 opacity.
            g.setOpacity (0.85f);
            g.drawImage (images.footswitch, layout::footswitch, juce::RectanglePlacement::fillDestination);
            g.setOpacity (1.0f);
        }

        // The mode-switch image is drawn only in Modern.
        if (state.modern)
            g.drawImage (images.modeSwitch, layout::modeSwitch, juce::RectanglePlacement::fillDestination);

        if (state.bypassed)
        {
            g.setColour (juce::Colours::black.withAlpha (0.72f));
            g.fillRect (juce::Rectangle<float> (0.0f, layout::topBarHeight, (float) layout::designWidth,
                                                (float) layout::designHeight - layout::topBarHeight));
        }

        drawTopBarButtons (g, fonts);
    }
}

// Returns an invalid Image if any of the five files fails to load, and the caller treats that as
// failure.
juce::Image makePreview (const juce::File& imageFolder, const ArtFonts& fonts)
{
    PreviewImages images;
    images.background = load (imageFolder, "PEDALS_BG.png");
    images.pointer = load (imageFolder, "ZEB_PEDALS_OD_KNOB.png");
    images.led = load (imageFolder, "WEX_PEDALS_OD_LED.png");
    images.modeSwitch = load (imageFolder, "ZEB_PEDALS_OD_SWITCH.png");
    images.footswitch = load (imageFolder, "ZEB_PEDALS_OD_TOGGLE.png");

    if (! images.background.isValid() || ! images.pointer.isValid() || ! images.led.isValid()
        || ! images.modeSwitch.isValid() || ! images.footswitch.isValid())
        return {};

    // Left: the default view. Middle: Vintage with the footswitch held. Right: bypassed.
    PreviewState states[3];
    // The first panel sets its knobs to 0, 0.5, 0.75 and 1 to show the sweep's two ends and two
    // points between.
    states[0].knobPositions[0] = 0.0f;
    states[0].knobPositions[1] = 0.5f;
    states[0].knobPositions[2] = 0.75f;
    states[0].knobPositions[3] = 1.0f;

    states[1].modern = false;
    states[1].footswitchHeld = true;
    states[1].inputPosition = 0.8f;
    states[1].outputPosition = 0.2f;
    states[1].knobPositions[0] = 0.3f;
    states[1].knobPositions[3] = 0.1f;

    // Sets the meter level to 0 so the bypassed panel shows empty meters.
    states[2].bypassed = true;
    states[2].meterLevel = 0.0f;

    // Each panel is the design width times the scale in pixels, and the image is three panels
    // wide.
    const float scale = layout::backgroundScale;
    const float panelWidth = (float) layout::designWidth * scale;
    juce::Image preview (juce::Image::ARGB, (int) panelWidth * 3, (int) (layout::designHeight * scale), true);
    juce::Graphics g (preview);

    for (int i = 0; i < 3; ++i)
    {
        // Restores the transform after each panel, so each panel's scale and offset start fresh
        // rather than stacking on the previous one's.
        juce::Graphics::ScopedSaveState save (g);
        // The scale comes first, so the offset is in output pixels: panel i starts i panel widths
        // from the left.
        g.addTransform (juce::AffineTransform::scale (scale).translated (panelWidth * (float) i, 0.0f));
        drawEditor (g, images, fonts, states[i]);
    }

    return preview;
}

} // namespace imagegen
