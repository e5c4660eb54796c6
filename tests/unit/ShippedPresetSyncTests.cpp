/*
 * Tests syncShippedPresets, which installs the embedded factory presets under root/Factory and
 * lists what it wrote in a hidden manifest in root. On later runs it repairs presets that differ
 * from what is embedded and deletes stale files named in the old manifest. The fixture gives each
 * test a Presets folder inside a folder from makeFreshFolder, and runs the sync against
 * shippedPresetList. expectClean checks the result counters and the global
 * factoryPresetsUpdateFailed flag together. Each test damages the tree with edits, extra files,
 * forged manifest lines, or folders and symbolic links in place of presets, then checks what the
 * next sync counts, writes, deletes and leaves alone. The helper functions for paths and files are
 * also tested directly.
 */
#include "processor/presets/ShippedPresetSync.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace nolSig::presets;

namespace
{
class ShippedPresetSync : public ::testing::Test
{
protected:
    // Reads root at call time, so a test that reassigns root
    // (StructuralFailuresAreCountedAndReported) points every later sync at the new tree.
    ShippedPresetSyncResult sync() { return syncShippedPresets (root, shippedPresetList()); }

    juce::File factory (const juce::String& name) const { return root.getChildFile ("Factory").getChildFile (name); }
    // The exact file name matters: the structural-failure case puts a folder at this path to make
    // the manifest write fail.
    juce::File manifest() const { return root.getChildFile (".nolSig-shipped-presets-v1.txt"); }

    // Stands in for a manifest left by an earlier run, or for one edited by hand. Each line is
    // newline-terminated. A fatal ASSERT inside a void helper returns only from the helper, not
    // from the test.
    void writeManifest (const juce::StringArray& lines) const
    {
        ASSERT_TRUE (manifest().replaceWithText (lines.joinIntoString ("\n") + "\n"));
    }

    // One "Factory/<name>" line per shipped file, each ending in a newline, in the order
    // shippedFileNames yields. Tests compare whole strings, so the sync must write entries in
    // exactly this order and format.
    static juce::String expectedManifest()
    {
        juce::String text;

        for (const auto& name : vornaTest::shippedFileNames())
            text << "Factory/" << name << "\n";

        return text;
    }

    // A clean run also requires the global flag to be false, so a successful sync has to clear a
    // flag left set by an earlier failed one.
    static void expectClean (const ShippedPresetSyncResult& r)
    {
        EXPECT_EQ (r.missingResources, 0);
        EXPECT_EQ (r.writeFailures, 0);
        EXPECT_EQ (r.deleteFailures, 0);
        EXPECT_TRUE (r.manifestWritten);
        EXPECT_FALSE (factoryPresetsUpdateFailed.load());
    }

    // Google Test builds a new fixture for every test, so each test gets its own fresh folder.
    // Presets itself is not created here, and the first sync must create it.
    juce::File root = vornaTest::makeFreshFolder ("sync").getChildFile ("Presets");
};
} // namespace

TEST_F (ShippedPresetSync, FirstRunInstallsTheTenPresetsByteForByteAndWritesTheManifest)
{
    // Set beforehand so that expectClean proves the sync resets the flag rather than merely
    // leaving it alone.
    factoryPresetsUpdateFailed = true;
    expectClean (sync());

    for (const auto& name : vornaTest::shippedFileNames())
        EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (factory (name), name)) << name;

    // Exactly the ten presets and no other entry, so no temporary or leftover file may remain in
    // Factory. The manifest lives in root, not here.
    EXPECT_EQ (root.getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 10);
    EXPECT_EQ (manifest().loadFileAsString(), expectedManifest());
    // Pins the byte count as well as the text, so a change in separators or the trailing newline
    // shows up here too.
    EXPECT_EQ (manifest().getSize(), 241);
}

