/*
 * Wraps an LRU image cache keyed by shadow size, corner, blur and colour, rendering a shadow only
 * when no image with the same key is cached.
 */
#include "ShadowImageCache.h"

#include "GlassPanel.h"

ShadowImageCache::ShadowImageCache (size_t maxEntriesToKeep, size_t maxBytesToKeep)
    : images (maxEntriesToKeep, maxBytesToKeep)
{
}

ShadowImageCache::Key ShadowImageCache::makeKey (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    // Rounding to hundredths makes a corner radius of 4.5 key as 450, and a width of 0 keys as 1.
    return { juce::jmax (width, 1), juce::jmax (height, 1), (int) std::lround (cornerRadius * 100.0f),
             juce::jmax (blurRadius, 2), colour.getARGB() };
}

juce::Image ShadowImageCache::get (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const auto key = makeKey (width, height, cornerRadius, colour, blurRadius);
    // Rendering uses the key's clamped sizes but the unrounded corner radius, so radii that round
    // to the same hundredth share the first image rendered.
    return images.get (key, [&] { return renderShadowImage (key.width, key.height, cornerRadius, colour, key.blurRadius); });
}
