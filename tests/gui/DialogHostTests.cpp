#include "DialogTestSupport.h"

#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"

#include <gtest/gtest.h>

namespace
{
using NolDialog::EmbeddedDialogHost;
using NolDialog::NolModalContent;
using nolSig::ui::ModalTransitionHost;

class ProbeContent : public NolModalContent
{
public:
    explicit ProbeContent (bool acceptsReturn = true, std::shared_ptr<int> ticks = {})
        : returnAccepted (acceptsReturn)
        , tickCount (std::move (ticks))
    {
    }

    bool acceptsReturnKey (const juce::KeyPress&) override { return returnAccepted; }

    void tick (juce::uint32) override
    {
        if (tickCount != nullptr)
            ++*tickCount;
    }

    bool returnAccepted;
    std::shared_ptr<int> tickCount;
};

// Collects results and checks that each arrives on the message thread.
struct ResultLog
{
    std::vector<int> results;
    bool allOnMessageThread = true;

    std::function<void (int)> callback()
    {
        return [this] (int r) {
            allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            results.push_back (r);
        };
    }
};

// A clock the tests step by hand.
struct ManualClock
{
    double ms = 1000.0;

    std::function<double()> function()
    {
        return [this] { return ms; };
    }
};

std::unique_ptr<EmbeddedDialogHost> makeHost (ResultLog& log, bool acceptsReturn = true)
{
    return std::make_unique<EmbeddedDialogHost> (std::make_unique<ProbeContent> (acceptsReturn), log.callback());
}

// What a presenter does to show a host: dim from where the dialog below was, fade in from now.
void startFadeIn (ModalTransitionHost& host, float fromDim)
{
    host.dimFrom = fromDim;
    host.dimLevel = fromDim;
    host.fadeStartMs = host.now();
    host.juce::Timer::startTimer (ModalTransitionHost::frameIntervalMs);
}

// A host on a hand-stepped clock, faded in as far as the given holder alpha and dim.
std::unique_ptr<EmbeddedDialogHost> makeClockedHost (ResultLog& log, ManualClock& clock, float alpha, float dim)
{
    auto host = makeHost (log);
    host->setClock (clock.function());
    host->contentHolder->setAlpha (alpha);
    host->dimLevel = dim;
    return host;
}

float holderAlpha (ModalTransitionHost& host)
{
    return host.contentHolder->getAlpha();
}

TEST (DialogHost, ConstructionStartsTransparentAndUndimmedWithTheTickRunning)
{
    ResultLog log;
    auto host = makeHost (log);

    EXPECT_EQ (holderAlpha (*host), 0.0f);
    EXPECT_EQ (host->dimLevel, 0.0f);
    EXPECT_TRUE (host->dimming);
    EXPECT_FALSE (host->fadingOut);
    EXPECT_FALSE (host->juce::Timer::isTimerRunning());
    EXPECT_TRUE (host->juce::MultiTimer::isTimerRunning (1));
    EXPECT_TRUE (host->getWantsKeyboardFocus());
    EXPECT_FALSE (host->isOpaque());
    EXPECT_EQ (host->getContent()->getParentComponent(), host->contentHolder.get());
}

TEST (DialogHost, FadeInFollowsTheSmoothstepOfTheInjectedClock)
{
    ResultLog log;
    auto host = makeHost (log);
    ManualClock clock;
    host->setClock (clock.function());
    startFadeIn (*host, 0.4f);

    struct Step
    {
        double elapsedMs;
        float alpha;
        float dim;
    };

    // s = t^2 (3 - 2t): 0.15625 at t = 0.25, 0.5 at t = 0.5; the dim rises from 0.4 to 1.
    const Step steps[] = { { 0.0, 0.0f, 0.4f }, { 62.5, 40.0f / 255.0f, 0.4f + 0.6f * 0.15625f }, { 125.0, 128.0f / 255.0f, 0.7f }, { 250.0, 1.0f, 1.0f } };

    for (const auto& step : steps)
    {
        clock.ms = host->fadeStartMs + step.elapsedMs;
        host->ModalTransitionHost::timerCallback();
        EXPECT_NEAR (holderAlpha (*host), step.alpha, 0.5f / 255.0f) << step.elapsedMs;
        EXPECT_NEAR (host->dimLevel, step.dim, 1.0e-5f) << step.elapsedMs;
    }

    EXPECT_FALSE (host->juce::Timer::isTimerRunning());
}

TEST (DialogHost, FadeOutCallsTheFirstCallbackOnceAndDropsTheSecond)
{
    ResultLog log;
    ManualClock clock;
    auto host = makeClockedHost (log, clock, 1.0f, 1.0f);

    int firstCalls = 0;
    bool secondCalled = false;
    auto secondState = std::make_shared<int> (0);

    host->beginFadeOut ([&] { ++firstCalls; });
    host->beginFadeOut ([&, secondState] { secondCalled = true; });

    EXPECT_EQ (secondState.use_count(), 1) << "the second callback is destroyed at once";
    EXPECT_TRUE (host->fadingOut);
    EXPECT_FALSE (host->contentHolder->isEnabled());
    EXPECT_TRUE (host->juce::Timer::isTimerRunning());

    clock.ms += 125.0;
    host->ModalTransitionHost::timerCallback();
    EXPECT_NEAR (holderAlpha (*host), 128.0f / 255.0f, 0.5f / 255.0f);
    EXPECT_NEAR (host->dimLevel, 0.5f, 1.0e-5f);
    EXPECT_EQ (firstCalls, 0);

    clock.ms += 125.0;
    host->ModalTransitionHost::timerCallback();
    EXPECT_EQ (holderAlpha (*host), 0.0f);
    EXPECT_EQ (host->dimLevel, 0.0f);
    EXPECT_EQ (firstCalls, 1);
    EXPECT_FALSE (secondCalled);
    EXPECT_FALSE (host->onFadeOutFinished);

    // A stray late tick after the end changes nothing and calls nothing again.
    host->ModalTransitionHost::timerCallback();
    EXPECT_EQ (firstCalls, 1);
}

TEST (DialogHost, FadeOutFromAHalfFadedInHostStartsWhereItWas)
{
    ResultLog log;
    ManualClock clock;
    auto host = makeClockedHost (log, clock, 0.5f, 0.3f);

    host->beginFadeOut ({});
    host->ModalTransitionHost::timerCallback();
    EXPECT_NEAR (holderAlpha (*host), 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR (host->dimLevel, 0.3f, 1.0e-5f);

    clock.ms += 250.0;
    host->ModalTransitionHost::timerCallback(); // no callback set: ends quietly
    EXPECT_EQ (holderAlpha (*host), 0.0f);
}

TEST (DialogHost, DeletingAFadingHostNeverCallsItsCallback)
{
    ResultLog log;
    auto host = makeHost (log);
    bool called = false;
    host->beginFadeOut ([&] { called = true; });
    host.reset();
    vornaTest::runTimersDueWithin (300); // longer than the fade
    EXPECT_FALSE (called);
}

TEST (DialogHost, DimStrengthIsPaintedFromTheDimLevel)
{
    struct Case
    {
        float dimLevel;
        bool dimming;
        int expectedGrey; // a white background under the dim
    };

    // Alpha byte rnd(255 * 0.55 * level): 140 at full dim, 70 at half (70.125), opaque once 0.55 * level reaches 1.
    const Case cases[] = { { 0.0f, true, 255 }, { 0.5f, true, 255 - 70 }, { 1.0f, true, 255 - 140 }, { 1.0f, false, 255 }, { 2.0f, true, 0 } };

    for (const auto& c : cases)
    {
        juce::Component background;
        background.setSize (60, 40);
        ResultLog log;
        auto host = makeHost (log);
        background.addAndMakeVisible (*host);
        host->setBounds (background.getLocalBounds());
        host->dimLevel = c.dimLevel;
        host->dimming = c.dimming;

        juce::Image image (juce::Image::ARGB, 60, 40, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            background.paintEntireComponent (g, true);
        }

        const auto pixel = image.getPixelAt (2, 2);
        EXPECT_NEAR (pixel.getRed(), c.expectedGrey, 1) << c.dimLevel << " " << c.dimming;
    }
}

TEST (DialogHost, StackedHostsHandTheDimOverAndNeverDimTwice)
{
    juce::Component editor;
    editor.setSize (80, 60);
    ResultLog log;
    auto lower = makeHost (log);
    auto upper = makeHost (log);
    auto fadingAway = makeHost (log);

    for (auto* h : { lower.get(), fadingAway.get(), upper.get() })
    {
        editor.addAndMakeVisible (*h);
        h->setBounds (editor.getLocalBounds());
    }

    // The upper host took the dim over when it was shown; a host already fading out is passed over.
    lower->dimming = false;
    lower->dimLevel = 1.0f;
    fadingAway->fadingOut = true;
    fadingAway->dimming = false;
    upper->dimLevel = 0.8f;

    upper->beginFadeOut ({});

    EXPECT_FALSE (upper->dimming);
    EXPECT_TRUE (lower->dimming);
    EXPECT_FLOAT_EQ (lower->dimLevel, 0.8f);
    EXPECT_FLOAT_EQ (lower->dimFrom, 0.8f);
    EXPECT_FALSE (fadingAway->dimming);

    // The picture is the behaviour: the dim is painted once, at the level the fading host had.
    juce::Image image (juce::Image::ARGB, 80, 60, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        editor.paintEntireComponent (g, true);
    }
    const auto alphaByte = (int) std::nearbyint (255.0 * 0.55 * 0.8);
    EXPECT_NEAR (image.getPixelAt (1, 1).getRed(), 255 - alphaByte, 1);

    // A host that was not dimming keeps its hands off the others when it fades.
    lower->dimLevel = 1.0f;
    auto third = makeHost (log);
    editor.addAndMakeVisible (*third);
    third->dimming = false;
    third->beginFadeOut ({});
    EXPECT_TRUE (lower->dimming);
    EXPECT_FLOAT_EQ (lower->dimLevel, 1.0f);
}

TEST (DialogHost, ContentIsCentredAtItsOwnSizeOrTheDefault)
{
    struct Case
    {
        int contentW, contentH, hostW, hostH;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = {
        { 0, 0, 600, 500, { 60, 58, 480, 384 } },
        { 300, 200, 513, 401, { 106, 100, 300, 200 } },
        { 300, -5, 300, 400, { 0, 8, 300, 384 } },
        { 600, 200, 512, 528, { -44, 164, 600, 200 } },
    };

    for (const auto& c : cases)
    {
        auto content = std::make_unique<ProbeContent>();
        content->setSize (c.contentW, c.contentH);
        EmbeddedDialogHost host (std::move (content), {});
        host.setBounds (0, 0, c.hostW, c.hostH);

        EXPECT_EQ (host.getContent()->getBounds(), c.expected) << c.contentW << "x" << c.contentH;
        EXPECT_EQ (host.contentHolder->getBounds(), host.getLocalBounds());
    }
}

TEST (DialogHost, KeyboardRules)
{
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);
    const auto ret = juce::KeyPress (juce::KeyPress::returnKey);
    const auto ctrlReturn = juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    const auto letter = juce::KeyPress ('a');

    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool acceptsReturn;
        bool fadingOut;
        bool consumed;
        std::vector<int> results;
    };

    const Case cases[] = {
        { "escape cancels", escape, true, false, true, { 0 } },
        { "return confirms", ret, true, false, true, { 1 } },
        { "refused return travels on", ret, false, false, false, {} },
        { "ctrl+return confirms anyway", ctrlReturn, false, false, true, { 1 } },
        { "other keys travel on", letter, true, false, false, {} },
        { "escape while fading out is swallowed", escape, true, true, true, {} },
        { "return while fading out is swallowed", ret, true, true, true, {} },
        { "any key while fading out is swallowed", letter, true, true, true, {} },
    };

    for (const auto& c : cases)
    {
        ResultLog log;
        auto host = makeHost (log, c.acceptsReturn);

        if (c.fadingOut)
            host->beginFadeOut ({});

        EXPECT_EQ (host->keyPressed (c.key), c.consumed) << c.name;
        EXPECT_TRUE (log.results.empty()) << c.name << ": results arrive through the message loop, never inside";
        vornaTest::runPostedCalls();
        EXPECT_EQ (log.results, c.results) << c.name;
    }
}

TEST (DialogHost, EachClosePostsOneResultOnTheMessageThread)
{
    ResultLog log;
    auto host = makeHost (log);
    host->close (1);
    EXPECT_TRUE (log.results.empty());
    vornaTest::runPostedCalls();
    EXPECT_EQ (log.results, std::vector<int> ({ 1 }));

    host->close (0);
    host->close (1);
    vornaTest::runPostedCalls();
    EXPECT_EQ (log.results, std::vector<int> ({ 1, 0, 1 }));
    EXPECT_TRUE (log.allOnMessageThread);

    host->onResult = nullptr;
    host->close (1);
    vornaTest::runPostedCalls();
    EXPECT_EQ (log.results.size(), 3u);
}

TEST (DialogHost, ResultOutlivesTheHostButNeverItsOwner)
{
    {
        // No owner: the result still arrives after the host is gone.
        ResultLog log;
        auto host = makeHost (log);
        host->close (1);
        host.reset();
        vornaTest::runPostedCalls();
        EXPECT_EQ (log.results, std::vector<int> ({ 1 }));
    }

    {
        // The editor showing the host is still there: the result arrives although the host was deleted.
        ResultLog log;
        juce::Component editor;
        auto host = makeHost (log);
        editor.addAndMakeVisible (*host);
        host->close (0);
        host.reset();
        vornaTest::runPostedCalls();
        EXPECT_EQ (log.results, std::vector<int> ({ 0 }));
    }

    {
        // The editor went away with its dialog before the posted result ran: the callback, which belongs to
        // the editor, must not run.
        ResultLog log;
        auto editor = std::make_unique<juce::Component>();
        auto host = makeHost (log);
        editor->addAndMakeVisible (*host);
        host->close (1);
        host.reset();
        editor.reset();
        vornaTest::runPostedCalls();
        EXPECT_TRUE (log.results.empty());
    }

    {
        // An owner set explicitly counts, wherever the host sits.
        ResultLog log;
        auto owner = std::make_unique<juce::Component>();
        auto host = makeHost (log);
        host->setResultOwner (owner.get());
        host->close (1);
        owner.reset();
        vornaTest::runPostedCalls();
        EXPECT_TRUE (log.results.empty());
    }
}

TEST (DialogHost, ContentIsTickedWhileTheHostExists)
{
    auto ticks = std::make_shared<int> (0);
    auto host = std::make_unique<EmbeddedDialogHost> (std::make_unique<ProbeContent> (true, ticks), nullptr);
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return *ticks >= 3; }));
    host->beginFadeOut ({});
    const auto before = *ticks;
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return *ticks > before; })) << "ticks go on while fading out";
    host.reset();
    EXPECT_EQ (ticks.use_count(), 1);
}