TEST_F (ShippedPresetSync, SecondRunChangesNothing)
{
    // The second run is judged by modification times: an identical file that gets rewritten would
    // still get a fresh time.
    expectClean (sync());

    // Stamp everything old: a rewrite would give it a fresh time.
    const juce::Time old (2001, 0, 1, 0, 0);
    auto files = root.findChildFiles (juce::File::findFiles, true);
    // Ten presets plus the manifest.
    ASSERT_EQ (files.size(), 11);

    for (auto& f : files)
        ASSERT_TRUE (f.setLastModificationTime (old));

    expectClean (sync());

    for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
        EXPECT_EQ (f.getLastModificationTime(), old) << f.getFullPathName();

    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true).size(), 11);
}

// Three kinds of damage: appended bytes change the size, a deleted file is missing, and a flipped
// byte keeps the size. User/Heat.nol has a factory name but sits outside Factory and must survive.
TEST_F (ShippedPresetSync, RepairsEditedAndDeletedFactoryPresetsAndLeavesUserFilesAlone)
{
    expectClean (sync());

    ASSERT_TRUE (factory ("Heat.nol").appendText ("<!-- tweaked -->"));
    ASSERT_TRUE (factory ("Default.nol").deleteFile());

    // Same size, different bytes: only a full comparison notices.
    auto classic = vornaTest::embeddedPreset ("Classic OD.nol");
    // Flips the lowest bit of byte 100, so the embedded preset must be longer than 100 bytes. The
    // size stays equal, which defeats any size-only check.
    static_cast<char*> (classic.getData())[100] ^= 1;
    ASSERT_TRUE (factory ("Classic OD.nol").replaceWithData (classic.getData(), classic.getSize()));

    const auto user = root.getChildFile ("User/Heat.nol");
    ASSERT_TRUE (user.create().wasOk());
    ASSERT_TRUE (user.replaceWithText ("mine"));

    expectClean (sync());

    for (const auto& name : { "Heat.nol", "Default.nol", "Classic OD.nol" })
        EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (factory (name), name)) << name;

    EXPECT_EQ (user.loadFileAsString(), "mine");
}

// The old manifest lists Heat.nol and Old.nol. Old.nol is deleted because it is listed and no
// longer shipped. Mine.nol sits in Factory but no manifest names it, so it stays.
TEST_F (ShippedPresetSync, RemovesFactoryPresetsNoLongerShippedOnly)
{
    expectClean (sync());
    ASSERT_TRUE (factory ("Old.nol").replaceWithText ("old"));
    ASSERT_TRUE (factory ("Mine.nol").replaceWithText ("not in any manifest"));
    writeManifest ({ "Factory/Heat.nol", "Factory/Old.nol" });

    expectClean (sync());

    EXPECT_FALSE (factory ("Old.nol").exists());
    EXPECT_TRUE (factory ("Mine.nol").existsAsFile());
    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (factory ("Heat.nol"), "Heat.nol"));
    // Afterwards the manifest names only the current shipped list, so Old.nol is not remembered
    // again.
    EXPECT_EQ (manifest().loadFileAsString(), expectedManifest());
}

// Every forged line points outside Factory, uses the wrong case, keeps "." or "..", is absolute or
// carries a drive letter, or names the Factory folder itself. None of them may delete anything.
// "Factory/./Heat.nol" must not remove the shipped Heat.nol.
TEST_F (ShippedPresetSync, AnEditedManifestCannotDeleteAnythingOutsideFactory)
{
    expectClean (sync());

    // A sibling of root, which could only be reached through lines like "../x.nol".
    const auto outside = root.getSiblingFile ("x.nol");
    const juce::File victims[] = {
        root.getChildFile ("User/Mine.nol"),
        root.getChildFile ("Other/x.nol"),
        root.getChildFile ("x.nol"),
        root.getChildFile ("factory/x.nol"),
        root.getChildFile ("C:/x.nol"),
        outside,
    };

    for (const auto& f : victims)
    {
        ASSERT_TRUE (f.create().wasOk());
        ASSERT_TRUE (f.replaceWithText ("keep"));
    }

    writeManifest ({ "User/Mine.nol", "./User/Mine.nol", "/User/Mine.nol", "\\User\\Mine.nol", "  User//Mine.nol ",
                     "Factory/../User/Mine.nol", "Factory/./Heat.nol", "Factory/.", "Other/x.nol", "x.nol", "../x.nol",
                     "Factory/../../x.nol", "factory/x.nol", "C:/x.nol", "Factory/", "Factory", "" });

    // Still clean: refused manifest lines are skipped silently and are not counted as failures.
    expectClean (sync());

    for (const auto& f : victims)
        EXPECT_EQ (f.loadFileAsString(), "keep") << f.getFullPathName();

    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (factory ("Heat.nol"), "Heat.nol"));
    EXPECT_EQ (manifest().loadFileAsString(), expectedManifest());
}

