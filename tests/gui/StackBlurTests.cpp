/*
 * Checks the stackBlur routines: their per-radius multiplier and shift tables, white images that
 * must stay white, a single bright pixel that must spread evenly over exactly the radius, radius
 * clamping, images too small to blur, and the premultiplied rule that no colour byte exceeds
 * alpha. Small helpers build solid images and one-row dot images. They also read back a pixel's
 * first stored byte, so each test can compare the ARGB, RGB and single-channel formats the same
 * way.
 */
#include "GuiTestSupport.h"

#include "ui/kit/StackBlur.h"

namespace
{
juce::Image filledImage (juce::Image::PixelFormat format, int w, int h, juce::Colour colour)
{
    // Pixels aren't cleared on creation because the next line fills every one of them anyway.
    juce::Image image (format, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// A one-row image: black with one white pixel at `spot`.
juce::Image dotRow (juce::Image::PixelFormat format, int width, int spot)
{
    auto image = filledImage (format, width, 1, juce::Colours::transparentBlack);
    image.setPixelAt (spot, 0, juce::Colours::white);
    return image;
}

// The stored (premultiplied) value of a pixel's first byte; the test images are grey, so any byte will do.
int channelAt (const juce::Image& image, int x, int y)
{
    // Reading through BitmapData gives the stored byte as it is, without the conversion getPixelAt
    // applies, so values compare exactly.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *data.getPixelPointer (x, y);
}
} // namespace

TEST (StackBlur, TablesMatchThePublishedOnes)
{
    struct Entry
    {
        int radius;
        juce::uint32 multiplier;
        int shift;
    };

    const Entry published[] = {
        { 0, 512, 9 },
        { 1, 512, 11 },
        { 2, 456, 12 },
        { 3, 512, 13 },
        { 4, 328, 13 },
        { 5, 456, 14 },
        { 6, 335, 14 },
        { 7, 512, 15 },
        { 8, 405, 15 },
        { 9, 328, 15 },
        { 10, 271, 15 },
        { 254, 259, 24 },
    };

    // Each radius is checked for both values, and the streamed radius names any failing entry.
    for (const auto& e : published)
    {
        EXPECT_EQ (stackBlur::multiplierFor (e.radius), e.multiplier) << "radius " << e.radius;
        EXPECT_EQ (stackBlur::shiftFor (e.radius), e.shift) << "radius " << e.radius;
    }
}

// With 32-bit arithmetic the scaling multiply overflows for bright pixels at large radii.
TEST (StackBlur, WhiteStaysWhiteAtEveryRadiusInEveryFormat)
{
    for (auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        // 1000 lies past 254, which ClampsTheRadiusAndLeavesOddImagesAlone shows is the top
        // radius, so the clamped path is checked too.
        for (int radius : { 2, 60, 128, 200, 254, 1000 })
        {
            auto image = filledImage (format, 600, 40, juce::Colours::white);
            stackBlur::blur (image, radius);

            // Corners and interior points are sampled, and ASSERT stops at the first pixel that
            // drops below 255.
            for (auto [x, y] : { std::pair { 0, 0 }, { 300, 20 }, { 599, 39 }, { 17, 33 } })
                ASSERT_EQ (channelAt (image, x, y), 255) << "format " << (int) format << " radius " << radius << " at " << x << "," << y;
        }
    }
}

TEST (StackBlur, SpreadsADotExactlyOverItsRadiusAndKeepsItCentred)
{
    for (auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        for (int radius : { 2, 3, 7 })
        {
            // 41 pixels with the dot at 20 leave 20 on each side, more than the largest radius of
            // 7, so the spread never reaches an edge.
            auto image = dotRow (format, 41, 20);
            stackBlur::blur (image, radius);

            // For each distance d, both sides must match and values must fall strictly going
            // outward; at radius 2, pixel 21 must be brighter than pixel 22.
            for (int d = 1; d <= radius; ++d)
            {
                EXPECT_EQ (channelAt (image, 20 - d, 0), channelAt (image, 20 + d, 0)) << "radius " << radius << " distance " << d;
                EXPECT_GT (channelAt (image, 20 + d - 1, 0), channelAt (image, 20 + d, 0));
            }

            // The pixel exactly one radius away still gets some light, and one step further on
            // either side gets none, so the spread is exactly radius wide.
            EXPECT_GT (channelAt (image, 20 + radius, 0), 0);
            EXPECT_EQ (channelAt (image, 20 + radius + 1, 0), 0) << "radius " << radius;
            EXPECT_EQ (channelAt (image, 20 - radius - 1, 0), 0) << "radius " << radius;
        }
    }
}

TEST (StackBlur, ClampsTheRadiusAndLeavesOddImagesAlone)
{
    auto clampedLow = dotRow (juce::Image::ARGB, 21, 10);
    auto atTwo = clampedLow.createCopy();
    // Radius 0 must give exactly what radius 2 gives, so small radii are raised to 2.
    stackBlur::blur (clampedLow, 0);
    stackBlur::blur (atTwo, 2);
    EXPECT_EQ (vornaTest::countDifferentPixels (clampedLow, atTwo), 0);

    auto clampedHigh = dotRow (juce::Image::ARGB, 600, 300);
    auto atMax = clampedHigh.createCopy();
    // 5000 must match 254, and 600 pixels leave room for a 254-pixel spread on both sides of the
    // dot at 300.
    stackBlur::blur (clampedHigh, 5000);
    stackBlur::blur (atMax, 254);
    EXPECT_EQ (vornaTest::countDifferentPixels (clampedHigh, atMax), 0);

    // A single pixel and a null image: nothing to blur, nothing breaks.
    auto single = filledImage (juce::Image::ARGB, 1, 1, juce::Colours::red);
    stackBlur::blur (single, 254);
    EXPECT_EQ (single.getPixelAt (0, 0), juce::Colours::red);

    // A default-constructed image is null; blurring it must change nothing and must not fail.
    juce::Image null;
    stackBlur::blur (null, 10);
    EXPECT_FALSE (null.isValid());
}

TEST (StackBlur, KeepsPremultipliedColourWithinAlpha)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0x7Aff4020));
        g.fillRect (20, 20, 24, 24);
    }

    // Radius 12 spreads the square's edges into the cleared border, where partial alpha puts the
    // premultiplied rule most at risk.
    stackBlur::blur (image, 12);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Reading each pixel as PixelARGB compares the stored premultiplied channels directly
            // with alpha.
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            ASSERT_LE (p->getRed(), p->getAlpha()) << x << "," << y;
            ASSERT_LE (p->getGreen(), p->getAlpha());
            ASSERT_LE (p->getBlue(), p->getAlpha());
        }
}
