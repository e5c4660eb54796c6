/*
 * Exercises PresetStore against a real VornaAudioProcessor and a fresh app-data folder for each
 * test. Construction builds Presets/Factory and Presets/User and installs the embedded presets.
 * Tags resolve to files inside that root, saves report numbered failures, and loads replace the
 * parameter state only for acceptable files. The fixture records each tag passed to the load
 * callback and whether the slot bank's flags were up at that moment. Some tests reset module-wide
 * counters and call SetUp again to stand in for a later instance over the same folder.
 */
#include "processor/params/ParameterIds.h"
#include "processor/presets/PresetFolderWalk.h"
#include "processor/presets/PresetStore.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/ShippedPresetSync.h"
#include "processor/presets/StaleTemporaryFiles.h"
#include "processor/VornaAudioProcessor.h"
#include "OrdinaryUser.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class PresetStoreTest : public ::testing::Test
{
protected:
    // Calling SetUp again replaces only the store. The processor, appData and the recorded tags
    // persist, so a rebuilt store sees the files earlier steps left behind.
    void SetUp() override
    {
        store = std::make_unique<nolSig::presets::PresetStore> (
            processor.getParameterState(), "nolSig", "VORNA", &processor.getSlotBank(),
            [this] (const juce::String& tag) {
                loadedTags.add (tag);
                // The flags are sampled inside the callback, so the tests can require that the
                // slot bank's swap and tracking suppression are already lifted when the callback
                // runs.
                flagsUpDuringCallback = processor.getSlotBank().isStateSwapActive() || processor.getSlotBank().isParameterTrackingSuppressed();
            },
            appData);
    }

    // Preset paths in the tests are relative to rootDir, the Presets folder.
    juce::File preset (const juce::String& relativePath) const { return store->rootDir.getChildFile (relativePath); }

    // create() first makes any missing parent folders. An ASSERT failing here returns only from
    // this helper, although the test is still marked failed.
    void writePreset (const juce::String& relativePath, const juce::String& text) const
    {
        ASSERT_TRUE (preset (relativePath).create().wasOk());
        ASSERT_TRUE (preset (relativePath).replaceWithText (text));
    }

    // Returns the parameter's real value, converted back from the normalised 0 to 1 value the
    // parameter stores.
    float value (const char* id) const
    {
        auto* p = processor.getParameterState().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Goes through setValueNotifyingHost with a normalised value, the same path a user change
    // takes.
    void set (const char* id, float realValue)
    {
        auto* p = processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    // Serialises the whole state tree, so a comparison also catches changed properties, not just
    // parameter values.
    juce::String liveState() { return processor.getParameterState().copyState().toXmlString(); }

    VornaAudioProcessor processor;
    juce::File appData = vornaTest::makeFreshFolder ("appdata");
    std::unique_ptr<nolSig::presets::PresetStore> store;
    juce::StringArray loadedTags;
    // Starts true, so the EXPECT_FALSE checks on it pass only if the callback actually ran and saw
    // the flags down.
    bool flagsUpDuringCallback = true;
};

// A valid preset text with the given drive and a padding comment.
juce::String presetText (double drive, const juce::String& padding = {})
{
    // The file holds only vornaDrive, so loading it also tests defaults for the rest. The padding
    // goes before the PARAM element, which lets a test grow the file without changing what it
    // sets.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VORNAParamsV1 filterOffSentinelsVersion=\"1\">" + padding + "<PARAM id=\"vornaDrive\" value=\"" + juce::String (drive) + "\"/></VORNAParamsV1>\n";
}
} // namespace

TEST_F (PresetStoreTest, ConstructionMakesTheFoldersAndInstallsTheFactoryPresets)
{
    // The root is built from the two names passed in SetUp beneath appData.
    EXPECT_EQ (store->rootDir, appData.getChildFile ("nolSig/VORNA/Presets"));
    EXPECT_EQ (store->factoryDir, store->rootDir.getChildFile ("Factory"));
    EXPECT_EQ (store->userDir, store->rootDir.getChildFile ("User"));
    EXPECT_TRUE (store->userDir.isDirectory());

    for (const auto& name : vornaTest::shippedFileNames())
        EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (store->factoryDir.getChildFile (name), name)) << name;

    EXPECT_EQ (preset (".nolSig-shipped-presets-v1.txt").getSize(), 241);
    // The install counter is module-wide, so later tests reset it to make a rebuilt store act as a
    // first load.
    EXPECT_EQ (nolSig::presets::embeddedPresetsInstalled.load(), 1);
    EXPECT_FALSE (nolSig::presets::factoryPresetsUpdateFailed.load());
    EXPECT_TRUE (loadedTags.isEmpty()) << "constructing a store loads nothing";
}

