// Two VORNA instances with their editors open side by side in one host process, as on two tracks of a DAW.
// The host hands every view the same run loop (JUCE's VST3 hosting shares one per process, as real hosts do),
// so the module's event handling must keep serving the editors that stay open while others close.

#include "ScreenWaits.h"
#include "TestSupport.h"
#include "TwoHostedInstances.h"

namespace
{
// Where each editor's window sits on the 1920 x 1200 virtual screen: side by side, not overlapping.
juce::Point<int> windowPosition (int index)
{
    return { 20 + index * 600, 20 };
}

class TwoHostedEditors : public vornaTest::TwoHostedInstances, public ::testing::WithParamInterface<int>
{
protected:
    void open (int index)
    {
        windows[(size_t) index] =
            std::make_unique<vornaHost::HostedEditorWindow> (*plugins[(size_t) index].instance, windowPosition (index));
        ASSERT_TRUE (windows[(size_t) index]->waitForEditorSize (512, 528));
    }

    void close (int index)
    {
        windows[(size_t) index].reset();
        // A while for whatever the closed editor left behind to act: the other editor is tried afterwards, so
        // a fault that shows only later cannot pass unseen.
        vornaHost::pumpMessages (300);
    }

    // Whether the editor still answers as a musician sees it: a click on its footswitch switches Bypass on
    // and dims the pedal on screen; the host's automation switching Bypass off again lifts the dim.
    ::testing::AssertionResult answers (int index)
    {
        auto& window = *windows[(size_t) index];
        auto* bypass = plugins[(size_t) index].instance->getBypassParameter();

        if (bypass == nullptr || bypass->getValue() > 0.5f)
            return ::testing::AssertionFailure() << "editor " << index << ": Bypass is not off to start with";

        const auto origin = window.getEditorScreenBounds().getPosition();
        const auto pedal = juce::Rectangle<int> (20, 80, 470, 320) + origin;
        const auto footswitch = juce::Point<int> (264, 440) + origin;
        const auto undimmed = vornaTest::waitForPaintedScreen (pedal);

        if (! undimmed.isValid())
            return ::testing::AssertionFailure() << "editor " << index << ": the pedal was never painted and still";

        if (! vornaHost::xscreen::click (footswitch))
            return ::testing::AssertionFailure() << "no click could be sent";

        if (! vornaTest::runMessageLoopUntil ([&] { return bypass->getValue() > 0.5f; }))
            return ::testing::AssertionFailure() << "editor " << index << ": the click on the footswitch did nothing";

        if (! vornaTest::runMessageLoopUntil (
                [&] { return vornaHost::xscreen::differingShare (undimmed, vornaHost::xscreen::grab (pedal)) > 0.5; }))
            return ::testing::AssertionFailure() << "editor " << index << ": Bypass is on but the pedal did not dim";

        bypass->setValueNotifyingHost (0.0f);

        if (! vornaTest::runMessageLoopUntil (
                [&] { return vornaHost::xscreen::differingShare (undimmed, vornaHost::xscreen::grab (pedal)) < 0.02; }))
            return ::testing::AssertionFailure() << "editor " << index << ": the host switched Bypass off but the dim stays";

        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_P (TwoHostedEditors, ClosingOneLeavesTheOtherAnsweringAndReopeningBringsBothBack)
{
    const int first = GetParam(), second = 1 - first;
    open (0);
    open (1);
    ASSERT_TRUE (answers (0));
    ASSERT_TRUE (answers (1));

    close (first);
    EXPECT_TRUE (answers (second)) << "after closing editor " << first;

    open (first);
    EXPECT_TRUE (answers (first)) << "reopened";
    EXPECT_TRUE (answers (second));

    close (second);
    EXPECT_TRUE (answers (first)) << "after closing editor " << second;

    close (first);
    open (second);
    EXPECT_TRUE (answers (second)) << "opened again after both were closed";
}

INSTANTIATE_TEST_SUITE_P (EitherClosesFirst, TwoHostedEditors, ::testing::Values (0, 1),
                          [] (const auto& info) { return info.param == 0 ? "FirstClosesFirst" : "SecondClosesFirst"; });
