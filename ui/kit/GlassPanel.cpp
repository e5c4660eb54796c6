#include "GlassPanel.h"

#include "ShadowImageCache.h"
#include "StackBlur.h"

namespace
{
class SharedShadowCache : private juce::DeletedAtShutdown
{
public:
    ~SharedShadowCache() override { clearSingletonInstance(); }

    ShadowImageCache cache;
    // At 4x a panel's composed shadows take 4 to 11 MiB; this holds every panel the editor shows at once.
    LruImageCache<PanelShadowKey> panelShadows { 16, 48 * 1024 * 1024 };

    JUCE_DECLARE_SINGLETON_SINGLETHREADED (SharedShadowCache, false)
};

JUCE_IMPLEMENT_SINGLETON (SharedShadowCache)

float getContextScale (juce::Graphics& g)
{
    return juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

int hundredths (float v) { return juce::roundToInt (v * 100.0f); }

// Both shadows as drawSoftShadow draws them on a context of this scale, over the panel's pixels in `area`.
juce::Image composePanelShadows (juce::Rectangle<float> bounds, const GlassPanelStyle& style, float scale,
                                 juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::NativeImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale).translated ((float) -area.getX(), (float) -area.getY()));

    for (const auto* shadow : { &style.shadow1, &style.shadow2 })
        drawSoftShadow (g, bounds, style.cornerRadius, shadow->colour, shadow->blurRadius, shadow->spread, shadow->offsetY);

    return image;
}

void drawComposedPanelShadows (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style, float scale)
{
    if ((style.shadow1.colour.getAlpha() == 0 && style.shadow2.colour.getAlpha() == 0) || g.getClipBounds().isEmpty())
        return;

    const auto exact = bounds.transformedBy (juce::AffineTransform::scale (scale));
    const auto area = exact.getSmallestIntegerContainer();

    if (area.isEmpty())
        return;

    const auto& s1 = style.shadow1;
    const auto& s2 = style.shadow2;
    const PanelShadowKey key { area.getWidth(), area.getHeight(), hundredths (exact.getX() - (float) area.getX()),
                               hundredths (exact.getY() - (float) area.getY()), juce::roundToInt (scale * 1000.0f),
                               hundredths (style.cornerRadius), s1.colour.getARGB(), s2.colour.getARGB(),
                               s1.blurRadius, s2.blurRadius, hundredths (s1.spread), hundredths (s2.spread),
                               hundredths (s1.offsetY), hundredths (s2.offsetY) };

    const auto image = getSharedPanelShadowCache().get (key, [&] { return composePanelShadows (bounds, style, scale, area); });

    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()).scaled (1.0f / scale));
}
} // namespace

GlassPanelStyle getDefaultGlassPanelStyle()
{
    GlassPanelStyle style;
    style.shadow1 = { juce::Colour (0x7A000000), 52, 8.0f, 16.0f };
    style.shadow2 = { juce::Colour (0x3B000000), 32, 4.0f, 5.0f };
    style.fillTopColour = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.fillBottomColour = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.borderColour = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.20f);
    style.highlightColour = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.10f);
    style.shadeColour = juce::Colour (0x3D000000);
    style.cornerRadius = 18.0f;
    style.borderWidth = 1.0f;
    return style;
}

int getShadowPadding (int blurRadius) { return juce::jmax (2 * blurRadius + 6, 6); }

ShadowImageCache& getSharedShadowImageCache() { return SharedShadowCache::getInstance()->cache; }

LruImageCache<PanelShadowKey>& getSharedPanelShadowCache() { return SharedShadowCache::getInstance()->panelShadows; }

juce::Image getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    return getSharedShadowImageCache().get (width, height, cornerRadius, colour, blurRadius);
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const int w = juce::jmax (width, 1), h = juce::jmax (height, 1);
    const int pad = getShadowPadding (blurRadius);

    juce::Image image (juce::Image::ARGB, w + 2 * pad, h + 2 * pad, true, juce::NativeImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) pad, (float) pad, (float) w, (float) h, cornerRadius);
    }

    stackBlur::blur (image, juce::jlimit (stackBlur::minRadius, stackBlur::maxRadius, blurRadius));
    return image;
}