TEST_F (PresetStoreTest, EmbeddedPresetsAreListedAndLookedUpIgnoringCase)
{
    EXPECT_EQ (store->listEmbeddedPresets(), vornaTest::shippedFileNames());

    // Lookup ignores case: "heat.NOL" finds the Heat.nol data.
    const auto heat = vornaTest::embeddedPreset ("Heat.nol");
    EXPECT_EQ (store->getEmbeddedPresetData ("heat.NOL"), juce::String::fromUTF8 ((const char*) heat.getData(), (int) heat.getSize()));
    EXPECT_TRUE (store->getEmbeddedPresetData ("Nope.nol").isEmpty());
    // Only presets are served; other embedded resources, such as a font, return empty.
    EXPECT_TRUE (store->getEmbeddedPresetData ("JostBlack.ttf").isEmpty());

    // A preset must be well-formed XML with VORNAParamsV1 as its root. Any DOCTYPE is refused,
    // even one naming the right root.
    const std::pair<const char*, bool> texts[] = {
        { "<VORNAParamsV1/>", true },
        { "", false },
        { "<Other/>", false },
        { "<VORNAParamsV1>", false },
        { "<!DOCTYPE VORNAParamsV1><VORNAParamsV1/>", false },
    };

    for (const auto& [text, valid] : texts)
        EXPECT_EQ (store->isValidPresetXml (text), valid) << text;
}

TEST_F (PresetStoreTest, InstallingAnEmbeddedPresetOverwritesOnlyWhenAsked)
{
    const auto heat = store->getEmbeddedPresetData ("Heat.nol");
    writePreset ("Factory/Heat.nol", "mine");

    // With overwrite off, an existing file is kept and the call still returns true.
    EXPECT_TRUE (store->installEmbeddedPreset ("Heat.nol", heat, false));
    EXPECT_EQ (preset ("Factory/Heat.nol").loadFileAsString(), "mine");

    EXPECT_TRUE (store->installEmbeddedPreset ("Heat.nol", heat, true));
    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (preset ("Factory/Heat.nol"), "Heat.nol"));

    // Empty data is refused and no file is created.
    EXPECT_FALSE (store->installEmbeddedPreset ("New.nol", {}, true));
    EXPECT_FALSE (preset ("Factory/New.nol").exists());

    // A folder standing where the file should go makes the install fail.
    ASSERT_TRUE (preset ("Factory/Blocked.nol/inside").create().wasOk());
    EXPECT_FALSE (store->installEmbeddedPreset ("Blocked.nol", heat, true));

    // No temporary file is left behind, hidden or not.
    EXPECT_EQ (store->factoryDir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 11);
}

TEST_F (PresetStoreTest, TagsListEveryPresetBelowAFolderSortedIgnoringCase)
{
    // Only files ending exactly in ".nol" below Factory or User are listed. The rows leave out a
    // file at the root, another extension, upper-case ".NOL", a name ending in a space, one
    // holding a backslash, a doubled extension and a folder named like a preset.
    for (const auto& path : { "User/a.nol", "User/B.nol", "User/Sub/b.nol", "stray.nol", "User/notes.txt",
                              "User/upper.NOL", "User/trailing .nol", "User/a\\b.nol", "User/x.nol.nol" })
        writePreset (path, "x");

    ASSERT_TRUE (preset ("User/Folder.nol").createDirectory().wasOk());

    juce::StringArray expected;

    // Tags drop the extension. Sorting ignores case, so Factory comes before User and "a" before
    // "B".
    for (const auto& name : vornaTest::shippedFileNames())
        expected.add ("Factory/" + name.upToLastOccurrenceOf (".nol", false, false));

    expected.addArray ({ "User/a", "User/B", "User/Sub/b" });
    EXPECT_EQ (store->getAllPresetTags(), expected);
}

// A preset folder may hold names from another system that are not UTF-8; listing the presets then crashed
// inside the framework's path functions. Such files are left out; the others are listed as before.
TEST_F (PresetStoreTest, FilesWhoseNamesAreNotTextAreNotListed)
{
    writePreset ("User/good.nol", "x");
    // The raw path is built as a std::string so that bytes which are not valid UTF-8 reach the
    // file system unchanged.
    const auto user = preset ("User").getFullPathName().toStdString();

    const auto writeRaw = [] (const std::string& path) {
        auto* f = std::fopen (path.c_str(), "wb");
        ASSERT_NE (f, nullptr) << path;
        std::fputs ("x", f);
        std::fclose (f);
    };

    // Each of these byte sequences is not valid UTF-8, and none of the files may show up in the
    // listing.
    for (const char* name : { "\xac"
                              "bad.nol",
                              "cut\xc3.nol", "\xf0\x9f.nol", "x\xff\xfe.nol", "a\xc0\xaf"
                                                                              "b.nol",
                              "\xed\xa0\x80.nol" })
        writeRaw (user + "/" + name);

    // Files inside a folder whose own name is not UTF-8 are left out as well, so the count is the
    // shipped presets plus good.nol alone.
    const auto folder = user + "/dir\xac\xff";
    ASSERT_EQ (::mkdir (folder.c_str(), 0755), 0);
    writeRaw (folder + "/inside.nol");

    const auto tags = store->getAllPresetTags();
    EXPECT_TRUE (tags.contains ("User/good"));
    EXPECT_EQ (tags.size(), (int) vornaTest::shippedFileNames().size() + 1) << tags.joinIntoString (", ");
}

