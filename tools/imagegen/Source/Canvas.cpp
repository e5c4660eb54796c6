/*
 * Renders artwork into an ARGB image addressed in design units, which are multiplied by a scale to
 * get pixels. It also provides colour, easing, distance-field and noise helpers for that work.
 * Drawing goes either through a scaled juce::Graphics context or through per-pixel shaders whose
 * straight colours are blended over the stored pixels. Shadows render a path into a single-channel
 * mask covering a pixel rectangle, blur it with three box passes, and fill the colour through the
 * mask. readMask and writeMask move masks to and from float buffers, so they can be inverted,
 * multiplied and blurred in float. Text helpers load typefaces from files and turn a line of text
 * into an outline path placed at an anchor.
 */
#include "Canvas.h"

#include <cmath>
#include <vector>

namespace imagegen
{

namespace
{
    // Rounds to the nearest step and clamps the result, so 0.5 becomes 127.5 and then 128, 1.2
    // becomes 255 and negative values become 0.
    juce::uint8 toByte (float v) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0f));
    }

    float fromByte (juce::uint8 v) noexcept
    {
        return (float) v / 255.0f;
    }

    // One horizontal and one vertical box pass over a float buffer.
    void boxBlur (std::vector<float>& data, int width, int height, int radius)
    {
        // A radius below one leaves the buffer untouched.
        if (radius < 1)
            return;

        // One scratch line sized to the longer side serves both passes. Results are staged there
        // because the running sum still reads unblurred samples behind the current position.
        std::vector<float> line ((size_t) juce::jmax (width, height));
        // Each output averages 2 * radius + 1 samples; for radius 2 that is one fifth of the
        // window sum.
        const float norm = 1.0f / (float) (2 * radius + 1);

        for (int y = 0; y < height; ++y)
        {
            float* row = data.data() + (size_t) y * (size_t) width;
            float sum = 0.0f;

            // Indices are clamped, so samples beyond the border repeat the edge value. This loop
            // primes the window centred on x = 0.
            for (int k = -radius; k <= radius; ++k)
                sum += row[juce::jlimit (0, width - 1, k)];

            for (int x = 0; x < width; ++x)
            {
                line[(size_t) x] = sum * norm;
                // The window slides by adding the sample that enters and dropping the one that
                // leaves, so each pixel costs the same whatever the radius.
                sum += row[juce::jlimit (0, width - 1, x + radius + 1)] - row[juce::jlimit (0, width - 1, x - radius)];
            }

            // The row is written back only when it is complete, because in-place writes would
            // corrupt the x - radius samples still needed.
            std::copy (line.begin(), line.begin() + width, row);
        }

        // The vertical pass uses the same sliding window down each column, stepping by the row
        // width.
        for (int x = 0; x < width; ++x)
        {
            float sum = 0.0f;

            for (int k = -radius; k <= radius; ++k)
                sum += data[(size_t) juce::jlimit (0, height - 1, k) * (size_t) width + (size_t) x];

            for (int y = 0; y < height; ++y)
            {
                line[(size_t) y] = sum * norm;
                sum += data[(size_t) juce::jlimit (0, height - 1, y + radius + 1) * (size_t) width + (size_t) x]
                     - data[(size_t) juce::jlimit (0, height - 1, y - radius) * (size_t) width + (size_t) x];
            }

            for (int y = 0; y < height; ++y)
                data[(size_t) y * (size_t) width + (size_t) x] = line[(size_t) y];
        }
    }

    // Takes the first byte of every pixel, which is the only value in the single-channel masks
    // this file creates, and stores it in row-major order as 0..1.
    std::vector<float> readMask (const juce::Image& mask)
    {
        const juce::Image::BitmapData bits (mask, juce::Image::BitmapData::readOnly);
        std::vector<float> out ((size_t) (mask.getWidth() * mask.getHeight()));

        for (int y = 0; y < mask.getHeight(); ++y)
            for (int x = 0; x < mask.getWidth(); ++x)
                out[(size_t) (y * mask.getWidth() + x)] = fromByte (*bits.getPixelPointer (x, y));

        return out;
    }

    // values must hold width * height entries in the row-major order readMask produces for an
    // image of the same size.
    void writeMask (juce::Image& mask, const std::vector<float>& values)
    {
        juce::Image::BitmapData bits (mask, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < mask.getHeight(); ++y)
            for (int x = 0; x < mask.getWidth(); ++x)
                *bits.getPixelPointer (x, y) = toByte (values[(size_t) (y * mask.getWidth() + x)]);
    }
}

