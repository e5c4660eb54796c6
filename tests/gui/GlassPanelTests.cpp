#include "GuiTestSupport.h"

#include "ui/kit/GlassPanel.h"
#include "ui/kit/ShadowImageCache.h"

namespace
{
const juce::Colour background (0xFF808080);

juce::Image paintPanel (juce::Rectangle<float> bounds, const GlassPanelStyle& style, int size = 120)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.fillAll (background);
    drawGlassPanel (g, bounds, style);
    return image;
}

int brightness (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getRed(); }
} // namespace

TEST (GlassPanel, DefaultStyle)
{
    const auto style = getDefaultGlassPanelStyle();
    EXPECT_EQ (style.shadow1.colour.getARGB(), 0x7A000000u);
    EXPECT_EQ (style.shadow1.blurRadius, 52);
    EXPECT_EQ (style.shadow1.spread, 8.0f);
    EXPECT_EQ (style.shadow1.offsetY, 16.0f);
    EXPECT_EQ (style.shadow2.colour.getARGB(), 0x3B000000u);
    EXPECT_EQ (style.shadow2.blurRadius, 32);
    EXPECT_EQ (style.shadow2.spread, 4.0f);
    EXPECT_EQ (style.shadow2.offsetY, 5.0f);
    EXPECT_EQ (style.shadeColour.getARGB(), 0x3D000000u);
    EXPECT_EQ (style.cornerRadius, 18.0f);
    EXPECT_EQ (style.borderWidth, 1.0f);
}

TEST (GlassPanel, PaintsInsideItsOutlineWithABrightBorderAndDarkerBody)
{
    auto style = getDefaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    const auto image = paintPanel ({ 20.0f, 20.0f, 80.0f, 60.0f }, style);

    // Outside the rounded outline nothing changes: the shadows are clipped to the panel too.
    for (auto [x, y] : { std::pair { 10, 50 }, { 110, 50 }, { 60, 10 }, { 60, 90 }, { 20, 20 }, { 99, 79 }, { 60, 100 } })
        EXPECT_EQ (image.getPixelAt (x, y), background) << x << "," << y;

    // The body is dark glass over grey; the border line is lighter than the body next to it.
    const int body = brightness (image, 60, 50);
    EXPECT_LT (body, 60);
    EXPECT_GT (brightness (image, 60, 20), brightness (image, 60, 23));
    EXPECT_GT (brightness (image, 20, 50), brightness (image, 23, 50));

    // The top highlight band makes the top lighter than the bottom shade band.
    EXPECT_GT (brightness (image, 60, 24), brightness (image, 60, 76));
}

TEST (GlassPanel, ShadowsDarkenTheBodyUnderTheFill)
{
    auto style = getDefaultGlassPanelStyle();
    auto noShadows = style;
    noShadows.shadow1.colour = noShadows.shadow2.colour = juce::Colours::transparentBlack;

    const juce::Rectangle<float> bounds { 20.0f, 20.0f, 80.0f, 60.0f };
    const auto with = paintPanel (bounds, style), without = paintPanel (bounds, noShadows);

    EXPECT_LT (brightness (with, 60, 60), brightness (without, 60, 60));

    for (auto [x, y] : { std::pair { 10, 50 }, { 60, 95 } })
        EXPECT_EQ (with.getPixelAt (x, y), without.getPixelAt (x, y));
}

TEST (GlassPanel, BandHeightsFollowThePanelHeight)
{
    // A 10-pixel-high panel: highlight min(7, 4.6) and shade min(7, 5.2) pixels, both inside the 7-pixel
    // inner area. Bands drawn in opaque colours make their extents visible.
    auto style = getDefaultGlassPanelStyle();
    style.shadow1.colour = style.shadow2.colour = juce::Colours::transparentBlack;
    style.fillTopColour = style.fillBottomColour = juce::Colours::transparentBlack;
    style.borderColour = juce::Colours::transparentBlack;
    style.highlightColour = juce::Colours::white;
    style.shadeColour = juce::Colours::black;
    style.cornerRadius = 0.0f;

    const auto image = paintPanel ({ 10.0f, 10.0f, 100.0f, 10.0f }, style);

    // Inner area 11.5..18.5: highlight 11.5..16.1 from white, shade 13.3..18.5 towards black.
    EXPECT_EQ (image.getPixelAt (60, 10), background);
    EXPECT_GT (brightness (image, 60, 12), 200);
    EXPECT_LT (brightness (image, 60, 17), 60);
    EXPECT_EQ (image.getPixelAt (60, 19), background);
    EXPECT_EQ (image.getPixelAt (5, 15), background);
}

