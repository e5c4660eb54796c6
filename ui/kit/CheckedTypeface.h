#pragma once

#include <juce_graphics/juce_graphics.h>

// Makes a typeface from font-file bytes, or null when the bytes are absent or not a font the platform
// can open. The framework builds a typeface from whatever it is given and crashes on null or damaged
// data, so the bytes are opened and checked first.
juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t numBytes);

// True when the bytes open as a scalable font with a character map and sane vertical metrics.
bool isUsableFontData (const void* data, size_t numBytes);
