/*
 * Tests for the file that holds the keyboard-shortcut switch: where it lives, the exact bytes a
 * read accepts, reads that fail without touching the state, writes that store the atomic first and
 * replace the file whole, and the file overriding a restored project. Every test works on the
 * fixture's single path, and both SetUp and TearDown remove its folder, so no test sees another's
 * file. A read stores 3 for "1\n" and 2 for "0\n"; a write stores the same values.
 */
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace vornaTest;

namespace
{
class ShortcutSwitchFileTest : public ::testing::Test
{
protected:
    // Removing the folder first makes the "missing" cases real even if an earlier run crashed
    // before TearDown.
    void SetUp() override { file.getParentDirectory().deleteRecursively(); }
    void TearDown() override
    {
        // A test can leave the folder at 0555, so write permission is restored before
        // deleteRecursively tries to remove its entries.
        chmod (file.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
        file.getParentDirectory().deleteRecursively();
    }

    void writeBytes (const std::string& bytes)
    {
        // The loop in the byte-cases test calls this repeatedly, so creating the folder must also
        // pass when it already exists.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    juce::File file = nolUiShortcuts::getShortcutsSettingsFile ("VORNA");
};
} // namespace

TEST_F (ShortcutSwitchFileTest, LivesBesideTheInterfaceSizeSettings)
{
    EXPECT_EQ (file, getTestHome().getChildFile (".config/nolSig/Rescale-VORNA-Shortcuts.pref"));
}

TEST_F (ShortcutSwitchFileTest, OnlyTwoExactBytesAreAValidSwitch)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // A value of 1 means the read must leave the state untouched and report failure.
        int stateAfter; // from the initial 1
    };

    const Case cases[] = {
        { "on", "1\n", 3 },
        { "off", "0\n", 2 },
        { "digit alone", "1", 1 },
        { "CR LF", "1\r\n", 1 },
        { "CR", "1\r", 1 },
        { "extra byte", "0\n\n", 1 },
        { "long file", "1\n" + std::string (5000, 'x'), 1 },
        { "other digit", "2\n", 1 },
        { "letter", "y\n", 1 },
        { "empty", "", 1 },
        { "NUL", std::string ("\0\n", 2), 1 },
    };

    for (const auto& c : cases)
    {
        writeBytes (c.bytes);
        // Each case gets a fresh atomic, so a stored value cannot leak into the next case.
        std::atomic<int> state { 1 };
        // The read must return true exactly when it stored something. For "1\r\n", the state stays
        // 1 and the call must return false.
        EXPECT_EQ (nolUiShortcuts::readShortcutsEnabled (&state, juce::String ("VORNA")), c.stateAfter != 1) << c.name;
        EXPECT_EQ (state.load(), c.stateAfter) << c.name;
    }
}

TEST_F (ShortcutSwitchFileTest, AFileThatCannotBeReadLeavesTheStateAlone)
{
    std::atomic<int> state { 0 };
    // SetUp removed the folder, so this first read finds no file at all.
    EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&state, file)) << "missing";

    ASSERT_TRUE (file.createDirectory());
    EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&state, file)) << "a folder";
    ASSERT_TRUE (file.deleteRecursively());

    // Opening a FIFO with no writer can block, so this case checks that the read returns false
    // instead of hanging.
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&state, file)) << "a FIFO, without blocking";
    ASSERT_TRUE (file.deleteFile());

    // Root ignores permission bits and could still read a mode-0 file, so the unreadable case runs
    // only for other users.
    if (geteuid() != 0)
    {
        writeBytes ("1\n");
        ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
        EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&state, file)) << "unreadable";
    }

    // None of the failing reads above may write to the state.
    EXPECT_EQ (state.load(), 0);
}

