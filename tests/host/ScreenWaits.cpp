/*
 * Waits on what the screen shows rather than on any state of the editor: each wait grabs the area
 * again and again while pumping the message loop. waitForStillPicture is the shared core, and the
 * three public waits differ only in the extra check that the still picture must pass. clickShows
 * builds on them: it takes a still picture before clicking, so its comparison starts from a
 * settled screen, then clicks until the area starts to change, and finally waits for that change
 * to settle.
 */
#include "ScreenWaits.h"

#include "TestSupport.h"
#include "XScreen.h"

namespace vornaTest
{
namespace
{
// Pictures of the area a moment apart until two in a row are the same and the picture passes the check.
juce::Image waitForStillPicture (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& check)
{
    auto last = vornaHost::xscreen::grab (area);
    juce::Image still;

    runMessageLoopUntil ([&] {
        runMessageLoop (40);
        auto next = vornaHost::xscreen::grab (area);

        // Only exact equality counts as still, so any frame of a running fade makes the wait go
        // on. The picture must also pass the check, and last always moves on, so each comparison
        // is between neighbouring grabs.
        if (vornaHost::xscreen::differingShare (last, next) == 0.0 && check (next))
            still = next;

        last = next;
        // Stops as soon as a picture is kept; if runMessageLoopUntil gives up first, still stays
        // null and callers get an invalid image.
        return still.isValid();
    });

    return still;
}
} // namespace

juce::Image waitForStillScreen (juce::Rectangle<int> area)
{
    return waitForStillPicture (area, [] (const juce::Image&) { return true; });
}

juce::Image waitForPaintedScreen (juce::Rectangle<int> area)
{
    // An all-black picture of the area's size: once more than half of its pixels differ from this,
    // the editor counts as painted.
    const juce::Image black (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    return waitForStillPicture (area, [&] (const juce::Image& now) { return vornaHost::xscreen::differingShare (black, now) > 0.5; });
}

bool waitForScreenChange (juce::Rectangle<int> area, const juce::Image& before, double share)
{
    return waitForStillPicture (area, [&] (const juce::Image& now) { return vornaHost::xscreen::differingShare (before, now) > share; }).isValid();
}

::testing::AssertionResult clickShows (const vornaHost::HostedEditorWindow& window, juce::Point<int> point,
                                       juce::Rectangle<int> area, unsigned int button)
{
    const auto origin = window.getEditorScreenBounds().getPosition();
    const auto before = waitForStillScreen (area + origin);

    if (! before.isValid())
        return ::testing::AssertionFailure() << "the editor never held still at " << area.toString();

    const auto start = juce::Time::getMillisecondCounter();

    // Clicks again while nothing changes within 2000 ms, and stops clicking once patientWaitMs has
    // passed since the first click; the wait below then decides the result.
    for (;;)
    {
        if (! vornaHost::xscreen::click (point + origin, button))
            return ::testing::AssertionFailure() << "no click could be sent";

        // Anything that starts to show (a fade's first frame) counts as an answer to the click.
        if (runMessageLoopUntil ([&] { return vornaHost::xscreen::differingShare (before, vornaHost::xscreen::grab (area + origin)) > 0.0; }, 2000) || juce::Time::getMillisecondCounter() - start > (juce::uint32) patientWaitMs)
            break;
    }

    if (! waitForScreenChange (area + origin, before))
        return ::testing::AssertionFailure() << "the click at " << point.toString() << " showed nothing new at "
                                             << area.toString();

    return ::testing::AssertionSuccess();
}
} // namespace vornaTest