void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                     int blurRadius, float spread, float offsetY)
{
    if (colour.getAlpha() == 0)
        return;

    // Up to maxShadowRenderScale the shadow is rendered at the context's pixel scale and drawn pixel for
    // pixel: an image resampled at draw time costs several times as much on every paint. Finer contexts (a
    // 200 % editor on a 2x display) scale the coarser image up smoothly: a blurred shadow loses nothing, and
    // images at the full scale would be so large that the set a paint needs no longer stays cached.
    const auto scale = getContextScale (g);
    const auto renderScale = juce::jmin (scale, maxShadowRenderScale);
    const auto scaled = [renderScale] (float v) { return juce::roundToInt (v * renderScale); };

    const int w = scaled (juce::jmax (bounds.getWidth() + 2.0f * spread, 0.0f));
    const int h = scaled (juce::jmax (bounds.getHeight() + 2.0f * spread, 0.0f));
    const int blur = renderScale == 1.0f ? blurRadius : juce::jmax (scaled ((float) blurRadius), 2);
    const auto image = getCachedShadowImage (w, h, cornerRadius * renderScale, colour, blur);

    const int pad = getShadowPadding (juce::jmax (blur, 2));
    const int x = scaled (bounds.getX() - spread) - pad;
    const int y = scaled (bounds.getY() - spread + offsetY) - pad;

    if (! image.isValid() || g.getClipBounds().isEmpty())
        return;

    // The image holds the colour premultiplied by the blurred alpha, so blending it gives exactly the colour
    // filled through the blurred alpha, some thirty times faster than clipping to the image's alpha.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);

    if (renderScale == 1.0f)
    {
        g.drawImageAt (image, x, y);
        return;
    }

    if (renderScale < scale)
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) x, (float) y).scaled (1.0f / renderScale));
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style)
{
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    juce::Path outline;
    outline.addRoundedRectangle (bounds, style.cornerRadius);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (outline);

    // Finer than the shadows' own scale, scaling both up on every paint would cost several times what
    // their pixels cost: the panel draws them as one image at its pixel scale, composed once.
    // (A scale a rounding error above 2x is 2x: the 2x images are drawn as they are.)
    if (const auto scale = getContextScale (g); scale > maxShadowRenderScale + 0.001f)
        drawComposedPanelShadows (g, bounds, style, scale);
    else
        for (const auto* shadow : { &style.shadow1, &style.shadow2 })
            drawSoftShadow (g, bounds, style.cornerRadius, shadow->colour, shadow->blurRadius, shadow->spread, shadow->offsetY);

    g.setGradientFill (juce::ColourGradient (style.fillTopColour, x, y, style.fillBottomColour, x, y + h, false));
    g.fillRoundedRectangle (bounds, style.cornerRadius);

    const float left = x + 1.5f, top = y + 1.5f;
    const float innerW = juce::jmax (w - 3.0f, 0.0f), innerH = juce::jmax (h - 3.0f, 0.0f);
    const float cx = left + innerW / 2.0f;

    const float highlightHeight = juce::jmin (innerH, 0.46f * h);
    g.setGradientFill (juce::ColourGradient (style.highlightColour, cx, top,
                                             style.highlightColour.withAlpha ((juce::uint8) 0), cx, top + highlightHeight, false));
    g.fillRect (left, top, innerW, highlightHeight);

    const float shadeHeight = juce::jmin (innerH, 0.52f * h);
    const float shadeTop = top + innerH - shadeHeight;
    g.setGradientFill (juce::ColourGradient (style.shadeColour.withAlpha ((juce::uint8) 0), cx, shadeTop,
                                             style.shadeColour, cx, shadeTop + shadeHeight, false));
    g.fillRect (left, shadeTop, innerW, shadeHeight);

    g.setColour (style.borderColour);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f),
                            style.cornerRadius, style.borderWidth);
}