// After a write failure the sync neither deletes stale files nor rewrites the manifest. The old
// manifest then still names Old.nol, so a later successful run can remove it.
TEST_F (ShippedPresetSync, AFolderWhereAPresetShouldBeIsAWriteFailureThatKeepsStaleFilesAndTheManifest)
{
    expectClean (sync());
    ASSERT_TRUE (factory ("Old.nol").replaceWithText ("old"));
    writeManifest ({ "Factory/Old.nol" });
    const auto manifestBefore = manifest().loadFileAsString();

    ASSERT_TRUE (factory ("Heat.nol").deleteFile());
    // Creating a child of Heat.nol turns that path into a directory.
    ASSERT_TRUE (factory ("Heat.nol").getChildFile ("inside").create().wasOk());

    const auto r = sync();
    EXPECT_EQ (r.writeFailures, 1);
    EXPECT_FALSE (r.manifestWritten);
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());
    EXPECT_TRUE (factory ("Old.nol").existsAsFile());
    EXPECT_EQ (manifest().loadFileAsString(), manifestBefore);

    // Once the obstacle is gone the next sync completes and clears the flag.
    ASSERT_TRUE (factory ("Heat.nol").deleteRecursively());
    // With the directory gone, the sync succeeds, clears the flag and only now deletes the stale
    // Old.nol.
    expectClean (sync());
    EXPECT_FALSE (factory ("Old.nol").exists());
}

TEST_F (ShippedPresetSync, StructuralFailuresAreCountedAndReported)
{
    // Each case gives a way to break the tree and the write-failure count it must yield.
    struct Case
    {
        const char* what;
        std::function<void (const juce::File& root)> inject;
        int writeFailures;
    };

    // A root that is a file counts once, not once per preset. A Factory that is a file counts ten,
    // one per preset. A folder at the manifest path counts one: the presets are written but the
    // manifest is not.
    const Case cases[] = {
        { "root is a file", [] (const juce::File& r) { r.create(); }, 1 },
        { "Factory is a file", [] (const juce::File& r) { r.getChildFile ("Factory").create(); }, 10 },
        { "manifest is a folder", [] (const juce::File& r) { r.getChildFile (".nolSig-shipped-presets-v1.txt/x").create(); }, 1 },
    };

    for (const auto& c : cases)
    {
        // Each case needs its own fresh tree, because sync reads root at call time.
        root = vornaTest::makeFreshFolder ("sync").getChildFile ("Presets");
        c.inject (root);

        const auto r = sync();
        EXPECT_EQ (r.writeFailures, c.writeFailures) << c.what;
        EXPECT_EQ (r.missingResources, 0) << c.what;
        EXPECT_FALSE (r.manifestWritten) << c.what;
        EXPECT_TRUE (factoryPresetsUpdateFailed.load()) << c.what;
    }
}

