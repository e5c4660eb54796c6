/*
 * Tests the typeface helpers. The embedded Montserrat and Jost faces must be created once and
 * shared, and font bytes are checked before a typeface is made from them. resolveTypeface maps any
 * requested family and weight onto an embedded face, and the font getters build options with the
 * right typeface, height and fallback switch. FallbackTypeface draws glyphs the embedded font
 * lacks from a system font. DefaultLookAndFeelScope makes framework-drawn text use Montserrat only
 * while a scope lives. Rendering checks count differing pixels between images.
 */
#include "GuiTestSupport.h"

#include "BinaryData.h"
#include "ui/kit/CheckedTypeface.h"
#include "ui/kit/DefaultLookAndFeelScope.h"
#include "ui/kit/FallbackTypeface.h"
#include "ui/kit/Fonts.h"

#include <optional>
#include <vector>

namespace
{
// Black text on a transparent 160x40 image, kept to one line, so the results of two fonts can be
// compared pixel by pixel.
juce::Image renderText (const juce::String& text, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 160, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
    return image;
}

// Fills a path with the typeface's outline for one character code; the fallback test compares
// these paths directly.
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar c)
{
    juce::Path path;
    typeface.getOutlineForGlyph ((int) c, path);
    return path;
}
} // namespace

TEST (Typefaces, EmbeddedTypefacesAreMadeOnceWithTheirFilesNames)
{
    struct Case
    {
        juce::Typeface::Ptr (*getter)();
        const char* family;
        const char* style;
    };

    const Case cases[] = {
        { getMontserratMediumTypeface, "Montserrat", "Medium" },
        { getMontserratBoldTypeface, "Montserrat", "Bold" },
        { getMontserratLightTypeface, "Montserrat", "Light" },
        { getJostBlackTypeface, "Jost", "Black" },
    };

    for (const auto& c : cases)
    {
        auto first = c.getter();
        ASSERT_NE (first, nullptr) << c.family << " " << c.style;
        EXPECT_EQ (first->getName(), c.family);
        EXPECT_EQ (first->getStyle(), c.style);

        // A second editor shares the same object.
        const auto count = first->getReferenceCount();
        // first already holds a reference, so if the getter returns the cached object, this second
        // call adds exactly one more.
        auto second = c.getter();
        EXPECT_EQ (second.get(), first.get());
        EXPECT_EQ (first->getReferenceCount(), count + 1);
    }
}

TEST (Typefaces, DamagedOrMissingFontBytesGiveNoTypeface)
{
    const auto* medium = BinaryData::MontserratMedium_ttf;
    const auto mediumSize = (size_t) BinaryData::MontserratMedium_ttfSize;

    std::vector<char> damagedHeader (medium, medium + mediumSize);
    // Overwriting the first 64 bytes with 0xff spoils the header and table directory but keeps the
    // full length, so the size alone cannot let it pass.
    std::fill (damagedHeader.begin(), damagedHeader.begin() + 64, '\xff');

    std::vector<char> truncated (medium, medium + 2000);
    const std::vector<char> garbage (4096, 'x');
    const std::vector<char> empty;

    struct Case
    {
        const char* what;
        const void* data;
        size_t size;
    };

    const Case cases[] = {
        { "null", nullptr, 1000 },
        { "no bytes", medium, 0 },
        { "too short for a header", medium, 11 },
        { "garbage", garbage.data(), garbage.size() },
        { "damaged table directory", damagedHeader.data(), damagedHeader.size() },
        { "truncated file", truncated.data(), truncated.size() },
    };

    for (const auto& c : cases)
    {
        // Each bad input must fail the plain check and also make the factory return null instead
        // of a typeface.
        EXPECT_FALSE (isUsableFontData (c.data, c.size)) << c.what;
        EXPECT_EQ (createCheckedTypeface (c.data, c.size), nullptr) << c.what;
    }

    // The intact bytes must still pass, showing the checks do not reject everything.
    auto good = createCheckedTypeface (medium, mediumSize);
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (good->getName(), "Montserrat");
}

