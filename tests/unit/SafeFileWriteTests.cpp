// Every file VORNA replaces goes through one safe write: presets, the factory presets and their manifest, the
// interface-size settings and the keyboard-shortcut switch. What it promises holds for each of them.

#include "AccessControlLists.h"
#include "FileAccessRefusal.h"
#include "FileSyncRecorder.h"
#include "OrdinaryUser.h"
#include "PresetTestSupport.h"
#include "ScopedEnvironmentVariable.h"

#include "processor/VornaAudioProcessor.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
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
    std::function<bool()> readBack; // the file holds what write wrote
    bool usersOwn = true;           // a file the user may protect; not VORNA's own record of what it shipped
};

using namespace vornaTest;

class SafeFileWrites : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }

    // Presets, the manifest and the shortcut switch in the given folder (the test's own by default); the
    // interface size where the application-data folder is.
    std::vector<Writer> writers (const juce::File& where = {})
    {
        const auto in = where == juce::File() ? folder : where;
        const auto preset = in.getChildFile ("Song.nol");
        const auto manifest = in.getChildFile (nolSig::presets::manifestFileName);
        const auto shortcuts = in.getChildFile ("Rescale-VORNA-Shortcuts.pref");

        return {
            { "preset", preset, [this, preset] { return processor.getPresetStore().savePresetFile (preset).wasSaved(); },
              [this, preset] { return processor.getPresetStore().loadPresetFile (preset); } },
            { "factory preset or manifest", manifest, [manifest] { return nolSig::presets::writeDataToFile (manifest, "new\n", 4); },
              [manifest] { return manifest.loadFileAsString() == "new\n"; }, false },
            { "interface size", settings.getFile(), [this] { return settings.writePercent (150); }, [this] { return settings.readPercent() == 150; } },
            { "shortcut switch", shortcuts, [shortcuts] { return nolUiShortcuts::writeShortcutsEnabled (nullptr, shortcuts, true); },
              [shortcuts] {
                  std::atomic<int> state { 0 };
                  return nolUiShortcuts::readShortcutsEnabled (&state, shortcuts) && state.load() == 3;
              } },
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
// the new file is replaced by the user's own, which gets no more than others had: nobody gains a right, and
// others keep theirs.
TEST_F (SafeFileWritesAsOrdinaryUser, ReplacingAFileKeepsItsGroupAndAccessControlList)
{
    const auto shared = vornaTest::groupBesidesOrdinaryUsers();

    if (! shared.has_value())
        GTEST_SKIP() << "skipped: no group to give the user besides its own";

    const auto daemonRw = AclEntry { aclNamedUser, 6, 1 }; // user 1, "daemon" on Debian
    const auto sharedAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } });
    const auto groupRwAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 6 }, { aclMask, 6 }, { aclOthers, 0 } });
    const auto othersReadAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 6 }, { aclMask, 6 }, { aclOthers, 4 } });
    const auto groupAsOthersAcl = aclBlob ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, 4 }, { aclMask, 6 }, { aclOthers, 4 } });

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
        mode_t mode;
        mode_t expectedMode;
        gid_t expectedGroup;
        std::string expectedAcl;
    };

    const std::vector<Case> cases {
        { "shared with a group", *shared, true, {}, 0660, 0660, *shared, {} },
        { "shared with a group, others read", *shared, true, {}, 0664, 0664, *shared, {} },
        { "a group the writer is not in", *shared, false, {}, 0660, 0600, user->gid, {} },
        { "a group the writer is not in, others read", *shared, false, {}, 0664, 0644, user->gid, {} },
        { "a group the writer is not in, shut out where others read", *shared, false, {}, 0604, 0600, user->gid, {} },
        { "access list", user->gid, false, sharedAcl, 0660, 0660, user->gid, sharedAcl },
        { "access list, group kept", *shared, true, groupRwAcl, 0660, 0660, *shared, groupRwAcl },
        { "access list, a group the writer is not in", *shared, false, groupRwAcl, 0660, 0660, user->gid, sharedAcl },
        { "access list, a group the writer is not in, others read", *shared, false, othersReadAcl, 0664, 0664, user->gid, groupAsOthersAcl },
    };

    for (const auto& writer : writers())
    {
        for (const auto& c : cases)
        {
            const auto what = juce::String (writer.what) + ", " + c.what;

            if (! c.writerInGroup && c.group != user->gid && ::geteuid() != 0)
                continue; // a user can't give its own file a group it is not in

            makeTargetOf (writer, *user, c.group, c.mode);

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

// A new file is made as other programs make one: 0666 narrowed by the umask (a group sharing its files with 002
// gets group-writable ones), or by the folder's default access-control list where it has one, which the umask
// then has no say in.
TEST_F (SafeFileWritesAsOrdinaryUser, ANewFileFollowsTheUmaskAndTheFoldersDefaultList)
{
    const auto writeNew = [this] (const Writer& writer, mode_t mask) {
        writer.target.deleteFile();

        return runAsOrdinaryUser ([&] {
            const auto previous = ::umask (mask);
            const bool written = writer.write();
            ::umask (previous);
            return written ? 0 : 1;
        });
    };

    for (const auto& writer : writers())
    {
        for (const mode_t mask : { 002, 022, 077 })
        {
            ASSERT_EQ (writeNew (writer, mask), 0) << writer.what << ", umask " << std::oct << mask;
            EXPECT_EQ (stateOf (writer.target).mode, 0666u & ~mask) << writer.what << ", umask " << std::oct << mask;
            EXPECT_EQ (aclOf (writer.target), "") << writer.what;
            EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << writer.what;
        }
    }

    // A default list giving user 1 ("daemon") rw: new files carry it, their mask (the mode's group bits) as the
    // list gives it, whatever the umask.
    const auto defaultList = aclBlob ({ { aclOwner, 7 }, { aclNamedUser, 6, 1 }, { aclOwningGroup, 5 }, { aclMask, 7 }, { aclOthers, 5 } });
    const auto expectedList = aclBlob ({ { aclOwner, 6 }, { aclNamedUser, 6, 1 }, { aclOwningGroup, 5 }, { aclMask, 6 }, { aclOthers, 4 } });
    const auto folders = writersFolders();

    for (const auto& f : folders)
    {
        if (::setxattr (f.getFullPathName().toRawUTF8(), defaultAclAttribute, defaultList.data(), defaultList.size(), 0) != 0)
        {
            for (const auto& g : folders)
                ::removexattr (g.getFullPathName().toRawUTF8(), defaultAclAttribute);

            GTEST_SKIP() << "skipped: the test folder's file system keeps no default access-control lists (" << std::strerror (errno) << ")";
        }
    }

    for (const auto& writer : writers())
    {
        ASSERT_EQ (writeNew (writer, 077), 0) << writer.what << ": under a default list";
        EXPECT_EQ (stateOf (writer.target).mode, 0664u) << writer.what << ": under a default list";
        EXPECT_EQ (aclOf (writer.target), expectedList) << writer.what << ": under a default list";
        EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << writer.what;
    }

    for (const auto& f : folders)
        ::removexattr (f.getFullPathName().toRawUTF8(), defaultAclAttribute);
}

// Where the file system won't set the mode, group or list (volumes without owners answer EPERM or ENOSYS; sftp
// servers that refuse setstat), a write goes ahead when the new file, as it stands, grants nobody more than the one
// it replaces. Such volumes still honour the mode a file is created with: a new file gets what other programs'
// get, and a replaced one keeps its mode, a write-only one included.
TEST_F (SafeFileWrites, WhereTheFileSystemWontSetAccessAWriteThatGrantsNobodyMoreGoesAhead)
{
    struct Refusal
    {
        const char* what;
        int calls;
        int error;
    };

    const std::vector<Refusal> refusals {
        { "the mode, EPERM (exFAT through FUSE)", FileAccessRefusal::changeMode, EPERM },
        { "everything, ENOSYS (fusefat)", FileAccessRefusal::all, ENOSYS },
        { "the list", FileAccessRefusal::setList | FileAccessRefusal::removeList, EPERM },
    };

    const auto previousMask = ::umask (022);

    for (const auto& writer : writers())
    {
        for (const auto& refusal : refusals)
        {
            const auto what = juce::String (writer.what) + ", " + refusal.what;

            writer.target.deleteFile();
            {
                FileAccessRefusal refused (refusal.calls, refusal.error);
                ASSERT_TRUE (writer.write()) << what << ": a new file";
            }

            EXPECT_EQ (stateOf (writer.target).mode, 0644u) << what << ": a new file";

            for (const mode_t mode : { 0644, 0640, 0200 })
            {
                ASSERT_EQ (::chmod (writer.target.getFullPathName().toRawUTF8(), mode), 0);
                const auto before = stateOf (writer.target);
                {
                    FileAccessRefusal refused (refusal.calls, refusal.error);
                    ASSERT_TRUE (writer.write()) << what << ", " << std::oct << mode;
                }

                const auto after = stateOf (writer.target);
                EXPECT_NE (after.inode, before.inode) << what << ": not replaced";
                EXPECT_EQ (after.mode, mode) << what << ": " << std::oct << after.mode;
                EXPECT_TRUE (writer.readBack()) << what;
                EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << what;
            }
        }
    }

    ::umask (previousMask);
}

// A volume that reports a change of group done without making it (bindfs with --chown-ignore): the copy keeps
// the group it was made with, which gets no more than others had, never the old group's rights.
TEST_F (SafeFileWrites, WhereTheFileSystemIgnoresAChangeOfGroupTheGroupGainsNothing)
{
    const auto shared = vornaTest::groupBesidesOrdinaryUsers();

    if (! shared.has_value())
        GTEST_SKIP() << "skipped: no group to give the file besides this user's own";

    for (const auto& writer : writers())
    {
        writer.target.deleteFile();
        ASSERT_TRUE (writer.write()) << writer.what;
        ASSERT_EQ (::chown (writer.target.getFullPathName().toRawUTF8(), (uid_t) -1, *shared), 0) << writer.what;
        ASSERT_EQ (::chmod (writer.target.getFullPathName().toRawUTF8(), 0664), 0) << writer.what;
        {
            FileAccessRefusal ignoring (FileAccessRefusal::changeGroup, FileAccessRefusal::ignored);
            ASSERT_TRUE (writer.write()) << writer.what;
        }

        const auto after = stateOf (writer.target);
        EXPECT_EQ (after.group, ::getegid()) << writer.what;
        EXPECT_EQ (after.mode, 0644u) << writer.what << ": " << std::oct << after.mode;
        EXPECT_TRUE (writer.readBack()) << writer.what;
        EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << writer.what;
    }
}

namespace
{
// Runs a program without a shell; its exit code, or -1 when it did not start. Its output goes to `output`.
int runProgram (const juce::StringArray& arguments, juce::String* output = nullptr)
{
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;

    const auto text = process.readAllProcessOutput();

    if (output != nullptr)
        *output = text;

    return process.waitForProcessToFinish (30000) ? (int) process.getExitCode() : -1;
}

// A volume without owners as fstab often mounts a shared data partition (umask=000, no uid=): every file is
// root's with mode 0777 and only root may change that. Made from an image in the given folder and mounted
// through FUSE while this lives; `problem` says why not where it can't be.
class VolumeWithoutOwners
{
public:
    struct Kind
    {
        const char* name;
        const char* makeFileSystem;
        bool needsLoopDevice; // exfat-fuse takes block devices only when run as root
        const char* mountProgram;
        const char* options;
    };

    VolumeWithoutOwners (const Kind& kind, const juce::File& folder)
        : image (folder.getChildFile (juce::String (kind.name) + ".img"))
        , mountPoint (folder.getChildFile (kind.name))
    {
        if (! juce::File ("/dev/fuse").exists())
        {
            problem = "no /dev/fuse";
            return;
        }

        juce::String output;

        if (! mountPoint.createDirectory().wasOk() || ! image.create().wasOk() || ::truncate (image.getFullPathName().toRawUTF8(), 16 * 1024 * 1024) != 0 || runProgram ({ kind.makeFileSystem, image.getFullPathName() }, &output) != 0)
        {
            problem = juce::String (kind.makeFileSystem) + " failed or is missing: " + output.trim();
            return;
        }

        auto device = image.getFullPathName();

        if (kind.needsLoopDevice)
        {
            if (runProgram ({ "losetup", "--find", "--show", image.getFullPathName() }, &output) != 0)
            {
                problem = "no loop device: " + output.trim();
                return;
            }

            device = loopDevice = output.trim();
        }

        if (runProgram ({ kind.mountProgram, "-o", kind.options, device, mountPoint.getFullPathName() }, &output) != 0)
        {
            problem = juce::String (kind.mountProgram) + " failed or is missing: " + output.trim();
            return;
        }

        mounted = true;
    }

    ~VolumeWithoutOwners()
    {
        if (mounted)
            runProgram ({ "umount", mountPoint.getFullPathName() });

        if (loopDevice.isNotEmpty())
            runProgram ({ "losetup", "--detach", loopDevice });

        image.deleteFile();
    }

    juce::File image, mountPoint;
    juce::String loopDevice, problem;
    bool mounted = false;
};
} // namespace

// On such a volume an ordinary user's first save of a file and every later one work: nobody may set the mode
// there, but every new file is 0777 like the one it replaces.
TEST_F (SafeFileWritesAsOrdinaryUser, FilesAreSavedOverOnAVolumeWithoutOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "skipped: mounting a volume needs root";

    const std::vector<VolumeWithoutOwners::Kind> kinds {
        { "exfat", "mkfs.exfat", true, "mount.exfat-fuse", "umask=000,allow_other" },
        { "fat", "mkfs.vfat", false, "fusefat", "rw+,umask=000,allow_other" },
    };

    juce::StringArray problems;

    for (const auto& kind : kinds)
    {
        VolumeWithoutOwners volume (kind, folder);

        if (! volume.mounted)
        {
            problems.add (juce::String (kind.name) + ": " + volume.problem);
            std::cout << "[ SKIPPED  ] " << problems.strings.getLast() << "\n";
            continue;
        }

        const auto where = volume.mountPoint.getChildFile ("nolSig");
        const ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", volume.mountPoint.getFullPathName().toRawUTF8());

        for (const auto& writer : writers (where))
        {
            const auto what = juce::String (kind.name) + ", " + writer.what;
            ASSERT_TRUE (writer.target.getParentDirectory().createDirectory().wasOk()) << what;

            writer.target.deleteFile();
            ASSERT_EQ (runAsOrdinaryUser ([&] { return writer.write() ? 0 : 1; }), 0) << what << ": a new file";

            // Damaged, so that only a completed save reads back.
            ASSERT_TRUE (writer.target.replaceWithText ("damaged")) << what;
            ASSERT_FALSE (writer.readBack()) << what;

            EXPECT_EQ (runAsOrdinaryUser ([&] { return writer.write() ? 0 : 1; }), 0) << what << ": not saved over";
            EXPECT_TRUE (writer.readBack()) << what;
            EXPECT_EQ (stateOf (writer.target).mode, 0777u) << what;
            EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << what;
        }
    }

    if (problems.size() == (int) kinds.size())
        GTEST_SKIP() << "skipped: no volume could be mounted (" << problems.joinIntoString ("; ") << ")";
}

namespace
{
// A folder seen again through bindfs, which gives a new file the mode it is created with but, like an sftp server
// that refuses setstat, denies or silently ignores every later change of mode, owner or group, and keeps no
// extended attributes. Mounted while this lives (for every user: bindfs run as root adds allow_other); `problem`
// says why not where it can't be.
class ChmodRefusingVolume
{
public:
    struct Kind
    {
        const char* name;
        juce::StringArray options;
        bool refuses; // the changes fail; else they report success and change nothing
    };

    static std::vector<Kind> kinds()
    {
        return {
            { "chmod, chown and attributes denied", { "--chmod-deny", "--chown-deny", "--chgrp-deny", "--xattr-none" }, true },
            { "chmod and chown ignored", { "--chmod-ignore", "--chown-ignore", "--chgrp-ignore", "--xattr-none" }, false },
        };
    }

    ChmodRefusingVolume (const Kind& kind, const juce::File& folder)
        : source (folder.getNonexistentChildFile ("bindfs-source", {}, false))
        , mountPoint (folder.getNonexistentChildFile ("bindfs", {}, false))
    {
        if (! juce::File ("/dev/fuse").exists())
        {
            problem = "no /dev/fuse";
            return;
        }

        if (! source.createDirectory().wasOk() || ! mountPoint.createDirectory().wasOk())
        {
            problem = "no folders to mount";
            return;
        }

        juce::StringArray arguments { "bindfs" };
        arguments.addArray (kind.options);
        // Every look through the volume sees what the test just set beside it.
        arguments.addArray ({ "-o", "attr_timeout=0,entry_timeout=0,negative_timeout=0" });
        arguments.addArray ({ source.getFullPathName(), mountPoint.getFullPathName() });
        juce::String output;

        if (runProgram (arguments, &output) != 0)
        {
            problem = "bindfs failed or is missing: " + output.trim();
            return;
        }

        mounted = true;
    }

    ~ChmodRefusingVolume()
    {
        if (! mounted)
            return;

        // A child that has just ended may still hold it for a moment; lazily in the end: the mount never outlives
        // the test.
        for (int attempt = 0; attempt < 3; ++attempt, juce::Thread::sleep (100))
            if (runProgram ({ "fusermount", "-u", mountPoint.getFullPathName() }) == 0)
                return;

        runProgram ({ "umount", "-l", mountPoint.getFullPathName() });
    }

    // The same entry beside the volume, where its owner, group and mode can be set.
    juce::File underlying (const juce::File& onVolume) const { return source.getChildFile (onVolume.getRelativePathFrom (mountPoint)); }

    juce::File source, mountPoint;
    juce::String problem;
    bool mounted = false;
};

// Runs body on each kind of volume that can be mounted, with `where`, the maker folder on it (made beside it),
// holding the settings (XDG_CONFIG_HOME). Why none could be mounted, or empty.
juce::String onEachChmodRefusingVolume (const juce::File& folder, const std::function<void (const ChmodRefusingVolume& volume, const ChmodRefusingVolume::Kind& kind, const juce::File& where)>& body)
{
    juce::StringArray problems;

    for (const auto& kind : ChmodRefusingVolume::kinds())
    {
        ChmodRefusingVolume volume (kind, folder);
        const auto where = volume.mountPoint.getChildFile ("nolSig");

        if (! volume.mounted || ! volume.underlying (where).createDirectory().wasOk())
        {
            problems.add (juce::String (kind.name) + ": " + (volume.mounted ? "no folder could be made on it" : volume.problem));
            std::cout << "[ SKIPPED  ] " << problems.strings.getLast() << "\n";
            continue;
        }

        const ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", volume.mountPoint.getFullPathName().toRawUTF8());
        body (volume, kind, where);
    }

    return problems.size() == (int) ChmodRefusingVolume::kinds().size() ? "no volume could be mounted (" + problems.joinIntoString ("; ") + ")" : juce::String();
}

int runWithUmask (mode_t mask, const std::function<int()>& body, const std::vector<gid_t>& groups = {})
{
    return runAsOrdinaryUser (
        [&] {
            const auto previous = ::umask (mask);
            const auto result = body();
            ::umask (previous);
            return result;
        },
        groups);
}
} // namespace

// On a volume that honours only the mode a file is created with, VORNA's files get what other programs' get there
// (0644 under umask 022), and a replaced file keeps its mode as far as the umask allows.
TEST_F (SafeFileWritesAsOrdinaryUser, OnAVolumeThatRefusesChmodFilesKeepTheAccessOtherProgramsGet)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "skipped: mounting a volume needs root";

    const auto skipped = onEachChmodRefusingVolume (folder, [&] (const ChmodRefusingVolume& volume, const ChmodRefusingVolume::Kind& kind, const juce::File& where) {
        ASSERT_EQ (::chown (volume.underlying (where).getFullPathName().toRawUTF8(), user->uid, user->gid), 0);
        ASSERT_EQ (::chown (volume.source.getFullPathName().toRawUTF8(), user->uid, user->gid), 0);

        for (const auto& writer : writers (where))
        {
            const auto what = juce::String (kind.name) + ", " + writer.what;
            const auto beside = volume.underlying (writer.target).getFullPathName();

            writer.target.deleteFile();
            ASSERT_EQ (runWithUmask (022, [&] { return writer.write() ? 0 : 1; }), 0) << what << ": a new file";
            EXPECT_EQ (stateOf (writer.target).mode, 0644u) << what << ": a new file";

            struct Replace
            {
                mode_t before, after;
            };

            for (const auto& r : { Replace { 0644, 0644 }, Replace { 0640, 0640 }, Replace { 0600, 0600 }, Replace { 0664, 0644 } })
            {
                // Damaged beside the volume, so that only a completed save reads back.
                ASSERT_TRUE (juce::File (beside).replaceWithText ("damaged")) << what;
                ASSERT_EQ (::chown (beside.toRawUTF8(), user->uid, user->gid), 0) << what;
                ASSERT_EQ (::chmod (beside.toRawUTF8(), r.before), 0) << what;
                const auto before = stateOf (writer.target);

                ASSERT_EQ (runWithUmask (022, [&] { return writer.write() ? 0 : 1; }), 0) << what << ", " << std::oct << r.before;
                const auto after = stateOf (writer.target);
                EXPECT_NE (after.inode, before.inode) << what << ": not replaced";
                EXPECT_EQ (after.mode, r.after) << what << ", " << std::oct << r.before << " became " << after.mode;
                EXPECT_TRUE (writer.readBack()) << what;
            }

            EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << what;
        }

        // All ten factory presets and the list of what was shipped, installed there as the user.
        const auto presetRoot = where.getChildFile ("Presets");
        ASSERT_EQ (runWithUmask (022, [&] {
                       const auto synced = nolSig::presets::syncShippedPresets (presetRoot, nolSig::presets::shippedPresetList());
                       return synced.writeFailures == 0 && synced.manifestWritten ? 0 : 1;
                   }),
                   0)
            << kind.name << ": factory presets not installed";

        for (const auto& shipped : nolSig::presets::shippedPresetList())
            EXPECT_EQ (stateOf (presetRoot.getChildFile (shipped.relativePath)).mode, 0644u) << kind.name << ", " << shipped.relativePath;

        EXPECT_EQ (stateOf (presetRoot.getChildFile (nolSig::presets::manifestFileName)).mode, 0644u) << kind.name;
    });

    if (skipped.isNotEmpty())
        GTEST_SKIP() << "skipped: " << skipped;
}

// A preset shared in a group folder (2775 root:band), 0664 and another member's: a bandmate with umask 002 saves
// over it there, and the group keeps writing it. Where the volume refuses the change, a file the writer may
// write but not read stays refused: the writer's copy would let them read it.
TEST_F (SafeFileWritesAsOrdinaryUser, OnAVolumeThatRefusesChmodABandmateSavesOverASharedFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "skipped: mounting a volume and sharing a file among users need root";

    const auto band = vornaTest::groupBesidesOrdinaryUsers();

    if (! band.has_value())
        GTEST_SKIP() << "skipped: no group to give the user besides its own";

    constexpr uid_t bandmate = 1; // "daemon" on Debian

    const auto skipped = onEachChmodRefusingVolume (folder, [&] (const ChmodRefusingVolume& volume, const ChmodRefusingVolume::Kind& kind, const juce::File& where) {
        const auto whereBeside = volume.underlying (where).getFullPathName();
        ASSERT_EQ (::chown (whereBeside.toRawUTF8(), 0, *band), 0);
        ASSERT_EQ (::chmod (whereBeside.toRawUTF8(), 02775), 0);

        struct Case
        {
            const char* what;
            gid_t group;
            mode_t mode;
            bool saved;
            mode_t expectedMode;
            bool onlyWhereRefused;
        };

        const std::vector<Case> cases {
            { "a bandmate's shared file", *band, 0664, true, 0664, false },
            { "another user's file the writer may write but not read", 0, 0642, false, 0642, true },
        };

        for (const auto& writer : writers (where))
        {
            for (const auto& c : cases)
            {
                if (c.onlyWhereRefused && ! kind.refuses)
                    continue;

                const auto what = juce::String (kind.name) + ", " + writer.what + ", " + c.what;
                const auto beside = volume.underlying (writer.target).getFullPathName();

                writer.target.deleteFile();
                ASSERT_TRUE (writer.write()) << what;
                ASSERT_TRUE (juce::File (beside).replaceWithText ("theirs")) << what;
                ASSERT_EQ (::chown (beside.toRawUTF8(), bandmate, c.group), 0) << what;
                ASSERT_EQ (::chmod (beside.toRawUTF8(), c.mode), 0) << what;
                const auto before = stateOf (writer.target);

                const auto status = runWithUmask (002, [&] { return writer.write() ? 0 : 1; }, { *band });
                const auto after = stateOf (writer.target);

                EXPECT_EQ (status, c.saved ? 0 : 1) << what;
                EXPECT_EQ (after.mode, c.expectedMode) << what << ": " << std::oct << after.mode;
                EXPECT_EQ (after.group, c.group) << what;
                EXPECT_EQ (after.owner, c.saved ? user->uid : bandmate) << what;
                EXPECT_EQ (c.saved ? writer.readBack() : writer.target.loadFileAsString() == "theirs", true) << what;
                EXPECT_EQ (after.inode == before.inode, ! c.saved) << what;
                EXPECT_EQ (temporaryFilesBeside (writer.target), 0) << what;
            }
        }

        // What the bandmate is told about the preset.
        const auto preset = where.getChildFile ("Song.nol");
        ASSERT_EQ (::chown (volume.underlying (preset).getFullPathName().toRawUTF8(), bandmate, *band), 0);
        ASSERT_EQ (::chmod (volume.underlying (preset).getFullPathName().toRawUTF8(), 0664), 0);
        EXPECT_EQ (runWithUmask (002, [&] { return processor.getPresetStore().savePresetFile (preset).code; }, { *band }), 0) << kind.name;
    });

    if (skipped.isNotEmpty())
        GTEST_SKIP() << "skipped: " << skipped;
}
