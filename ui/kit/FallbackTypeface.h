#pragma once

#include <juce_graphics/juce_graphics.h>

// A typeface that draws what its primary typeface has and takes every other character from a system
// font. An embedded FreeType typeface would otherwise draw each missing character as its own
// missing-glyph box (names typed by users may hold any character).
class FallbackTypeface : public juce::CustomTypeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primary, juce::Typeface::Ptr fallback);

    // The process-wide wrapper of a typeface with the system sans-serif face as its fallback;
    // null stays null.
    static juce::Typeface::Ptr wrap (juce::Typeface::Ptr primary);

    bool loadGlyphIfPossible (juce::juce_wchar character) override;

    juce::Typeface::Ptr getPrimary() const { return primary; }

private:
    juce::Typeface::Ptr primary, fallback;
    juce::Path missingGlyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
