// Where the per-user application-data folder is, from the environment, and that finding it never blocks.

#include "FifoWatchdog.h"
#include "PresetTestSupport.h"
#include "ScopedEnvironmentVariable.h"
#include "TestSupport.h"
#include "processor/VornaAudioProcessor.h"
#include "processor/platform/Platform.h"
#include "processor/presets/PresetStore.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using vornaTest::ScopedEnvironmentVariable;

namespace
{
// HOME at a fresh folder with XDG_CONFIG_HOME unset, for the test's lifetime.
class AppDataFolder : public ::testing::Test
{
protected:
    // The folder does not exist until here, so a failure to create it stops the test.
    void SetUp() override { ASSERT_TRUE (home.createDirectory()); }
    void TearDown() override { home.deleteRecursively(); }

    juce::File home = vornaTest::makeFreshFolder ("app-data-home");
    // Members initialise in declaration order, so `home` already has its path when HOME is pointed
    // at it.
    ScopedEnvironmentVariable homeVariable { "HOME", home.getFullPathName().toRawUTF8() };
    // A null value unsets the variable for the fixture's lifetime.
    ScopedEnvironmentVariable configHome { "XDG_CONFIG_HOME", nullptr };
};

juce::String describe (const std::optional<juce::File>& folder)
{
    return folder.has_value() ? folder->getFullPathName() : juce::String ("(unavailable)");
}
} // namespace

TEST_F (AppDataFolder, FollowsTheXdgBaseDirectoryRule)
{
    const auto homePath = home.getFullPathName().toStdString();

    struct Case
    {
        const char* what;
        std::optional<std::string> xdgConfigHome; // nothing: unset
        std::optional<std::string> homeValue;     // nothing: the fixture's home
        std::optional<std::string> expected;      // nothing: unavailable
    };

    // The rules these cases pin: an empty or relative XDG_CONFIG_HOME falls back to HOME's
    // ".config"; trailing slashes are dropped; a chosen path that is not UTF-8 makes the folder
    // unavailable, while an absolute XDG_CONFIG_HOME wins over a non-UTF-8 HOME; a relative HOME
    // gives nothing.
    const Case cases[] = {
        { "unset", std::nullopt, std::nullopt, homePath + "/.config" },
        { "empty", "", std::nullopt, homePath + "/.config" },
        { "absolute", "/tmp/vorna-xdg/conf", std::nullopt, "/tmp/vorna-xdg/conf" },
        { "absolute, trailing slash", "/tmp/vorna-xdg/conf/", std::nullopt, "/tmp/vorna-xdg/conf" },
        { "relative: invalid, ignored", "conf", std::nullopt, homePath + "/.config" },
        { "dot-relative: invalid, ignored", "./conf", std::nullopt, homePath + "/.config" },
        { "absolute, not UTF-8", "/tmp/h-\xe9t\xe9", std::nullopt, std::nullopt },
        { "absolute, UTF-8 beyond ASCII", "/tmp/h-\xc3\xa9t\xc3\xa9", std::nullopt, "/tmp/h-\xc3\xa9t\xc3\xa9" },
        { "absolute, over a home that is not UTF-8", "/tmp/vorna-xdg", "/tmp/h-\xe9t\xe9", "/tmp/vorna-xdg" },
        { "home not UTF-8", std::nullopt, "/tmp/h-\xe9t\xe9", std::nullopt },
        { "home UTF-8 beyond ASCII", std::nullopt, "/tmp/h-\xc3\xa9t\xc3\xa9", "/tmp/h-\xc3\xa9t\xc3\xa9/.config" },
        { "home with a trailing slash", std::nullopt, "/tmp/h/", "/tmp/h/.config" },
        { "home relative", std::nullopt, "relative/home", std::nullopt },
        { "home at the root", std::nullopt, "/", "/.config" },
    };

    for (const auto& c : cases)
    {
        // Both variables are set per case and restored at the end of each iteration, so no case
        // leaks into the next.
        ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", c.xdgConfigHome ? c.xdgConfigHome->c_str() : nullptr);
        ScopedEnvironmentVariable h ("HOME", c.homeValue ? c.homeValue->c_str() : homePath.c_str());
        const auto folder = nolSig::platform::getUserApplicationDataDirectory();

        if (c.expected.has_value())
            EXPECT_EQ (describe (folder), juce::String::fromUTF8 (c.expected->c_str())) << c.what;
        else
            EXPECT_FALSE (folder.has_value()) << c.what << ": " << describe (folder);
    }
}