TEST_F (PresetStoreTest, TagsResolveInsideTheRootOnly)
{
    const auto user = store->userDir;
    const auto factory = store->factoryDir;

    // Bare names look in User first, then Factory, and fall back to User.
    EXPECT_EQ (store->getFileForPresetTag ("Heat"), factory.getChildFile ("Heat.nol"));
    // Once User holds Heat.nol, it shadows the Factory preset of the same name.
    writePreset ("User/Heat.nol", "x");
    EXPECT_EQ (store->getFileForPresetTag ("Heat"), user.getChildFile ("Heat.nol"));
    EXPECT_EQ (store->getFileForPresetTag ("Nothing"), user.getChildFile ("Nothing.nol"));

    // Whitespace is trimmed around the tag and before ".nol". A lower-case "user/" is not the User
    // folder, so it resolves to a folder of that name under the root. A component of two dots
    // followed by text, such as "..x", is an ordinary name.
    const std::pair<const char*, juce::File> resolved[] = {
        { "Factory/Default", factory.getChildFile ("Default.nol") },
        { "User/Bass", user.getChildFile ("Bass.nol") },
        { "User/Bass.nol", user.getChildFile ("Bass.nol") },
        { "  User/Bass .nol ", user.getChildFile ("Bass.nol") },
        { "User/Live/Lead", user.getChildFile ("Live/Lead.nol") },
        { "User/..x", user.getChildFile ("..x.nol") },
        // File names are case-sensitive here: only the exact extension is cut off.
        { "User/Bass.NOL", user.getChildFile ("Bass.NOL.nol") },
        { "user/Bass", store->rootDir.getChildFile ("user/Bass.nol") },
        // Tags made on Windows: a backslash is a separator.
        { "User\\Bass", user.getChildFile ("Bass.nol") },
        { "  User\\Bass  ", user.getChildFile ("Bass.nol") },
        { "User\\Live\\Lead.nol", user.getChildFile ("Live/Lead.nol") },
    };

    for (const auto& [tag, file] : resolved)
        EXPECT_EQ (store->getFileForPresetTag (tag), file) << tag;

    // Each of these resolves to the empty juce::File. The list includes absolute paths, home
    // shortcuts, "." or ".." components in either separator style, and a network share.
    // "User/../Factory/Heat" is refused even though it would stay inside the root.
    for (const auto* hostile : { "/etc/passwd", "/etc/passwd.nol", "~/x", "~", "../x", "..", ".", "./User/x",
                                 "User/../../x", "User/../Factory/Heat", "User/./x", "User/..", "Factory/../../../etc/passwd.nol",
                                 "..\\..\\x", "\\\\server\\share\\x", "User\\..\\..\\x", "\\etc\\passwd", "User/x/../../../y" })
        EXPECT_EQ (store->getFileForPresetTag (hostile), juce::File()) << hostile;
}

TEST_F (PresetStoreTest, SavedPresetsHaveTheFileFormatAndLoadBack)
{
    // Values are set away from their defaults so that the reload below shows they came from the
    // file.
    set (nolSig::ParamIds::vornaDrive, 6.34f);
    set (nolSig::ParamIds::hpfHz, 250.0f);
    set (nolSig::ParamIds::vornaMode, 1.0f);
    // The two extra properties are on the live tree; the file written below has no trace of them.
    processor.getParameterState().state.setProperty ("isStateA", true, nullptr);
    processor.getParameterState().state.setProperty ("presetName", "x", nullptr);

    juce::String tag;
    // The folder part "Live" is created on demand, and the returned tag gains the "User/" prefix.
    const auto r = store->saveUserPreset ("Live/Lead", tag);
    EXPECT_EQ (r.code, 0);
    EXPECT_EQ (r.message, "");
    EXPECT_EQ (tag, "User/Live/Lead");

    // The framework's writer: header, empty line, two-blank indent, CR LF after every line.
    const juce::StringArray expectedLines {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "",
        "<VORNAParamsV1 filterOffSentinelsVersion=\"1\">",
        "  <PARAM id=\"bypassOn\" value=\"0.0\"/>",
        "  <PARAM id=\"channelMode\" value=\"0.0\"/>",
        "  <PARAM id=\"filterButton\" value=\"0.0\"/>",
        "  <PARAM id=\"globalMix\" value=\"100.0\"/>",
        "  <PARAM id=\"hpfHz\" value=\"250.0\"/>",
        "  <PARAM id=\"inputGain\" value=\"0.0\"/>",
        "  <PARAM id=\"limiterButton\" value=\"0.0\"/>",
        "  <PARAM id=\"lpfHz\" value=\"20001.0\"/>",
        "  <PARAM id=\"msDelayForPhase\" value=\"0.0\"/>",
        "  <PARAM id=\"outputGain\" value=\"0.0\"/>",
        "  <PARAM id=\"vornaDrive\" value=\"6.340000152587891\"/>",
        "  <PARAM id=\"vornaTone\" value=\"5.0\"/>",
        "  <PARAM id=\"vornaLevel\" value=\"0.0\"/>",
        "  <PARAM id=\"vornaBite\" value=\"5.0\"/>",
        "  <PARAM id=\"vornaMode\" value=\"1.0\"/>",
        "  <PARAM id=\"wetPolarity\" value=\"0.0\"/>",
        "</VORNAParamsV1>",
    };

    juce::MemoryBlock bytes;
    ASSERT_TRUE (preset ("User/Live/Lead.nol").loadFileAsData (bytes));
    // The parameter order follows the state, not the alphabet. The drive value is the float 6.34f
    // widened to double.
    EXPECT_EQ (bytes.toString(), expectedLines.joinIntoString ("\r\n") + "\r\n");
    // No file with "_temp" in its name may survive a completed save.
    EXPECT_EQ (store->rootDir.findChildFiles (juce::File::findFiles, true, "*_temp*").size(), 0);

    set (nolSig::ParamIds::vornaDrive, 1.0f);
    set (nolSig::ParamIds::hpfHz, 0.0f);
    set (nolSig::ParamIds::vornaMode, 0.0f);

    ASSERT_TRUE (store->loadPresetFile (store->getFileForPresetTag (tag)));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 6.34f);
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::hpfHz), 250.0f);
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaMode), 1.0f);
    // A load replaces the whole state tree, which removes properties that are not in the file.
    EXPECT_FALSE (processor.getParameterState().state.hasProperty ("isStateA"));
    EXPECT_FALSE (processor.getParameterState().state.hasProperty ("presetName"));
    EXPECT_EQ (loadedTags, juce::StringArray ("User/Live/Lead"));
    // The callback ran once with the saved tag, and the slot bank flags were down both during it
    // and after it.
    EXPECT_FALSE (flagsUpDuringCallback);
    EXPECT_FALSE (processor.getSlotBank().isStateSwapActive() || processor.getSlotBank().isParameterTrackingSuppressed());

    // Saving again replaces the file in place.
    set (nolSig::ParamIds::vornaDrive, 2.0f);
    // Code 0 means success; a second save to the same name overwrites the existing file.
    EXPECT_EQ (store->saveUserPreset ("Live/Lead", tag).code, 0);
    set (nolSig::ParamIds::vornaDrive, 9.0f);
    ASSERT_TRUE (store->loadPresetFile (preset ("User/Live/Lead.nol")));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 2.0f);
}

