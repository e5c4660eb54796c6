// Every file VORNA replaces goes through one safe write: presets, the factory presets and their manifest, the
// interface-size settings and the keyboard-shortcut switch. What it promises holds for each of them.

#include "FileSyncRecorder.h"
#include "PresetTestSupport.h"

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
struct Writer
{
    const char* what;
    juce::File target;
    std::function<bool()> write;
};

class SafeFileWrites : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }

    std::vector<Writer> writers()
    {
        const auto preset = folder.getChildFile ("Song.nol");
        const auto manifest = folder.getChildFile (nolSig::presets::manifestFileName);
        const auto shortcuts = folder.getChildFile ("Rescale-VORNA-Shortcuts.pref");

        return {
            { "preset", preset, [this, preset] { return processor.getPresetStore().savePresetFile (preset).wasSaved(); } },
            { "factory preset or manifest", manifest, [manifest] { return nolSig::presets::writeDataToFile (manifest, "new\n", 4); } },
            { "interface size", settings.getFile(), [this] { return settings.writePercent (150); } },
            { "shortcut switch", shortcuts, [shortcuts] { return nolUiShortcuts::writeShortcutsEnabled (nullptr, shortcuts, true); } },
        };
    }

    struct FileState
    {
        mode_t mode = 0;
        ino_t inode = 0;
    };

    static FileState stateOf (const juce::File& file)
    {
        struct stat info
        {
        };

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return {};

        return { info.st_mode & 07777, info.st_ino };
    }

    VornaAudioProcessor processor;
    nolRescale::InterfaceSizeSettings settings { "Rescale-VORNA" };
    juce::File folder = vornaTest::makeFreshFolder ("writes");
};
} // namespace

// A preset the user made private stays private after the next save, and so does every other file replaced.
TEST_F (SafeFileWrites, ReplacingAFileKeepsItsPermissionBitsAndANewFileTakesTheUsualMode)
{
    const auto previousMask = ::umask (022);

    for (const auto& writer : writers())
    {
        writer.target.deleteFile();
        ASSERT_TRUE (writer.write()) << writer.what;
        EXPECT_EQ (stateOf (writer.target).mode, 0644u) << writer.what << ": a new file";

        for (const mode_t mode : { 0600, 0640, 0664 })
        {
            ASSERT_EQ (::chmod (writer.target.getFullPathName().toRawUTF8(), mode), 0);
            const auto before = stateOf (writer.target);
            ASSERT_TRUE (writer.write()) << writer.what;

            const auto after = stateOf (writer.target);
            EXPECT_NE (after.inode, before.inode) << writer.what << ": not replaced";
            EXPECT_EQ (after.mode, mode) << writer.what << " " << std::oct << mode;
        }

        // Nothing but the target: no temporary file is left behind.
        EXPECT_EQ (writer.target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*-tmp-*").size(), 0) << writer.what;
    }

    ::umask (previousMask);
}

// A power cut after a write reported as done: the file's bytes and then its folder's new entry are on the disk.
TEST_F (SafeFileWrites, TheFolderIsFlushedAfterTheRename)
{
    for (const auto& writer : writers())
    {
        ASSERT_TRUE (writer.write()) << writer.what;
        const auto folderOfTarget = writer.target.getParentDirectory().getFullPathName();
        const auto inodeBefore = stateOf (writer.target).inode;
        bool replacedWhenFolderFlushed = false;

        FileSyncRecorder recorder ([&] (const FileSyncRecorder::Sync& sync) {
            if (sync.isFolder && sync.path == folderOfTarget)
                replacedWhenFolderFlushed = stateOf (writer.target).inode != inodeBefore;
        });

        ASSERT_TRUE (writer.write()) << writer.what;
        const auto syncs = recorder.getSyncs();

        ASSERT_GE (syncs.size(), 2u) << writer.what;
        const auto& data = syncs[syncs.size() - 2];
        const auto& entry = syncs.back();
        EXPECT_FALSE (data.isFolder) << writer.what;
        EXPECT_TRUE (data.path.contains ("-tmp-")) << writer.what << ": " << data.path;
        EXPECT_TRUE (entry.isFolder) << writer.what;
        EXPECT_EQ (entry.path, folderOfTarget) << writer.what;
        EXPECT_TRUE (replacedWhenFolderFlushed) << writer.what;
    }
}