TEST_F (AppDataFolder, WithoutHomeThePasswordDatabaseGivesIt)
{
    const auto* entry = ::getpwuid (::getuid());

    // The fallback can only be checked where the password database gives an absolute home.
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no absolute home in the password database";

    const auto expected = juce::String::fromUTF8 (entry->pw_dir) + "/.config";

    for (const char* value : { (const char*) nullptr, "" })
    {
        ScopedEnvironmentVariable h ("HOME", value);
        // The expected path goes through juce::File so it is compared in the same form `describe`
        // produces.
        EXPECT_EQ (describe (nolSig::platform::getUserApplicationDataDirectory()), juce::File (expected).getFullPathName())
            << (value == nullptr ? "unset" : "empty");
    }
}

TEST_F (AppDataFolder, TheFilesOfThePluginLieInIt)
{
    const auto config = vornaTest::makeFreshFolder ("xdg-config");
    ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8());

    VornaAudioProcessor processor;
    // Every file the plugin keeps lies under XDG_CONFIG_HOME's "nolSig" folder.
    EXPECT_EQ (processor.getPresetStore().rootDir, config.getChildFile ("nolSig/VORNA/Presets"));
    // Building the processor puts the factory preset in place.
    EXPECT_TRUE (processor.getPresetStore().factoryDir.getChildFile ("Default.nol").existsAsFile());
    EXPECT_EQ (nolRescale::InterfaceSizeSettings ("Rescale-VORNA").getFile(), config.getChildFile ("nolSig/Rescale-VORNA.settings"));
    EXPECT_EQ (nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), config.getChildFile ("nolSig/Rescale-VORNA-Shortcuts.pref"));
    // Nothing falls back to HOME's ".config" while XDG_CONFIG_HOME is set.
    EXPECT_FALSE (home.getChildFile (".config").exists());
    // This folder is not the fixture's home, so TearDown would not remove it.
    config.deleteRecursively();
}

// The framework's own lookup reads ~/.config/user-dirs.dirs whole, with a blocking open.
TEST_F (AppDataFolder, AFifoAsUserDirsDirsBlocksNothing)
{
    ASSERT_TRUE (home.getChildFile (".config").createDirectory());
    // An open for reading of a FIFO blocks until something writes to it, so any blocking read of
    // this file would hang.
    vornaTest::FifoWatchdog fifo (home.getChildFile (".config/user-dirs.dirs").getFullPathName().toStdString());
    ASSERT_TRUE (fifo.wasCreated());

    std::unique_ptr<VornaAudioProcessor> processor;
    std::unique_ptr<nolSig::presets::PresetStore> store;
    int percent = 0;
    // Starts at 1, so any change made by the read would show.
    std::atomic<int> shortcuts { 1 };

    // Everything that locates the app-data folder runs inside the watchdog: building the processor
    // and a store, and reading the size and shortcut settings.
    EXPECT_TRUE (fifo.returnsPromptly ([&] {
        processor = std::make_unique<VornaAudioProcessor>();
        store = std::make_unique<nolSig::presets::PresetStore> (processor->getParameterState(), "nolSig", "VORNA",
                                                                &processor->getSlotBank(), nullptr);
        percent = nolRescale::InterfaceSizeSettings ("Rescale-VORNA").readPercent();
        nolUiShortcuts::readShortcutsEnabled (&shortcuts, "VORNA");
    }));

    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->rootDir, home.getChildFile (".config/nolSig/VORNA/Presets"));
    // The factory presets are still found with the FIFO in place.
    EXPECT_TRUE (store->getAllPresetTags().contains ("Factory/Heat"));
    // With no settings file the size reads as 100 percent and the shortcut flag keeps its value.
    EXPECT_EQ (percent, 100);
    EXPECT_EQ (shortcuts.load(), 1);

    // The store holds the processor's parameter state and slot bank, so it is destroyed first.
    store.reset();
    processor.reset();
}
