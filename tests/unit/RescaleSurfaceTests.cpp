/*
 * Tests how the rescaling surface sizes its editor. Pure table functions decide whether a size
 * fits a screen area, which table size to choose for a request, and which size a window of given
 * bounds holds. A test editor built over a TinyProcessor then shows the saved size, host resizes,
 * inner resizes, forwarded host questions and the animated button and menu rows. Each fixture test
 * deletes the interface-size file before and after, so it starts from first-start defaults.
 */
#include "ui/editor/rescale/SizeTable.h"
#include "AutomationTestSupport.h"
#include "RescaleTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Without a display: nothing is showing, so every size counts as fitting and no size is ever confirmed.

namespace
{
class RescaleTest : public testing::Test
{
protected:
    // Runs before and after each fixture test, so no saved size carries from one test to the next.
    void SetUp() override { vornaTest::removeInterfaceSizeFile(); }
    void TearDown() override { vornaTest::removeInterfaceSizeFile(); }

    // mat00 is the transform's horizontal scale; with no rotation or skew it is the scale factor.
    static float scaleOf (const juce::Component& c) { return c.getTransform().mat00; }

    vornaTest::TinyProcessor processor;
};

struct SizeCase
{
    int percent, width, height;
};

// Each row is the 512 x 528 design size times its percent, so 150 % gives 768 x 792.
constexpr SizeCase sizes[] = { { 75, 384, 396 }, { 100, 512, 528 }, { 150, 768, 792 }, { 200, 1024, 1056 } };
} // namespace

// The cases show a margin of 32 pixels across and 72 down. At 100 % a 543-wide area leaves 511,
// under 512. A 1127-high area leaves 1055, under the 1056 needed at 200 %.
TEST (SizeTable, FitRuleLeavesRoomForTheWindowFrame)
{
    const struct
    {
        int percent;
        juce::Rectangle<int> userArea;
        double hostScale;
        bool fits;
    } cases[] = {
        { 100, { 0, 0, 1280, 800 }, 1.0, true },
        { 150, { 0, 0, 1280, 800 }, 1.0, false }, // 792 > 800 - 72
        { 150, { 0, 0, 1920, 1200 }, 1.0, true },
        { 200, { 0, 0, 1920, 1200 }, 1.0, true },
        { 200, { 0, 0, 1920, 1127 }, 1.0, false }, // 1056 > 1055
        { 200, { 0, 0, 1920, 1128 }, 1.0, true },
        { 100, { 0, 0, 543, 600 }, 1.0, false }, // 512 > 543 - 32
        { 100, { 0, 0, 544, 600 }, 1.0, true },
        { 150, { 0, 0, 1920, 1200 }, 1.5, false },
        { 100, { 0, 0, 1920, 1200 }, 1.5, true },
        { 75, { 0, 0, 10, 10 }, 1.0, false },
    };

    // With host scale 1.5, 150 % needs 792 x 1.5 = 1188 of height against 1200 - 72 = 1128, so it
    // fails. 100 % needs 792 and fits.
    for (const auto& c : cases)
        EXPECT_EQ (nolRescale::sizeFitsArea (c.percent, 512, 528, c.userArea, c.hostScale), c.fits)
            << c.percent << "% on " << c.userArea.toString() << " at " << c.hostScale;
}

TEST (SizeTable, ChoosesTheLargestFittingSizeNotAboveTheAsk)
{
    // Builds a fit predicate that accepts every percent up to the limit, so each case fixes which
    // sizes fit.
    const auto fitsUpTo = [] (int limit) { return [limit] (int p) { return p <= limit; }; };

    EXPECT_EQ (nolRescale::chooseFittingSize (200, fitsUpTo (200)), 200);
    EXPECT_EQ (nolRescale::chooseFittingSize (200, fitsUpTo (100)), 100);
    EXPECT_EQ (nolRescale::chooseFittingSize (150, fitsUpTo (200)), 150);
    EXPECT_EQ (nolRescale::chooseFittingSize (75, fitsUpTo (200)), 75);
    // When nothing fits, the smallest table size, 75, comes back rather than zero.
    EXPECT_EQ (nolRescale::chooseFittingSize (200, fitsUpTo (0)), 75);    // nothing fits
    // An ask that is no table size, or an ask of zero or below, resolves to 100 rather than the
    // nearest size.
    EXPECT_EQ (nolRescale::chooseFittingSize (120, fitsUpTo (200)), 100); // not a table size
    EXPECT_EQ (nolRescale::chooseFittingSize (0, fitsUpTo (200)), 100);
    EXPECT_EQ (nolRescale::chooseFittingSize (-5, fitsUpTo (200)), 100);
}

