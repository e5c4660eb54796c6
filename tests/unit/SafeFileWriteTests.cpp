// Every file VORNA replaces goes through one safe write: presets, the factory presets and their manifest, the
// interface-size settings and the keyboard-shortcut switch. What it promises holds for each of them.

#include "FileSyncRecorder.h"
#include "OrdinaryUser.h"
#include "PresetTestSupport.h"

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
struct Writer
{
    const char* what;
    juce::File target;
    std::function<bool()> write;
    bool usersOwn = true; // a file the user may protect; not VORNA's own record of what it shipped
};

// An access-control list as the system stores it in "system.posix_acl_access": a version, then for each entry
// its tag, rights and id, all little-endian.
struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id = 0xffffffff;
};

constexpr std::uint16_t aclOwner = 0x01, aclNamedUser = 0x02, aclOwningGroup = 0x04, aclMask = 0x10, aclOthers = 0x20;
constexpr const char* aclAttribute = "system.posix_acl_access";

std::string aclBlob (const std::vector<AclEntry>& entries)
{
    std::string blob;
    const auto put = [&blob] (std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            blob += (char) ((value >> (8 * i)) & 0xff);
    };

    if (entries.empty())
        return blob;

    put (2, 4);

    for (const auto& entry : entries)
    {
        put (entry.tag, 2);
        put (entry.rights, 2);
        put (entry.id, 4);
    }

    return blob;
}

std::string aclOf (const juce::File& file)
{
    char buffer[1024] {};
    const auto size = ::lgetxattr (file.getFullPathName().toRawUTF8(), aclAttribute, buffer, sizeof (buffer));
    return size > 0 ? std::string (buffer, (size_t) size) : std::string();
}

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
            { "factory preset or manifest", manifest, [manifest] { return nolSig::presets::writeDataToFile (manifest, "new\n", 4); }, false },
            { "interface size", settings.getFile(), [this] { return settings.writePercent (150); } },
            { "shortcut switch", shortcuts, [shortcuts] { return nolUiShortcuts::writeShortcutsEnabled (nullptr, shortcuts, true); } },
        };
    }

    struct FileState
    {
        mode_t mode = 0;
        ino_t inode = 0;
        uid_t owner = 0;
        gid_t group = 0;
    };

    static FileState stateOf (const juce::File& file)
    {
        struct stat info
        {
        };

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return {};

        return { info.st_mode & 07777, info.st_ino, info.st_uid, info.st_gid };
    }

    // The writers' folders belong to the ordinary user while it lives (it must be able to write there), and
    // their files reach it through the test HOME.
    class FoldersOfOrdinaryUser
    {
    public:
        FoldersOfOrdinaryUser (const juce::Array<juce::File>& foldersToHand, const vornaTest::OrdinaryUser& user)
            : folders (foldersToHand)
        {
            for (const auto& f : folders)
                ok = ok && f.createDirectory().wasOk() && ::chown (f.getFullPathName().toRawUTF8(), user.uid, user.gid) == 0;
        }

        ~FoldersOfOrdinaryUser()
        {
            for (const auto& f : folders)
            {
                ::chmod (f.getFullPathName().toRawUTF8(), 0755);
                ::chown (f.getFullPathName().toRawUTF8(), ::geteuid(), ::getegid());
            }
        }

        bool ok = true;

    private:
        vornaTest::ScopedPassableHome passable;
        juce::Array<juce::File> folders;
    };

    juce::Array<juce::File> writersFolders() { return { folder, settings.getFile().getParentDirectory() }; }

    // Writes the target as it is now (as this program's user), then hands it to the user with the given mode.
    static void makeTargetOf (const Writer& writer, const vornaTest::OrdinaryUser& user, gid_t group, mode_t mode)
    {
        writer.target.deleteFile();
        ASSERT_TRUE (writer.write()) << writer.what;
        ASSERT_EQ (::chown (writer.target.getFullPathName().toRawUTF8(), user.uid, group), 0) << writer.what;
        ASSERT_EQ (::chmod (writer.target.getFullPathName().toRawUTF8(), mode), 0) << writer.what;
    }

    static int temporaryFilesBeside (const juce::File& target)
    {
        return target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*-tmp-*").size();
    }

    VornaAudioProcessor processor;
    nolRescale::InterfaceSizeSettings settings { "Rescale-VORNA" };
    juce::File folder = vornaTest::makeFreshFolder ("writes");
};
// As root every check passes and every change is allowed: these writes run as an ordinary user, in folders of
// its own.
class SafeFileWritesAsOrdinaryUser : public SafeFileWrites
{
protected:
    void SetUp() override
    {
        SafeFileWrites::SetUp();

        if (! user.has_value())
            GTEST_SKIP() << "skipped: running as root and there is no user \"nobody\" to write as";

        handed = std::make_unique<FoldersOfOrdinaryUser> (writersFolders(), *user);
        ASSERT_TRUE (handed->ok);
    }

