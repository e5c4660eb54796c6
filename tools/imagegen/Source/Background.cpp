/*
 * Paints the editor's fixed 512 x 528 background at twice that resolution: a dark desk, two fader
 * strips, the pedal enclosure with screws, four knob caps with scales and labels, the LED housing,
 * the mode switch, the footswitch, branding and the top bar. makeBackground is the only entry
 * point. It calls the file-local painters in a fixed order, each adding to one Canvas, so later
 * parts cover earlier ones and their shadows. Most surfaces are shaded point by point: a signed
 * distance gives edge coverage, and a made-up surface normal passed to relativeLight or
 * chromeReflection gives brightness under one light from the upper left. Positions come from the
 * layout namespace, so each baked part sits under the matching editor control or overlay image.
 */
#include "Artwork.h"

#include <cmath>

namespace imagegen
{

namespace
{
    const juce::Colour cream { 0xfff2f0e9 };
    const juce::Colour printInk { 0xffd9dadc };
    const juce::Colour signalCyan { 0xff47ebf7 };

    // Pedal enclosure in design pixels, centred on the knob cluster.
    const juce::Rectangle<float> enclosure { 120.0f, 78.0f, 272.0f, 436.0f };
    // The corner is the outline's radius. The bevel is how far inside the outline, in design
    // pixels, the rounded die-cast edge is shaded.
    constexpr float enclosureCorner = 20.0f;
    constexpr float enclosureBevel = 4.5f;

    // Knob scale: dots on the pointer's sweep, which the framework lays out from
    // -144 to +144 degrees about straight up.
    constexpr float scaleRadius = 42.5f;
    // 0.8 pi radians is 144 degrees, so the dots cover -144 to +144 degrees.
    constexpr float scaleSweep = 0.8f * juce::MathConstants<float>::pi;
    // Eleven dots across 288 degrees put the dots 28.8 degrees apart, with one straight up at i =
    // 5.
    constexpr int scaleDots = 11;

    // For the drive knob centred at (200, 152), the label's centre line falls at y 198, below the
    // 42.5 scale ring.
    constexpr float labelOffset = 46.0f;     // knob centre to the label's centre line
    constexpr float labelHeight = 9.5f;

    // This is the hexagon's centre-to-flat distance. At the flats it leaves 5.5 design pixels of
    // the 25-radius washer showing around the nut.
    constexpr float footswitchNutInradius = 19.5f;
    constexpr float footswitchWasherRadius = 25.0f;

    // Light comes from the upper left, towards the viewer.
    constexpr float lightX = -0.40f, lightY = -0.70f, lightZ = 0.59f;

    float length (float x, float y) noexcept { return std::sqrt (x * x + y * y); }

    // Signed distance to a rounded rectangle, negative inside. For the enclosure (centre 256, 296;
    // half sizes 136, 218; corner 20), the centre gives qx = -116 and qy = -198, so the result is
    // -116 - 20 = -136, the distance to the nearer side. The point (392, 296) gives 20 + 0 - 20 =
    // 0, exactly on the edge.
    float sdRoundRect (float x, float y, juce::Rectangle<float> r, float corner) noexcept
    {
        const float qx = std::abs (x - r.getCentreX()) - (r.getWidth() * 0.5f - corner);
        const float qy = std::abs (y - r.getCentreY()) - (r.getHeight() * 0.5f - corner);
        return length (juce::jmax (qx, 0.0f), juce::jmax (qy, 0.0f)) + juce::jmin (juce::jmax (qx, qy), 0.0f) - corner;
    }

    // Diffuse light of a tilted surface relative to a flat one (1 = as lit as flat).
    float relativeLight (float nx, float ny, float nz) noexcept
    {
        const float n = std::sqrt (nx * nx + ny * ny + nz * nz);
        // The normal is normalised first and back-facing light is clamped to zero. Dividing by
        // lightZ makes the flat normal (0, 0, 1) come out at exactly 1. A normal tilted straight
        // at the light gives about 1/0.59, or roughly 1.69, so values above 1 mean brighter than
        // flat.
        return juce::jmax (0.0f, (nx * lightX + ny * lightY + nz * lightZ) / n) / lightZ;
    }

    juce::Path circle (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        return p;
    }

