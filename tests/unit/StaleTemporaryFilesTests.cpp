// A host killed while writing leaves temporary files; the first preset store of a process removes those older
// than a minute from the folders saves, syncs and the settings writers write into, and keeps the fresh ones (a
// write in another process may be making them right now). Only names VORNA's writes make count: nothing a user
// named is touched.

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/ShippedPresetSync.h"
#include "processor/presets/StaleTemporaryFiles.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace nolSig::presets;

namespace
{
class StaleTemporaryFiles : public ::testing::Test
{
protected:
    void make (const juce::File& f, bool old) const
    {
        ASSERT_TRUE (f.create().wasOk()) << f.getFullPathName();
        ASSERT_TRUE (f.replaceWithText ("x"));

        if (old)
            ASSERT_TRUE (f.setLastModificationTime (stale));
    }

    static void link (const juce::File& target, const juce::File& linkFile)
    {
        ASSERT_TRUE (target.createSymbolicLink (linkFile, true)) << linkFile.getFullPathName();
    }

    const juce::Time stale = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);
};
} // namespace

TEST_F (StaleTemporaryFiles, OnlyStaleOnesOfOursGoFromThePresetFoldersAndTheSettingsFolder)
{
    const auto maker = vornaTest::makeFreshFolder ("tidy").getChildFile ("nolSig");
    const auto root = maker.getChildFile ("VORNA/Presets");
    const auto outside = maker.getSiblingFile ("Outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("User").createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("Factory").createDirectory().wasOk());
    link (outside, root.getChildFile ("User/Linked"));

    const auto temporaryFor = [&] (const char* path) { return temporaryFileFor (maker.getChildFile (path)).getRelativePathFrom (maker); };

    // Paths below the maker folder ("nolSig").
    const juce::StringArray removed {
        temporaryFor ("VORNA/Presets/User/Song.nol"), temporaryFor ("VORNA/Presets/Factory/Heat.nol"),
        temporaryFor ("VORNA/Presets/.nolSig-shipped-presets-v1.txt"), temporaryFor ("VORNA/Presets/User/Take_temp20240101.nol"),
        "VORNA/Presets/User/.Song.nol-tmp-00000000",
        // The interface-size settings and the shortcut switch.
        temporaryFor ("Rescale-VORNA.settings"), temporaryFor ("Rescale-VORNA-Shortcuts.pref"), ".Rescale-VORNA.settings-tmp-00000000"
    };
    const juce::StringArray keptStale {
        // Names users give (or earlier versions' temporary-file guesses): presets and notes of theirs.
        "VORNA/Presets/User/Song_temp1a2b3c4d.nol", "VORNA/Presets/User/Mix_tempcafebabe.nol",
        "VORNA/Presets/Factory/Velvet Grind_temp0badf00d.nol", "VORNA/Presets/Factory/.Heat_tempabcdef12.nol",
        "VORNA/Presets/.nolSig-shipped-presets-v1_temp12345678.txt", "VORNA/Presets/User/.notes-tmp-20240101",
        "VORNA/Presets/User/.notes.txt-tmp-1a2b3c4d", "VORNA/Presets/.nolSig-shipped-presets-v1.txt-tmp-0f0f0f0f",
        // Not quite the form a write makes.
        "VORNA/Presets/User/.Song.nol-tmp-123", "VORNA/Presets/User/.Song.nol-tmp-1a2b3c4dx",
        "VORNA/Presets/User/.Song.nol-tmp-1A2B3C4D", "VORNA/Presets/User/Song.nol-tmp-1a2b3c4d",
        ".Rescale-VORNA.settings-tmp-1A2B3C4D", ".Rescale-VORNA.settings-tmp-notes", "Rescale-VORNA.settings-tmp-1a2b3c4d",
        ".Rescale-VORNA-Shortcuts.pref-tmp-1a2b3c4d.bak", ".Rescale-VORNA.settings.bak-tmp-1a2b3c4d",
        // Another product's settings, and preset names outside the preset folders: not the settings writers'.
        ".Rescale-OTHER.settings-tmp-1a2b3c4d", ".Song.nol-tmp-1a2b3c4d", "..nolSig-shipped-presets-v1.txt-tmp-1a2b3c4d",
        // Below the folders writes land in: never looked at, so a large library costs nothing.
        "VORNA/Presets/User/Sub/.Lead.nol-tmp-00000000", "VORNA/.Rescale-VORNA.settings-tmp-00000000",
        // The files themselves.
        "VORNA/Presets/User/Song.nol", "Rescale-VORNA.settings", "Rescale-VORNA-Shortcuts.pref"
    };
    const juce::StringArray fresh { "VORNA/Presets/User/.Fresh.nol-tmp-1a2b3c4d",
                                    "VORNA/Presets/..nolSig-shipped-presets-v1.txt-tmp-12345678",
                                    ".Rescale-VORNA-Shortcuts.pref-tmp-0badf00d" };

    for (const auto& path : removed)
        make (maker.getChildFile (path), true);

    for (const auto& path : keptStale)
        make (maker.getChildFile (path), true);

    for (const auto& path : fresh)
        make (maker.getChildFile (path), false);

    // Not regular files, or reached only through a link: never removed.
    const juce::StringArray notRegular { "VORNA/Presets/User/.Dir.nol-tmp-1a2b3c4d", ".Rescale-VORNA.settings-tmp-0000dead" };
    const juce::StringArray links { "VORNA/Presets/User/.Link.nol-tmp-1a2b3c4d", ".Rescale-VORNA-Shortcuts.pref-tmp-0000beef" };

    for (const auto& path : notRegular)
    {
        ASSERT_TRUE (maker.getChildFile (path).createDirectory().wasOk());
        ASSERT_TRUE (maker.getChildFile (path).setLastModificationTime (stale));
    }

    make (outside.getChildFile (".Out.nol-tmp-1a2b3c4d"), true);

    for (const auto& path : links)
        link (outside.getChildFile (".Out.nol-tmp-1a2b3c4d"), maker.getChildFile (path));

    staleTemporaryFilesRemoved = 0; // as in a freshly loaded module
    removeStaleTemporaryFilesOnce (root, maker, "VORNA");

    for (const auto& path : removed)
        EXPECT_FALSE (maker.getChildFile (path).exists()) << path;

    for (const auto& path : keptStale)
        EXPECT_TRUE (maker.getChildFile (path).existsAsFile()) << path;

    for (const auto& path : fresh)
        EXPECT_TRUE (maker.getChildFile (path).existsAsFile()) << path;

    for (const auto& path : notRegular)
        EXPECT_TRUE (maker.getChildFile (path).isDirectory()) << path;

    for (const auto& path : links)
        EXPECT_TRUE (maker.getChildFile (path).isSymbolicLink()) << path;

    EXPECT_TRUE (outside.getChildFile (".Out.nol-tmp-1a2b3c4d").existsAsFile());

    // Once per process: later instances don't look again.
    make (maker.getChildFile (removed[0]), true);
    make (maker.getChildFile (removed[5]), true);
    removeStaleTemporaryFilesOnce (root, maker, "VORNA");
    EXPECT_TRUE (maker.getChildFile (removed[0]).existsAsFile());
    EXPECT_TRUE (maker.getChildFile (removed[5]).existsAsFile());
}

// What the settings writers of a killed host left: the next plug-in instance of a fresh process tidies it.
TEST_F (StaleTemporaryFiles, ThePluginRemovesWhatCutOffSettingsWritesLeft)
{
    const auto settings = nolRescale::InterfaceSizeSettings ("Rescale-VORNA").getFile();
    const auto shortcuts = nolUiShortcuts::getShortcutsSettingsFile ("VORNA");
    ASSERT_EQ (settings.getParentDirectory(), shortcuts.getParentDirectory());

    const juce::Array<juce::File> leftovers { temporaryFileFor (settings), temporaryFileFor (shortcuts) };
    const juce::Array<juce::File> kept { temporaryFileFor (shortcuts), settings.getSiblingFile (".Rescale-VORNA.settings-tmp-mine") };

    for (const auto& file : leftovers)
        make (file, true);

    make (kept[0], false);
    make (kept[1], true);

    staleTemporaryFilesRemoved = 0; // as in a freshly loaded module
    const VornaAudioProcessor processor;

    for (const auto& file : leftovers)
        EXPECT_FALSE (file.exists()) << file.getFileName();

    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFileName();

    for (const auto& file : kept)
        file.deleteFile();
}