TEST_F (PresetStoreTest, LoadingKeepsTheLiveBypassAndFillsMissingParameters)
{
    set (nolSig::ParamIds::bypassOn, 1.0f);
    // bypassOn was set to 1, and the load keeps it even though the preset has a value of its own.
    ASSERT_TRUE (store->loadPresetFile (store->getFileForPresetTag ("Factory/Heat")));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_EQ (loadedTags, juce::StringArray ("Factory/Heat"));

    const auto heat = juce::XmlDocument::parse (store->getEmbeddedPresetData ("Heat.nol"));
    ASSERT_NE (heat, nullptr);

    // Every other parameter takes the value written in Heat.nol.
    for (auto* param : heat->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") != nolSig::ParamIds::bypassOn)
            EXPECT_FLOAT_EQ (value (param->getStringAttribute ("id").toRawUTF8()), (float) param->getDoubleAttribute ("value"))
                << param->getStringAttribute ("id");

    set (nolSig::ParamIds::bypassOn, 0.0f);
    set (nolSig::ParamIds::vornaTone, 9.0f);
    writePreset ("User/Sparse.nol", presetText (7.5));
    ASSERT_TRUE (store->loadPresetFile (preset ("User/Sparse.nol")));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 7.5f);
    // Tone was set to 9 and the sparse file has no tone, so it returns to its default of 5, the
    // value the earlier save wrote for an untouched tone.
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaTone), 5.0f) << "a missing parameter takes its default";
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::bypassOn), 0.0f);
}

TEST_F (PresetStoreTest, UnsafeOrInvalidPresetFilesAreRefusedAndTheStateIsKept)
{
    const auto secret = appData.getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("9.5"));

    // External entity that points at a file outside the presets. Its value, 9.5, would show up as
    // the drive if it were ever expanded.
    writePreset ("User/External.nol", "<?xml version=\"1.0\"?>\n<!DOCTYPE VORNAParamsV1 [<!ENTITY x SYSTEM \"file://" + secret.getFullPathName() + "\">]>\n"
                                                                                                                                                   "<VORNAParamsV1><PARAM id=\"vornaDrive\" value=\"&x;\"/></VORNAParamsV1>");
    writePreset ("User/Internal.nol", "<!DOCTYPE VORNAParamsV1 [<!ENTITY x \"7\">]><VORNAParamsV1><PARAM id=\"vornaDrive\" value=\"&x;\"/></VORNAParamsV1>");
    // A 70000-character comment is refused while a 60000-character one, at the end of this test,
    // loads, so the size cap lies between the two.
    writePreset ("User/Large.nol", presetText (7.0, "<!--" + juce::String::repeatedString ("x", 70000) + "-->"));
    writePreset ("User/Malformed.nol", "<VORNAParamsV1><PARAM id=\"vornaDrive\"");
    writePreset ("User/Other.nol", "<OtherParams><PARAM id=\"vornaDrive\" value=\"7\"/></OtherParams>");
    writePreset ("User/NotANumber.nol", "<VORNAParamsV1><PARAM id=\"vornaDrive\" value=\"7x\"/></VORNAParamsV1>");
    writePreset ("User/Empty.nol", "");
    ASSERT_TRUE (preset ("User/Folder.nol").createDirectory().wasOk());
    // A FIFO and a link to /dev/zero are not regular files, and loading either must fail without
    // changing the state.
    ASSERT_EQ (mkfifo (preset ("User/Fifo.nol").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (preset ("User/Zero.nol"), true));

    set (nolSig::ParamIds::vornaDrive, 3.0f);
    const auto before = liveState();

    for (const auto* name : { "External", "Internal", "Large", "Malformed", "Other", "NotANumber", "Empty", "Folder",
                              "Fifo", "Zero", "Missing" })
    {
        // A refused load leaves the state exactly as it was and never calls the callback.
        EXPECT_FALSE (store->loadPresetFile (preset (juce::String ("User/") + name + ".nol"))) << name;
        EXPECT_EQ (liveState(), before) << name;
    }

    // The default juce::File, which resolution returns for refused tags, is refused as well.
    EXPECT_FALSE (store->loadPresetFile (juce::File()));
    EXPECT_TRUE (loadedTags.isEmpty());
    EXPECT_FALSE (processor.getSlotBank().isStateSwapActive() || processor.getSlotBank().isParameterTrackingSuppressed());

    // The cap leaves ample room for real presets.
    writePreset ("User/Padded.nol", presetText (7.0, "<!--" + juce::String::repeatedString ("x", 60000) + "-->"));
    EXPECT_TRUE (store->loadPresetFile (preset ("User/Padded.nol")));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 7.0f);
}

