#pragma once

#include <juce_graphics/juce_graphics.h>

#include <list>
#include <map>

// Images by key, least recently used first out once the cache holds more than its entry or byte limit (the
// newest image always stays, however large). Images are handed out by value: a juce::Image shares its
// pixels, so an image stays valid for its holder after an eviction. Message thread only.
template <typename Key>
class LruImageCache
{
public:
    LruImageCache (size_t maxEntriesToKeep, size_t maxBytesToKeep)
        : maxEntries (juce::jmax<size_t> (1, maxEntriesToKeep))
        , maxBytes (maxBytesToKeep)
    {
    }

    // The cached image, made by render() on first request.
    template <typename Render>
    juce::Image get (const Key& key, Render&& render)
    {
        if (auto found = entries.find (key); found != entries.end())
        {
            recentFirst.splice (recentFirst.begin(), recentFirst, found->second.recency);
            return found->second.image;
        }

        auto image = render();
        ++renders;
        const auto bytes = (size_t) image.getWidth() * (size_t) image.getHeight() * (size_t) pixelStride (image);

        recentFirst.push_front (key);
        entries[key] = { image, bytes, recentFirst.begin() };
        totalBytes += bytes;
        evictBeyondLimits();
        return image;
    }

    bool contains (const Key& key) const { return entries.count (key) != 0; }
    size_t size() const { return entries.size(); }
    size_t bytesHeld() const { return totalBytes; }
    size_t maxBytesHeld() const { return maxBytes; }
    // How many images were made since the cache was; clear() keeps the count.
    size_t rendersDone() const { return renders; }

    void clear()
    {
        entries.clear();
        recentFirst.clear();
        totalBytes = 0;
    }

private:
    struct Entry
    {
        juce::Image image;
        size_t bytes;
        typename std::list<Key>::iterator recency;
    };

    static int pixelStride (const juce::Image& image)
    {
        return image.getFormat() == juce::Image::SingleChannel ? 1 : (image.getFormat() == juce::Image::RGB ? 3 : 4);
    }

    void evictBeyondLimits()
    {
        while (entries.size() > 1 && (entries.size() > maxEntries || totalBytes > maxBytes))
        {
            auto oldest = entries.find (recentFirst.back());
            totalBytes -= oldest->second.bytes;
            entries.erase (oldest);
            recentFirst.pop_back();
        }
    }

    size_t maxEntries, maxBytes, totalBytes = 0, renders = 0;
    std::map<Key, Entry> entries;
    std::list<Key> recentFirst;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LruImageCache)
};