TEST (Typefaces, ResolveMapsAnyFontToAnEmbeddedTypeface)
{
    struct Case
    {
        juce::String family;
        bool bold;
        juce::Typeface::Ptr expected;
    };

    // In these cases a family containing montserrat gives Light when "light" appears in any case,
    // and otherwise Bold or Medium by the bold flag. Bold Jost gives Black. Any other family, even
    // the default sans-serif name, ends at Montserrat Medium.
    const Case cases[] = {
        { "MONTSERRAT LIGHT", true, getMontserratLightTypeface() }, // "light" wins over bold, any case
        { "Montserrat", true, getMontserratBoldTypeface() },
        { "Montserrat", false, getMontserratMediumTypeface() },
        { "montserrat jost", false, getMontserratMediumTypeface() }, // montserrat decides first
        { "Jost", true, getJostBlackTypeface() },
        { juce::Font::getDefaultSansSerifFontName(), true, getMontserratMediumTypeface() },
        { "Light Sans", false, getMontserratMediumTypeface() }, // "light" only counts for Montserrat
    };

    for (const auto& c : cases)
    {
        const juce::Font font (c.family, 12.0f, c.bold ? juce::Font::bold : juce::Font::plain);
        EXPECT_EQ (resolveTypeface (font).get(), c.expected.get()) << c.family << (c.bold ? " bold" : "");
    }
}

TEST (Typefaces, FontGettersDescribeTheirFamilyHeightTypefaceAndFallback)
{
    struct Case
    {
        juce::FontOptions options;
        juce::Typeface::Ptr typeface;
        bool fallback;
    };

    const Case cases[] = {
        { getMontserratMediumFont (15.0f), getMontserratMediumTypeface(), false },
        { getMontserratMediumFontWithFallback (15.0f), getMontserratMediumTypeface(), true },
        { getMontserratBoldFont (15.0f), getMontserratBoldTypeface(), false },
        { getMontserratBoldFontWithFallback (15.0f), getMontserratBoldTypeface(), true },
        { getMontserratLightFontWithFallback (15.0f), getMontserratLightTypeface(), true },
        { getJostBlackFont (15.0f), getJostBlackTypeface(), false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.options.getTypeface().get(), c.typeface.get());
        EXPECT_EQ (c.options.getHeight(), 15.0f);
        EXPECT_EQ (c.options.getFallbackEnabled(), c.fallback);
        // The options carry the typeface's family name. The font's style only has to start with
        // the typeface's style.
        EXPECT_EQ (c.options.getName(), c.typeface->getName());

        const juce::Font font (c.options);
        EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
        EXPECT_EQ (font.getTypefaceName(), c.typeface->getName());
        EXPECT_TRUE (font.getTypefaceStyle().startsWith (c.typeface->getStyle())) << font.getTypefaceStyle();
    }

    // With and without fallback differ only in the switch.
    EXPECT_EQ (getMontserratMediumFont (11.0f).withFallbackEnabled (true), getMontserratMediumFontWithFallback (11.0f));
    // Options differing only in the fallback switch compare unequal, so the switch takes part in
    // equality.
    EXPECT_NE (getMontserratMediumFont (11.0f), getMontserratMediumFontWithFallback (11.0f));

    // A bold font made from the options keeps its typeface and counts as bold.
    EXPECT_TRUE (juce::Font (getMontserratBoldFont (12.0f)).isBold());
}