TEST (ShadowCache, KeysNormaliseSizeCornerAndBlur)
{
    const auto black = juce::Colour (0x7A000000);
    using Cache = ShadowImageCache;

    EXPECT_EQ (Cache::makeKey (0, -3, 12.0f, black, 1).width, 1);
    EXPECT_EQ (Cache::makeKey (0, -3, 12.0f, black, 1).height, 1);
    EXPECT_EQ (Cache::makeKey (0, -3, 12.0f, black, 1).blurRadius, 2);

    Cache cache;
    cache.get (100, 50, 12.004f, black, 32);
    EXPECT_TRUE (cache.contains (Cache::makeKey (100, 50, 12.0f, black, 32)));
    EXPECT_EQ (cache.size(), 1u);

    cache.get (100, 50, 12.0f, black, 32);
    EXPECT_EQ (cache.size(), 1u);
    cache.get (100, 50, 12.006f, black, 32);
    EXPECT_EQ (cache.size(), 2u);
    cache.get (101, 50, 12.0f, black, 32);
    EXPECT_EQ (cache.size(), 3u);
    cache.get (100, 50, 12.0f, black.withAlpha (0.5f), 32);
    EXPECT_EQ (cache.size(), 4u);
}

TEST (ShadowCache, EvictsTheLeastRecentlyUsedAndHandedOutImagesStayValid)
{
    const auto black = juce::Colours::black;
    ShadowImageCache cache (3);

    auto first = cache.get (10, 10, 4.0f, black, 4);
    const auto firstCentre = first.getPixelAt (first.getWidth() / 2, first.getHeight() / 2);
    cache.get (20, 10, 4.0f, black, 4);
    cache.get (30, 10, 4.0f, black, 4);
    cache.get (10, 10, 4.0f, black, 4); // touched: now the most recent
    cache.get (40, 10, 4.0f, black, 4);

    EXPECT_EQ (cache.size(), 3u);
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (10, 10, 4.0f, black, 4)));
    EXPECT_FALSE (cache.contains (ShadowImageCache::makeKey (20, 10, 4.0f, black, 4)));

    cache.clear();
    EXPECT_EQ (cache.size(), 0u);
    EXPECT_EQ (cache.bytesHeld(), 0u);
    EXPECT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelAt (first.getWidth() / 2, first.getHeight() / 2), firstCentre);
}

TEST (ShadowCache, ByteLimitKeepsAtLeastTheNewestImage)
{
    const auto black = juce::Colours::black;
    ShadowImageCache cache (100, 1);

    cache.get (50, 50, 4.0f, black, 4);
    cache.get (60, 50, 4.0f, black, 4);
    EXPECT_EQ (cache.size(), 1u);
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (60, 50, 4.0f, black, 4)));

    const auto pad = getShadowPadding (4);
    EXPECT_EQ (cache.bytesHeld(), (size_t) ((60 + 2 * pad) * (50 + 2 * pad) * 4));
}

TEST (ShadowCache, SoftShadowsUseTheSharedCacheUnlessTransparent)
{
    auto& cache = getSharedShadowImageCache();
    cache.clear();

    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);

    drawSoftShadow (g, { 0.0f, 0.0f, 30.0f, 20.0f }, 12.0f, juce::Colours::transparentBlack, 52, 8.0f, 16.0f);
    EXPECT_EQ (cache.size(), 0u);

    // Two panels of one size and style share their pair of images; a zero-size panel draws nothing but
    // still makes its shadows' entries.
    auto style = getDefaultGlassPanelStyle();
    drawGlassPanel (g, { 0.0f, 0.0f, 30.0f, 20.0f }, style);
    drawGlassPanel (g, { 3.0f, 4.0f, 30.0f, 20.0f }, style);
    EXPECT_EQ (cache.size(), 2u);
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (46, 36, 18.0f, style.shadow1.colour, 52)));
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (38, 28, 18.0f, style.shadow2.colour, 32)));

    drawGlassPanel (g, { 0.0f, 0.0f, 0.0f, 0.0f }, style);
    EXPECT_EQ (cache.size(), 4u);
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (16, 16, 18.0f, style.shadow1.colour, 52)));
}

