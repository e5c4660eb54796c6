#include "Artwork.h"

#include <cmath>
#include <vector>

namespace imagegen
{

namespace
{
    constexpr int knobPointerImageSize = 121;
    constexpr int knobPointerWidth = 9;
    constexpr int knobPointerHeight = 10;
    constexpr int pointerRed = 71, pointerGreen = 235, pointerBlue = 247;

    constexpr int whiteKnobSize = 128;
    constexpr int switchImageSize = 72;
    constexpr int footswitchImageSize = 96;
    constexpr int ledImageWidth = 96;
    constexpr int ledImageHeight = 72;

    // The editor squeezes each overlay into a 48 x 48 (switches) or 64 x 48 (LED) box.
    constexpr float switchImageScale = (float) switchImageSize / 48.0f;
    constexpr float footswitchImageScale = (float) footswitchImageSize / 48.0f;
    constexpr float ledImageScale = (float) ledImageWidth / 64.0f;

    const juce::Colour whiteKnobFace { 0xffe6e7e8 };
    const juce::Colour whiteKnobDot { 0xff2d2d2d };

    float length (float x, float y) noexcept { return std::sqrt (x * x + y * y); }

    // Distance to a segment from a to b with radius growing linearly from ra to rb.
    float sdTaperedCapsule (float px, float py, float ax, float ay, float bx, float by, float ra, float rb) noexcept
    {
        const float abx = bx - ax, aby = by - ay;
        const float t = juce::jlimit (0.0f, 1.0f, ((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby));
        const float qx = ax + abx * t, qy = ay + aby * t;
        return length (px - qx, py - qy) - (ra + (rb - ra) * t);
    }

    Rgba chromeColour (float nx, float ny, float nz, float dx, float dy, float tint = 0.02f)
    {
        const float v = chromeReflection (nx, ny, nz, dx, dy);
        return rgb (clamp01 (v * (1.0f - tint)), clamp01 (v), clamp01 (v * (1.0f + tint)));
    }

    // Normal of a surface that falls away from the centre with the given slope (0 = flat).
    void slopedNormal (float dx, float dy, float slope, float& nx, float& ny, float& nz) noexcept
    {
        const float d = juce::jmax (1.0e-4f, length (dx, dy));
        nx = dx / d * slope;
        ny = dy / d * slope;
        nz = 1.0f;
        const float n = length (length (nx, ny), nz);
        nx /= n;
        ny /= n;
        nz /= n;
    }

    // Alpha values at which the pointer colour survives premultiplied storage exactly,
    // so that every visible pointer pixel reads back as R71 G235 B247.
    std::vector<int> exactPointerAlphas()
    {
        std::vector<int> result;

        auto representable = [] (int alpha, int value)
        {
            for (int p = 0; p <= alpha; ++p)
                if ((p * 255) / alpha == value)
                    return true;

            return false;
        };

        for (int a = 1; a <= 255; ++a)
            if (representable (a, pointerRed) && representable (a, pointerGreen) && representable (a, pointerBlue))
                result.push_back (a);

        return result;
    }

    juce::uint8 premultipliedFor (int alpha, int value)
    {
        if (alpha >= 255)
            return (juce::uint8) value;

        for (int p = 0; p <= alpha; ++p)
            if ((p * 255) / alpha == value)
                return (juce::uint8) p;

        return 0;
    }
}

//==============================================================================
float chromeReflection (float nx, float ny, float nz, float dx, float dy) noexcept
{
    // Direction from the surface point to the eye, then the mirrored ray.
    constexpr float eyeHeight = 70.0f;
    float vx = -dx / eyeHeight, vy = -dy / eyeHeight, vz = 1.0f;
    const float vl = std::sqrt (vx * vx + vy * vy + vz * vz);
    vx /= vl; vy /= vl; vz /= vl;

    const float nv = nx * vx + ny * vy + nz * vz;
    const float rx = 2.0f * nv * nx - vx;
    const float ry = 2.0f * nv * ny - vy;
    const float rz = 2.0f * nv * nz - vz;

    // A studio: a large soft box up-left, a smaller one up-right, a kicker low-right,
    // a dark horizon band and a darker floor.
    auto lamp = [rx, ry, rz] (float lx, float ly, float lz, float width)
    {
        const float d2 = (rx - lx) * (rx - lx) + (ry - ly) * (ry - ly) + (rz - lz) * (rz - lz);
        return std::exp (-d2 / (width * width));
    };

    float v = 0.20f + 0.30f * clamp01 (rz);
    v += 0.85f * lamp (-0.45f, -0.55f, 0.70f, 0.42f);
    v += 0.22f * lamp (0.55f, -0.60f, 0.58f, 0.25f);
    v += 0.26f * lamp (0.62f, 0.52f, 0.58f, 0.26f);
    v -= 0.16f * gaussian (rz * rz, 0.25f);
    v -= 0.10f * clamp01 (ry);
    return juce::jlimit (0.03f, 0.98f, v);
}

//==============================================================================
juce::Image makeKnobPointer()
{
    juce::Image image (juce::Image::ARGB, knobPointerImageSize, knobPointerImageSize, true);

    // The editor draws the image scaled to the 80-pixel knob, so the mark sits at the
    // pointer radius of the cap once scaled.
    const float imageScale = (float) knobPointerImageSize / layout::driveKnob.getWidth();
    const float centreY = (float) knobPointerImageSize * 0.5f - layout::knobPointerRadius * imageScale;
    const int left = (knobPointerImageSize - knobPointerWidth) / 2;
    const int top = (int) std::lround (centreY - (float) knobPointerHeight * 0.5f);

    const auto alphas = exactPointerAlphas();
    jassert (! alphas.empty());

    const float halfW = (float) knobPointerWidth * 0.5f;
    const float halfH = (float) knobPointerHeight * 0.5f;
    const float cornerRadius = 3.6f;
    constexpr int subSamples = 8;

    juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < knobPointerHeight; ++y)
    {
        for (int x = 0; x < knobPointerWidth; ++x)
        {
            float covered = 0.0f;

            for (int sy = 0; sy < subSamples; ++sy)
            {
                for (int sx = 0; sx < subSamples; ++sx)
                {
                    const float px = (float) x + ((float) sx + 0.5f) / subSamples - halfW;
                    const float py = (float) y + ((float) sy + 0.5f) / subSamples - halfH;
                    const float qx = std::abs (px) - (halfW - 0.3f - cornerRadius);
                    const float qy = std::abs (py) - (halfH - 0.3f - cornerRadius);
                    const float d = length (juce::jmax (qx, 0.0f), juce::jmax (qy, 0.0f))
                                    + juce::jmin (juce::jmax (qx, qy), 0.0f) - cornerRadius;
                    covered += d <= 0.0f ? 1.0f : 0.0f;
                }
            }

            covered /= (float) (subSamples * subSamples);

            // Brightest in the middle, softer towards the rim: the mark reads as a lit bead.
            const float cx = ((float) x + 0.5f - halfW) / halfW;
            const float cy = ((float) y + 0.5f - halfH) / halfH;
            const float falloff = 1.0f - 0.28f * juce::jmin (1.0f, cx * cx + cy * cy);
            const int wanted = (int) std::lround (255.0f * covered * falloff);

            if (wanted <= 0)
                continue;

            int alpha = alphas.front();

            for (int a : alphas)
                if (std::abs (a - wanted) < std::abs (alpha - wanted))
                    alpha = a;

            auto* p = reinterpret_cast<juce::PixelARGB*> (bits.getPixelPointer (left + x, top + y));
            p->setARGB ((juce::uint8) alpha,
                        premultipliedFor (alpha, pointerRed),
                        premultipliedFor (alpha, pointerGreen),
                        premultipliedFor (alpha, pointerBlue));
        }
    }