TEST_F (ShippedPresetSync, MissingResourcesAndRefusedEntriesBlockDeletionAndTheManifest)
{
    expectClean (sync());
    ASSERT_TRUE (factory ("Old.nol").replaceWithText ("old"));
    writeManifest ({ "Factory/Old.nol" });

    auto list = shippedPresetList();
    // A list entry whose resource does not exist counts as missing, not as a write failure, and
    // that alone stops deletion and the manifest write.
    list.push_back ({ "Gone.nol", "Factory/Gone.nol" });
    auto r = syncShippedPresets (root, list);
    EXPECT_EQ (r.missingResources, 1);
    EXPECT_EQ (r.writeFailures, 0);
    EXPECT_FALSE (r.manifestWritten);
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());
    EXPECT_TRUE (factory ("Old.nol").existsAsFile());

    list = shippedPresetList();
    // An entry whose target lies outside Factory is refused as a write failure, and nothing is
    // created at that target.
    list.push_back ({ "Heat.nol", "User/Heat.nol" });
    r = syncShippedPresets (root, list);
    EXPECT_EQ (r.writeFailures, 1);
    EXPECT_FALSE (root.getChildFile ("User/Heat.nol").exists());
    EXPECT_TRUE (factory ("Old.nol").existsAsFile());

    // Resource lookups ignore case, as the source file names' spelling may drift.
    list = shippedPresetList();
    // The resource is looked up as "HEAT.NOL" and still found. The target needs a Sub folder that
    // the sync must create.
    list.push_back ({ "HEAT.NOL", "Factory/Sub/Hot.nol" });
    expectClean (syncShippedPresets (root, list));
    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (factory ("Sub/Hot.nol"), "Heat.nol"));
}

// From these cases: normalisation trims surrounding spaces, turns backslashes into slashes, drops
// leading slashes and collapses repeated ones. It keeps "." and ".." segments and a trailing
// slash, so such paths are refused rather than resolved. Acceptance needs an exact-case "Factory/"
// prefix followed by a file name, with no dot segment and no colon.
TEST (ShippedPresetPaths, NormaliseAndAccept)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "Factory/Heat.nol", "Factory/Heat.nol", true },
        { "  \\Factory\\Heat.nol ", "Factory/Heat.nol", true },
        { "//Factory///Sub//Heat.nol", "Factory/Sub/Heat.nol", true },
        { "Factory/a b/c.nol", "Factory/a b/c.nol", true },
        { "User/Mine.nol", "User/Mine.nol", false },
        { "./User/Mine.nol", "./User/Mine.nol", false },
        { "./Factory/Heat.nol", "./Factory/Heat.nol", false },
        { "Factory/./Heat.nol", "Factory/./Heat.nol", false },
        { "Factory/../User/Mine.nol", "Factory/../User/Mine.nol", false },
        { "factory/Heat.nol", "factory/Heat.nol", false },
        { "Factory/C:x.nol", "Factory/C:x.nol", false },
        { "Factory/", "Factory/", false },
        { "Factory", "Factory", false },
        { "", "", false },
    };

    for (const auto& [input, normalised, acceptable] : cases)
    {
        EXPECT_EQ (normalisePresetPath (input), normalised) << input;
        EXPECT_EQ (isAcceptableShippedPath (normalisePresetPath (input)), acceptable) << input;
    }
}

// writeDataToFile refuses null data and zero size. It creates missing parent folders, and the
// count of one entry shows it leaves no temporary file beside the target. fileMatchesData needs
// equal length and equal bytes, and is false for a directory or a default File.
TEST (ShippedPresetFiles, WriteAndCompareRefuseWhatTheyCannotDoCompletely)
{
    const auto folder = vornaTest::makeFreshFolder ("files");
    const char bytes[] = "abc";
    const auto target = folder.getChildFile ("a/b/c.bin");

    EXPECT_FALSE (writeDataToFile (target, nullptr, 3));
    EXPECT_FALSE (writeDataToFile (target, bytes, 0));
    ASSERT_TRUE (writeDataToFile (target, bytes, 3));
    EXPECT_TRUE (fileMatchesData (target, bytes, 3));
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    EXPECT_FALSE (fileMatchesData (target, "abd", 3));
    EXPECT_FALSE (fileMatchesData (target, "ab", 2));
    EXPECT_FALSE (fileMatchesData (folder.getChildFile ("a"), bytes, 3));
    EXPECT_FALSE (fileMatchesData (juce::File(), bytes, 3));

    // Parent is a file: nothing to write into.
    EXPECT_FALSE (writeDataToFile (target.getChildFile ("d.bin"), bytes, 3));
}

