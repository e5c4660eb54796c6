/*
 * Checks the custom look-and-feels: how fonts map to embedded typefaces, how the callout look is
 * shared across holders and threads, which knob image is chosen and where it is placed, where knob
 * pointers land for given slider positions, and the hitbox shade with its hover animation. The
 * drawing tests paint into transparent ARGB images and find marks by colour with centreOf.
 * Geometry is therefore checked from the pixels alone.
 */
#include "GuiTestSupport.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/NolGlobalLNF.h"
#include "ui/kit/NolSigHitboxLNF.h"
#include "ui/kit/NolSigPanelToggleHitboxButton.h"
#include "ui/kit/NolSigWhiteSmallKnobVectorLNF.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhatLookAndFeel.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <thread>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Image drawKnob (juce::LookAndFeel& lnf, juce::Slider& slider, int w, int h, float pos, float start, float end)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    // Drawn at the origin of an image the size of the area, so pixel coordinates equal the
    // slider's own coordinates.
    lnf.drawRotarySlider (g, 0, 0, w, h, pos, start, end, slider);
    return image;
}

// Centre of the pixels that are close to a colour.
juce::Point<float> centreOf (const juce::Image& image, juce::Colour colour, int tolerance = 40)
{
    double sx = 0, sy = 0;
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            // A pixel counts only when it is nearly opaque (alpha above 200) and each colour
            // channel is within the tolerance, which leaves out the soft anti-aliased edges.
            if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < tolerance && std::abs (p.getGreen() - colour.getGreen()) < tolerance && std::abs (p.getBlue() - colour.getBlue()) < tolerance)
            {
                // Adding 0.5 takes the pixel's centre, so a single match at (3, 4) gives (3.5,
                // 4.5).
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }

    // Returns (-1, -1) when nothing matches, and callers check this with x >= 0.
    return n == 0 ? juce::Point<float> (-1, -1) : juce::Point<float> ((float) (sx / n), (float) (sy / n));
}
} // namespace

TEST (LookAndFeels, MapEveryFontToAnEmbeddedTypeface)
{
    NolGlobalLNF global;
    PhatLookAndFeel phat;
    TransparentCalloutLookAndFeel callout;

    for (juce::LookAndFeel* lnf : std::initializer_list<juce::LookAndFeel*> { &global, &phat, &callout })
    {
        // The three fonts must map to the very same typeface objects, compared by pointer: one
        // with no name, and two bold fonts in different families.
        EXPECT_EQ (lnf->getTypefaceForFont (juce::Font (14.0f)).get(), getMontserratMediumTypeface().get());
        EXPECT_EQ (lnf->getTypefaceForFont (juce::Font ("Jost", 14.0f, juce::Font::bold)).get(), getJostBlackTypeface().get());
        EXPECT_EQ (lnf->getTypefaceForFont (juce::Font ("Montserrat", 14.0f, juce::Font::bold)).get(), getMontserratBoldTypeface().get());
    }
}

TEST (LookAndFeels, SharedCalloutLookIsOneObjectWhileHeld)
{
    std::weak_ptr<TransparentCalloutLookAndFeel> released;

    {
        auto first = getSharedCalloutLookAndFeel();
        auto second = getSharedCalloutLookAndFeel();
        EXPECT_EQ (first.get(), second.get());

        // Editors opening at once on other threads share it too.
        std::shared_ptr<TransparentCalloutLookAndFeel> fromThread;
        // join() runs before the comparison, so fromThread is set by the time it is read.
        std::thread ([&] { fromThread = getSharedCalloutLookAndFeel(); }).join();
        EXPECT_EQ (fromThread.get(), first.get());

        juce::Component parent, content;
        parent.setSize (200, 200);
        content.setSize (20, 20);
        juce::CallOutBox box (content, { 50, 50, 10, 10 }, &parent);
        EXPECT_EQ (first->getCallOutBoxBorderSize (box), 0);
        released = first;
    }

    // After every holder has gone, including the copy taken on the other thread, the shared look
    // is destroyed. The next call must still hand out a fresh one.
    EXPECT_TRUE (released.expired());
    auto next = getSharedCalloutLookAndFeel();
    EXPECT_NE (next, nullptr);
}

TEST (LookAndFeels, PhatChoosesTheKnobImageByProperty)
{
    PhatLookAndFeel lnf;
    juce::Slider plain, white, upper;
    white.getProperties().set ("knob_image", "pedals_white");
    upper.getProperties().set ("knob_image", "PEDALS_WHITE");

    // The property lookup is case-sensitive: "PEDALS_WHITE" falls back to the same 121-wide
    // default image as a slider with no property. Only the exact "pedals_white" gives the 128-wide
    // image.
    EXPECT_EQ (lnf.chooseKnobImage (plain).getWidth(), 121);
    EXPECT_EQ (lnf.chooseKnobImage (upper).getWidth(), 121);
    EXPECT_EQ (lnf.chooseKnobImage (white).getWidth(), 128);

    // Every instance shares one decoded copy of each image.
    PhatLookAndFeel other;
    // Equal pixel-data pointers show that both instances draw from one decoded image.
    EXPECT_EQ (other.chooseKnobImage (plain).getPixelData(), lnf.chooseKnobImage (plain).getPixelData());
}

