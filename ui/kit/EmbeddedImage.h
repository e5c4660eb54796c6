#pragma once

#include <juce_graphics/juce_graphics.h>

// The module's embedded PNG images, shared process-wide through the framework's image cache (keyed by the
// data's address, as juce::ImageCache::getFromMemory keys them, so every editor shares one decoded copy).
// A PNG whose pixel data is stored uncompressed (the background, see tools/imagegen) is read straight into
// the image, which is several times faster than the framework's decoder; any other image goes through the
// framework's decoder.
juce::Image loadEmbeddedImage (const void* data, int numBytes);

// The pixels of an 8-bit RGBA, non-interlaced PNG whose zlib stream holds only stored blocks and whose rows
// are unfiltered, premultiplied exactly as the framework's decoder does. Null for anything else, and for
// data that ends early or does not add up. Checksums are not verified: this is for the module's own bytes.
juce::Image decodeStoredPng (const void* data, size_t numBytes);