TEST_F (PresetStoreTest, SavingReportsEachFailureWithItsCodeAndMessage)
{
    // A plain file named Blocked stands where the save of "Blocked/x" needs a folder.
    writePreset ("User/Blocked", "a file where a folder should be");
    ASSERT_TRUE (preset ("User/Dir.nol/inside").create().wasOk());

    // Code 1 covers bad names and paths. Factory is refused in any case and even after a leading
    // space. Code 2 is a parent folder that cannot be made, and code 6 is a target that cannot be
    // replaced, here because it is a folder.
    const std::tuple<const char*, int, const char*> cases[] = {
        { "   ", 1, "Preset name cannot be empty." },
        { "factory/X", 1, "Cannot save into Factory." },
        { " Factory/Default", 1, "Cannot save into Factory." },
        { "../Factory/Default", 1, "Invalid user preset path." },
        { "Sub/../../x", 1, "Invalid user preset path." },
        { "..\\Factory\\Default", 1, "Invalid user preset path." },
        { "..", 1, "Invalid user preset path." },
        { "Blocked/x", 2, "Failed to create preset parent directory." },
        { "Dir", 6, "Failed to replace preset target with temporary file." },
    };

    for (const auto& [name, code, message] : cases)
    {
        // The tag starts as "stale" and must come back empty on every failure.
        juce::String tag ("stale");
        const auto r = store->saveUserPreset (name, tag);
        EXPECT_EQ (r.code, code) << name;
        EXPECT_EQ (r.message, message) << name;
        EXPECT_EQ (tag, "") << name;
    }

    // After all these failures the Factory default is intact, the blocking file is untouched and
    // no temporary file remains.
    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (preset ("Factory/Default.nol"), "Default.nol"));
    EXPECT_EQ (preset ("User/Blocked").loadFileAsString(), "a file where a folder should be");
    EXPECT_EQ (store->rootDir.findChildFiles (juce::File::findFiles, true, "*_temp*").size(), 0);
    // createPresetParentDirectory also builds nested folders that are missing, returning code 0.
    EXPECT_EQ (store->createPresetParentDirectory (preset ("User/New/Deep/x.nol")).code, 0);
    EXPECT_TRUE (preset ("User/New/Deep").isDirectory());
}

TEST_F (PresetStoreTest, AMissingDefaultPresetIsWrittenFromTheLiveState)
{
    // Without a default file the store saves one from the live state; the next store restores the
    // shipped one.
    ASSERT_TRUE (preset ("Factory/Default.nol").deleteFile());
    // With the default file gone, loading it fails.
    EXPECT_FALSE (store->loadDefaultPreset());

    set (nolSig::ParamIds::vornaDrive, 8.0f);
    // writeDefaultPreset captures the current drive of 8, which the load below brings back under
    // the tag "Factory/Default".
    store->writeDefaultPreset();
    set (nolSig::ParamIds::vornaDrive, 1.0f);
    EXPECT_TRUE (store->loadDefaultPreset());
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 8.0f);
    EXPECT_EQ (loadedTags, juce::StringArray ("Factory/Default"));

    // A rebuilt store writes the shipped Default.nol over the one saved from the live state.
    SetUp();
    EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (preset ("Factory/Default.nol"), "Default.nol"));
}

namespace
{
void link (const juce::File& target, const juce::File& linkFile)
{
    // Overwrite is on, so an existing link at that place is replaced.
    ASSERT_TRUE (target.createSymbolicLink (linkFile, true)) << linkFile.getFullPathName();
}

// Keeps only the tags under User, in their listed order, so the checks ignore the shipped presets.
juce::StringArray userTags (const juce::StringArray& tags)
{
    juce::StringArray user;

    for (const auto& tag : tags)
        if (tag.startsWith ("User/"))
            user.add (tag);

    return user;
}
} // namespace