    juce::Path roundRect (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    // Screen-printed text: ink with a faint dark edge below, as paint on metal looks.
    void printText (Canvas& canvas, const juce::Path& glyphs, juce::Colour ink, float shadowAlpha = 0.55f)
    {
        // The dark copy, 0.6 design pixels lower, is filled first so the ink covers all of it
        // except a thin lower edge.
        canvas.draw ([&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
            g.fillPath (glyphs, juce::AffineTransform::translation (0.0f, 0.6f));
            g.setColour (ink);
            g.fillPath (glyphs);
        });
    }

    //==============================================================================
    void paintField (Canvas& canvas)
    {
        // The grain below uses x / px and y / px, so each canvas pixel gets its own noise value
        // whatever the scale.
        const float px = canvas.pixelSize();

        canvas.shade ({ 0.0f, 0.0f, (float) layout::designWidth, (float) layout::designHeight }, [&] (float x, float y)
        {
            // Dark studio desk: a pool of light on the pedal, darker corners, fine grain.
            const float dx = (x - 256.0f) / 300.0f, dy = (y - 300.0f) / 280.0f;
            const float pool = std::exp (-(dx * dx + dy * dy) * 1.6f);
            const float cx = (x - 256.0f) / 256.0f, cy = (y - 296.0f) / 264.0f;
            const float vignette = juce::jmin (1.0f, (cx * cx + cy * cy) * 0.5f);
            const float grainValue = hashNoise ((int) (x / px), (int) (y / px), 3u) * 0.010f
                                     + valueNoise1D (x * 0.05f + y * 0.9f, 5u) * 0.004f;
            // At the pool centre (256, 300), pool is 1 and the vignette is about 0, so v is about
            // 0.118. At the corner (0, 0), pool is about exp(-3.0), roughly 0.05, and the vignette
            // clamps to 1, so v is about 0.068 + 0.0025 - 0.030, roughly 0.04. The rgb factors add
            // a slight blue cast.
            const float v = 0.068f + 0.050f * pool - 0.030f * vignette + grainValue;
            return rgb (v * 0.97f, v * 0.985f, v * 1.03f);
        });
    }

    void paintTopBar (Canvas& canvas, const ArtFonts& fonts)
    {
        const float barH = layout::topBarHeight;
        const float px = canvas.pixelSize();

        // Shadow the bar throws onto the desk below it.
        canvas.shade ({ 0.0f, barH, (float) layout::designWidth, 14.0f }, [&] (float, float y)
        {
            // t runs from 0 at the bar's edge to 1 fourteen units lower. The alpha falls
            // quadratically: 0.45 at t = 0 and 0.1125 at t = 0.5.
            const float t = (y - barH) / 14.0f;
            return grey (0.0f, 0.45f * (1.0f - t) * (1.0f - t));
        });

        canvas.shade ({ 0.0f, 0.0f, (float) layout::designWidth, barH }, [&] (float x, float y)
        {
            const float t = y / barH;
            float v = 0.118f - 0.030f * t + hashNoise ((int) (x / px), (int) (y / px), 9u) * 0.006f;

            // Hairline highlight under the top edge and a crisp lower edge.
            v += 0.035f * edgeCoverage (y - 1.0f, px);
            // Only the last design pixel above barH, where the ramp leaves 0, gets darker, which
            // gives the crisp lower edge.
            v -= 0.05f * clamp01 ((y - (barH - 1.0f)) / 1.0f);
            return rgb (v * 0.97f, v * 0.985f, v * 1.03f);
        });

        // A one-unit light line along the bar's bottom edge, drawn over the shadow band just
        // painted.
        canvas.shade ({ 0.0f, barH, (float) layout::designWidth, 1.0f }, [] (float, float)
        {
            return grey (0.2f, 0.35f);
        });

        // Maker's mark: a ring holding a signal wave, then the name.
        const juce::Point<float> mark { 36.0f, barH * 0.5f };
        const float ringR = 11.0f;

        canvas.draw ([&] (juce::Graphics& g)
        {
            g.setColour (cream.withAlpha (0.92f));
            g.drawEllipse (mark.x - ringR, mark.y - ringR, ringR * 2.0f, ringR * 2.0f, 1.8f);

            juce::Path wave;

            // 48 segments span 14 units (mark.x - 7 to mark.x + 7) with 1.5 sine cycles. The
            // sin(pi t) envelope pins both ends to the ring's centre line and keeps the peaks
            // within 4.6 units of it.
            for (int i = 0; i <= 48; ++i)
            {
                const float t = (float) i / 48.0f;
                const float wx = mark.x - 7.0f + 14.0f * t;
                const float envelope = std::sin (t * juce::MathConstants<float>::pi);
                const float wy = mark.y - 4.6f * envelope * std::sin (t * juce::MathConstants<float>::twoPi * 1.5f);

                if (i == 0)
                    wave.startNewSubPath (wx, wy);
                else
                    wave.lineTo (wx, wy);
            }

            g.setColour (signalCyan);
            g.strokePath (wave, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        });

        const auto nolFont = makeFont (fonts.light, 23.0f);
        const auto sigFont = makeFont (fonts.bold, 23.0f);
        // 36 + 11 + 8 puts the text at x 55, eight units right of the ring.
        const float textLeft = mark.x + ringR + 8.0f;
        auto nol = textPath ("nol", nolFont, { textLeft, mark.y }, juce::Justification::left);
        // "Sig" starts one unit after the actual right edge of the "nol" glyphs, so the two
        // weights read as one word.
        auto sig = textPath ("Sig", sigFont, { nol.getBounds().getRight() + 1.0f, mark.y }, juce::Justification::left);

        // The logo must stay inside the hit box and clear of the first preset button at x 134.
        jassert (sig.getBounds().getRight() < 128.0f);

        printText (canvas, nol, cream, 0.6f);
        printText (canvas, sig, cream, 0.6f);
    }

    //==============================================================================
    void paintSideStrip (Canvas& canvas, juce::Rectangle<float> meter)
    {
        const float px = canvas.pixelSize();
        const float cx = meter.getCentreX();

        // Recessed channel plate that holds the fader and its label.
        const juce::Rectangle<float> plate { cx - 34.0f, 156.0f, 68.0f, 252.0f };
        // The plate is 68 wide, centred on the meter. For the input meter (centre x 68), it spans
        // x 34 to 102 and y 156 to 408, which covers the meter's 176 to 352. Shading one unit past
        // the plate lets edgeCoverage antialias the rim.
        canvas.shade (plate.expanded (1.0f), [&] (float x, float y)
        {
            const float d = sdRoundRect (x, y, plate, 12.0f);
            const float cover = edgeCoverage (d, px);
            // The plate brightens slightly towards the top: 0.064 at its top edge and 0.052 at its
            // bottom.
            const float v = 0.052f + 0.012f * (1.0f - (y - plate.getY()) / plate.getHeight());
            return rgb (v * 0.97f, v * 0.985f, v * 1.03f, cover);
        });
        // The inner shadow falls 2 units downward, so the plate reads as sunk below the desk.
        canvas.innerShadow (roundRect (plate, 12.0f), juce::Colours::black.withAlpha (0.75f), 5.0f, { 0.0f, 2.0f });

        // Lower lip catches the light.
        canvas.shade (plate.expanded (1.5f), [&] (float x, float y)
        {
            const float d = sdRoundRect (x, y, plate.expanded (0.5f), 12.5f);
            // |d| - 0.5 turns the rounded outline into a band about one unit wide. smoothStep then
            // limits most of its light to the plate's lower half.
            const float ring = edgeCoverage (std::abs (d) - 0.5f, px);
            const float lower = smoothStep (plate.getCentreY(), plate.getBottom(), y);
            return grey (1.0f, 0.07f * ring * (0.3f + 0.7f * lower));
        });

        // Groove around the meter slot.
        const auto groove = meter.expanded (4.0f, 5.0f);
        // The groove is the meter slot grown by 4 sideways and 5 vertically, with an 8-unit
        // corner, and is filled almost black.
        canvas.shade (groove.expanded (1.0f), [&] (float x, float y)
        {
            const float d = sdRoundRect (x, y, groove, 8.0f);
            return grey (0.025f, edgeCoverage (d, px));
        });
        canvas.innerShadow (roundRect (groove, 8.0f), juce::Colours::black.withAlpha (0.8f), 2.5f, { 0.0f, 1.2f });

        // Scale ticks on both sides, clear of the thumb's largest (hovered) size.
        canvas.draw ([&] (juce::Graphics& g)
        {
            // Eleven ticks at tenths of the meter height, 17.6 units apart. Major ticks (i = 0, 5,
            // 10) are longer and brighter.
            for (int i = 0; i <= 10; ++i)
            {
                const float y = meter.getY() + meter.getHeight() * (float) i / 10.0f;
                const bool major = (i % 5) == 0;
                const float len = major ? 6.0f : 3.5f;
                g.setColour (printInk.withAlpha (major ? 0.42f : 0.24f));
                // Ticks start 19 units either side of the strip's centre and run outward.
                g.fillRect (juce::Rectangle<float> (cx + 19.0f, y - 0.5f, len, 1.0f));
                g.fillRect (juce::Rectangle<float> (cx - 19.0f - len, y - 0.5f, len, 1.0f));
            }
        });
    }

    //==============================================================================
    void paintEnclosure (Canvas& canvas)
    {
        const auto shape = roundRect (enclosure, enclosureCorner);
        const float px = canvas.pixelSize();

        // The wide, far-offset shadow is drawn before the tight contact shadow. Both fall on the
        // desk and side strips painted earlier, and paintTopBar runs last so this shadow cannot
        // darken the bar.
        canvas.dropShadow (shape, juce::Colours::black.withAlpha (0.7f), 26.0f, { 0.0f, 14.0f }, 2.0f);
        canvas.dropShadow (shape, juce::Colours::black.withAlpha (0.75f), 5.0f, { 0.0f, 3.0f });

        canvas.shade (enclosure.expanded (1.0f), [&] (float x, float y)
        {
            const float d = sdRoundRect (x, y, enclosure, enclosureCorner);
            const float cover = edgeCoverage (d, px);

            // Points wholly outside the outline return the default Rgba, which skips the lighting
            // work.
            if (cover <= 0.0f)
                return Rgba {};

            // Graphite metallic paint: a soft top light, fine flake and rare sparkles.
            const float ty = (y - enclosure.getY()) / enclosure.getHeight();
            // A soft highlight centred at (190, 120), upper left of the enclosure's centre,
            // matches the light direction.
            const float hx = (x - 190.0f) / 170.0f, hy = (y - 120.0f) / 200.0f;
            float v = 0.168f - 0.055f * ty + 0.035f * std::exp (-(hx * hx + hy * hy));

            const int ix = (int) (x / px), iy = (int) (y / px);
            v += hashNoise (ix, iy, 21u) * 0.014f;
            const float sparkle = hashNoise (ix, iy, 22u);
            // Only noise values above 0.985 add a sparkle, by six times the excess, so it appears
            // on few pixels.
            v += sparkle > 0.985f ? (sparkle - 0.985f) * 6.0f : 0.0f;

            // Rounded die-cast edge.
            if (d > -enclosureBevel)
            {
                const float e = 0.3f;
                // Central differences of the distance field give its outward gradient. It is
                // normalised just below, with a floor that avoids dividing by zero where the
                // differences cancel.
                const float gx = sdRoundRect (x + e, y, enclosure, enclosureCorner) - sdRoundRect (x - e, y, enclosure, enclosureCorner);
                const float gy = sdRoundRect (x, y + e, enclosure, enclosureCorner) - sdRoundRect (x, y - e, enclosure, enclosureCorner);
                const float gl = juce::jmax (1.0e-4f, length (gx, gy));
                // t runs from 0 at 4.5 units inside the edge to 1 on the edge. The slope 2.4 t
                // squared leaves the top flat and steepens towards the rim, so upper-left edges
                // catch light and lower-right ones fall dark.
                const float t = 1.0f + d / enclosureBevel;
                const float slope = 2.4f * t * t;
                const float lit = relativeLight (gx / gl * slope, gy / gl * slope, 1.0f);
                // The slope lighting scales the paint between 0.45 and 1 times at lit = 1. Only
                // lit above 1, meaning facing the light more than the flat top does, adds a
                // specular lift.
                v = v * (0.45f + 0.55f * lit) + 0.06f * juce::jmax (0.0f, lit - 1.0f);
                v -= 0.03f * t;
            }

            return rgb (v * 0.96f, v * 0.985f, v * 1.04f, cover);
        });

        // Thin printed frame around the controls.
        const auto frame = enclosure.reduced (11.0f);
        canvas.draw ([&] (juce::Graphics& g)
        {
            g.setColour (printInk.withAlpha (0.10f));
            // The frame sits 11 units inside the outline with an 11-unit corner, so its curve
            // follows the enclosure's 20-unit corner.
            g.drawRoundedRectangle (frame, enclosureCorner - 9.0f, 0.9f);
        });
    }

    void paintScrew (Canvas& canvas, juce::Point<float> c, float slotAngle)
    {
        const float r = 4.2f;
        const float px = canvas.pixelSize();
        canvas.dropShadow (circle (c, r), juce::Colours::black.withAlpha (0.7f), 1.4f, { 0.3f, 0.8f });

        const float ca = std::cos (slotAngle), sa = std::sin (slotAngle);

        // The shaded square reaches one unit past the 4.2 head radius for the antialiased rim.
        canvas.shade (juce::Rectangle<float> (c.x - r - 1.0f, c.y - r - 1.0f, r * 2.0f + 2.0f, r * 2.0f + 2.0f), [&] (float x, float y)
        {
            const float dx = x - c.x, dy = y - c.y;
            const float d = length (dx, dy);
            const float cover = edgeCoverage (d - r, px);

            if (cover <= 0.0f)
                return Rgba {};

            // Dome head in dark nickel, with a cross recess.
            const float t = d / r;
            // The dome's slope grows linearly from 0 at the centre to 1.2 at the rim. The normal
            // is (direction times slope, 1) normalised by sqrt(1 + slope squared).
            const float slope = 1.2f * t;
            const float n = juce::jmax (1.0e-4f, d);
            float v = 0.55f * chromeReflection (dx / n * slope / std::sqrt (1.0f + slope * slope),
                                                dy / n * slope / std::sqrt (1.0f + slope * slope),
                                                1.0f / std::sqrt (1.0f + slope * slope), dx, dy);

            // (u, w) are the offsets in the slot's own frame, rotated by slotAngle, so each screw
            // shows its recess at a different angle.
            const float u = dx * ca + dy * sa, w = -dx * sa + dy * ca;
            const float slotA = juce::jmax (std::abs (u) - 2.6f, std::abs (w) - 0.45f);
            const float slotB = juce::jmax (std::abs (w) - 2.6f, std::abs (u) - 0.45f);
            // Each arm is a 5.2 by 0.9 box distance. Their minimum joins them into a cross, and
            // its coverage blends the head towards near-black.
            const float slot = edgeCoverage (juce::jmin (slotA, slotB), px);
            v = v * (1.0f - slot) + 0.03f * slot;
            return grey (v, cover);
        });
    }

    //==============================================================================
    void paintKnobScale (Canvas& canvas, juce::Point<float> c)
    {
        canvas.draw ([&] (juce::Graphics& g)
        {
            for (int i = 0; i < scaleDots; ++i)
            {
                // a runs from -scaleSweep at i = 0 to +scaleSweep at i = 10, measured clockwise
                // from straight up. That is why x uses sin and y subtracts cos.
                const float a = -scaleSweep + 2.0f * scaleSweep * (float) i / (float) (scaleDots - 1);
                const bool end = i == 0 || i == scaleDots - 1;
                const float r = end ? 1.35f : 0.95f;
                const juce::Point<float> p { c.x + std::sin (a) * scaleRadius, c.y - std::cos (a) * scaleRadius };
                g.setColour (printInk.withAlpha (end ? 0.75f : 0.5f));
                g.fillEllipse (p.x - r, p.y - r, r * 2.0f, r * 2.0f);
            }
        });
    }

    void paintKnobCap (Canvas& canvas, juce::Point<float> c, juce::uint32 seed)
    {
        const float skirt = layout::knobSkirtRadius;
        const float chamfer = layout::knobChamferRadius;
        const float face = layout::knobFaceRadius;
        const float px = canvas.pixelSize();
        // This is the light's direction on screen, used below to line the face's streaks up with
        // it.
        const float lightAngle = std::atan2 (lightY, lightX);

        // The broad, offset shadow gives the cap height. The tight second one darkens the ring
        // where the skirt meets the enclosure.
        canvas.dropShadow (circle (c, skirt), juce::Colours::black.withAlpha (0.8f), 9.0f, { 2.0f, 6.0f });
        canvas.dropShadow (circle (c, skirt), juce::Colours::black.withAlpha (0.85f), 1.6f, { 0.0f, 1.0f }, 0.4f);

        canvas.shade ({ c.x - skirt - 1.0f, c.y - skirt - 1.0f, skirt * 2.0f + 2.0f, skirt * 2.0f + 2.0f }, [&] (float x, float y)
        {
            const float dx = x - c.x, dy = y - c.y;
            const float d = length (dx, dy);
            const float cover = edgeCoverage (d - skirt, px);

            if (cover <= 0.0f)
                return Rgba {};

            const float n = juce::jmax (1.0e-4f, d);
            const float ux = dx / n, uy = dy / n;
            const float angle = std::atan2 (dy, dx);
            float v;

            // The radius picks the zone: skirt beyond 31.5, polished chamfer from 29.5 to 31.5,
            // and spun face inside 29.5.
            if (d > chamfer)
            {
                // Knurled skirt: a cone of fine ribs whose flanks catch the light in turn.
                const float t = (d - chamfer) / (skirt - chamfer);
                // 64 ribs around the circumference. The rib value tilts the normal along the
                // tangent (tx, ty), so alternate flanks face towards and away from the light.
                const float ribs = std::sin (angle * 64.0f);
                const float tx = -uy, ty = ux;
                const float slope = 0.5f + 1.3f * t * t;
                const float lit = relativeLight (ux * slope + tx * ribs * 0.55f, uy * slope + ty * ribs * 0.55f, 1.0f);
                v = 0.055f + 0.075f * lit + 0.05f * juce::jmax (0.0f, lit - 1.05f);
                v -= 0.02f * (1.0f - std::abs (ribs));
                // A narrow bright line about 0.6 units outside the chamfer, shown only where lit
                // exceeds 0.6.
                v += 0.07f * gaussian ((d - chamfer - 0.6f) * (d - chamfer - 0.6f), 0.5f) * clamp01 (lit - 0.6f);
            }
            else if (d > face)
            {
                // Polished chamfer between skirt and top.
                const float slope = 0.55f;
                const float k = 1.0f / std::sqrt (1.0f + slope * slope);
                // A fixed 0.55 slope, so the chamfer is a cone whose reflection changes only with
                // direction and the (dx, dy) offset.
                v = 0.85f * chromeReflection (ux * slope * k, uy * slope * k, k, dx, dy) + 0.02f;
            }
            else
            {
                // Spun gunmetal top: radial streaks towards the light and machining rings.
                const float rel = angle - lightAngle;
                // Raising |cos| to the 8th power concentrates the streaks along the light's axis
                // on both sides of the centre, as on a spun face.
                const float streak = std::pow (std::abs (std::cos (rel)), 8.0f);
                v = 0.175f + 0.10f * streak + 0.022f * std::cos (2.0f * rel + 0.8f);
                v += 0.014f * valueNoise1D (d * 2.2f, seed) + 0.008f * hashNoise ((int) (d / px * 1.5f), 0, seed + 1u);
                // A highlight centred 9 units left of and 11 units above the centre, towards the
                // light.
                const float hx = dx + 9.0f, hy = dy + 11.0f;
                v += 0.04f * std::exp (-(hx * hx + hy * hy) / 180.0f);
                // The outer 30 percent of the face darkens towards its rim.
                v -= 0.03f * smoothStep (0.7f, 1.0f, d / face);

                // Fine groove where the face meets the chamfer.
                v -= 0.08f * gaussian ((d - face + 0.3f) * (d - face + 0.3f), 0.45f);
            }

            // Each channel is clamped to 0..1 after the blue-leaning tint, since the additive
            // terms can exceed 1.
            return rgb (clamp01 (v * 0.97f), clamp01 (v), clamp01 (v * 1.05f), cover);
        });
    }

    void paintKnobLabel (Canvas& canvas, const ArtFonts& fonts, juce::Point<float> knobCentre, const juce::String& text)
    {
        // Labels are centred horizontally on the knob and sit labelOffset below its centre.
        const auto font = makeFont (fonts.bold, labelHeight, 0.16f);
        printText (canvas, textPath (text, font, { knobCentre.x, knobCentre.y + labelOffset }), printInk);
    }

    //==============================================================================
    void paintLedHousing (Canvas& canvas)
    {
        const auto c = layout::led.getCentre();
        const float lens = layout::ledLensRadius;
        // The bezel is a chrome ring 3 units wide around the 5.5 lens, out to radius 8.5. The LED
        // is centred at (256, 216).
        const float bezel = lens + 3.0f;
        const float px = canvas.pixelSize();

        canvas.dropShadow (circle (c, bezel), juce::Colours::black.withAlpha (0.7f), 2.5f, { 0.4f, 1.4f });

        canvas.shade ({ c.x - bezel - 1.0f, c.y - bezel - 1.0f, bezel * 2.0f + 2.0f, bezel * 2.0f + 2.0f }, [&] (float x, float y)
        {
            const float dx = x - c.x, dy = y - c.y;
            const float d = length (dx, dy);
            const float cover = edgeCoverage (d - bezel, px);

            if (cover <= 0.0f)
                return Rgba {};

            const float n = juce::jmax (1.0e-4f, d);

            if (d > lens)
            {
                // Rolled chrome bezel.
                const float t = (d - lens) / (bezel - lens);
                // The slope is -0.7 at the lens edge and +1.3 at the outer rim, crossing zero at
                // 35 percent of the ring. The inner part tilts inward and the outer part outward,
                // like a rolled lip.
                const float slope = 2.0f * (t - 0.35f);
                const float k = 1.0f / std::sqrt (1.0f + slope * slope);
                const float v = chromeReflection (dx / n * slope * k, dy / n * slope * k, k, dx, dy);
                return rgb (v * 0.98f, v, v * 1.02f, cover);
            }

            // Unlit lens: dark green glass with a glint.
            const float t = d / lens;
            // The glass darkens from centre to edge. An off-centre elliptical glint to the upper
            // left blends towards near-white, and a narrow dark line rings the lens edge.
            auto glass = mix (rgb (0.07f, 0.20f, 0.17f), rgb (0.02f, 0.07f, 0.06f), t);
            const float gx = dx + lens * 0.35f, gy = dy + lens * 0.4f;
            glass = mix (glass, rgb (0.9f, 1.0f, 0.97f), 0.5f * gaussian (gx * gx * 1.6f + gy * gy * 3.0f, 1.4f));
            glass = lighten (glass, -0.05f * gaussian ((d - lens) * (d - lens), 0.6f));
            return glass;
        });
    }

    //==============================================================================
    void paintModeSwitch (Canvas& canvas, const ArtFonts& fonts)
    {
        const auto c = layout::modeSwitch.getCentre();

        // The background shows the Vintage position: the editor draws the lever image
        // (Modern) over it only while the mode is Modern.
        drawToggleSwitch (canvas, c, false, true);

        const auto font = makeFont (fonts.bold, 8.0f, 0.14f);
        // Labels start six units outside the switch base. With the centre at (256, 361), VINTAGE
        // ends at x 229 and MODERN starts at x 283.
        const float gap = layout::switchBaseRadius + 6.0f;
        printText (canvas, textPath ("VINTAGE", font, { c.x - gap, c.y }, juce::Justification::right), printInk);
        printText (canvas, textPath ("MODERN", font, { c.x + gap, c.y }, juce::Justification::left), printInk);
    }

    void paintFootswitch (Canvas& canvas)
    {
        const auto c = layout::footswitch.getCentre();
        const float px = canvas.pixelSize();

        // Only the washer casts this shadow. The cap drawn last sits on a surface that already has
        // it.
        canvas.dropShadow (circle (c, footswitchWasherRadius), juce::Colours::black.withAlpha (0.6f), 4.0f, { 0.8f, 2.6f });

        canvas.shade ({ c.x - footswitchWasherRadius - 1.0f, c.y - footswitchWasherRadius - 1.0f,
                        footswitchWasherRadius * 2.0f + 2.0f, footswitchWasherRadius * 2.0f + 2.0f }, [&] (float x, float y)
        {
            const float dx = x - c.x, dy = y - c.y;
            const float d = length (dx, dy);
            const float cover = edgeCoverage (d - footswitchWasherRadius, px);

            if (cover <= 0.0f)
                return Rgba {};

            const float n = juce::jmax (1.0e-4f, d);
            const float angle = std::atan2 (dy, dx);
            // A positive result is taken as outside the hexagonal nut, which selects the washer
            // branch.
            const float nut = sdHexagon (dx, dy, footswitchNutInradius, 1.5f);

            if (nut > 0.0f)
            {
                // Steel washer under the nut.
                const float slope = 0.15f + 1.8f * smoothStep (footswitchWasherRadius - 1.5f, footswitchWasherRadius, d);
                // The washer is almost flat (slope 0.15) and curls to about 1.95 over its last 1.5
                // units.
                const float k = 1.0f / std::sqrt (1.0f + slope * slope);
                float v = 0.62f * chromeReflection (dx / n * slope * k, dy / n * slope * k, k, dx, dy);
                v += 0.04f * std::cos (2.0f * (angle + 0.9f));
                // The washer darkens within 1.8 units of the nut, as if in the nut's shadow.
                v -= 0.12f * (1.0f - smoothStep (0.0f, 1.8f, nut));
                return grey (clamp01 (v), cover);
            }

            // Hex nut: flat top rising to a chamfered rim at the corners.
            const float chamfer = smoothStep (footswitchNutInradius - 2.0f, footswitchNutInradius + 2.5f, d);
            // The nut stays flat until about 2 units inside its inradius. It then rises towards
            // slope 1 by 2.5 units beyond it, which only the corners reach.
            const float slope = 1.0f * chamfer;
            const float k = 1.0f / std::sqrt (1.0f + slope * slope);
            float v = 0.95f * chromeReflection (dx / n * slope * k, dy / n * slope * k, k, dx, dy);
            v += 0.03f * std::cos (2.0f * (angle - 0.5f));
            // The product of the two coverages is non-zero only in a band about 0.6 to 1.2 units
            // inside the nut's edge, which darkens a thin rim line.
            v -= 0.2f * edgeCoverage (-nut - 0.6f, px) * (1.0f - edgeCoverage (-nut - 1.2f, px));
            return rgb (v * 0.98f, v, v * 1.02f, cover);
        });

        // The unpressed cap is drawn through the same function the cap overlay image uses, so the
        // two line up.
        drawFootswitchCap (canvas, c, layout::footswitchCapRadius, false);
    }

    //==============================================================================
    void paintBranding (Canvas& canvas, const ArtFonts& fonts)
    {
        const float centreX = enclosure.getCentreX();

        // Tag line at the top, between two hairlines.
        const auto tagFont = makeFont (fonts.medium, 7.5f, 0.55f);
        // The tag line sits at y 96, 18 units below the enclosure's top, centred on the enclosure.
        const auto tag = textPath ("OVERDRIVE", tagFont, { centreX, 96.0f });
        printText (canvas, tag, printInk.withAlpha (0.7f), 0.4f);

        canvas.draw ([&] (juce::Graphics& g)
        {
            const auto box = tag.getBounds();
            g.setColour (printInk.withAlpha (0.22f));
            // The hairlines run from x 152 to 8 units before the tag, and from 8 units after the
            // tag to x 360, so they follow the measured text width.
            g.fillRect (juce::Rectangle<float> (152.0f, 95.6f, box.getX() - 8.0f - 152.0f, 0.8f));
            g.fillRect (juce::Rectangle<float> (box.getRight() + 8.0f, 95.6f, 360.0f - box.getRight() - 8.0f, 0.8f));
        });

        // Product name: embossed satin silver.
        const auto nameFont = makeFont (fonts.jostBlack, 30.0f, 0.16f);
        const auto name = textPath ("VORNA", nameFont, { centreX, 489.0f });
        const auto box = name.getBounds();

        canvas.draw ([&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            // The dark copy 1.1 units lower and the faint light copy 0.6 units higher, both under
            // the gradient fill, make the name look embossed.
            g.fillPath (name, juce::AffineTransform::translation (0.0f, 1.1f));
            g.setColour (juce::Colours::white.withAlpha (0.10f));
            g.fillPath (name, juce::AffineTransform::translation (0.0f, -0.6f));

            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef0f2), 0.0f, box.getY(),
                                                     juce::Colour (0xff9ea3aa), 0.0f, box.getBottom(), false));
            g.fillPath (name);

            // A short cyan bar under the name ties it to the pointer and LED colours.
            g.setColour (signalCyan.withAlpha (0.85f));
            // A 28 by 1.6 bar, centred on the enclosure, five units below the name's bounds.
            g.fillRoundedRectangle (juce::Rectangle<float> (centreX - 14.0f, box.getBottom() + 5.0f, 28.0f, 1.6f), 0.8f);
        });
    }
}