TEST (ShadowCache, RenderedShadowGrowsItsMarginWithTheRequestedBlur)
{
    const auto colour = juce::Colour (0x7A000000);

    struct Case
    {
        int blur, expectedPad;
    };

    for (const auto& c : { Case { 2, 10 }, Case { 52, 110 }, Case { 300, 606 } })
    {
        const auto image = renderShadowImage (40, 30, 12.0f, colour, c.blur);
        EXPECT_EQ (image.getWidth(), 40 + 2 * c.expectedPad) << "blur " << c.blur;
        EXPECT_EQ (image.getHeight(), 30 + 2 * c.expectedPad);

        // The shadow is densest at its centre and fades to nothing at the image's edges.
        EXPECT_GT (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }

    // Above 254 the blur itself stays at 254: only the margin differs.
    const auto at254 = renderShadowImage (40, 30, 12.0f, colour, 254);
    const auto at300 = renderShadowImage (40, 30, 12.0f, colour, 300);
    const int shift = getShadowPadding (300) - getShadowPadding (254);
    EXPECT_EQ (at300.getPixelAt (at254.getWidth() / 2 + shift, at254.getHeight() / 2 + shift).getAlpha(),
               at254.getPixelAt (at254.getWidth() / 2, at254.getHeight() / 2).getAlpha());
    EXPECT_EQ (at300.getPixelAt (shift + 200, shift + 250).getAlpha(), at254.getPixelAt (200, 250).getAlpha());
}

// The shadow is the shadow colour filled through the blurred image's alpha, whatever colour the caller has
// set on the context.
TEST (ShadowCache, SoftShadowIsItsColourThroughTheBlurredAlpha)
{
    const juce::Rectangle<float> bounds (40.0f, 30.0f, 80.0f, 50.0f);
    const auto colour = juce::Colour (0x7A203080);

    juce::Image drawn (juce::Image::ARGB, 200, 160, true), expected (juce::Image::ARGB, 200, 160, true);

    {
        juce::Graphics g (drawn);
        g.fillAll (background);
        g.setColour (juce::Colours::yellow.withAlpha (0.3f));
        drawSoftShadow (g, bounds, 12.0f, colour, 20, 4.0f, 6.0f);
    }

    {
        juce::Graphics g (expected);
        g.fillAll (background);
        const auto image = getCachedShadowImage (88, 58, 12.0f, colour, 20);
        const int pad = getShadowPadding (20);
        g.reduceClipRegion (image, juce::AffineTransform::translation ((float) (36 - pad), (float) (32 - pad)));
        g.setColour (colour.withAlpha ((juce::uint8) 255));
        g.fillAll();
    }

    int worst = 0;

    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const auto a = drawn.getPixelAt (x, y), b = expected.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
        }

    EXPECT_LE (worst, 2);
    EXPECT_LT (drawn.getPixelAt (80, 60).getRed(), background.getRed()); // it does darken
}

// A scaled context (an editor at 200 %) gets shadows rendered at its pixel size, drawn without resampling.
TEST (ShadowCache, ScaledContextsGetShadowsAtTheirPixelSize)
{
    auto& cache = getSharedShadowImageCache();
    cache.clear();

    const auto style = getDefaultGlassPanelStyle();
    juce::Image image (juce::Image::ARGB, 240, 200, true);

    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        drawGlassPanel (g, { 10.0f, 10.0f, 100.0f, 80.0f }, style);
    }

    EXPECT_EQ (cache.size(), 2u);
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (232, 192, 36.0f, style.shadow1.colour, 104)));
    EXPECT_TRUE (cache.contains (ShadowImageCache::makeKey (216, 176, 36.0f, style.shadow2.colour, 64)));

    // The panel covers the same area as at 1x, twice as large.
    EXPECT_EQ (image.getPixelAt (19, 100).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (21, 100).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (218, 100).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (221, 100).getAlpha(), 0);
}

namespace
{
// The panels an editor at that scale shows at once: the settings panel, a dialog and the preset menu.
void paintStackedPanels (juce::Image& image, float scale)
{
    auto style = getDefaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (const auto& panel : { juce::Rectangle<float> (256, 72, 240, 344), { 16, 168, 480, 192 }, { 54, 55, 406, 400 } })
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (panel.getPosition().toInt());
        drawGlassPanel (g, panel.withZeroOrigin(), style);
    }
}