// Links in the preset tree: links to the root or a folder above it (the configuration folder, home, "/") lead
// nowhere, each real folder is visited once, and the listing returns promptly.
TEST_F (PresetStoreTest, LinksInThePresetTreeNeverWalkTheDiskOrRoundInCircles)
{
    // A listing that followed these links could reach the whole disk or never end. Only five User
    // presets may come out.
    writePreset ("User/a.nol", "x");
    writePreset ("User/Sub/b.nol", "x");
    writePreset ("User/Fan/c.nol", "x");
    const auto outside = appData.getSiblingFile ("outside.nol");
    ASSERT_TRUE (outside.replaceWithText ("x"));

    link (juce::File ("/"), preset ("User/everything"));
    link (juce::File (juce::String (std::getenv ("HOME"))), preset ("User/home"));
    link (appData, preset ("User/appdata"));                                 // the configuration folder
    link (store->rootDir, preset ("User/presets"));                          // the root itself
    link (store->rootDir.getParentDirectory(), preset ("User/Sub/product")); // a cycle above the root
    link (preset ("User/Sub"), preset ("User/Sub/again"));                   // a cycle onto itself
    // Links to single files are listed under the link's name, whether the target is inside the
    // root (b link) or outside it (outside). A dangling link is left out.
    link (preset ("User/Sub/b.nol"), preset ("User/b link.nol"));
    link (outside, preset ("User/outside.nol"));
    link (preset ("User/missing"), preset ("User/dangling.nol"));

    // Fan-out: each level links twice to the level below; followed blindly the walk doubles per level.
    for (int level = 0; level < 12; ++level)
    {
        // Each of the 12 levels holds a real folder "d" and two links to it. Followed blindly,
        // that is 2^12 paths to the deepest level, yet no level has a preset file.
        const auto folder = preset ("User/Fan/" + juce::String::repeatedString ("d/", level));
        ASSERT_TRUE (folder.getChildFile ("d").createDirectory().wasOk());
        link (folder.getChildFile ("d"), folder.getChildFile ("l1"));
        link (folder.getChildFile ("d"), folder.getChildFile ("l2"));
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto tags = store->getAllPresetTags();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    // The time is only printed; the test asserts the tags and their count, not a time limit.
    std::printf ("[ figure ] listing with links to /, home, the configuration folder, the root, cycles and fan-out: %.1f ms\n", elapsed);

    EXPECT_EQ (userTags (tags), juce::StringArray ({ "User/a", "User/b link", "User/Fan/c", "User/outside", "User/Sub/b" }));
    EXPECT_EQ (tags.size(), (int) vornaTest::shippedFileNames().size() + 5) << tags.joinIntoString (", ");
}

// Presets kept in a synced folder (User itself a link to it) and a shared one linked into it (User/Shared):
// listed, saved into and loaded like any others.
TEST_F (PresetStoreTest, UserFoldersKeptElsewhereThroughLinksListAndSave)
{
    // Both folders lie outside the app-data tree, so the store reaches them only through the links
    // made below.
    const auto synced = appData.getSiblingFile ("Sync").getChildFile ("VORNA");
    const auto shared = appData.getSiblingFile ("Band").getChildFile ("Shared presets");
    ASSERT_TRUE (synced.getChildFile ("Live/Lead.nol").create().wasOk());
    ASSERT_TRUE (synced.getChildFile ("Live/Lead.nol").replaceWithText (presetText (4.0)));
    ASSERT_TRUE (shared.getChildFile ("Crunch.nol").create().wasOk());
    ASSERT_TRUE (shared.getChildFile ("Crunch.nol").replaceWithText (presetText (6.0)));

    // User is removed and replaced with a link, so every User path passes through it.
    ASSERT_TRUE (store->userDir.deleteRecursively());
    link (synced, store->userDir);
    link (shared, synced.getChildFile ("Shared"));

    EXPECT_EQ (userTags (store->getAllPresetTags()), juce::StringArray ({ "User/Live/Lead", "User/Shared/Crunch" }));

    set (nolSig::ParamIds::vornaDrive, 7.0f);
    juce::String tag;

    for (const auto* name : { "Mine", "Shared/Ours" })
    {
        // The saves go through both links: "Mine" lands in the synced folder and "Shared/Ours" in
        // the shared one.
        const auto r = store->saveUserPreset (name, tag);
        EXPECT_EQ (r.code, 0) << name << ": " << r.message;
    }

    EXPECT_TRUE (synced.getChildFile ("Mine.nol").existsAsFile());
    EXPECT_TRUE (shared.getChildFile ("Ours.nol").existsAsFile());
    EXPECT_EQ (userTags (store->getAllPresetTags()), juce::StringArray ({ "User/Live/Lead", "User/Mine", "User/Shared/Crunch", "User/Shared/Ours" }));

    // Each listed tag loads the drive written into its file: 6 and 4 from the setup, 7 from the
    // saves.
    for (const auto& [listed, drive] : { std::pair<const char*, float> { "User/Shared/Crunch", 6.0f }, { "User/Live/Lead", 4.0f }, { "User/Shared/Ours", 7.0f } })
    {
        set (nolSig::ParamIds::vornaDrive, 1.0f);
        ASSERT_TRUE (store->loadPresetFile (store->getFileForPresetTag (listed))) << listed;
        EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), drive) << listed;
    }
}

TEST_F (PresetStoreTest, TheListingIsBoundedInDepth)
{
    auto folder = store->userDir;

    // Each of the maxPresetFolderDepth + 4 levels holds one p.nol, so the listing's cut-off
    // decides how many appear.
    for (int level = 0; level < nolSig::presets::maxPresetFolderDepth + 4; ++level)
    {
        folder = folder.getChildFile ("d");
        // The root is depth 0, User 1 and User/d 2, so the k-th nested d sits at depth k + 1.
        // Folders down to depth maxPresetFolderDepth are walked, which gives maxPresetFolderDepth
        // - 1 files.
        ASSERT_TRUE (folder.getChildFile ("p.nol").create().wasOk());
    }

    // The root is depth 0 and User depth 1: files down to the deepest folder walked are listed.
    EXPECT_EQ (userTags (store->getAllPresetTags()).size(), nolSig::presets::maxPresetFolderDepth - 1);
}

