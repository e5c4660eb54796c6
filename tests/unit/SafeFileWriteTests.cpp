// Every file VORNA replaces goes through one safe write: presets, the factory presets and their manifest, the
// keyboard-shortcut switch. What it promises holds for each of them.

#include "FileSyncRecorder.h"
#include "PresetTestSupport.h"

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
struct Writer
{
    const char* what;
    std::function<bool (const juce::File&)> write;
};

class SafeFileWrites : public ::testing::Test
{
protected:
    std::vector<Writer> writers()
    {
        return {
            { "preset", [this] (const juce::File& f) { return processor.getPresetStore().savePresetFile (f).wasSaved(); } },
            { "factory preset or manifest", [] (const juce::File& f) { return nolSig::presets::writeDataToFile (f, "new\n", 4); } },
            { "shortcut switch", [] (const juce::File& f) { return nolUiShortcuts::writeShortcutsEnabled (nullptr, f, true); } },
        };
    }

    juce::File existingFile (const juce::String& name, mode_t mode) const
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("old"));
        EXPECT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);
        return file;
    }

    static mode_t modeOf (const juce::File& file)
    {
        struct stat info
        {
        };

        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    VornaAudioProcessor processor;
    juce::File folder = vornaTest::makeFreshFolder ("writes");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
};
} // namespace

// A preset the user made private stays private after the next save, and so does every other file replaced.
TEST_F (SafeFileWrites, ReplacingAFileKeepsItsPermissionBitsAndANewFileTakesTheUsualMode)
{
    const auto previousMask = ::umask (022);

    for (const auto& writer : writers())
    {
        for (const mode_t mode : { 0600, 0640, 0664 })
        {
            const auto file = existingFile (juce::String (writer.what) + " " + juce::String (mode), mode);
            ASSERT_TRUE (writer.write (file)) << writer.what;
            EXPECT_NE (file.loadFileAsString(), "old") << writer.what;
            EXPECT_EQ (modeOf (file), mode) << writer.what << " " << std::oct << mode;
        }

        const auto fresh = folder.getChildFile (juce::String (writer.what) + " new");
        ASSERT_TRUE (writer.write (fresh)) << writer.what;
        EXPECT_EQ (modeOf (fresh), 0644u) << writer.what;
    }

    ::umask (previousMask);

    // Nothing but the targets: no temporary file is left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) writers().size() * 4);
}

// A power cut after a save reported as done: the file's bytes and then its folder's new entry are on the disk.
TEST_F (SafeFileWrites, TheFolderIsFlushedAfterTheRename)
{
    for (const auto& writer : writers())
    {
        const auto file = existingFile (writer.what, 0644);
        bool replacedWhenFolderFlushed = false;

        FileSyncRecorder recorder ([&] (const FileSyncRecorder::Sync& sync) {
            if (sync.isFolder && sync.path == folder.getFullPathName())
                replacedWhenFolderFlushed = file.loadFileAsString() != "old";
        });

        ASSERT_TRUE (writer.write (file)) << writer.what;
        const auto syncs = recorder.getSyncs();

        ASSERT_GE (syncs.size(), 2u) << writer.what;
        const auto& data = syncs[syncs.size() - 2];
        const auto& entry = syncs.back();
        EXPECT_FALSE (data.isFolder) << writer.what;
        EXPECT_TRUE (data.path.contains ("-tmp-")) << writer.what << ": " << data.path;
        EXPECT_TRUE (entry.isFolder) << writer.what;
        EXPECT_EQ (entry.path, folder.getFullPathName()) << writer.what;
        EXPECT_TRUE (replacedWhenFolderFlushed) << writer.what;
    }
}
