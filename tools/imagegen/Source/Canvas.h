#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace imagegen
{

// Straight (not premultiplied) colour, every component 0..1.
struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    Rgba withAlpha (float newAlpha) const noexcept { return { r, g, b, newAlpha }; }
};

Rgba rgb (float r, float g, float b, float a = 1.0f) noexcept;
Rgba grey (float level, float a = 1.0f) noexcept;
Rgba fromColour (juce::Colour c) noexcept;
Rgba mix (Rgba x, Rgba y, float t) noexcept;
Rgba lighten (Rgba c, float amount) noexcept;

float clamp01 (float v) noexcept;
float smoothStep (float edge0, float edge1, float v) noexcept;
float gaussian (float squaredDistance, float width) noexcept;

// Signed distance (negative inside) to a hexagon with flat top and bottom, inradius r,
// corners rounded by `round`; (px, py) is relative to its centre.
float sdHexagon (float px, float py, float r, float round) noexcept;

// Deterministic noise: the same inputs give the same values on every run.
float hashNoise (int x, int y, juce::uint32 seed) noexcept;           // -1..1
float valueNoise1D (float t, juce::uint32 seed) noexcept;              // -1..1, smooth

// An ARGB image addressed in design units: one design unit covers `scale` pixels.
class Canvas
{
public:
    Canvas (int pixelWidth, int pixelHeight, float scale);

    juce::Image& getImage() noexcept { return image; }
    float getScale() const noexcept { return scale; }
    float pixelSize() const noexcept { return 1.0f / scale; }   // one pixel in design units

    // Runs `paint` with a context whose user space is design units.
    void draw (const std::function<void (juce::Graphics&)>& paint);

    // Calls the shader for every pixel centre inside `area` (design units) and composites
    // its colour over the image. The shader gets design coordinates.
    void shade (juce::Rectangle<float> area, const std::function<Rgba (float x, float y)>& shader);

    // Soft shadow of a path: the shape (grown by `spread`) is blurred with a Gaussian of
    // `blur` design units and composited with `colour` at `offset`.
    void dropShadow (const juce::Path& shape, juce::Colour colour, float blur,
                     juce::Point<float> offset, float spread = 0.0f);

    // Shadow thrown inside a shape by its own rim, as if the shape were recessed.
    void innerShadow (const juce::Path& shape, juce::Colour colour, float blur, juce::Point<float> offset);

private:
    juce::Image renderMask (const juce::Path& shape, juce::Rectangle<int> pixelArea, float spread) const;
    void compositeMask (const juce::Image& mask, juce::Point<int> origin, juce::Colour colour);

    juce::Image image;
    float scale;
};

// Signed distance helpers for analytic anti-aliasing: coverage of a pixel whose
// centre lies `signedDistance` design units outside (positive) an edge.
float edgeCoverage (float signedDistance, float pixelSize) noexcept;

// Gaussian-like blur of a single-channel image (three box passes).
void blurSingleChannel (juce::Image& image, float radiusPixels);

// Loads a TrueType file; a missing or unreadable file gives a null pointer.
juce::Typeface::Ptr loadTypeface (const juce::File& file);

// Fonts drawn on the artwork.
struct ArtFonts
{
    juce::Typeface::Ptr medium, bold, light, jostBlack;

    bool isComplete() const noexcept { return medium != nullptr && bold != nullptr && light != nullptr && jostBlack != nullptr; }
    static ArtFonts load (const juce::File& folder);
};

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float tracking = 0.0f);

// Glyph outlines of one line of text whose visual centre lies at `centre`.
juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> centre,
                     juce::Justification justification = juce::Justification::centred);

} // namespace imagegen