namespace
{
// Overwrites any existing link at linkFile. As with writeManifest, a failed ASSERT returns only
// from this helper.
void link (const juce::File& target, const juce::File& linkFile)
{
    ASSERT_TRUE (target.createSymbolicLink (linkFile, true)) << linkFile.getFullPathName();
}
} // namespace

// Links below the root: the sync reaches files only through real folders, and only regular ".nol" files.
TEST_F (ShippedPresetSync, NeverDeletesOrWritesThroughALink)
{
    expectClean (sync());

    const auto documents = root.getSiblingFile ("Documents");
    ASSERT_TRUE (documents.createDirectory().wasOk());

    for (const auto* name : { "thesis.odt", "x.nol" })
        ASSERT_TRUE (documents.getChildFile (name).replaceWithText ("keep"));

    // Factory/Docs is a link to a folder outside root, and Linked.nol is a link to a file there.
    // The manifest names files reached through both links.
    link (documents, factory ("Docs"));
    link (documents.getChildFile ("x.nol"), factory ("Linked.nol"));
    writeManifest ({ "Factory/Docs/thesis.odt", "Factory/Docs/x.nol", "Factory/Linked.nol", "Factory/Heat.nol" });

    // Refusing to follow these links is not a failure, and the Linked.nol link itself is not
    // deleted either.
    expectClean (sync());

    for (const auto* name : { "thesis.odt", "x.nol" })
        EXPECT_EQ (documents.getChildFile (name).loadFileAsString(), "keep") << name;

    EXPECT_TRUE (factory ("Linked.nol").isSymbolicLink());

    // A shipped preset that is a link: not replaced, nothing written through it, and reported.
    const auto outside = root.getSiblingFile ("Heat.nol");
    ASSERT_TRUE (outside.replaceWithText ("mine"));
    ASSERT_TRUE (factory ("Heat.nol").deleteFile());
    // A shipped preset that is now a link counts as a write failure. The file it points to keeps
    // its contents.
    link (outside, factory ("Heat.nol"));

    const auto r = sync();
    EXPECT_EQ (r.writeFailures, 1);
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());
    EXPECT_EQ (outside.loadFileAsString(), "mine");
    EXPECT_TRUE (factory ("Heat.nol").isSymbolicLink());
}

