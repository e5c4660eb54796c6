#include "FallbackTypeface.h"

#include <map>
#include <mutex>

namespace
{
// Not a character: no font maps it, so it shows the primary typeface's missing-glyph shape.
constexpr juce::juce_wchar nonCharacter = 0xFFFF;
constexpr const char* fallbackStyleSuffix = "Fallback";

// The system typeface straight from the platform, never through a look-and-feel (which may map every
// font back to the embedded ones).
juce::Typeface::Ptr makeSystemFallback (const juce::String& style)
{
    return juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), style, 10.0f));
}

class WrapperCache : private juce::DeletedAtShutdown
{
public:
    ~WrapperCache() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (juce::Typeface::Ptr primary)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& entry = wrappers[primary.get()];

        // The entry keeps its primary alive, so the key's address is never reused by another typeface.
        if (entry.wrapper == nullptr)
            entry = { primary, new FallbackTypeface (primary, makeSystemFallback (primary->getStyle())) };

        return entry.wrapper;
    }

    JUCE_DECLARE_SINGLETON (WrapperCache, false)

private:
    struct Entry
    {
        juce::Typeface::Ptr primary, wrapper;
    };

    std::mutex mutex;
    std::map<const juce::Typeface*, Entry> wrappers;
};

JUCE_IMPLEMENT_SINGLETON (WrapperCache)
} // namespace

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, juce::Typeface::Ptr fallbackFace)
    : primary (std::move (primaryFace))
    , fallback (std::move (fallbackFace))
{
    jassert (primary != nullptr);
    // Fonts compare equal by family, style and size alone, and the framework caches glyphs and text
    // layouts under that comparison: a style of its own keeps them from being mixed with the primary's.
    setCharacteristics (primary->getName(), primary->getStyle() + " " + fallbackStyleSuffix, primary->getAscent(), L' ');
    primary->getOutlineForGlyph ((int) nonCharacter, missingGlyph);
}

juce::Typeface::Ptr FallbackTypeface::wrap (juce::Typeface::Ptr primary)
{
    if (primary == nullptr)
        return {};

    return WrapperCache::getInstance()->get (primary);
}

bool FallbackTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    juce::Path outline;
    primary->getOutlineForGlyph ((int) character, outline);
    auto* source = primary.get();

    const bool missing = ! missingGlyph.isEmpty() && outline == missingGlyph;

    if (missing && fallback != nullptr)
    {
        outline.clear();
        fallback->getOutlineForGlyph ((int) character, outline);
        source = fallback.get();
    }

    addGlyph (character, outline, source->getStringWidth (juce::String::charToString (character)));
    return true;
}
