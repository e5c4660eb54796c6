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

    JUCE_DECLARE_SINGLETON_SINGLETHREADED (SharedShadowCache, false)
};

JUCE_IMPLEMENT_SINGLETON (SharedShadowCache)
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

    // The shadow is rendered at the context's pixel scale (a scaled editor) and drawn pixel for pixel: an
    // image resampled at draw time costs more than ten times as much on every paint.
    const auto scale = juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto scaled = [scale] (float v) { return juce::roundToInt (v * scale); };

    const int w = scaled (juce::jmax (bounds.getWidth() + 2.0f * spread, 0.0f));
    const int h = scaled (juce::jmax (bounds.getHeight() + 2.0f * spread, 0.0f));
    const int blur = scale == 1.0f ? blurRadius : juce::jmax (scaled ((float) blurRadius), 2);
    const auto image = getCachedShadowImage (w, h, cornerRadius * scale, colour, blur);

    const int pad = getShadowPadding (juce::jmax (blur, 2));
    const int x = scaled (bounds.getX() - spread) - pad;
    const int y = scaled (bounds.getY() - spread + offsetY) - pad;

    if (! image.isValid() || g.getClipBounds().isEmpty())
        return;

    // The image holds the colour premultiplied by the blurred alpha, so blending it gives exactly the colour
    // filled through the blurred alpha, some thirty times faster than clipping to the image's alpha.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);

    if (scale == 1.0f)
        g.drawImageAt (image, x, y);
    else
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) x, (float) y).scaled (1.0f / scale));
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style)
{
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    juce::Path outline;
    outline.addRoundedRectangle (bounds, style.cornerRadius);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (outline);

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