TEST_F (RescaleTest, FirstStartOpensAtTheDesignSizeWithTheButtonInTheCorner)
{
    auto editor = vornaTest::makeScalingEditor (processor);
    auto& surface = editor->getSurface();
    auto& content = *surface.getContent();

    EXPECT_EQ (editor->getWidth(), 512);
    EXPECT_EQ (editor->getHeight(), 528);
    EXPECT_EQ (surface.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 512, 528));
    EXPECT_EQ (surface.getSavedPercent(), 100);
    EXPECT_EQ (surface.getRequestedPercent(), 100);
    // Stays 0 because a size is only confirmed once the editor is showing on a display.
    EXPECT_EQ (surface.getCurrentPercent(), 0);

    auto& button = surface.getResizeButton();
    // Leaves 8 pixels right of the button (512 - 476 - 28) and 6 below it (528 - 494 - 28).
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (476, 494, 28, 28));
    EXPECT_EQ (button.getName(), "Interface size");
    EXPECT_EQ (button.getTooltip(), "Interface size");
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_EQ (surface.makeSettingsOptions().applicationName, "Rescale-VORNA");

    // Nothing is written until a size was chosen and confirmed.
    vornaTest::runMessageLoop (450);
    // Waits 450 ms of message loop first, so a delayed write would also be caught.
    EXPECT_FALSE (surface.getSettings().getFile().exists());
}

TEST_F (RescaleTest, TheSavedSizeSetsTheEditorsSizeAndTheScale)
{
    for (const auto& s : sizes)
    {
        vornaTest::writeInterfaceSizeFile (s.percent);
        auto editor = vornaTest::makeScalingEditor (processor);
        auto& surface = editor->getSurface();

        EXPECT_EQ (surface.getSavedPercent(), s.percent);
        EXPECT_EQ (editor->getWidth(), s.width) << s.percent;
        EXPECT_EQ (editor->getHeight(), s.height) << s.percent;

        // The real editor keeps its design size under the transform, and the button scales with it.
        EXPECT_EQ (surface.getContent()->getWidth(), 512);
        // The content and the button carry the same uniform scale of percent / 100, for example
        // 0.75 at 75 %.
        EXPECT_FLOAT_EQ (scaleOf (*surface.getContent()), (float) s.percent / 100.0f);
        EXPECT_FLOAT_EQ (scaleOf (surface.getResizeButton()), (float) s.percent / 100.0f);
        EXPECT_EQ (surface.getContent()->getBoundsInParent(), juce::Rectangle<int> (0, 0, s.width, s.height));
        // The button's parent bounds are its design rectangle scaled by the same factor and
        // rounded outward to whole pixels.
        EXPECT_EQ (surface.getResizeButton().getBoundsInParent(),
                   juce::Rectangle<float> (476, 494, 28, 28)
                       .transformedBy (juce::AffineTransform::scale ((float) s.percent / 100.0f))
                       .getSmallestIntegerContainer());
    }
}

TEST_F (RescaleTest, EveryRequestAsksTheHostForTheTableSize)
{
    auto editor = vornaTest::makeScalingEditor (processor);
    auto& surface = editor->getSurface();

    for (const auto& s : sizes)
    {
        // The second argument asks the host for the size; each request moves the editor to the
        // table dimensions.
        surface.applySize (s.percent, true);
        EXPECT_EQ (editor->getWidth(), s.width);
        EXPECT_EQ (editor->getHeight(), s.height);
        EXPECT_EQ (surface.getRequestedPercent(), s.percent);
    }

    // 120 is no table size, so the request falls back to 100 % and 512 pixels, as
    // chooseFittingSize does.
    surface.applySize (120, true);
    EXPECT_EQ (editor->getWidth(), 512);
    EXPECT_EQ (surface.getRequestedPercent(), 100);

    // Not showing: every size fits and no window size can be read.
    for (const auto& s : sizes)
        EXPECT_TRUE (surface.fitsOnDisplay (s.percent));

    EXPECT_EQ (surface.percentFromBounds(), 0);
}

TEST (SizeTable, AWindowHoldsTheLargestSizeThatLiesWithinIt)
{
    const struct
    {
        // slack lets a size count as held when the window is at most that many pixels short in a
        // dimension.
        int width, height, slack, held;
    } cases[] = {
        { 384, 396, 0, 75 },
        { 392, 396, 0, 75 }, // a toolbar wider than the editor
        { 400, 430, 0, 75 },
        { 520, 396, 0, 75 }, // as wide as 100 %, not as high
        { 511, 528, 0, 75 },
        { 511, 528, 1, 100 }, // a pixel short: the host rounded
        { 512, 527, 1, 100 },
        { 510, 528, 1, 75 },
        { 512, 528, 0, 100 },
        { 767, 791, 0, 100 },
        { 768, 792, 0, 150 },
        { 1023, 1056, 1, 200 },
        { 3000, 3000, 0, 200 },
        { 383, 396, 0, 0 }, // smaller than every size
        { 383, 396, 1, 75 },
        { 384, 394, 1, 0 },
    };

    // With slack 1, 511 x 528 holds 100 % because it is one pixel short, but 510 is two short and
    // falls to 75 %. 384 x 394 is two short of 75 % in height, so it holds nothing.
    for (const auto& c : cases)
        EXPECT_EQ (nolRescale::largestSizeWithin (c.width, c.height, 512, 528, c.slack), c.held)
            << c.width << " x " << c.height << " slack " << c.slack;
}