    const std::optional<vornaTest::OrdinaryUser> user = vornaTest::ordinaryUser();
    std::unique_ptr<FoldersOfOrdinaryUser> handed;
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

// Who may use a replaced file stays who may use it: the group it is shared with keeps its rights, and so does an
// access-control list (a named user keeps theirs, the owning group keeps none). A group the user may not give
// the new file loses the group's rights rather than passing them to the user's own group.
TEST_F (SafeFileWritesAsOrdinaryUser, ReplacingAFileKeepsItsGroupAndAccessControlList)
{
    const auto shared = vornaTest::groupBesidesOrdinaryUsers();

    if (! shared.has_value())
        GTEST_SKIP() << "skipped: no group to give the user besides its own";

    const auto daemonRw = AclEntry { aclNamedUser, 6, 1 }; // user 1, "daemon" on Debian
    const auto sharedAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } });
    const auto groupRwAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 6 }, { aclMask, 6 }, { aclOthers, 0 } });

    {
        // The list must take on this file system, or the cases below prove nothing.
        const auto probe = folder.getChildFile ("probe");
        ASSERT_TRUE (probe.replaceWithText ("x"));

        if (::setxattr (probe.getFullPathName().toRawUTF8(), aclAttribute, sharedAcl.data(), sharedAcl.size(), 0) != 0)
            GTEST_SKIP() << "skipped: the test folder's file system keeps no access-control lists (" << std::strerror (errno) << ")";

        ASSERT_EQ (aclOf (probe), sharedAcl);
        probe.deleteFile();
    }

    struct Case
    {
        const char* what;
        gid_t group;
        bool writerInGroup;
        std::string acl;
        mode_t expectedMode;
        gid_t expectedGroup;
        std::string expectedAcl;
    };

    const std::vector<Case> cases {
        { "shared with a group", *shared, true, {}, 0660, *shared, {} },
        { "a group the writer is not in", *shared, false, {}, 0600, user->gid, {} },
        { "access list", user->gid, false, sharedAcl, 0660, user->gid, sharedAcl },
        { "access list, group kept", *shared, true, groupRwAcl, 0660, *shared, groupRwAcl },
        { "access list, a group the writer is not in", *shared, false, groupRwAcl, 0660, user->gid, sharedAcl },
    };

    for (const auto& writer : writers())
    {
        for (const auto& c : cases)
        {
            const auto what = juce::String (writer.what) + ", " + c.what;

            if (! c.writerInGroup && c.group != user->gid && ::geteuid() != 0)
                continue; // a user can't give its own file a group it is not in

            makeTargetOf (writer, *user, c.group, 0660);

            if (! c.acl.empty())
                ASSERT_EQ (::setxattr (writer.target.getFullPathName().toRawUTF8(), aclAttribute, c.acl.data(), c.acl.size(), 0), 0) << what;

            const auto before = stateOf (writer.target);
            const auto status = vornaTest::runAsOrdinaryUser ([&] { return writer.write() ? 0 : 1; },
                                                              c.writerInGroup ? std::vector<gid_t> { *shared } : std::vector<gid_t>());
            ASSERT_EQ (status, 0) << what << ": not written";

            const auto after = stateOf (writer.target);
            EXPECT_NE (after.inode, before.inode) << what << ": not replaced";
            EXPECT_EQ (after.owner, user->uid) << what;
            EXPECT_EQ (after.group, c.expectedGroup) << what;
            EXPECT_EQ (after.mode, c.expectedMode) << what << ": " << std::oct << after.mode;
            EXPECT_EQ (aclOf (writer.target), c.expectedAcl) << what;
            EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << what;
        }
    }
}

// A settings, switch or preset file the user made read-only stays as it is: nothing is written.
TEST_F (SafeFileWritesAsOrdinaryUser, AFileTheUserMadeReadOnlyIsLeftAlone)
{
    for (const auto& writer : writers())
    {
        if (! writer.usersOwn)
            continue;

        makeTargetOf (writer, *user, user->gid, 0444);
        const auto before = stateOf (writer.target);
        const auto bytes = writer.target.loadFileAsString();

        EXPECT_EQ (vornaTest::runAsOrdinaryUser ([&] { return writer.write() ? 1 : 0; }), 0) << writer.what << ": written";

        const auto after = stateOf (writer.target);
        EXPECT_EQ (after.inode, before.inode) << writer.what << ": replaced";
        EXPECT_EQ (after.mode, 0444u) << writer.what;
        EXPECT_EQ (writer.target.loadFileAsString(), bytes) << writer.what;
        EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << writer.what;
    }
}

// A folder the user may write into but not read (0300) can't be opened to flush it: the file is in place all
// the same, and the write is reported done.
TEST_F (SafeFileWritesAsOrdinaryUser, AWriteIntoAFolderTheUserCanNotReadIsDone)
{
    for (const auto& writer : writers())
    {
        makeTargetOf (writer, *user, user->gid, 0644);
        const auto before = stateOf (writer.target);
        const auto parent = writer.target.getParentDirectory().getFullPathName();

        ASSERT_EQ (::chmod (parent.toRawUTF8(), 0300), 0);
        const auto status = vornaTest::runAsOrdinaryUser ([&] { return writer.write() ? 0 : 1; });
        ::chmod (parent.toRawUTF8(), 0755);

        EXPECT_EQ (status, 0) << writer.what << ": reported as failed";
        EXPECT_NE (stateOf (writer.target).inode, before.inode) << writer.what << ": not replaced";
    }
}

// The flush itself failing (the disk gives up) is still a failed write.
TEST_F (SafeFileWrites, AFailedFolderFlushIsReported)
{
    for (const auto& writer : writers())
    {
        ASSERT_TRUE (writer.write()) << writer.what;

        FileSyncRecorder recorder;
        recorder.failFolderSyncsWith (EIO);
        EXPECT_FALSE (writer.write()) << writer.what;
    }

    FileSyncRecorder recorder;
    recorder.failFolderSyncsWith (EIO);
    const auto saved = processor.getPresetStore().savePresetFile (folder.getChildFile ("Song.nol"));
    EXPECT_EQ (saved.code, 6);
    EXPECT_EQ (saved.message, "Failed to replace preset target with temporary file.");
}
