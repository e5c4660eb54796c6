#include "GuiTestSupport.h"

#include "ui/kit/Palette.h"
#include "ui/kit/SimpleVUMeter.h"

#include <limits>

namespace
{
struct MeterTest : public ::testing::Test
{
    MeterTest()
    {
        meter.setClock (clock.source());
        meter.setSize (10, 100);
        meter.setVisible (true);
        meter.setSources ([this] { return input; }, [this] { return active; });
    }

    void tickAfter (juce::uint32 ms)
    {
        clock.advance (ms);
        meter.tick();
    }

    vornaTest::FakeClock clock;
    SimpleVUMeter meter;
    float input = 0.0f;
    bool active = true;
};
} // namespace

TEST_F (MeterTest, TakesNoClicks)
{
    EXPECT_FALSE (meter.hitTest (5, 50));
    bool self = true, children = true;
    meter.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST_F (MeterTest, OutOfRangeLevelsAreClamped)
{
    struct Case
    {
        float in, sameAs;
    };

    for (const auto& c : { Case { std::numeric_limits<float>::quiet_NaN(), 0.0f }, Case { -1.0f, 0.0f }, Case { 7.0f, 1.0f },
                           Case { std::numeric_limits<float>::infinity(), 0.0f } })
    {
        float seen = 0.0f;

        for (float value : { c.in, c.sameAs })
        {
            meter.setSources ([value] { return value; }, nullptr);
            tickAfter (16);
            tickAfter (16);

            if (value == c.sameAs)
                EXPECT_EQ (meter.getLevel(), seen) << c.in;
            else
                seen = meter.getLevel();
        }
    }
}

TEST_F (MeterTest, AttacksFastReleasesSlowlyAfterAShortHold)
{
    input = 1.0f;
    tickAfter (16);
    const auto first = meter.getLevel();
    EXPECT_NEAR (first, 1.0f - std::exp (-0.016f / 0.04f), 1e-4f);

    for (int i = 0; i < 30; ++i)
        tickAfter (16);

    EXPECT_GT (meter.getLevel(), 0.999f);

    // The peak holds 100 ms (six ticks of 16 ms), then falls no faster than 5 per second.
    input = 0.0f;
    const auto peak = meter.getLevel();

    for (int i = 0; i < 6; ++i)
    {
        tickAfter (16);
        EXPECT_EQ (meter.getLevel(), peak) << "tick " << i;
    }

    tickAfter (16);
    tickAfter (16);
    EXPECT_LT (meter.getLevel(), peak);
    EXPECT_GT (meter.getLevel(), peak - 2 * 0.016f * 5.0f - 1e-5f);
}

TEST_F (MeterTest, StallsAreClampedToAQuarterSecond)
{
    input = 1.0f;
    tickAfter (2000); // dt 0.25 s: up by at most 6, so nearly full
    EXPECT_NEAR (meter.getLevel(), 1.0f - std::exp (-0.25f / 0.04f), 1e-4f);

    for (int i = 0; i < 10; ++i)
        tickAfter (16);

    input = 0.0f;
    tickAfter (16);
    for (int i = 0; i < 10; ++i)
        tickAfter (16); // past the hold

    const auto before = meter.getLevel();
    tickAfter (2000); // falls by at most 1.25 in one tick, and by the release otherwise
    EXPECT_NEAR (meter.getLevel(), before * std::exp (-0.25f / 0.42f), 1e-4f);
}

TEST_F (MeterTest, SilenceForcesZeroFromTheFirstTicks)
{
    // The silent count starts at 3: with audio stopped a small level is zero at once.
    active = false;
    input = 0.0004f;
    tickAfter (16);
    EXPECT_EQ (meter.getLevel(), 0.0f);
    EXPECT_EQ (meter.getSilentTicks(), 3);

    // With audio running the same level shows.
    active = true;
    tickAfter (16);
    EXPECT_GT (meter.getLevel(), 0.0f);
    EXPECT_EQ (meter.getSilentTicks(), 0);

    // After audio stops the input counts for two more ticks; on the third it is forced to zero (and the
    // peak hold keeps the bar where it is).
    active = false;
    const auto before = meter.getLevel();
    tickAfter (16);
    tickAfter (16);
    EXPECT_EQ (meter.getSilentTicks(), 2);
    EXPECT_GT (meter.getLevel(), before);
    const auto held = meter.getLevel();
    tickAfter (16);
    EXPECT_EQ (meter.getSilentTicks(), 3);
    EXPECT_EQ (meter.getLevel(), held);
}

TEST_F (MeterTest, HiddenMeterFreezesAndResumesWithoutAJump)
{
    input = 1.0f;

    for (int i = 0; i < 20; ++i)
        tickAfter (16);

    input = 0.0f;

    for (int i = 0; i < 20; ++i)
        tickAfter (16);

    const auto shownLevel = meter.getLevel();
    meter.setVisible (false);
    tickAfter (5000);
    EXPECT_EQ (meter.getLevel(), shownLevel);

    meter.setVisible (true);
    tickAfter (16);
    EXPECT_NEAR (meter.getLevel(), shownLevel * std::exp (-0.016f / 0.42f), 1e-4f);
}

TEST_F (MeterTest, TimesWrapAroundTheCounter)
{
    clock.now = 0xFFFFFFF8u;
    meter.setSources ([this] { return input; }, nullptr);
    input = 1.0f;
    tickAfter (16); // crosses the wrap: 16 ms, not 49 days
    EXPECT_NEAR (meter.getLevel(), 1.0f - std::exp (-0.016f / 0.04f), 1e-4f);
}

TEST_F (MeterTest, ClearedSourcesStopTheMeterAtZero)
{
    input = 1.0f;
    tickAfter (16);
    meter.clearSources();
    EXPECT_EQ (meter.getLevel(), 0.0f);
    tickAfter (16);
    EXPECT_EQ (meter.getLevel(), 0.0f);
}

TEST_F (MeterTest, BarHeightAndPaint)
{
    EXPECT_EQ (SimpleVUMeter::getBarHeight (0.0f, 100.0f), 0.0f);
    EXPECT_EQ (SimpleVUMeter::getBarHeight (0.0005f, 100.0f), 0.0f);
    EXPECT_EQ (SimpleVUMeter::getBarHeight (0.004f, 100.0f), 0.0f); // half a pixel or less
    EXPECT_FLOAT_EQ (SimpleVUMeter::getBarHeight (0.5f, 100.0f), 50.0f);
    EXPECT_FLOAT_EQ (SimpleVUMeter::getBarHeight (3.0f, 100.0f), 100.0f);

    const auto empty = vornaTest::renderComponent (meter);
    EXPECT_EQ (empty.getPixelAt (5, 50), juce::Colour (palette::charcoal));
    EXPECT_EQ (empty.getPixelAt (0, 0).getAlpha() < 255, true); // rounded corner

    input = 1.0f;

    for (int i = 0; i < 40; ++i)
        tickAfter (16);

    input = 0.5f;

    for (int i = 0; i < 200; ++i)
        tickAfter (16);

    ASSERT_NEAR (meter.getLevel(), 0.5f, 0.001f);
    const auto half = vornaTest::renderComponent (meter);

    // Bar from y = 50 down: translucent white below the 24-pixel blend (alpha 0.59 at half scale), the
    // background above.
    EXPECT_EQ (half.getPixelAt (5, 40), juce::Colour (palette::charcoal));
    const auto inBar = half.getPixelAt (5, 80);
    EXPECT_NEAR (inBar.getRed(), 45 + (255 - 45) * 0.59, 3);
    EXPECT_EQ (inBar.getRed(), inBar.getGreen());

    // The bar's top corners are rounded like its bottom ones (corner size 3): the corner pixels of its top
    // edge show mostly the background, the middle of that edge the bar.
    const auto charcoal = juce::Colour (palette::charcoal);
    const auto barTop = half.getPixelAt (5, 50);
    EXPECT_NEAR (barTop.getRed(), inBar.getRed(), 3);

    for (const auto corner : { half.getPixelAt (0, 50), half.getPixelAt (9, 50) })
        EXPECT_LT (corner.getRed(), charcoal.getRed() + (inBar.getRed() - charcoal.getRed()) / 2) << "a flat top";

    for (const auto corner : { half.getPixelAt (0, 99), half.getPixelAt (9, 99) })
        EXPECT_LT (corner.getRed(), charcoal.getRed() + (inBar.getRed() - charcoal.getRed()) / 2);

    // At full scale the top 8 pixels are red.
    input = 1.0f;

    for (int i = 0; i < 40; ++i)
        tickAfter (16);

    const auto full = vornaTest::renderComponent (meter);
    const auto top = full.getPixelAt (5, 4);
    EXPECT_GT (top.getRed(), 150);
    EXPECT_LT (top.getGreen(), 60);
}