    return image;
}

//==============================================================================
juce::Image makeWhiteKnob()
{
    Canvas canvas (whiteKnobSize, whiteKnobSize, 1.0f);
    const float r = (float) whiteKnobSize * 0.5f;
    const auto face = fromColour (whiteKnobFace);
    const auto dot = fromColour (whiteKnobDot);

    // The dot sits where the vector small knob puts it: 0.625 r from the centre, radius r / 8.
    const float dotY = r - 0.625f * r;
    const float dotR = r * 0.125f;

    canvas.shade ({ 0.0f, 0.0f, (float) whiteKnobSize, (float) whiteKnobSize }, [&] (float x, float y)
    {
        const float dx = x - r, dy = y - r;
        const float d = length (dx, dy);
        const float cover = edgeCoverage (d - r, 1.0f);

        if (cover <= 0.0f)
            return Rgba {};

        // Soft top light and a gently darkened rim give the flat disc some volume.
        const float t = d / r;
        float shadeAmount = 0.035f * (1.0f - t * t) - 0.05f * smoothStep (0.82f, 1.0f, t) - 0.02f * (dy / r);
        auto c = lighten (face, shadeAmount);

        const float dd = length (x - r, y - dotY);
        const float dotCover = edgeCoverage (dd - dotR, 1.0f);

        if (dotCover > 0.0f)
        {
            // A shallow dimple: darker towards its upper edge.
            const auto dimple = lighten (dot, -0.03f * clamp01 (-(y - dotY) / dotR));
            c = mix (c, dimple, dotCover);
        }
        else
        {
            // Faint lip around the dot.
            c = lighten (c, -0.05f * gaussian ((dd - dotR) * (dd - dotR), 1.2f));
        }

        return c.withAlpha (cover);
    });

    return canvas.getImage();
}

//==============================================================================
void drawToggleSwitch (Canvas& canvas, juce::Point<float> centre, bool leverRight, bool castOuterShadow)
{
    const float baseR = layout::switchBaseRadius;
    const float washerR = 15.5f;
    const float nutInradius = 11.0f;
    const float bushingR = 6.0f;
    const float side = leverRight ? 1.0f : -1.0f;
    const float leverLength = 16.5f;
    const float leverBaseR = 3.2f;
    const float leverNeckR = 2.6f;
    const float leverTipR = 4.0f;
    const float px = canvas.pixelSize();

    // The other position's lever must stay under the base, which hides it.
    jassert (leverLength + leverTipR < baseR);

    if (castOuterShadow)
    {
        juce::Path base;
        base.addEllipse (centre.x - baseR, centre.y - baseR, baseR * 2.0f, baseR * 2.0f);
        canvas.dropShadow (base, juce::Colours::black.withAlpha (0.55f), 5.0f, { 0.8f, 2.4f });
        canvas.dropShadow (base, juce::Colours::black.withAlpha (0.7f), 1.2f, { 0.0f, 0.6f });
    }

    // Base: black plate with a bright rim, chrome washer, hex nut, threaded bushing.
    canvas.shade ({ centre.x - baseR - 1.0f, centre.y - baseR - 1.0f, baseR * 2.0f + 2.0f, baseR * 2.0f + 2.0f },
                  [&] (float x, float y)
    {
        const float dx = x - centre.x, dy = y - centre.y;
        const float d = length (dx, dy);
        const float cover = edgeCoverage (d - baseR, px);

        if (cover <= 0.0f)
            return Rgba {};

        const float angle = std::atan2 (dy, dx);
        Rgba c;
        float nx, ny, nz;

        if (d > washerR)
        {
            // Plate: flat satin black rolling over at its rim.
            const float t = smoothStep (baseR - 2.2f, baseR, d);
            slopedNormal (dx, dy, 2.2f * t, nx, ny, nz);
            const float v = 0.07f + 0.30f * chromeReflection (nx, ny, nz, dx, dy) * (0.25f + 0.75f * t);
            c = grey (v);
            c = lighten (c, -0.06f * gaussian ((d - washerR) * (d - washerR), 1.2f));
        }
        else
        {
            const float nutD = sdHexagon (dx, dy, nutInradius, 1.0f);

            if (nutD > 0.0f)
            {
                // Washer between the nut's flats: brushed in circles.
                slopedNormal (dx, dy, 0.12f, nx, ny, nz);
                c = chromeColour (nx, ny, nz, dx, dy);
                c = mix (c, grey (0.0f), 0.45f);
                c = lighten (c, 0.04f * std::cos (2.0f * (angle + 0.9f)));
                c = lighten (c, -0.18f * (1.0f - smoothStep (0.0f, 1.5f, nutD)));
                c = lighten (c, -0.12f * smoothStep (washerR - 0.8f, washerR, d));
            }
            else if (d > bushingR)
            {
                // Nut: flat top, chamfered towards its corners.
                const float chamfer = smoothStep (nutInradius - 2.0f, nutInradius + 1.5f, d);
                slopedNormal (dx, dy, 1.2f * chamfer, nx, ny, nz);
                c = chromeColour (nx, ny, nz, dx, dy);
                c = lighten (c, -0.3f * edgeCoverage (-nutD - 0.6f, px));
                c = lighten (c, -0.22f * gaussian ((d - bushingR) * (d - bushingR), 0.7f));
            }
            else
            {
                // Bushing: threads going down into the dark.
                const float ring = 0.5f + 0.5f * std::sin (d * 3.2f);
                slopedNormal (dx, dy, 0.6f, nx, ny, nz);
                c = lighten (chromeColour (nx, ny, nz, dx, dy), -0.28f - 0.10f * ring);
            }
        }

        return c.withAlpha (cover);
    });

    // The lever leans towards its label; its shadow falls down and to the right.
    const juce::Point<float> tip { centre.x + side * leverLength, centre.y - 0.5f };
    juce::Path shadow;
    shadow.startNewSubPath (centre);
    shadow.lineTo (tip.translated (2.2f, 3.8f));
    juce::Path shadowShape;
    juce::PathStrokeType (leverTipR * 1.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (shadowShape, shadow);
    canvas.dropShadow (shadowShape, juce::Colours::black.withAlpha (0.65f), 3.0f, { 0.5f, 1.0f });

    const auto leverArea = juce::Rectangle<float> (centre, tip).expanded (leverTipR + 1.5f);

    canvas.shade (leverArea, [&] (float x, float y)
    {
        const float dx = x - centre.x, dy = y - centre.y;
        const float along = clamp01 (dx * side / leverLength);
        const float shaftR = leverBaseR + (leverNeckR - leverBaseR) * along;
        const float sd = sdTaperedCapsule (x, y, centre.x, centre.y, tip.x, tip.y, leverBaseR, leverNeckR);
        const float dTip = length (x - tip.x, y - tip.y) - leverTipR;
        const float d = juce::jmin (sd, dTip);
        const float cover = edgeCoverage (d, px);

        if (cover <= 0.0f)
            return Rgba {};

        float nx, ny, nz;

        if (dTip < sd + 0.3f)
        {
            // Ball end: a sphere.
            nx = (x - tip.x) / leverTipR;
            ny = (y - tip.y) / leverTipR;
            nz = std::sqrt (juce::jmax (0.0f, 1.0f - nx * nx - ny * ny));
        }
        else
        {
            // Shaft: a cylinder lying along x, leaning back towards the pivot.
            const float v = juce::jlimit (-1.0f, 1.0f, (dy - (tip.y - centre.y) * along) / shaftR);
            const float w = std::sqrt (juce::jmax (0.0f, 1.0f - v * v));
            nx = -side * 0.5f * w;
            ny = v;
            nz = w;
            const float n = length (length (nx, ny), nz);
            nx /= n; ny /= n; nz /= n;
        }

        auto c = chromeColour (nx, ny, nz, dx, dy, 0.015f);

        // Darker where the shaft disappears into the bushing.
        c = lighten (c, -0.25f * (1.0f - smoothStep (0.0f, 4.0f, length (dx, dy))));
        return c.withAlpha (cover);
    });
}

juce::Image makeModeSwitch()
{
    // The editor shows this image only in the Modern position; the Vintage lever is baked
    // into the background and the opaque base covers it.
    Canvas canvas (switchImageSize, switchImageSize, switchImageScale);
    drawToggleSwitch (canvas, { 24.0f, 24.0f }, true, false);
    return canvas.getImage();
}

//==============================================================================
void drawFootswitchCap (Canvas& canvas, juce::Point<float> centre, float radius, bool pressed)
{
    const float px = canvas.pixelSize();

    juce::Path cap;
    cap.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);

    if (pressed)
    {
        canvas.dropShadow (cap, juce::Colours::black.withAlpha (0.75f), 1.4f, { 0.0f, 0.5f }, 0.6f);
    }
    else
    {
        canvas.dropShadow (cap, juce::Colours::black.withAlpha (0.6f), 4.0f, { 0.8f, 2.6f });
        canvas.dropShadow (cap, juce::Colours::black.withAlpha (0.8f), 1.0f, { 0.0f, 0.8f });
    }

    canvas.shade (cap.getBounds().expanded (1.0f), [&] (float x, float y)
    {
        const float dx = x - centre.x, dy = y - centre.y;
        const float d = length (dx, dy);
        const float cover = edgeCoverage (d - radius, px);

        if (cover <= 0.0f)
            return Rgba {};

        const float t = d / radius;

        // Shallow dome with a rolled rim; machining rings on the top.
        float slope = 0.32f * t;

        if (t > 0.84f)
            slope += 3.2f * (t - 0.84f) / 0.16f * (t - 0.84f) / 0.16f;

        float nx, ny, nz;
        slopedNormal (dx, dy, slope, nx, ny, nz);
        auto c = chromeColour (nx, ny, nz, dx, dy);

        // Turning marks: noise across the radius, one value per pixel ring (no moire).
        const float rings = 0.016f * hashNoise ((int) (d / px), 0, 11u) + 0.012f * valueNoise1D (d * 3.0f, 12u);
        c = lighten (c, t < 0.84f ? rings : 0.0f);
        c = lighten (c, -0.12f * gaussian ((t - 0.84f) * (t - 0.84f), 0.025f));
        c = lighten (c, -0.10f * gaussian ((t - 0.5f) * (t - 0.5f), 0.012f));

        if (pressed)
        {
            // Pushed down: less light reaches it and the bezel shades its upper rim.
            c = mix (c, grey (0.0f), 0.16f);
            const float upper = clamp01 (-(dx * 0.4f + dy * 0.9f) / radius);
            c = lighten (c, -0.18f * upper * smoothStep (0.7f, 1.0f, t));
        }

        return c.withAlpha (cover);
    });
}

juce::Image makeFootswitchCap()
{
    // Shown only while the footswitch is held: a cap pushed slightly into its nut.
    Canvas canvas (footswitchImageSize, footswitchImageSize, footswitchImageScale);
    drawFootswitchCap (canvas, { 24.0f, 24.0f }, layout::footswitchPressedCapRadius, true);
    return canvas.getImage();
}

//==============================================================================
juce::Image makeLed()
{
    Canvas canvas (ledImageWidth, ledImageHeight, ledImageScale);
    const juce::Point<float> centre { 32.0f, 24.0f };
    const float lens = layout::ledLensRadius;
    const auto core = rgb (0.93f, 1.0f, 0.97f);
    const auto lit = rgb (0.25f, 1.0f, 0.80f);
    const auto glow = rgb (0.22f, 0.96f, 0.78f);

    canvas.shade ({ 0.0f, 0.0f, 64.0f, 48.0f }, [&] (float x, float y)
    {
        const float dx = x - centre.x, dy = y - centre.y;
        const float d = length (dx, dy);

        // Halo: a wide soft falloff, round, gone before the nearest (top and bottom) border.
        const float window = 1.0f - smoothStep (12.0f, 23.5f, d);
        const float halo = (0.45f * gaussian (d * d, 10.0f) + 0.24f * gaussian (d * d, 19.0f)) * window;

        Rgba c = glow.withAlpha (halo);

        const float lensCover = edgeCoverage (d - lens, canvas.pixelSize());

        if (lensCover > 0.0f)
        {
            // Lit lens: white-hot centre into saturated green-cyan.
            const float t = clamp01 (d / lens);
            auto body = mix (core, lit, smoothStep (0.12f, 0.85f, t));
            body = lighten (body, -0.12f * smoothStep (0.8f, 1.0f, t));

            // Specular glint on the dome.
            const float gx = dx + lens * 0.35f, gy = dy + lens * 0.4f;
            body = mix (body, rgb (1.0f, 1.0f, 1.0f), 0.55f * gaussian (gx * gx * 1.6f + gy * gy * 3.0f, 1.4f));

            // Lens over halo, in premultiplied terms.
            const float a = lensCover;
            const float keep = c.a * (1.0f - a);
            const float alpha = a + keep;
            c = { (body.r * a + c.r * keep) / alpha, (body.g * a + c.g * keep) / alpha,
                  (body.b * a + c.b * keep) / alpha, alpha };
        }

        return c;
    });

    return canvas.getImage();
}

} // namespace imagegen
