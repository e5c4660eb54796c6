#pragma once

#include "ui/kit/LruImageCache.h"

#include <tuple>

class ShadowImageCache;

struct SoftShadowSpec
{
    juce::Colour colour;
    int blurRadius = 0;
    float spread = 0.0f;
    float offsetY = 0.0f;
};

struct GlassPanelStyle
{
    SoftShadowSpec shadow1, shadow2;
    juce::Colour fillTopColour, fillBottomColour, borderColour, highlightColour, shadeColour;
    float cornerRadius = 18.0f;
    float borderWidth = 1.0f;
};

GlassPanelStyle getDefaultGlassPanelStyle();

// The rounded translucent panel: two soft shadows (inside the panel's outline, under its fill), a vertical
// fill gradient, a highlight band at the top, a shade band at the bottom and a thin border.
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const GlassPanelStyle& style);

// One blurred shadow of a rounded rectangle, grown by `spread` and moved down by `offsetY`. Its colour is
// the shadow colour's own (whatever colour the caller left set); its strength comes from that colour's alpha
// and the blur. Nothing for alpha 0.
void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                     int blurRadius, float spread, float offsetY);

// The process-wide shadow image, rendered on first request (see ShadowImageCache).
juce::Image getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);
ShadowImageCache& getSharedShadowImageCache();

// A new shadow image: the rounded rectangle in `colour` with a margin of 2 * blurRadius + 6 on each side,
// Stack-Blurred with the blur radius clamped to 2..254.
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

// The margin around a shadow's rectangle in its image.
int getShadowPadding (int blurRadius);

// Shadows are never rendered finer than this many pixels per unit: finer contexts scale the image up.
constexpr float maxShadowRenderScale = 2.0f;

// A glass panel on a context finer than maxShadowRenderScale draws its two shadows as one image at the
// context's pixel scale, cropped to the panel's pixels (all of them it shows) and composed once from the
// coarser shadow images; this keys it. Lengths are in hundredths of a unit, the scale in thousandths.
struct PanelShadowKey
{
    int width, height, originX, originY, scaleThousandths, cornerHundredths;
    juce::uint32 argb1, argb2;
    int blur1, blur2, spread1, spread2, offsetY1, offsetY2;

    auto tied() const
    {
        return std::tie (width, height, originX, originY, scaleThousandths, cornerHundredths, argb1, argb2,
                         blur1, blur2, spread1, spread2, offsetY1, offsetY2);
    }

    bool operator<(const PanelShadowKey& other) const { return tied() < other.tied(); }
};

// The process-wide composed panel shadows.
LruImageCache<PanelShadowKey>& getSharedPanelShadowCache();