// A panel whose shadows are rendered at the context's own pixel scale, however fine, drawn pixel for pixel.
void paintPanelWithFullScaleShadows (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style, float scale)
{
    {
        juce::Path outline;
        outline.addRoundedRectangle (bounds, style.cornerRadius);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (outline);

        for (const auto* shadow : { &style.shadow1, &style.shadow2 })
        {
            const auto scaled = [scale] (float v) { return juce::roundToInt (v * scale); };
            const int blur = scaled ((float) shadow->blurRadius);
            const auto image = renderShadowImage (scaled (bounds.getWidth() + 2.0f * shadow->spread),
                                                  scaled (bounds.getHeight() + 2.0f * shadow->spread),
                                                  style.cornerRadius * scale, shadow->colour, blur);
            const int pad = getShadowPadding (blur);
            g.drawImageTransformed (image, juce::AffineTransform::translation ((float) (scaled (bounds.getX() - shadow->spread) - pad),
                                                                               (float) (scaled (bounds.getY() - shadow->spread + shadow->offsetY) - pad))
                                               .scaled (1.0f / scale));
        }
    }

    auto rest = style;
    rest.shadow1.colour = rest.shadow2.colour = juce::Colours::transparentBlack;
    drawGlassPanel (g, bounds, rest);
}
} // namespace

// A 200 % editor on a 2x display (scale 4) and 150 % on 2x (3): after the first paint, repaints blur
// nothing and compose nothing, and both caches stay within their limits.
TEST (ShadowCache, FineContextsRepaintWithoutBlurringAgain)
{
    for (const float scale : { 3.0f, 4.0f })
    {
        auto& shadows = getSharedShadowImageCache();
        auto& panels = getSharedPanelShadowCache();
        shadows.clear();
        panels.clear();

        juce::Image image (juce::Image::ARGB, juce::roundToInt (512 * scale), juce::roundToInt (528 * scale), true);
        paintStackedPanels (image, scale);
        const auto blurs = shadows.rendersDone(), composed = panels.rendersDone();
        EXPECT_EQ (panels.size(), 3u) << "scale " << scale;

        for (int i = 0; i < 5; ++i)
            paintStackedPanels (image, scale);

        EXPECT_EQ (shadows.rendersDone(), blurs) << "scale " << scale;
        EXPECT_EQ (panels.rendersDone(), composed) << "scale " << scale;
        EXPECT_LE (shadows.bytesHeld(), ShadowImageCache::defaultMaxBytes);
        EXPECT_LE (panels.bytesHeld(), panels.maxBytesHeld());

        // The shadows themselves are kept at 2x, whatever the context's scale.
        const auto style = getDefaultGlassPanelStyle();
        EXPECT_TRUE (shadows.contains (ShadowImageCache::makeKey (512, 720, 24.0f, style.shadow1.colour, 104)));
    }
}

// Scaled up from 2x, a panel's shadows look as if rendered at the context's own scale.
TEST (ShadowCache, FineContextsShowTheFullScaleShadows)
{
    auto style = getDefaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    const juce::Colour grey (0xFFB0B0B0);
    const juce::Rectangle<float> bounds (10.0f, 10.0f, 140.0f, 100.0f);

    for (const float scale : { 2.5f, 3.0f, 4.0f })
    {
        const int w = juce::roundToInt (160 * scale), h = juce::roundToInt (120 * scale);
        juce::Image drawn (juce::Image::ARGB, w, h, true), expected (juce::Image::ARGB, w, h, true);

        {
            juce::Graphics g (drawn);
            g.fillAll (grey);
            g.addTransform (juce::AffineTransform::scale (scale));
            drawGlassPanel (g, bounds, style);
        }

        {
            juce::Graphics g (expected);
            g.fillAll (grey);
            g.addTransform (juce::AffineTransform::scale (scale));
            paintPanelWithFullScaleShadows (g, bounds, style, scale);
        }

        int worst = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto a = drawn.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                worst = juce::jmax (worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                    std::abs (a.getBlue() - b.getBlue()));
            }

        // Blurred at half the radius and scaled up, a shadow differs by at most a few levels of 255.
        EXPECT_LE (worst, 3) << "scale " << scale;

        // The shadows are there: the panel's lower inside is darker than with none.
        auto noShadows = style;
        noShadows.shadow1.colour = noShadows.shadow2.colour = juce::Colours::transparentBlack;
        juce::Image bare (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (bare);
            g.fillAll (grey);
            g.addTransform (juce::AffineTransform::scale (scale));
            drawGlassPanel (g, bounds, noShadows);
        }
        const int cx = juce::roundToInt (80 * scale), cy = juce::roundToInt (100 * scale);
        EXPECT_LT (drawn.getPixelAt (cx, cy).getRed(), bare.getPixelAt (cx, cy).getRed()) << "scale " << scale;
    }
}
