/*
 * Turns four embedded font files into typefaces on first request, keeps them in a process-wide
 * holder guarded by a mutex, and builds FontOptions for the fixed set of families and weights the
 * interface uses. Each typeface getter goes through getFace to TypefaceHolder::get, which creates
 * each face at most once, even when creation gives null. resolveTypeface maps any Font onto one of
 * the four faces by matching words in its lowercased name. makeFont and resolveTypeface preload
 * all four first, so later lookups find them already created. The holder is deleted at framework
 * shutdown, and the typefaces go with it.
 */
#include "Fonts.h"

#include "BinaryData.h"
#include "CheckedTypeface.h"

#include <array>
#include <mutex>

namespace
{
// Each value indexes TypefaceHolder's slots, and numFaces sets the array size. A new face needs a
// case in getEmbeddedFont and an entry in preloadTypefaces' list.
enum Face
{
    montserratMedium,
    montserratLight,
    montserratBold,
    jostBlack,
    numFaces
};

struct EmbeddedFont
{
    const char* data;
    int size;
};

// numFaces, and any value without a case, falls through to a null pointer and zero size; get
// passes these straight on to createCheckedTypeface.
EmbeddedFont getEmbeddedFont (Face face)
{
    switch (face)
    {
        case montserratMedium:
            return { BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize };
        case montserratLight:
            return { BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize };
        case montserratBold:
            return { BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize };
        case jostBlack:
            return { BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize };
        case numFaces:
            break;
    }

    return { nullptr, 0 };
}

// Released when the framework shuts down (after every font and look-and-feel that uses the typefaces),
// so nothing outlives the framework or shows up as a leak.
class TypefaceHolder : private juce::DeletedAtShutdown
{
public:
    ~TypefaceHolder() override { clearSingletonInstance(); }

    // The lock makes two threads asking for the same face at once create it only once. attempted
    // is set whether or not creation gave a typeface, so a face that failed is never retried and
    // returns the same null on every call.
    juce::Typeface::Ptr get (Face face)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& slot = slots[(size_t) face];

        if (! slot.attempted)
        {
            const auto font = getEmbeddedFont (face);
            // A size of zero or below becomes 0 before the cast, so a negative int cannot turn
            // into a huge size_t.
            slot.typeface = createCheckedTypeface (font.data, font.size > 0 ? (size_t) font.size : 0);
            slot.attempted = true;
        }

        return slot.typeface;
    }

    JUCE_DECLARE_SINGLETON (TypefaceHolder, false)

private:
    struct Slot
    {
        juce::Typeface::Ptr typeface;
        bool attempted = false;
    };

    std::mutex mutex;
    std::array<Slot, numFaces> slots;
};

JUCE_IMPLEMENT_SINGLETON (TypefaceHolder)

juce::Typeface::Ptr getFace (Face face) { return TypefaceHolder::getInstance()->get (face); }

// The family name and bold flag are set even when typeface is null, so the options still name a
// family and style when the embedded face is missing.
juce::FontOptions makeFont (const juce::String& family, float height, bool bold, juce::Typeface::Ptr typeface, bool fallback)
{
    preloadTypefaces();
    juce::FontOptions options (family, height, bold ? juce::Font::bold : juce::Font::plain);

    if (typeface != nullptr)
        options = options.withTypeface (typeface);

    return options.withFallbackEnabled (fallback);
}
} // namespace

juce::Typeface::Ptr getMontserratMediumTypeface() { return getFace (montserratMedium); }
juce::Typeface::Ptr getMontserratBoldTypeface() { return getFace (montserratBold); }
juce::Typeface::Ptr getMontserratLightTypeface() { return getFace (montserratLight); }
juce::Typeface::Ptr getJostBlackTypeface() { return getFace (jostBlack); }

void preloadTypefaces()
{
    for (auto face : { montserratMedium, montserratLight, montserratBold, jostBlack })
        getFace (face);
}

// Examples: "Montserrat Light" contains both "montserrat" and "light", giving Light. "Jost" gives
// Jost Black. "Arial" gives Medium. "jost" is checked only for names without "montserrat".
juce::Typeface::Ptr resolveTypeface (const juce::Font& font)
{
    preloadTypefaces();
    const auto name = font.getTypefaceName().toLowerCase();

    if (! name.contains ("montserrat"))
        return name.contains ("jost") ? getJostBlackTypeface() : getMontserratMediumTypeface();

    if (name.contains ("light"))
        return getMontserratLightTypeface();

    // The style check is case-sensitive, so "Bold Italic" picks Bold but a lowercase "bold" style
    // picks Medium.
    return font.getTypefaceStyle().contains ("Bold") ? getMontserratBoldTypeface() : getMontserratMediumTypeface();
}

juce::Typeface::Ptr resolveTypefaceOrMedium (const juce::Font& font)
{
    if (auto typeface = resolveTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}

// The static local is built on the first call, so the returned reference stays valid for the rest
// of the process.
const juce::String& getMontserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& getMontserratLightFamilyName()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& getJostFamilyName()
{
    static const juce::String name ("Jost");
    return name;
}

// The plain getters leave fallback off, and the WithFallback variants differ only in passing true.
juce::FontOptions getMontserratMediumFont (float height)
{
    return makeFont (getMontserratFamilyName(), height, false, getMontserratMediumTypeface(), false);
}

juce::FontOptions getMontserratMediumFontWithFallback (float height)
{
    return makeFont (getMontserratFamilyName(), height, false, getMontserratMediumTypeface(), true);
}

juce::FontOptions getMontserratBoldFont (float height)
{
    return makeFont (getMontserratFamilyName(), height, true, getMontserratBoldTypeface(), false);
}

juce::FontOptions getMontserratBoldFontWithFallback (float height)
{
    return makeFont (getMontserratFamilyName(), height, true, getMontserratBoldTypeface(), true);
}

juce::FontOptions getMontserratLightFontWithFallback (float height)
{
    return makeFont (getMontserratLightFamilyName(), height, false, getMontserratLightTypeface(), true);
}

juce::FontOptions getJostBlackFont (float height)
{
    return makeFont (getJostFamilyName(), height, false, getJostBlackTypeface(), false);
}