TEST_F (RescaleTest, ALargerFrameShowsTheLargestSizeItHoldsAtTheTopLeft)
{
    auto editor = vornaTest::makeScalingEditor (processor);
    auto& surface = editor->getSurface();
    auto& content = *surface.getContent();

    const struct
    {
        int width, height;
        float scale;
    } cases[] = {
        { 392, 396, 0.75f }, // a host toolbar 8 pixels wider than the 75 % editor
        { 1024, 600, 1.0f }, // between 100 and 150 %: 100 %, never a size between two
        { 767, 792, 1.5f },  // a pixel short of 150 %: the host rounded
        { 256, 1000, 0.5f }, // too small for every size: scaled to fit
        { 300, 264, 264.0f / 528.0f },
    };

    for (const auto& c : cases)
    {
        // The surface picks the largest size the frame holds, one pixel short allowed, as 767 x
        // 792 shows. A frame smaller than every size scales to the smaller ratio: 300 x 264 gives
        // min (300 / 512, 264 / 528) = 0.5.
        editor->setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (scaleOf (content), c.scale) << c.width << " x " << c.height;
        // The scale must be uniform and the translation zero, so the content stays anchored at the
        // top-left.
        EXPECT_EQ (content.getTransform().mat11, content.getTransform().mat00);
        EXPECT_EQ (content.getTransform().getTranslationX(), 0.0f);
        EXPECT_EQ (content.getTransform().getTranslationY(), 0.0f);
        // The button shares the content's transform, so it keeps its corner position at every
        // scale.
        EXPECT_EQ (surface.getResizeButton().getTransform(), content.getTransform());
    }

    // The margin right of and below the editor is painted plain; the editor's own pixels are its own.
    editor->setSize (400, 430);
    // At 400 x 430 the frame holds 75 %, that is 384 x 396, so the sampled points right of 384 or
    // below 396 fall in the margin.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (395, 100), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (100, 420), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (399, 429), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (200, 300), juce::Colour (0xff1c1c1c)); // the stand-in's background
}

TEST_F (RescaleTest, ARealEditorThatChangesItsSizeIsAskedForAgain)
{
    vornaTest::writeInterfaceSizeFile (150);
    auto editor = vornaTest::makeScalingEditor (processor);
    auto& surface = editor->getSurface();
    ASSERT_EQ (editor->getWidth(), 768);

    // The inner editor resizing itself makes the surface ask again at the saved 150 %: 600 x 400
    // becomes 900 x 600.
    surface.getContent()->setSize (600, 400);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_FLOAT_EQ (scaleOf (*surface.getContent()), 1.5f);
    // The button keeps its offset from the content's bottom-right corner in unscaled coordinates.
    // That is 600 - 36 and 400 - 34, the same offset as 476 and 494 in the 512 x 528 design.
    EXPECT_EQ (surface.getResizeButton().getBounds(), juce::Rectangle<int> (564, 366, 28, 28));
}

