#include "ShadowImageCache.h"

#include "GlassPanel.h"

ShadowImageCache::ShadowImageCache (size_t maxEntriesToKeep, size_t maxBytesToKeep)
    : maxEntries (juce::jmax<size_t> (1, maxEntriesToKeep))
    , maxBytes (maxBytesToKeep)
{
}

ShadowImageCache::Key ShadowImageCache::makeKey (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    return { juce::jmax (width, 1), juce::jmax (height, 1), (int) std::lround (cornerRadius * 100.0f),
             juce::jmax (blurRadius, 2), colour.getARGB() };
}

juce::Image ShadowImageCache::get (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const auto key = makeKey (width, height, cornerRadius, colour, blurRadius);

    if (auto found = entries.find (key); found != entries.end())
    {
        recentFirst.splice (recentFirst.begin(), recentFirst, found->second.recency);
        return found->second.image;
    }

    auto image = renderShadowImage (key.width, key.height, cornerRadius, colour, key.blurRadius);
    ++renders;
    const auto bytes = (size_t) image.getWidth() * (size_t) image.getHeight() * 4;

    recentFirst.push_front (key);
    entries[key] = { image, bytes, recentFirst.begin() };
    totalBytes += bytes;
    evictBeyondLimits();
    return image;
}

void ShadowImageCache::clear()
{
    entries.clear();
    recentFirst.clear();
    totalBytes = 0;
}

void ShadowImageCache::evictBeyondLimits()
{
    // The newest entry always stays, however large.
    while (entries.size() > 1 && (entries.size() > maxEntries || totalBytes > maxBytes))
    {
        auto oldest = entries.find (recentFirst.back());
        totalBytes -= oldest->second.bytes;
        entries.erase (oldest);
        recentFirst.pop_back();
    }
}
