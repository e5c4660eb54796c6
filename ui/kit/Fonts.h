#pragma once

#include "FontOptionsShim.h"

// The four embedded typefaces, made once per process from the embedded font files. A typeface whose
// bytes are missing or damaged is null.
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

// Makes all four (Medium, Light, Bold, Jost Black) if they do not exist yet.
void preloadTypefaces();

// The embedded typeface that stands for a font of any family: Montserrat Light for "montserrat" names that
// contain "light", Montserrat Bold or Medium for other "montserrat" names by the font's boldness, Jost
// Black for "jost" names, Montserrat Medium for everything else. May be null if the fonts are damaged.
juce::Typeface::Ptr resolveTypeface (const juce::Font& font);

// resolveTypeface, or Montserrat Medium when that is null; null only when both are damaged.
juce::Typeface::Ptr resolveTypefaceOrMedium (const juce::Font& font);

// Family names the font getters use when a typeface is missing.
const juce::String& getMontserratFamilyName();
const juce::String& getMontserratLightFamilyName();
const juce::String& getJostFamilyName();

// Font descriptions of the fixed family/style set the interface uses. "WithFallback" ones draw
// characters the embedded typeface lacks from a system font (for text users typed).
juce::FontOptions getMontserratMediumFont (float height);
juce::FontOptions getMontserratMediumFontWithFallback (float height);
juce::FontOptions getMontserratBoldFont (float height);
juce::FontOptions getMontserratBoldFontWithFallback (float height);
juce::FontOptions getMontserratLightFontWithFallback (float height);
juce::FontOptions getJostBlackFont (float height);