TEST_F (RescaleTest, TheHostsQuestionsReachTheRealEditor)
{
    std::unique_ptr<vornaTest::TinyProcessor> aaxProcessor;

    {
        // The wrapper type is set only while the processor is constructed, so the processor
        // reports AAX.
        vornaTest::ScopedWrapperType wrapper (juce::AudioProcessor::wrapperType_AAX);
        aaxProcessor = std::make_unique<vornaTest::TinyProcessor>();
    }

    auto inner = std::make_unique<vornaTest::ControlsEditor> (*aaxProcessor, aaxProcessor->state);
    auto* controls = inner.get();
    // The real editor is handed over to the rescaling editor, which owns it; controls keeps a raw
    // pointer for the test.
    nolRescale::Editor editor (*aaxProcessor, std::move (inner), "VORNA", juce::Font (18.0f));
    editor.setVisible (true);

    controls->setKeyStateSource ([] { return vornaTest::keys (true, true, true); });
    auto& shield = *controls->getGestureShield();
    // After a mouse-down on the shield with the key source set, the outer editor's
    // getControlParameterIndex answers with the gain parameter's index. A plain knob gives -1.
    shield.mouseDown (vornaTest::makeMouseEvent (shield, { 50, 90 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (editor.getControlParameterIndex (shield), aaxProcessor->state.getParameter ("gain")->getParameterIndex());
    EXPECT_EQ (editor.getControlParameterIndex (controls->knob), -1);

    // Clicks land on the real editor's controls through the scaled surface (here at 100 %).
    EXPECT_EQ (editor.getComponentAt (50, 90), &shield);
}

TEST_F (RescaleTest, HighlightMidiPresenceAndHostContextArePassedOn)
{
    auto editor = vornaTest::makeScalingEditor (processor);
    auto& inner = static_cast<vornaTest::StandInEditor&> (*editor->getSurface().getContent());

    // The highlight reaches the inner editor at once, and the MIDI presence answer follows its
    // argument.
    editor->setControlHighlight ({ 7, true, juce::Colours::red });
    EXPECT_EQ (inner.highlightedParameter, 7);
    EXPECT_TRUE (editor->supportsHostMIDIControllerPresence (true));
    EXPECT_FALSE (editor->supportsHostMIDIControllerPresence (false));

    // The wrapper sets its host context on the editor it made; the real editor gets it on the next tick.
    struct Context : juce::AudioProcessorEditorHostContext
    {
        std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
        {
            return {};
        }
    } context;

    editor->setHostContext (&context);
    // The host context reaches the inner editor asynchronously, so the test pumps the message loop
    // for up to 2000 ms rather than checking at once.
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return inner.getHostContext() == &context; }, 2000));
    editor->setHostContext (nullptr);
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return inner.getHostContext() == nullptr; }, 2000));
}

TEST_F (RescaleTest, TheSizeButtonRestsDimAndBrightensWhileItsMenuIsOpen)
{
    nolRescale::ResizeButton button;
    button.setSize (28, 28);

    // Measures brightness as the highest alpha over any pixel of a snapshot of the button.
    const auto brightest = [&] {
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        int maxAlpha = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());

        return maxAlpha;
    };

    EXPECT_FLOAT_EQ (button.getHighlight(), 0.0f);
    // At rest the button draws at about 72 % opacity, about 184 of 255, within 6.
    EXPECT_NEAR (brightest(), 0.72 * 255, 6);

    button.menuOpen = true;
    // Setting menuOpen alone changes nothing until updateHighlightTarget starts the animation.
    // After 100 ms the highlight must be partway between 0 and 1.
    button.updateHighlightTarget();
    vornaTest::runMessageLoop (100);
    EXPECT_GT (button.getHighlight(), 0.0f);
    EXPECT_LT (button.getHighlight(), 1.0f);
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return button.getHighlight() == 1.0f; }, 2000));
    EXPECT_GE (brightest(), 250);

    button.menuOpen = false;
    button.updateHighlightTarget();
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return button.getHighlight() == 0.0f; }, 2000));
}

TEST_F (RescaleTest, MenuRowsMarkTheCurrentSizeAndFadeTheirHover)
{
    nolRescale::SizeMenuRow current (150, true, true, false, juce::Font (18.0f));
    nolRescale::SizeMenuRow other (200, false, false, true, juce::Font (18.0f));

    for (auto* row : { &current, &other })
        row->setSize (80, 32);

    // The row's label is its percent followed by a percent sign.
    EXPECT_EQ (current.getButtonText(), "150%");
    EXPECT_EQ (other.getButtonText(), "200%");

    const auto accentAt = [] (nolRescale::SizeMenuRow& row) {
        return row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f).getPixelAt (10, 16);
    };
    // Only the row built as current draws an opaque mark at (10, 16); the other row leaves that
    // pixel fully transparent.
    EXPECT_EQ (accentAt (current), juce::Colour (0xffd366ac));
    EXPECT_EQ (accentAt (other).getAlpha(), 0);

    // The hover background fades in over 250 ms, with only the first row's top corners rounded.
    auto& asComponent = static_cast<juce::Component&> (current);
    // Calls the Component overrides through a base reference so the row's own hover handling runs
    // with a synthetic event.
    asComponent.mouseEnter (vornaTest::makeMouseEvent (current, { 40, 16 }, {}));
    vornaTest::runMessageLoop (80);
    EXPECT_GT (current.getHover(), 0.0f);
    EXPECT_LT (current.getHover(), 1.0f);
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return current.getHover() == 1.0f; }, 2000));

    const auto image = current.createComponentSnapshot (current.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);               // rounded top-left corner
    EXPECT_EQ (image.getPixelAt (1, 30), juce::Colour (0xff4c4c4c)); // square bottom-left corner
    EXPECT_EQ (image.getPixelAt (40, 2), juce::Colour (0xff4c4c4c));

    // Exiting at a point outside the row's 80 pixel width fades the hover back to zero.
    asComponent.mouseExit (vornaTest::makeMouseEvent (current, { 200, 16 }, {}));
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return current.getHover() == 0.0f; }, 2000));
}
