#pragma once

#include "Canvas.h"

namespace imagegen
{

// Where the editor puts its controls, in pixels of its 512 x 528 design. The background
// bakes the knob caps, LED housing, mode switch and footswitch exactly under these bounds.
namespace layout
{
    inline constexpr int designWidth = 512;
    inline constexpr int designHeight = 528;
    inline constexpr float backgroundScale = 2.0f;

    inline constexpr float topBarHeight = 64.0f;

    inline const juce::Rectangle<float> logoArea { 16.0f, 0.0f, 128.0f, 64.0f };

    inline const juce::Rectangle<float> driveKnob { 160.0f, 112.0f, 80.0f, 80.0f };
    inline const juce::Rectangle<float> levelKnob { 272.0f, 112.0f, 80.0f, 80.0f };
    inline const juce::Rectangle<float> toneKnob { 160.0f, 224.0f, 80.0f, 80.0f };
    inline const juce::Rectangle<float> biteKnob { 272.0f, 224.0f, 80.0f, 80.0f };

    inline const juce::Rectangle<float> led { 224.0f, 192.0f, 64.0f, 48.0f };
    inline const juce::Rectangle<float> footswitch { 240.0f, 416.0f, 48.0f, 48.0f };
    inline const juce::Rectangle<float> modeSwitch { 232.0f, 337.0f, 48.0f, 48.0f };

    inline const juce::Rectangle<float> inputSlider { 28.0f, 146.0f, 80.0f, 298.0f };
    inline const juce::Rectangle<float> outputSlider { 404.0f, 146.0f, 80.0f, 298.0f };
    inline const juce::Rectangle<float> inputMeter { 64.0f, 176.0f, 8.0f, 176.0f };
    inline const juce::Rectangle<float> outputMeter { 440.0f, 176.0f, 8.0f, 176.0f };

    // Pedal knob cap: knurled skirt, chamfer ring and spun top face (radii in design pixels).
    inline constexpr float knobSkirtRadius = 37.0f;
    inline constexpr float knobChamferRadius = 31.5f;
    inline constexpr float knobFaceRadius = 29.5f;
    inline constexpr float knobPointerRadius = 25.5f;    // centre of the pointer mark

    // LED lens under the lit-LED image.
    inline constexpr float ledLensRadius = 5.5f;

    // Toggle switch: the round base hides the lever of the other position.
    inline constexpr float switchBaseRadius = 21.0f;

    // Footswitch parts.
    inline constexpr float footswitchCapRadius = 17.5f;
    inline constexpr float footswitchPressedCapRadius = 16.5f;
}

// The six images.
juce::Image makeBackground (const ArtFonts& fonts);
juce::Image makeKnobPointer();
juce::Image makeWhiteKnob();
juce::Image makeModeSwitch();
juce::Image makeFootswitchCap();
juce::Image makeLed();

// Parts drawn both into the background and into the overlay images, so that an overlay
// lines up with what lies under it. `centre` is in design units of the canvas.
void drawToggleSwitch (Canvas& canvas, juce::Point<float> centre, bool leverRight, bool castOuterShadow);
void drawFootswitchCap (Canvas& canvas, juce::Point<float> centre, float radius, bool pressed);

// Chrome reflection of a unit surface normal (z towards the viewer): brightness 0..1.
// (dx, dy) is the point's offset from the part's centre in design pixels: a viewer a
// short way above the part sees flat chrome change across its face, as in a photo.
float chromeReflection (float nx, float ny, float nz, float dx = 0.0f, float dy = 0.0f) noexcept;

// Composite of all six images laid out as the editor shows them, for eyeballing.
juce::Image makePreview (const juce::File& imageFolder, const ArtFonts& fonts);

} // namespace imagegen
