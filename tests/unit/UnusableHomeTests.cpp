// A home folder whose path is not UTF-8: the framework can't name anything below it, so presets and the
// per-user settings are unavailable and nothing may crash or be created there. A UTF-8 home beyond ASCII works.

#include "PresetTestSupport.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedLatin1Home.h"
#include "processor/VornaAudioProcessor.h"
#include "processor/presets/PresetStore.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using SaveResult = nolSig::presets::PresetSaveResult;

// Plays a sine through the processor; true when the output is finite and not silent.
bool playsSound (VornaAudioProcessor& processor)
{
    // Each call prepares at 48 kHz with 256-sample blocks and releases at the end, so the
    // processor can be reused afterwards.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    bool finite = true;

    for (int block = 0; block < 20; ++block)
    {
        // The phase runs on across blocks because the sample index is block * 256 + i.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 0.3f * std::sin (0.05f * (float) (block * 256 + i)));

        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                finite = finite && std::isfinite (buffer.getSample (c, i));

        // Keeps the largest magnitude over both channels of every block.
        peak = std::max (peak, buffer.getMagnitude (0, 256));
    }

    processor.releaseResources();
    // Passes only if every sample was finite and the peak exceeded 0.01.
    return finite && peak > 0.01f;
}
} // namespace

TEST (UnusableHome, TheProcessorPlaysAndEveryPresetActionFailsSafely)
{
    // A home folder with a Latin-1 path is in effect for this scope.
    vornaTest::ScopedLatin1Home home;
    ASSERT_TRUE (home.wasCreated());
    // The flag is cleared first, so the later check proves this construction set it.
    nolSig::presets::factoryPresetsUpdateFailed = false;

    VornaAudioProcessor processor;
    auto& store = processor.getPresetStore();

    // With no usable home, the store reports itself unavailable and every directory is an empty
    // File.
    EXPECT_FALSE (store.isAvailable());
    EXPECT_EQ (store.rootDir, juce::File());
    EXPECT_EQ (store.factoryDir, juce::File());
    EXPECT_EQ (store.userDir, juce::File());
    EXPECT_TRUE (nolSig::presets::factoryPresetsUpdateFailed.load()) << "the preset menu shows its warning";
    EXPECT_TRUE (playsSound (processor));

    EXPECT_TRUE (store.getAllPresetTags().isEmpty());
    EXPECT_FALSE (store.loadDefaultPreset());

    // Prefixed, bare, relative and absolute tags all map to no file, and loading that empty file
    // fails.
    for (const auto* tag : { "Factory/Default", "Default", "User/Song", "Song", "../x", "/etc/passwd" })
    {
        EXPECT_EQ (store.getFileForPresetTag (tag), juce::File()) << tag;
        EXPECT_FALSE (store.loadPresetFile (store.getFileForPresetTag (tag))) << tag;
    }

    EXPECT_FALSE (store.installEmbeddedPreset ("Heat.nol", store.getEmbeddedPresetData ("Heat.nol"), true));
    // Returns nothing; whether it wrote anything is checked through home.contents at the end.
    store.writeDefaultPreset();

    // The name is fine, there is nowhere to save it: the save dialog's "try again" report, not "Invalid Name".
    juce::String tag = "unchanged";
    // A valid name still fails because no folder can be made, and the output tag is cleared.
    const auto saved = store.saveUserPreset ("Song", tag);
    EXPECT_EQ (saved.code, SaveResult::parentFolderNotCreated);
    EXPECT_EQ (saved.message, "Failed to create preset parent directory.");
    EXPECT_TRUE (tag.isEmpty());

    // A blank name is rejected as invalid before any folder is needed.
    const auto empty = store.saveUserPreset ("  ", tag);
    EXPECT_EQ (empty.code, SaveResult::invalidName);

    // None of the calls above may leave anything below the home folder.
    EXPECT_EQ (home.contents(), std::vector<std::string>()) << "nothing is created below the home folder";
}

TEST (UnusableHome, InterfaceSizeAndShortcutSwitchStayUnused)
{
    vornaTest::ScopedLatin1Home home;
    ASSERT_TRUE (home.wasCreated());

    // The settings have no file: reading falls back to 100, writing fails, and the value read
    // stays 100.
    const nolRescale::InterfaceSizeSettings settings ("Rescale-VORNA");
    EXPECT_EQ (settings.getFile(), juce::File());
    EXPECT_EQ (settings.readPercent(), 100);
    EXPECT_FALSE (settings.writePercent (150));
    EXPECT_EQ (settings.readPercent(), 100);

    EXPECT_EQ (nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), juce::File());
    // The read fails and leaves the starting value of 1 in place.
    std::atomic<int> state { 1 };
    EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&state, "VORNA"));
    EXPECT_EQ (state.load(), 1) << "the project's choice stands";

    // A toggle still switches this instance, as after any failed write.
    EXPECT_FALSE (nolUiShortcuts::writeShortcutsEnabled (&state, nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), false));
    EXPECT_EQ (state.load(), 2);

    EXPECT_EQ (home.contents(), std::vector<std::string>());
}

TEST (UnusableHome, AUtf8HomeBeyondAsciiKeepsWorking)
{
    // A fresh home folder whose name holds non-ASCII characters in valid UTF-8.
    const auto home = vornaTest::makeFreshFolder (juce::String::fromUTF8 ("h-\xc3\xa9t\xc3\xa9"));
    ASSERT_TRUE (home.createDirectory());
    vornaTest::ScopedEnvironmentVariable homeVariable ("HOME", home.getFullPathName().toRawUTF8());
    // XDG_CONFIG_HOME is unset so the config path is built from HOME, as the expected rootDir
    // shows.
    vornaTest::ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", nullptr);

    {
        VornaAudioProcessor processor;
        auto& store = processor.getPresetStore();
        ASSERT_TRUE (store.isAvailable());
        EXPECT_EQ (store.rootDir, home.getChildFile (".config/nolSig/VORNA/Presets"));
        EXPECT_TRUE (playsSound (processor));

        const auto tags = store.getAllPresetTags();
        // Ten tags, one for each shipped file, as the loop below checks.
        EXPECT_EQ (tags.size(), 10);

        for (const auto& name : vornaTest::shippedFileNames())
            EXPECT_TRUE (tags.contains ("Factory/" + name.upToLastOccurrenceOf (".nol", false, false))) << name;

        juce::String tag;
        // Saves, lists, loads and deletes a user preset with a non-ASCII name.
        ASSERT_TRUE (store.saveUserPreset (juce::String::fromUTF8 ("Caf\xc3\xa9"), tag).wasSaved());
        EXPECT_TRUE (store.getAllPresetTags().contains (tag));
        EXPECT_TRUE (store.loadPresetFile (store.getFileForPresetTag (tag)));
        EXPECT_TRUE (store.getFileForPresetTag (tag).deleteFile());
        EXPECT_FALSE (store.getAllPresetTags().contains (tag));

        const nolRescale::InterfaceSizeSettings settings ("Rescale-VORNA");
        EXPECT_TRUE (settings.writePercent (150));
        EXPECT_EQ (settings.readPercent(), 150);

        std::atomic<int> state { 1 };
        EXPECT_TRUE (nolUiShortcuts::writeShortcutsEnabled (&state, nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), false));
        // Resetting to 1 shows that the following read takes its value from the written file.
        state = 1;
        EXPECT_TRUE (nolUiShortcuts::readShortcutsEnabled (&state, "VORNA"));
        EXPECT_EQ (state.load(), 2);
    }

    // The processor's scope has closed, so it is destroyed before its folder is removed.
    home.deleteRecursively();
}