TEST_F (ShortcutSwitchFileTest, WritingStoresTheStateFirstAndReplacesTheFileWhole)
{
    std::atomic<int> state { 1 };

    for (const bool enabled : { false, true, false })
    {
        ASSERT_TRUE (nolUiShortcuts::writeShortcutsEnabled (&state, file, enabled));
        EXPECT_EQ (state.load(), enabled ? 3 : 2);

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (bytes.toString(), enabled ? "1\n" : "0\n");
    }

    // The garbage is longer than two bytes, so a write that overwrote in place without truncating
    // would leave size greater than 2.
    writeBytes ("garbage that is much longer than two bytes");
    ASSERT_TRUE (nolUiShortcuts::writeShortcutsEnabled (&state, file, true));
    EXPECT_EQ (file.getSize(), 2);

    // A separate atomic confirms the written bytes parse as a valid switch.
    std::atomic<int> reader { 0 };
    EXPECT_TRUE (nolUiShortcuts::readShortcutsEnabled (&reader, file));
    EXPECT_EQ (reader.load(), 3);
}

TEST_F (ShortcutSwitchFileTest, AFailedWriteStillChangesTheStateAndLeavesNothingBehind)
{
    const auto folder = file.getParentDirectory();
    std::atomic<int> state { 3 };

    // A folder with content where the file should be cannot be replaced.
    ASSERT_TRUE (file.getChildFile ("keep").create().wasOk());
    EXPECT_FALSE (nolUiShortcuts::writeShortcutsEnabled (&state, file, false));
    // The atomic already holds the new value even though the file could not be written.
    EXPECT_EQ (state.load(), 2) << "the state changes before any file work";
    EXPECT_TRUE (file.getChildFile ("keep").existsAsFile());
    // The parent must hold only the blocking folder, so a failed write removes anything it created
    // beside the target.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";
    ASSERT_TRUE (file.deleteRecursively());

    // A parent that cannot be made.
    const auto plainFile = folder.getChildFile ("plain-file");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    // The parent path is a regular file and cannot become a directory, yet the state still moves
    // to 3.
    EXPECT_FALSE (nolUiShortcuts::writeShortcutsEnabled (&state, plainFile.getChildFile ("switch.pref"), true));
    EXPECT_EQ (state.load(), 3);

    if (geteuid() == 0)
        return; // root writes into read-only folders

    writeBytes ("1\n");
    // A read-only folder stops the write from creating anything in it, so the old contents must
    // survive untouched.
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    EXPECT_FALSE (nolUiShortcuts::writeShortcutsEnabled (&state, file, false));
    chmod (folder.getFullPathName().toRawUTF8(), 0755);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "1\n") << "the old file stays";
}

TEST_F (ShortcutSwitchFileTest, TheFileWinsOverTheProjectOnceRead)
{
    // A project saved with shortcuts off.
    VornaAudioProcessor saved;
    // Stores 0 straight into the switch word, so the saved project carries shortcuts off.
    saved.getKeyboardShortcutSwitch().word().store (0);
    const auto project = saveState (saved);

    // Restored before the file is read: the project decides, then the file overrides it.
    VornaAudioProcessor early;
    restoreState (early, project);
    EXPECT_EQ (early.getKeyboardShortcutSwitch().word().load(), 0);
    writeBytes ("1\n");
    // This overload takes the name rather than a file and resolves it to the same path the fixture
    // wrote.
    ASSERT_TRUE (nolUiShortcuts::readShortcutsEnabled (&early.getKeyboardShortcutSwitch().word(), juce::String ("VORNA")));
    EXPECT_EQ (early.getKeyboardShortcutSwitch().word().load(), 3);

    // Restored after the file was read: the project no longer changes it.
    restoreState (early, project);
    // Once the file has set the state to 3, restoring the project again leaves it at 3.
    EXPECT_EQ (early.getKeyboardShortcutSwitch().word().load(), 3);

    // Without a valid file the project keeps deciding.
    writeBytes ("1");
    VornaAudioProcessor noFile;
    EXPECT_FALSE (nolUiShortcuts::readShortcutsEnabled (&noFile.getKeyboardShortcutSwitch().word(), juce::String ("VORNA")));
    restoreState (noFile, project);
    EXPECT_EQ (noFile.getKeyboardShortcutSwitch().word().load(), 0);
}
