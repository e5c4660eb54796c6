// The built VST3 under a home folder whose path is not UTF-8: it loads, plays and shows its editor, and a
// preset action fails safely, with nothing created below that home.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "ScopedLatin1Home.h"
#include "ScreenWaits.h"
#include "TestSupport.h"
#include "XScreen.h"

#include <gtest/gtest.h>

namespace
{
// Design areas of the editor at 100 %: the pedal, which a dialog dims, and the first rows of the preset menu.
const juce::Rectangle<int> pedal { 20, 80, 470, 320 };
const juce::Rectangle<int> presetMenuRows { 156, 59, 200, 5 * 28 };
} // namespace

TEST (UnusableHomeHost, LoadsPlaysOpensItsEditorAndSurvivesPresetActions)
{
    vornaHost::xscreen::ignoreXErrors();
    const auto bundle = vornaHost::findVornaBundle(); // before HOME changes: it may be found below it

    vornaTest::ScopedLatin1Home home;
    ASSERT_TRUE (home.wasCreated());

    {
        juce::String error;
        auto loaded = vornaHost::loadPlugin (bundle, 48000.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
        auto& plugin = *loaded.instance;

        plugin.setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin.prepareToPlay (48000.0, 512);
        auto signal = vornaHost::makeTestSignal (2, 48000.0, 0.5);
        vornaHost::processInBlocks (plugin, signal, 512);
        const auto stats = vornaHost::measure (signal);
        EXPECT_TRUE (stats.allFinite);
        EXPECT_GT (stats.rms, 1.0e-3);

        {
            vornaHost::HostedEditorWindow window (plugin, { 20, 20 });
            ASSERT_NE (window.getEditor(), nullptr);
            EXPECT_TRUE (window.waitForEditorSize (512, 528)) << "no settings file: 100 %";
            const auto origin = window.getEditorScreenBounds().getPosition();

            // ">" and "<" beside the preset display; each fails to load and says so in a dialog, which Escape
            // dismisses.
            for (const auto x : { 361, 151 })
            {
                ASSERT_TRUE (vornaTest::clickShows (window, { x, 32 }, pedal)) << x;
                const auto dialog = vornaHost::xscreen::grab (pedal + origin);
                ASSERT_TRUE (vornaHost::xscreen::pressKeys ({ "Escape" }));
                ASSERT_TRUE (vornaTest::waitForScreenChange (pedal + origin, dialog)) << x << ": the dialog stays";
            }

            // The preset display opens the menu (with its warning); its first row is the default preset.
            ASSERT_TRUE (vornaTest::clickShows (window, { 256, 32 }, presetMenuRows));
            const auto menu = vornaHost::xscreen::grab (presetMenuRows + origin);
            ASSERT_TRUE (vornaHost::xscreen::click (origin + juce::Point<int> (256, 59 + 28 + 14)));
            EXPECT_TRUE (vornaTest::waitForScreenChange (presetMenuRows + origin, menu));
        }

        juce::AudioBuffer<float> after (vornaHost::makeTestSignal (2, 48000.0, 0.1));
        vornaHost::processInBlocks (plugin, after, 512);
        EXPECT_TRUE (vornaHost::measure (after).allFinite);
        plugin.releaseResources();
    }

    EXPECT_EQ (home.contents(), std::vector<std::string>()) << "nothing is created below the home folder";
}