TEST (LookAndFeels, PhatFitsTheImageToTheAreaAndCentresIt)
{
    PhatLookAndFeel lnf;
    juce::Slider slider;
    const auto& image = lnf.chooseKnobImage (slider);

    // A 60 x 30 area: scaled to the 30-pixel height, centred horizontally.
    const auto t = PhatLookAndFeel::getKnobTransform (image, { 0, 0, 60, 30 }, 0.0f);
    auto topLeft = juce::Point<float> (0.0f, 0.0f).transformedBy (t);
    auto bottomRight = juce::Point<float> ((float) image.getWidth(), (float) image.getHeight()).transformedBy (t);
    // The corners land at x 15 and 45, so the image fills a 30-pixel square, centred in 60 pixels
    // of width: (60 - 30) / 2 = 15.
    EXPECT_NEAR (topLeft.x, 15.0f, 1e-3f);
    EXPECT_NEAR (topLeft.y, 0.0f, 1e-3f);
    EXPECT_NEAR (bottomRight.x, 45.0f, 1e-3f);
    EXPECT_NEAR (bottomRight.y, 30.0f, 1e-3f);

    // Turning keeps the centre in place.
    const auto centre = juce::Point<float> ((float) image.getWidth() / 2.0f, (float) image.getHeight() / 2.0f)
                            .transformedBy (PhatLookAndFeel::getKnobTransform (image, { 10, 20, 60, 30 }, 1.3f));
    // The centre of the area { 10, 20, 60, 30 } is (40, 35), and it stays there whatever the
    // angle.
    EXPECT_NEAR (centre.x, 40.0f, 1e-3f);
    EXPECT_NEAR (centre.y, 35.0f, 1e-3f);
}

TEST (LookAndFeels, PhatDrawsThePointerWhereTheValuePutsIt)
{
    PhatLookAndFeel lnf;
    juce::Slider slider;
    const juce::Colour cyan (71, 235, 247);

    struct Case
    {
        float pos;
        float expectedAngle; // clockwise from straight up
    };

    // Start -135 degrees, end +135 degrees: the middle of the range points straight up.
    for (const auto& c : { Case { 0.5f, 0.0f }, Case { 0.0f, -0.75f * pi }, Case { 1.0f, 0.75f * pi }, Case { 5.0f / 6.0f, 0.5f * pi } })
    {
        // The area matches the image's 121 pixels, so the knob's centre is at 60.5, 60.5.
        const auto image = drawKnob (lnf, slider, 121, 121, c.pos, -0.75f * pi, 0.75f * pi);
        const auto mark = centreOf (image, cyan);
        ASSERT_GE (mark.x, 0.0f) << "no pointer drawn at " << c.pos;

        // With y pointing down, atan2(dx, -dy) measures clockwise from straight up. For position
        // 5/6, the angle is -0.75π + 5/6 × 1.5π = 0.5π, pointing right. The tolerance of 0.08
        // radians allows for the spread of the pointer's pixels.
        const auto angle = std::atan2 (mark.x - 60.5f, 60.5f - mark.y);
        EXPECT_NEAR (angle, c.expectedAngle, 0.08f) << "position " << c.pos;
    }
}