TEST (Typefaces, FallbackDrawsMissingCharactersFromASystemFont)
{
    auto medium = getMontserratMediumTypeface();
    // wrap gives back the same wrapper for the same typeface, and null for null, as the next two
    // checks require.
    auto wrapped = FallbackTypeface::wrap (medium);
    ASSERT_NE (wrapped, nullptr);
    EXPECT_EQ (FallbackTypeface::wrap (medium).get(), wrapped.get());
    EXPECT_EQ (FallbackTypeface::wrap (nullptr), nullptr);

    // Montserrat has Latin letters; it lacks the Hebrew alef and the smiling face.
    EXPECT_EQ (outlineOf (*wrapped, 'A'), outlineOf (*medium, 'A'));

    // U+FFFF is a Unicode noncharacter, so Montserrat gives its missing-glyph box for it. The box
    // must be non-empty for the comparisons below to mean anything.
    const auto missingBox = outlineOf (*medium, 0xFFFF);
    ASSERT_FALSE (missingBox.isEmpty());

    for (juce::juce_wchar c : { (juce::juce_wchar) 0x05D0, (juce::juce_wchar) 0x263A })
    {
        EXPECT_EQ (outlineOf (*medium, c), missingBox) << "Montserrat has U+" << juce::String::toHexString ((int) c);
        // The wrapper must give neither the box nor an empty path here, so the glyph comes from
        // elsewhere.
        EXPECT_NE (outlineOf (*wrapped, c), missingBox);
        EXPECT_FALSE (outlineOf (*wrapped, c).isEmpty());
    }

    const juce::String typed = juce::String ("Riff ") + juce::String::charToString (0x263A);
    // With the smiling face in the text, rendering with and without fallback must differ
    // somewhere.
    EXPECT_NE (vornaTest::countDifferentPixels (renderText (typed, getMontserratMediumFont (20.0f)),
                                                renderText (typed, getMontserratMediumFontWithFallback (20.0f))),
               0);

    // Text the embedded font covers looks the same with or without fallback.
    EXPECT_EQ (vornaTest::countDifferentPixels (renderText ("Riff", getMontserratMediumFont (20.0f)),
                                                renderText ("Riff", getMontserratMediumFontWithFallback (20.0f))),
               0);
}

// The framework caches text layouts by font family, style and size, not by typeface: text drawn before
// the default look changes keeps its old layout. So the label's text is one nothing else draws.
TEST (Typefaces, FrameworkDrawnTextUsesMontserratWhileTheDefaultLookIsInstalled)
{
    // A new label for each render, so only the given font and the installed default look decide
    // how it draws.
    auto renderLabel = [] (const juce::String& text, std::optional<juce::Font> font) {
        juce::Label label ("label", text);
        label.setSize (240, 30);

        if (font.has_value())
            label.setFont (*font);

        return vornaTest::renderComponent (label);
    };

    // The label's own default height, so the Montserrat font differs from the label's default only
    // in typeface.
    const auto height = juce::Label().getFont().getHeight();
    const juce::Font montserrat = juce::Font (getMontserratMediumTypeface()).withHeight (height);
    const auto system = renderLabel ("Quartz jumps 1", {});
    // Before any scope, the label's default font must draw unlike Montserrat.
    EXPECT_GT (vornaTest::countDifferentPixels (system, renderLabel ("Quartz jumps 1", montserrat)), 0);

    {
        DefaultLookAndFeelScope scope;
        EXPECT_TRUE (DefaultLookAndFeelScope::isInstalled());
        // Inside the scope, a new label's default font already has the Montserrat Medium typeface.
        EXPECT_EQ (juce::Label().getFont().getTypefacePtr().get(), getMontserratMediumTypeface().get());

        const auto expected = renderLabel ("Quartz jumps 2", montserrat);
        EXPECT_EQ (vornaTest::countDifferentPixels (renderLabel ("Quartz jumps 2", {}), expected), 0);

        {
            // The end of a nested scope must not remove the look the outer scope installed, as the
            // next checks show.
            DefaultLookAndFeelScope nested;
        }

        EXPECT_TRUE (DefaultLookAndFeelScope::isInstalled());
        EXPECT_EQ (vornaTest::countDifferentPixels (renderLabel ("Quartz jumps 3", {}), renderLabel ("Quartz jumps 3", montserrat)), 0);
    }

    EXPECT_FALSE (DefaultLookAndFeelScope::isInstalled());
    // Once the outer scope ends, the default look is no longer NolGlobalLNF, and labels draw
    // unlike Montserrat again.
    EXPECT_EQ (dynamic_cast<NolGlobalLNF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_NE (vornaTest::countDifferentPixels (renderLabel ("Quartz jumps 4", {}), renderLabel ("Quartz jumps 4", montserrat)), 0);
}