TEST (DialogHost, InAWindowItTakesKeysAndAbsorbsClicksThatMissTheContent)
{
    VORNA_REQUIRE_DISPLAY();

    vornaTest::FocusedWindow window (400, 300);
    auto& editor = window.getComponent();

    int clicksBehind = 0;
    juce::TextButton behind ("behind");
    behind.onClick = [&] { ++clicksBehind; };
    editor.addAndMakeVisible (behind);
    behind.setBounds (0, 0, 100, 40);

    ResultLog log;
    auto content = std::make_unique<ProbeContent>();
    content->setSize (200, 100);
    EmbeddedDialogHost host (std::move (content), log.callback());
    editor.addAndMakeVisible (host);
    host.setBounds (editor.getLocalBounds());
    host.toFront (true);
    host.grabKeyboardFocus();
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return host.hasKeyboardFocus (true); }));

    window.click ({ 20.0f, 20.0f });
    EXPECT_EQ (clicksBehind, 0) << "the host absorbs the click";

    ASSERT_TRUE (host.hasKeyboardFocus (true));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    vornaTest::runPostedCalls();
    EXPECT_EQ (log.results, std::vector<int> ({ 0 }));
    EXPECT_TRUE (log.allOnMessageThread);

    editor.removeChildComponent (&host);
    editor.removeChildComponent (&behind);
}