TEST (LookAndFeels, WhiteVectorKnobPointsUpAtTheMiddleOfAnyRange)
{
    struct Range
    {
        float start, end;
    };

    for (const auto& r : { Range { -0.75f * pi, 0.75f * pi }, Range { 0.5f, 2.0f }, Range { 1.2f * pi, 2.8f * pi } })
    {
        // This angle uses screen convention, where -π/2 is straight up. The middle of any range
        // points up, and position 0 sits half the range anticlockwise from it.
        EXPECT_NEAR (NolSigWhiteSmallKnobVectorLNF::getPointerAngle (0.5f, r.start, r.end), -0.5f * pi, 1e-5f);
        EXPECT_NEAR (NolSigWhiteSmallKnobVectorLNF::getPointerAngle (0.0f, r.start, r.end), -0.5f * pi - (r.end - r.start) / 2.0f, 1e-5f);
    }

    auto& lnf = getSharedWhiteSmallKnobLookAndFeel();
    EXPECT_EQ (&lnf, &getSharedWhiteSmallKnobLookAndFeel());

    // In a 40 x 40 area the dot (radius 2.5) sits 12.5 pixels from the centre.
    juce::Slider slider;
    // The dot is 12.5 pixels above the centre, so y = 20 - 12.5 = 7.5. The tight tolerance of 8
    // picks out the dot's colour and not the body's.
    const auto up = centreOf (drawKnob (lnf, slider, 40, 40, 0.5f, -0.75f * pi, 0.75f * pi), juce::Colour (palette::charcoal), 8);
    EXPECT_NEAR (up.x, 20.0f, 0.5f);
    EXPECT_NEAR (up.y, 7.5f, 0.5f);

    // With the range -π/2 to π/2, position 1 is a quarter turn clockwise from up, so x = 20 + 12.5
    // = 32.5.
    const auto right = centreOf (drawKnob (lnf, slider, 40, 40, 1.0f, -0.5f * pi, 0.5f * pi), juce::Colour (palette::charcoal), 8);
    EXPECT_NEAR (right.x, 32.5f, 0.5f);
    EXPECT_NEAR (right.y, 20.0f, 0.5f);

    const auto body = drawKnob (lnf, slider, 40, 40, 0.5f, 0.0f, 1.0f);
    // Ten pixels below the centre lies the plain body, which must be exactly its colour.
    EXPECT_EQ (body.getPixelAt (20, 30), juce::Colour (palette::paleGrey));
}

TEST (LookAndFeels, HitboxShadeFollowsTheHoverAmount)
{
    NolSigHitboxLNF lnf;
    vornaTest::FakeClock clock;
    NolSigPanelToggleHitboxButton hitbox ("logo");
    hitbox.setClock (clock.source());
    hitbox.setSize (40, 30);

    auto draw = [&] (juce::Button& button, bool highlighted) {
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        juce::Graphics g (image);
        lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, false);
        return image;
    };

    // Highlighted or not, the hitbox draws only its animated amount.
    EXPECT_EQ (draw (hitbox, true).getPixelAt (20, 15).getAlpha(), 0);

    hitbox.setHoverTarget (1.0f);
    clock.advance (250);
    hitbox.tick (clock.now);
    const auto full = draw (hitbox, false).getPixelAt (20, 15);
    // A full hover gives the same alpha, 204, that a plain button gets when highlighted (checked
    // below).
    EXPECT_EQ (full.getAlpha(), 204);
    EXPECT_NEAR (full.getRed(), juce::Colour (palette::ink).getRed(), 1); // premultiplied storage rounds

    juce::TextButton other ("other");
    other.setSize (40, 30);
    // A plain button has no hover animation: its shade follows the highlighted flag alone.
    EXPECT_EQ (draw (other, false).getPixelAt (20, 15).getAlpha(), 0);
    EXPECT_EQ (draw (other, true).getPixelAt (20, 15).getAlpha(), 204);
    EXPECT_EQ (draw (other, true).getPixelAt (0, 0).getAlpha(), 0); // rounded corner
}

TEST (HitboxButton, HoverFollowsASmoothstepAcrossTheCounterWrap)
{
    vornaTest::FakeClock clock;
    clock.now = 0xFFFFFF80u; // 128 ms before the counter wraps
    NolSigPanelToggleHitboxButton hitbox ("logo");
    hitbox.setClock (clock.source());

    hitbox.setHoverTarget (2.0f); // clamped to 1
    EXPECT_EQ (hitbox.getHoverTarget(), 1.0f);

    struct Step
    {
        juce::uint32 advance;
        float expected;
        bool animating;
    };

    // The steps are cumulative: 125, 187 and 250 ms. They give a smoothstep 3t² - 2t³ over 250 ms;
    // for example, t = 187/250 = 0.748 gives about 0.8415. The counter wraps between the second
    // and third steps, so the later values hold only if the elapsed time survives the wrap.
    for (const auto& s : { Step { 0, 0.0f, true }, Step { 125, 0.5f, true }, Step { 62, 0.841494f, true }, Step { 63, 1.0f, false } })
    {
        clock.advance (s.advance);
        hitbox.tick (clock.now);
        EXPECT_NEAR (hitbox.getHoverAmount(), s.expected, 1e-4f) << "at " << clock.now;
        EXPECT_EQ (hitbox.isHoverAnimating(), s.animating);
    }

    // 0xFFFFFF80 + 250 wraps to 122.
    EXPECT_LT (clock.now, 1000u); // the counter did wrap

    // Fading out starts from where the hover stands.
    hitbox.setHoverTarget (0.0f);
    clock.advance (125);
    hitbox.tick (clock.now);
    // Fading out from a full hover takes the same curve, so halfway through, at 125 ms, the amount
    // is 0.5.
    EXPECT_NEAR (hitbox.getHoverAmount(), 0.5f, 1e-4f);
}