// Hidden files (our temporary files among them) are never presets; a name that only looks like some other
// program's temporary file is the user's preset like any other.
TEST_F (PresetStoreTest, HiddenFilesAreNeverListedAndNamesThatLookTemporaryAre)
{
    // Anything starting with a dot is hidden and never listed, including files inside a hidden
    // folder. Names that only contain "_temp" are listed, in Factory as well as User.
    for (const auto* path : { "User/Song.nol", "User/.Song.nol-tmp-1a2b3c4d", "User/Song_temp1a2b3c4d.nol", "User/.hidden.nol",
                              "User/.Folder/x.nol", "Factory/Velvet Grind_temp0badf00d.nol", "Factory/.Heat_temp12345678.nol",
                              "User/Vocal_temp2.nol" })
        writePreset (path, "x");

    EXPECT_EQ (userTags (store->getAllPresetTags()), juce::StringArray ({ "User/Song", "User/Song_temp1a2b3c4d", "User/Vocal_temp2" }));
    EXPECT_TRUE (store->getAllPresetTags().contains ("Factory/Velvet Grind_temp0badf00d"));
}

// Names a user may well choose: saved, listed, loaded, and still there when an instance made minutes later
// tidies up after cut-off saves. So is a hidden note of the user's that happens to hold "-tmp-".
TEST_F (PresetStoreTest, PresetsNamedLikeTemporaryFilesSurviveALaterInstance)
{
    // Three user names that contain "_temp" are saved, with drives of 2, 3 and 4.
    const juce::StringArray names { "Take_temp20240101", "Mix_tempcafebabe", "Song_temp12345678" };
    juce::String tag;

    for (int i = 0; i < names.size(); ++i)
    {
        set (nolSig::ParamIds::vornaDrive, (float) i + 2.0f);
        ASSERT_EQ (store->saveUserPreset (names[i], tag).code, 0) << names[i];
    }

    // A hidden file of the user's that contains "-tmp-" must survive, so the cleanup goes by
    // temporaryFileFor's naming, not by a loose pattern.
    writePreset ("User/.notes-tmp-20240101", "my notes");
    const auto leftover = nolSig::presets::temporaryFileFor (preset ("User/Take_temp20240101.nol"));
    ASSERT_TRUE (leftover.replaceWithText ("cut off"));

    // Every file is back-dated two minutes, as for an instance started minutes later, so age alone
    // cannot tell the leftover apart from the user's files.
    const auto minutesAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);

    for (const auto& file : store->userDir.findChildFiles (juce::File::findFiles, false, "*"))
        ASSERT_TRUE (file.setLastModificationTime (minutesAgo)) << file.getFullPathName();

    // Resetting the module-wide counter lets the rebuilt store's cleanup of leftover temporary
    // files run again.
    nolSig::presets::staleTemporaryFilesRemoved = 0; // as in a freshly loaded module
    SetUp();

    EXPECT_FALSE (leftover.exists()) << "a save's own leftover is removed";
    EXPECT_EQ (preset ("User/.notes-tmp-20240101").loadFileAsString(), "my notes");

    const auto tags = store->getAllPresetTags();

    for (int i = 0; i < names.size(); ++i)
    {
        ASSERT_TRUE (tags.contains ("User/" + names[i])) << names[i];
        set (nolSig::ParamIds::vornaDrive, 1.0f);
        ASSERT_TRUE (store->loadPresetFile (store->getFileForPresetTag ("User/" + names[i]))) << names[i];
        EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), (float) i + 2.0f) << names[i];
    }
}

// Saving over a preset the user may change, in a folder they may not: the folder refuses the new file, and the
// answer is the write-access message, not a failed temporary file. As root every check passes, so the save runs
// as an ordinary user.
TEST_F (PresetStoreTest, SavingIntoAFolderThatCanNotBeWrittenReportsWriteAccess)
{
    // Root passes every permission check, so the save runs as another user. Without one the test
    // is skipped.
    const auto user = vornaTest::ordinaryUser();

    if (! user.has_value())
        GTEST_SKIP() << "skipped: running as root and there is no user \"nobody\" to run the save as";

    const vornaTest::ScopedPassableHome passable;
    writePreset ("User/Locked/Song.nol", presetText (3.0));
    const auto song = preset ("User/Locked/Song.nol");
    const auto locked = song.getParentDirectory();
    const auto before = song.loadFileAsString();
    // The song belongs to the ordinary user and is writable by them, while the folder at 0555
    // refuses new entries.
    ASSERT_EQ (::chown (song.getFullPathName().toRawUTF8(), user->uid, user->gid), 0);
    ASSERT_EQ (::chmod (song.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0555), 0);

    // The lambda reports through its return value and prints details to stderr. Code 3 with the
    // write-access message and an empty tag count as success.
    const auto status = vornaTest::runAsOrdinaryUser ([&] {
        juce::String tag ("stale");
        const auto r = store->saveUserPreset ("Locked/Song", tag);

        if (r.code == 3 && r.message == "Write access denied for preset target." && tag.isEmpty())
            return 0;

        std::fprintf (stderr, "as uid %d: code %d, \"%s\"\n", (int) ::geteuid(), r.code, r.message.toRawUTF8());
        return 1;
    });

    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);
    // The folder is made writable again before the checks. The file must be unchanged, and the
    // folder must hold only the song, so no temporary file was left.
    EXPECT_EQ (status, 0) << "the save as an ordinary user did not report write access";
    EXPECT_EQ (song.loadFileAsString(), before);
    EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// A folder the user may write into but not read (0300, a drop box): saving over a preset and under a new name
