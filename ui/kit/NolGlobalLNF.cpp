#include "NolGlobalLNF.h"

#include "Fonts.h"

juce::Typeface::Ptr NolGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = resolveTypefaceOrMedium (font))
        return typeface;

    // The framework needs a typeface; with the embedded fonts damaged, the system one stands in.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