Rgba rgb (float r, float g, float b, float a) noexcept { return { r, g, b, a }; }
Rgba grey (float level, float a) noexcept { return { level, level, level, a }; }

Rgba fromColour (juce::Colour c) noexcept
{
    return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() };
}

Rgba mix (Rgba x, Rgba y, float t) noexcept
{
    return { x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t };
}

// Adds the same amount to red, green and blue, clamping each, and keeps alpha; a negative amount
// darkens.
Rgba lighten (Rgba c, float amount) noexcept
{
    return { clamp01 (c.r + amount), clamp01 (c.g + amount), clamp01 (c.b + amount), c.a };
}

float clamp01 (float v) noexcept
{
    return juce::jlimit (0.0f, 1.0f, v);
}

// Cubic ease between the edges: with edges 0 and 1, v = 0.25 gives t = 0.25 and 0.0625 * 2.5 =
// 0.15625.
float smoothStep (float edge0, float edge1, float v) noexcept
{
    const float t = clamp01 ((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Takes the squared distance, so callers skip a square root; at a distance equal to width the
// result is about 0.368.
float gaussian (float squaredDistance, float width) noexcept
{
    return std::exp (-squaredDistance / (width * width));
}

// abs folds the point into one quadrant by symmetry. The reflection then brings points past the
// slanted edge back onto the flat one. Clamping along that edge finds the nearest point on a
// hexagon shrunk by round, and subtracting round afterwards rounds its corners.
float sdHexagon (float px, float py, float r, float round) noexcept
{
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    const float inner = r - round;
    px = std::abs (px);
    py = std::abs (py);
    const float d = 2.0f * juce::jmin (kx * px + ky * py, 0.0f);
    px -= d * kx;
    py -= d * ky;
    px -= juce::jlimit (-kz * inner, kz * inner, px);
    py -= inner;
    return std::sqrt (px * px + py * py) * (py < 0.0f ? -1.0f : 1.0f) - round;
}

float hashNoise (int x, int y, juce::uint32 seed) noexcept
{
    // Integer mixing in the style of a hash finaliser: cheap and free of visible patterns.
    juce::uint32 h = seed * 0x9E3779B9u;
    h ^= (juce::uint32) x * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= (juce::uint32) y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by 0x7FFFFF, so 0 maps to -1, 0x7FFFFF maps to 0 and the
    // maximum lands just above 1.
    return (float) (h & 0xFFFFFFu) / (float) 0x7FFFFF - 1.0f;
}

// Hashes the two neighbouring integer cells and blends them with a smooth curve. t = 2.5 gives the
// midpoint of cells 2 and 3; floor keeps negative inputs right, so -0.25 falls in cell -1 with
// fraction 0.75.
float valueNoise1D (float t, juce::uint32 seed) noexcept
{
    const float cell = std::floor (t);
    const float f = t - cell;
    const float u = f * f * (3.0f - 2.0f * f);
    const float a = hashNoise ((int) cell, 0, seed);
    const float b = hashNoise ((int) cell + 1, 0, seed);
    return a + (b - a) * u;
}

// A ramp one pixel wide centred on the edge: distance 0 gives 0.5, half a pixel inside gives 1 and
// half a pixel outside gives 0.
float edgeCoverage (float signedDistance, float pixelSize) noexcept
{
    return clamp01 (0.5f - signedDistance / pixelSize);
}

//==============================================================================
Canvas::Canvas (int pixelWidth, int pixelHeight, float scaleToUse)
    : image (juce::Image::ARGB, pixelWidth, pixelHeight, true),
      scale (scaleToUse)
{
}

// Each call builds a new context, so clip or colour state does not carry over between calls.
void Canvas::draw (const std::function<void (juce::Graphics&)>& paint)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
}

void Canvas::shade (juce::Rectangle<float> area, const std::function<Rgba (float, float)>& shader)
{
    // Scaling and rounding outward include every pixel the area touches, and clipping to the image
    // keeps writes in bounds.
    const auto pixels = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());

    if (pixels.isEmpty())
        return;

    // Read-write access is needed because blending reads the current pixel.
    juce::Image::BitmapData bits (image, juce::Image::BitmapData::readWrite);

    for (int py = pixels.getY(); py < pixels.getBottom(); ++py)
    {
        for (int px = pixels.getX(); px < pixels.getRight(); ++px)
        {
            const Rgba c = shader (((float) px + 0.5f) / scale, ((float) py + 0.5f) / scale);
            const float a = clamp01 (c.a);

            if (a <= 0.0f)
                continue;

            // Source-over in premultiplied terms: the shader colour is weighted by its alpha and
            // added to the stored bytes scaled by 1 - a. With a = 0.5, red 1 over a clear pixel,
            // the result is red and alpha 0.5, stored as 128.
            auto* p = reinterpret_cast<juce::PixelARGB*> (bits.getPixelPointer (px, py));
            const float keep = 1.0f - a;
            const float r = clamp01 (c.r) * a + fromByte (p->getRed()) * keep;
            const float g = clamp01 (c.g) * a + fromByte (p->getGreen()) * keep;
            const float b = clamp01 (c.b) * a + fromByte (p->getBlue()) * keep;
            const float alpha = a + fromByte (p->getAlpha()) * keep;
            p->setARGB (toByte (alpha), toByte (r), toByte (g), toByte (b));
        }
    }
}

// The mask covers only pixelArea; the translation maps its top-left corner to the mask origin.
// Stroking with width 2 * spread grows the shape by spread on every side.
juce::Image Canvas::renderMask (const juce::Path& shape, juce::Rectangle<int> pixelArea, float spread) const
{
    juce::Image mask (juce::Image::SingleChannel, pixelArea.getWidth(), pixelArea.getHeight(), true);
    juce::Graphics g (mask);
    g.addTransform (juce::AffineTransform::scale (scale)
                        .translated ((float) -pixelArea.getX(), (float) -pixelArea.getY()));
    g.setColour (juce::Colours::white);
    g.fillPath (shape);

    if (spread > 0.0f)
        g.strokePath (shape, juce::PathStrokeType (spread * 2.0f, juce::PathStrokeType::curved));

    return mask;
}

// drawImageAt with true fills the current colour through the mask's alpha; origin is in pixels
// because this context has no transform.
void Canvas::compositeMask (const juce::Image& mask, juce::Point<int> origin, juce::Colour colour)
{
    juce::Graphics g (image);
    g.setColour (colour);
    g.drawImageAt (mask, origin.x, origin.y, true);
}

void Canvas::dropShadow (const juce::Path& shape, juce::Colour colour, float blur,
                         juce::Point<float> offset, float spread)
{
    // The margin leaves room for the blur tail: scale 2, blur 5 and no spread give 10 blur pixels
    // and a margin of 18 pixels.
    const float blurPixels = blur * scale;
    juce::Path moved (shape);
    moved.applyTransform (juce::AffineTransform::translation (offset));

    const auto area = (moved.getBounds() * scale).expanded (blurPixels * 1.6f + spread * scale + 2.0f)
                          .getSmallestIntegerContainer()
                          .getIntersection (image.getBounds());

    if (area.isEmpty())
        return;

    // The mask is rendered, then blurred, then composited; blurring after the spread stroke
    // softens the grown outline.
    auto mask = renderMask (moved, area, spread);
    blurSingleChannel (mask, blurPixels);
    compositeMask (mask, area.getPosition(), colour);
}

void Canvas::innerShadow (const juce::Path& shape, juce::Colour colour, float blur, juce::Point<float> offset)
{
    const float blurPixels = blur * scale;
    // The shadow can only land inside the unshifted shape, so its bounds plus two pixels limit the
    // result.
    const auto area = (shape.getBounds() * scale).expanded (2.0f)
                          .getSmallestIntegerContainer()
                          .getIntersection (image.getBounds());

    if (area.isEmpty())
        return;

    // Pad the working area so that the blur sees "outside" beyond the shape's rim.
    const int pad = (int) std::ceil (blurPixels * 1.6f + std::abs (offset.x * scale) + std::abs (offset.y * scale)) + 2;
    const auto work = area.expanded (pad);

    juce::Path moved (shape);
    moved.applyTransform (juce::AffineTransform::translation (offset));

    auto outside = renderMask (moved, work, 0.0f);
    auto values = readMask (outside);

    // Inverting the shifted shape gives coverage of everything outside it, which the blur then
    // bleeds inward across the rim.
    for (auto& v : values)
        v = 1.0f - v;

    writeMask (outside, values);
    blurSingleChannel (outside, blurPixels);

    // The unshifted shape's coverage cuts the blurred outside at the shape's real edge.
    const auto inside = readMask (renderMask (shape, work, 0.0f));
    // Read back after blurring, since the blur works on the image rather than on values.
    auto shadow = readMask (outside);

    for (size_t i = 0; i < shadow.size(); ++i)
        shadow[i] *= inside[i];

    writeMask (outside, shadow);
    compositeMask (outside, work.getPosition(), colour);
}

//==============================================================================
void blurSingleChannel (juce::Image& image, float radiusPixels)
{
    // A radius below half a pixel leaves the image unchanged.
    if (radiusPixels < 0.5f)
        return;

    // Three box passes approximate a Gaussian whose sigma is half the radius.
    const float sigma = radiusPixels * 0.5f;
    // Sets the box radius for three passes from sigma. For a 10-pixel radius: sigma 5, sqrt(101) ≈
    // 10.05, (10.05 - 1) * 0.5 ≈ 4.52, rounded to 5; jmax keeps at least 1.
    const int box = juce::jmax (1, (int) std::lround ((std::sqrt (4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f));

    auto values = readMask (image);

    for (int pass = 0; pass < 3; ++pass)
        boxBlur (values, image.getWidth(), image.getHeight(), box);

    writeMask (image, values);
}

juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    // A missing file, a failed read or fewer than 12 bytes all give a null pointer.
    if (! file.existsAsFile() || ! file.loadFileAsData (data) || data.getSize() < 12)
        return nullptr;

    // createSystemTypefaceFor crashes on empty data, so only real bytes get there.
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// Each typeface loads on its own, so any member can be null; isComplete reports whether all four
// loaded.
ArtFonts ArtFonts::load (const juce::File& folder)
{
    ArtFonts fonts;
    fonts.medium = loadTypeface (folder.getChildFile ("MontserratMedium.ttf"));
    fonts.bold = loadTypeface (folder.getChildFile ("MontserratBold.ttf"));
    fonts.light = loadTypeface (folder.getChildFile ("MontserratLight.ttf"));
    fonts.jostBlack = loadTypeface (folder.getChildFile ("JostBlack.ttf"));
    return fonts;
}

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float tracking)
{
    juce::Font font (typeface);
    font = font.withHeight (height);
    font.setExtraKerningFactor (tracking);
    return font;
}

juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> anchor,
                     juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    // The text is laid out at the origin and then moved in one translation.
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    // Measure the inked outlines: tracking also adds space after the last letter,
    // which must not shift the text off its anchor.
    juce::Path path;
    glyphs.createPath (path);

    juce::GlyphArrangement capGlyphs;
    capGlyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    // Uses the bounds of the letter H as the cap-height reference.
    const auto capBox = capGlyphs.getBoundingBox (0, -1, true);

    const auto box = path.getBounds();
    // Centred is the default; the left or right flag places the inked left or right edge on the
    // anchor.
    float x = anchor.x - box.getCentreX();

    if (justification.testFlags (juce::Justification::left))
        x = anchor.x - box.getX();
    else if (justification.testFlags (juce::Justification::right))
        x = anchor.x - box.getRight();

    // Vertical placement by cap height keeps labels with and without descenders aligned.
    const float y = anchor.y - capBox.getCentreY();
    path.applyTransform (juce::AffineTransform::translation (x, y));
    return path;
}

} // namespace imagegen