// The keyboard coming back to a dialog (the host given the focus, a click on the dim or on the panel) goes
// to the item that last had it, never to whichever button comes first; with none, the host keeps it.
TEST (DialogHost, TheKeysComeBackToTheItemThatLastHadThem)
{
    VORNA_REQUIRE_DISPLAY();

    vornaTest::FocusedWindow window (512, 528);
    auto& editor = window.getComponent();

    // Stands for the rest of the editor, or another window: something that takes the keyboard away.
    juce::TextButton elsewhere ("elsewhere");
    editor.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, 100, 40);

    ResultLog log;
    auto owned = std::make_unique<NolDialog::ConfirmContent> ("Delete Preset", "Sure?", "Delete", "Cancel");
    auto* content = owned.get();
    EmbeddedDialogHost host (std::move (owned), log.callback());
    editor.addAndMakeVisible (host);
    host.setBounds (editor.getLocalBounds());
    host.contentHolder->setAlpha (1.0f);
    host.grabKeyboardFocus();
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return host.hasKeyboardFocus (false); }));

    const auto panel = juce::Point<float> ((float) content->getX() + 8.0f, (float) content->getBounds().getCentreY());
    const auto dim = juce::Point<float> (20.0f, (float) editor.getHeight() - 20.0f);

    // Nothing focused in the dialog yet: a click on its panel leaves the keys with the host.
    window.click (panel);
    EXPECT_TRUE (host.hasKeyboardFocus (false));
    EXPECT_FALSE (content->okButton.hasKeyboardFocus (false));

    ASSERT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::tabKey)));
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return content->cancelButton.hasKeyboardFocus (false); }));
    vornaTest::runPostedCalls(); // the desktop's report of the move, by which the dialog remembers the item

    const std::pair<const char*, std::function<void()>> waysBack[] = {
        { "the host given the focus", [&] { host.grabKeyboardFocus(); } },
        { "a click on the panel", [&] { window.click (panel); } },
        { "a click on the dim", [&] { window.click (dim); } },
    };

    for (const auto& [what, comeBack] : waysBack)
    {
        SCOPED_TRACE (what);
        elsewhere.grabKeyboardFocus();
        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return ! host.hasKeyboardFocus (true); }));

        comeBack();
        EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return content->cancelButton.hasKeyboardFocus (false); }));
    }

    // Fading out, the items take no input: the host keeps the keys and swallows them.
    host.beginFadeOut ({});
    elsewhere.grabKeyboardFocus();
    host.grabKeyboardFocus();
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return host.hasKeyboardFocus (false); }));
    vornaTest::runPostedCalls();
    EXPECT_TRUE (log.results.empty());

    editor.removeChildComponent (&host);
    editor.removeChildComponent (&elsewhere);
}
} // namespace
