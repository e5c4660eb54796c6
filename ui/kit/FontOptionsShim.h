#pragma once

// JUCE 8 describes fonts with juce::FontOptions and builds a juce::Font from them; JUCE 7 has neither.
// This keeps the JUCE 8 names for the subset the interface uses. The conversion operator stands in for
// JUCE 8's Font (FontOptions) constructor, so `juce::Font f (options)` and `g.setFont (options)` work on both.

#include <juce_graphics/juce_graphics.h>

#if JUCE_MAJOR_VERSION < 8

namespace juce
{
class FontOptions
{
public:
    FontOptions() = default;
    explicit FontOptions (float fontHeight)
        : height (fontHeight)
    {
    }
    FontOptions (const String& typefaceName, float fontHeight, int styleFlags)
        : name (typefaceName)
        , style (styleNameFor (styleFlags))
        , height (fontHeight)
    {
    }
    FontOptions (const String& typefaceName, const String& typefaceStyle, float fontHeight)
        : name (typefaceName)
        , style (typefaceStyle)
        , height (fontHeight)
    {
    }

    // Like JUCE 8, a typeface brings its own family and style names.
    [[nodiscard]] FontOptions withTypeface (Typeface::Ptr newTypeface) const
    {
        auto copy = *this;
        copy.typeface = newTypeface;

        if (newTypeface != nullptr)
        {
            copy.name = newTypeface->getName();
            copy.style = newTypeface->getStyle();
        }

        return copy;
    }

    [[nodiscard]] FontOptions withName (const String& newName) const { return with (&FontOptions::name, newName); }
    [[nodiscard]] FontOptions withStyle (const String& newStyle) const { return with (&FontOptions::style, newStyle); }
    [[nodiscard]] FontOptions withHeight (float newHeight) const { return with (&FontOptions::height, newHeight); }
    [[nodiscard]] FontOptions withFallbackEnabled (bool enabled = true) const { return with (&FontOptions::fallbackEnabled, enabled); }

    const String& getName() const noexcept { return name; }
    const String& getStyle() const noexcept { return style; }
    Typeface::Ptr getTypeface() const noexcept { return typeface; }
    float getHeight() const noexcept { return height; }
    bool getFallbackEnabled() const noexcept { return fallbackEnabled; }

    bool operator== (const FontOptions& other) const noexcept
    {
        return name == other.name && style == other.style && typeface == other.typeface && height == other.height && fallbackEnabled == other.fallbackEnabled;
    }

    bool operator!= (const FontOptions& other) const noexcept { return ! operator== (other); }

    // With fallback on, characters the typeface lacks are drawn from a system font.
    operator Font() const;

private:
    static String styleNameFor (int styleFlags)
    {
        const bool bold = (styleFlags & Font::bold) != 0, italic = (styleFlags & Font::italic) != 0;

        if (bold && italic)
            return "Bold Italic";

        return bold ? "Bold" : (italic ? "Italic" : "Regular");
    }

    template <typename Member, typename Value>
    FontOptions with (Member FontOptions::*member, const Value& value) const
    {
        auto copy = *this;
        copy.*member = value;
        return copy;
    }

    String name, style;
    Typeface::Ptr typeface;
    float height = 14.0f;
    bool fallbackEnabled = false;
};
} // namespace juce

#endif
