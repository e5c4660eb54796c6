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
