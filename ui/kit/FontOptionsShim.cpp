/*
 * Converts options to a Font. An explicit typeface wins, wrapped for fallback when enabled.
 * Otherwise the name and style are used, with an empty style read as Regular.
 */
#include "FontOptionsShim.h"

#include "FallbackTypeface.h"

#if JUCE_MAJOR_VERSION < 8

juce::FontOptions::operator juce::Font() const
{
    if (typeface != nullptr)
        return Font (fallbackEnabled ? FallbackTypeface::wrap (typeface) : typeface).withHeight (height);

    if (name.isEmpty())
        return Font (height).withTypefaceStyle (style.isEmpty() ? String ("Regular") : style);

    return Font (name, style.isEmpty() ? String ("Regular") : style, height);
}

#endif
