#pragma once

#include "ui/kit/LruImageCache.h"

#include <tuple>

// Blurred shadow images by (width, height, corner radius in hundredths, blur radius, colour), least
// recently used first out once the cache holds more than its entry or byte limit. Images are handed out
// by value: a juce::Image shares its pixels, so an image stays valid for its holder after an eviction.
// Message thread only.
class ShadowImageCache
{
public:
    struct Key
    {
        int width, height, cornerHundredths, blurRadius;
        juce::uint32 argb;

        bool operator<(const Key& other) const
        {
            return std::tie (width, height, cornerHundredths, blurRadius, argb) < std::tie (other.width, other.height, other.cornerHundredths, other.blurRadius, other.argb);
        }
    };

    static constexpr size_t defaultMaxEntries = 64;
    static constexpr size_t defaultMaxBytes = 64 * 1024 * 1024;

    explicit ShadowImageCache (size_t maxEntries = defaultMaxEntries, size_t maxBytes = defaultMaxBytes);

    // Width and height are raised to 1, the blur radius to 2; the corner radius is keyed in hundredths.
    static Key makeKey (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

    // The cached image, rendered on first request.
    juce::Image get (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

    bool contains (const Key& key) const { return images.contains (key); }
    size_t size() const { return images.size(); }
    size_t bytesHeld() const { return images.bytesHeld(); }
    // How many images were rendered (blurred) since the cache was made; clear() keeps the count.
    size_t rendersDone() const { return images.rendersDone(); }
    void clear() { images.clear(); }

private:
    LruImageCache<Key> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShadowImageCache)
};