// both put the file in place, and both are reported as saved. As root every folder can be read, so the saves run
// as an ordinary user.
TEST_F (PresetStoreTest, SavesIntoAFolderTheUserCanNotReadAreReportedAsSaved)
{
    // Root can read every folder, so the saves run as an ordinary user who owns the box.
    const auto user = vornaTest::ordinaryUser();

    if (! user.has_value())
        GTEST_SKIP() << "skipped: running as root and there is no user \"nobody\" to run the save as";

    const vornaTest::ScopedPassableHome passable;
    writePreset ("User/Box/Song.nol", presetText (3.0));
    const auto box = preset ("User/Box");
    ASSERT_EQ (::chown (preset ("User/Box/Song.nol").getFullPathName().toRawUTF8(), user->uid, user->gid), 0);
    ASSERT_EQ (::chown (box.getFullPathName().toRawUTF8(), user->uid, user->gid), 0);
    // 0300 lets the owner create and replace entries but not list the folder.
    ASSERT_EQ (::chmod (box.getFullPathName().toRawUTF8(), 0300), 0);
    set (nolSig::ParamIds::vornaDrive, 7.0f);

    // Both saves, one over Song and one as a new name, must return code 0 and the tag
    // "User/Box/...".
    const auto status = vornaTest::runAsOrdinaryUser ([&] {
        for (const auto* name : { "Box/Song", "Box/New" })
        {
            juce::String tag;
            const auto r = store->saveUserPreset (name, tag);

            if (r.code != 0 || tag != juce::String ("User/") + name)
            {
                std::fprintf (stderr, "%s as uid %d: code %d, \"%s\"\n", name, (int) ::geteuid(), r.code, r.message.toRawUTF8());
                return 1;
            }
        }

        return 0;
    });

    ::chmod (box.getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ (status, 0) << "a save as an ordinary user was reported as failed";

    // Once the box is readable again, both files load back the drive of 7 that was saved.
    for (const auto* path : { "User/Box/Song.nol", "User/Box/New.nol" })
    {
        set (nolSig::ParamIds::vornaDrive, 1.0f);
        ASSERT_TRUE (store->loadPresetFile (preset (path))) << path;
        EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 7.0f) << path;
    }
}

TEST_F (PresetStoreTest, TheLongestNameThatFitsSavesAndLoadsBackAndALongerOneIsRefused)
{
    const auto flame = juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x94\xa5"));
    // 59 four-byte characters plus one ASCII byte makes 237 bytes, the most allowed.
    const auto longest = juce::String::repeatedString (flame, 59) + "a"; // 237 bytes

    set (nolSig::ParamIds::vornaDrive, 7.0f);
    juce::String tag;
    const auto saved = store->saveUserPreset (longest, tag);
    ASSERT_EQ (saved.code, 0) << saved.message;
    // The name is stored and listed unchanged, without being cut.
    EXPECT_TRUE (store->getAllPresetTags().contains ("User/" + longest));

    set (nolSig::ParamIds::vornaDrive, 1.0f);
    ASSERT_TRUE (store->loadPresetFile (store->getFileForPresetTag (tag)));
    EXPECT_FLOAT_EQ (value (nolSig::ParamIds::vornaDrive), 7.0f);

    // 240 bytes, 238 bytes, and 238 bytes below a folder are all refused with the path message and
    // code 1.
    for (const auto& tooLong : { juce::String::repeatedString (flame, 60), longest + "b", "Live/" + longest + "b" })
    {
        const auto r = store->saveUserPreset (tooLong, tag);
        EXPECT_EQ (r.code, 1) << tooLong.getNumBytesAsUTF8();
        EXPECT_EQ (r.message, "Invalid user preset path.");
    }
}

// A Factory folder that is a link to User: no store construction writes the factory presets (or a default
// preset) into the user's folder.
TEST_F (PresetStoreTest, AFactoryFolderLinkedToUserNeverReceivesFactoryFiles)
{
    // User holds a Heat.nol of its own, which must stay untouched after Factory becomes a link to
    // User.
    writePreset ("User/Heat.nol", "mine");
    ASSERT_TRUE (store->factoryDir.deleteRecursively());
    link (store->userDir, store->factoryDir);

    // Resetting the counter makes the rebuilt store attempt the factory install again.
    nolSig::presets::embeddedPresetsInstalled = 0; // as in a freshly loaded module
    SetUp();

    // Nothing reached User through the link: Heat.nol is unchanged, it is still the folder's only
    // entry, and the failed factory update is flagged.
    EXPECT_EQ (preset ("User/Heat.nol").loadFileAsString(), "mine");
    EXPECT_EQ (store->userDir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (nolSig::presets::factoryPresetsUpdateFailed.load());
}
