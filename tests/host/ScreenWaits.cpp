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

        if (differingShare (last, next) == 0.0 && check (next))
            still = next;

        last = next;
        return still.isValid();
    });

    return still;
}
} // namespace

double differingShare (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;

    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++differing;

    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

juce::Image waitForStillScreen (juce::Rectangle<int> area)
{
    return waitForStillPicture (area, [] (const juce::Image&) { return true; });
}

bool waitForScreenChange (juce::Rectangle<int> area, const juce::Image& before, double share)
{
    return waitForStillPicture (area, [&] (const juce::Image& now) { return differingShare (before, now) > share; }).isValid();
}

::testing::AssertionResult clickShows (const vornaHost::HostedEditorWindow& window, juce::Point<int> point,
                                       juce::Rectangle<int> area, unsigned int button)
{
    const auto origin = window.getEditorScreenBounds().getPosition();
    const auto before = waitForStillScreen (area + origin);

    if (! before.isValid())
        return ::testing::AssertionFailure() << "the editor never held still at " << area.toString();

    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        if (! vornaHost::xscreen::click (point + origin, button))
            return ::testing::AssertionFailure() << "no click could be sent";

        // Anything that starts to show (a fade's first frame) counts as an answer to the click.
        if (runMessageLoopUntil ([&] { return differingShare (before, vornaHost::xscreen::grab (area + origin)) > 0.0; }, 2000) || juce::Time::getMillisecondCounter() - start > (juce::uint32) patientWaitMs)
            break;
    }

    if (! waitForScreenChange (area + origin, before))
        return ::testing::AssertionFailure() << "the click at " << point.toString() << " showed nothing new at "
                                             << area.toString();

    return ::testing::AssertionSuccess();
}
} // namespace vornaTest