//==============================================================================
juce::Image makeBackground (const ArtFonts& fonts)
{
    // 512 x 528 design units at scale 2 give a 1024 x 1056 pixel canvas.
    Canvas canvas ((int) (layout::designWidth * layout::backgroundScale),
                   (int) (layout::designHeight * layout::backgroundScale),
                   layout::backgroundScale);

    // Order matters: the desk and side strips first, then the enclosure, whose drop shadows fall
    // across them.
    paintField (canvas);
    paintSideStrip (canvas, layout::inputMeter);
    paintSideStrip (canvas, layout::outputMeter);
    paintEnclosure (canvas);

    // One screw 17 units in from each enclosure corner, each with its own recess angle.
    paintScrew (canvas, { enclosure.getX() + 17.0f, enclosure.getY() + 17.0f }, 0.35f);
    paintScrew (canvas, { enclosure.getRight() - 17.0f, enclosure.getY() + 17.0f }, 1.1f);
    paintScrew (canvas, { enclosure.getX() + 17.0f, enclosure.getBottom() - 17.0f }, 0.8f);
    paintScrew (canvas, { enclosure.getRight() - 17.0f, enclosure.getBottom() - 17.0f }, 0.1f);

    const std::pair<juce::Rectangle<float>, const char*> knobs[] = {
        { layout::driveKnob, "DRIVE" },
        { layout::levelKnob, "LEVEL" },
        { layout::toneKnob, "TONE" },
        { layout::biteKnob, "BITE" },
    };

    // Seeds 40 to 43 give each knob's face a different machining-ring pattern.
    juce::uint32 seed = 40u;

    for (const auto& [bounds, label] : knobs)
    {
        // Scale dots first, then the cap, whose 37 radius stays inside the 42.5 ring. The label
        // goes last, on top of the cap's shadow.
        paintKnobScale (canvas, bounds.getCentre());
        paintKnobCap (canvas, bounds.getCentre(), seed++);
        paintKnobLabel (canvas, fonts, bounds.getCentre(), label);
    }

    paintLedHousing (canvas);
    paintModeSwitch (canvas, fonts);
    paintFootswitch (canvas);
    paintBranding (canvas, fonts);

    // Drawn last so that the enclosure's shadow never darkens the bar.
    paintTopBar (canvas, fonts);

    // The finished canvas image is returned. The image's scale comes from the Canvas.
    return canvas.getImage();
}

} // namespace imagegen