// When Factory is a link, every preset is refused (ten write failures). Old.nol under User
// survives even though the manifest lists Factory/Old.nol, and the manifest stays as it was.
TEST_F (ShippedPresetSync, AFactoryFolderThatIsALinkSyncsNothing)
{
    expectClean (sync());
    ASSERT_TRUE (factory ("Old.nol").replaceWithText ("old"));
    writeManifest ({ "Factory/Heat.nol", "Factory/Old.nol" });
    const auto manifestBefore = manifest().loadFileAsString();

    const auto user = root.getChildFile ("User");
    ASSERT_TRUE (user.getChildFile ("Heat.nol").create().wasOk());
    ASSERT_TRUE (user.getChildFile ("Heat.nol").replaceWithText ("mine"));
    ASSERT_TRUE (user.getChildFile ("Old.nol").replaceWithText ("mine too"));
    ASSERT_TRUE (root.getChildFile ("Factory").deleteRecursively());
    link (user, root.getChildFile ("Factory"));

    const auto r = sync();
    EXPECT_EQ (r.writeFailures, 10);
    EXPECT_FALSE (r.manifestWritten);
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());
    EXPECT_EQ (user.getChildFile ("Heat.nol").loadFileAsString(), "mine");
    EXPECT_EQ (user.getChildFile ("Old.nol").loadFileAsString(), "mine too");
    // ignoreHiddenFiles skips hidden files, so this checks that no visible file was added under
    // User.
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 2);
    EXPECT_EQ (manifest().loadFileAsString(), manifestBefore);

    // The same when Factory links to a folder outside the root.
    ASSERT_TRUE (root.getChildFile ("Factory").deleteFile());
    const auto elsewhere = root.getSiblingFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    link (elsewhere, root.getChildFile ("Factory"));
    EXPECT_EQ (sync().writeFailures, 10);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (ShippedPresetSync, ManifestLinesTheSyncDidNotWriteAreNeverActedUpon)
{
    expectClean (sync());

    // Factory files whose names differ from a normalised manifest line, or that lack a plain
    // ".nol" name, in ways the sync might otherwise match.
    const juce::StringArray kept { "notes.txt", "Heat.NOL", "Old.nol ", ".hidden.nol", "Sub/x.txt", "Old.nol.bak" };

    for (const auto& name : kept)
    {
        ASSERT_TRUE (factory (name).create().wasOk());
        ASSERT_TRUE (factory (name).replaceWithText ("keep"));
    }

    // Old.nol exists, but no line is exactly "Factory/Old.nol", so no line may delete it.
    ASSERT_TRUE (factory ("Old.nol").replaceWithText ("keep"));

    // Another extension, a hidden name, and spellings the sync never writes (it writes each line normalised).
    writeManifest ({ "Factory/notes.txt", "Factory/Heat.NOL", "Factory/Old.nol ", "Factory/.hidden.nol", "Factory/Sub/x.txt",
                     "Factory/Old.nol.bak", "Factory//Old.nol", " Factory/Old.nol", "Factory\\Old.nol", "/Factory/Old.nol",
                     "Factory/Sub/../Old.nol", "Factory/../Presets/Factory/Old.nol",
                     root.getChildFile ("Factory/Old.nol").getFullPathName() });

    // Only lines that are already in the normalised form the sync writes are acted upon. Variants
    // that normalise to the same path, and the absolute path, are all ignored.
    expectClean (sync());

    for (const auto& name : kept)
        EXPECT_EQ (factory (name).loadFileAsString(), "keep") << name;

    EXPECT_EQ (factory ("Old.nol").loadFileAsString(), "keep");
}

// Folders where the factory presets belong: the sync checks before it replaces, so it fails at once for each
// one (the framework's replace would retry five times, 100 ms apart) and leaves the folders as they are.
TEST_F (ShippedPresetSync, FoldersWhereFactoryPresetsBelongFailFastAndStayUntouched)
{
    expectClean (sync());

    for (const auto& name : vornaTest::shippedFileNames())
    {
        ASSERT_TRUE (factory (name).deleteFile());
        ASSERT_TRUE (factory (name).getChildFile ("inside.txt").create().wasOk());
        ASSERT_TRUE (factory (name).getChildFile ("inside.txt").replaceWithText ("keep"));
    }

    // The elapsed time is only printed and is not asserted, so slow machines cannot fail the test.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto r = sync();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    std::printf ("[ figure ] sync with ten folders in place of factory presets: %.1f ms\n", elapsed);

    // One failure per preset, counted at once without a replace being attempted.
    EXPECT_EQ (r.writeFailures, 10);
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());

    // Each directory and its contents are left in place.
    for (const auto& name : vornaTest::shippedFileNames())
    {
        EXPECT_TRUE (factory (name).isDirectory()) << name;
        EXPECT_EQ (factory (name).getChildFile ("inside.txt").loadFileAsString(), "keep") << name;
    }

    // No temporary file was even made: each target was refused before anything was written.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, ".*").size(), 1); // the manifest
}
