/*
 * Tests the interface-size settings file: where it lives, its PropertiesFile options, and that a
 * written percent reads back at once through any instance. Anything other than 75, 100, 150 or 200
 * stored under the exact key percent reads as 100. Damaged files are replaced on the next write. A
 * FIFO, a folder or a symbolic link in the file's place makes writes fail and is left as it was.
 * SetUp and TearDown delete the whole settings folder, so each test starts with no file.
 */
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
class InterfaceSizeSettingsTest : public testing::Test
{
protected:
    // Deleting the parent folder, not just the file, also removes anything else a test created
    // there, such as the link and its neighbours.
    void SetUp() override { file.getParentDirectory().deleteRecursively(); }
    void TearDown() override { file.getParentDirectory().deleteRecursively(); }

    // A failed ASSERT in this helper returns from the helper only, so the calling test carries on.
    void writeBytes (const void* data, size_t size)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (data, size));
    }

    void writeText (const juce::String& text) { writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    // Builds a well-formed properties document holding a single percent entry with the given text.
    static juce::String valueFile (const juce::String& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"percent\" val=\"" + value + "\"/>\n</PROPERTIES>\n";
    }

    nolRescale::InterfaceSizeSettings settings { "Rescale-VORNA" };
    // file is initialised from settings, so settings must stay declared first.
    juce::File file = settings.getFile();
};
} // namespace

TEST_F (InterfaceSizeSettingsTest, LivesInTheNolSigFolderOfTheApplicationDataRoot)
{
    EXPECT_EQ (file, vornaTest::getTestHome().getChildFile (".config/nolSig/Rescale-VORNA.settings"));

    const auto options = settings.getOptions();
    EXPECT_EQ (options.applicationName, "Rescale-VORNA");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.folderName, "nolSig");
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    // Saving is delayed by 3000 ms, yet the next test reads each value back immediately.
    // writePercent therefore cannot depend on that delayed save.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_EQ (options.processLock, nullptr);
}

TEST_F (InterfaceSizeSettingsTest, EverySizeIsWrittenAtOnceAndReadBack)
{
    // With no file at all, the default is 100.
    EXPECT_EQ (settings.readPercent(), 100); // no file yet

    for (int percent : { 75, 100, 150, 200 })
    {
        ASSERT_TRUE (settings.writePercent (percent));
        EXPECT_EQ (settings.readPercent(), percent);

        // Another reader (another instance or the other plug-in format) sees the same value.
        EXPECT_EQ (nolRescale::InterfaceSizeSettings ("Rescale-VORNA").readPercent(), percent);
    }

    // After the loop, the file on disk holds the last value, 200, as XML.
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    EXPECT_EQ (xml->getChildByAttribute ("name", "percent")->getStringAttribute ("val"), "200");
}

TEST_F (InterfaceSizeSettingsTest, WritingKeepsOtherValuesOfAHealthyFile)
{
    // Writing a new percent keeps an unrelated key in a file that parses.
    writeText ("<PROPERTIES><VALUE name=\"other\" val=\"kept\"/><VALUE name=\"percent\" val=\"75\"/></PROPERTIES>");
    ASSERT_TRUE (settings.writePercent (150));

    juce::PropertiesFile reread (file, settings.getOptions());
    EXPECT_EQ (reread.getValue ("other"), "kept");
    EXPECT_EQ (reread.getValue ("percent"), "150");
}

TEST_F (InterfaceSizeSettingsTest, AnythingButATableSizeReadsAsTheDefault)
{
    // Only an exact table size is accepted, with surrounding spaces allowed. 120, zero, negative
    // values, trailing text, exponents, leading zeros, overflow, the key in another case, a
    // missing value, the wrong root, truncated XML and plain text all give 100.
    const std::pair<juce::String, int> cases[] = {
        { valueFile ("150"), 150 },
        { valueFile (" 75 "), 75 },
        { valueFile ("120"), 100 },
        { valueFile ("0"), 100 },
        { valueFile ("-150"), 100 },
        { valueFile ("150abc"), 100 },
        { valueFile ("1.5e2"), 100 },
        { valueFile ("0150"), 100 },
        { valueFile ("99999999999999999999"), 100 },
        { valueFile (""), 100 },
        { "<PROPERTIES><VALUE name=\"Percent\" val=\"150\"/></PROPERTIES>", 100 },
        { "<PROPERTIES><VALUE name=\"percent\"/></PROPERTIES>", 100 },
        { "<OTHER><VALUE name=\"percent\" val=\"150\"/></OTHER>", 100 },
        { "<PROPERTIES><VALUE name=\"percent\" val=\"150\"", 100 },
        { "", 100 },
        { "percent=150", 100 },
        // The binary properties format is never taken from this file.
        { "PROP\x01", 100 },
        // A DTD is refused: its external entities would be read from other files.
        { "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES SYSTEM \"other.dtd\"><PROPERTIES><VALUE name=\"percent\" "
          "val=\"150\"/></PROPERTIES>",
          100 },
    };

    for (const auto& [text, expected] : cases)
    {
        writeText (text);
        EXPECT_EQ (settings.readPercent(), expected) << text;
    }
}

TEST_F (InterfaceSizeSettingsTest, DamagedFilesReadAsTheDefaultAndAreReplacedOnWrite)
{
    // Bytes the reader refuses, among them invalid UTF-8, a file padded past 64 KiB and shapes the
    // framework's parser mishandles.
    const std::vector<std::string> damaged = {
        std::string ("<PROPERTIES><VALUE name=\"percent\" val=\"150\xff\xfe\"/></PROPERTIES>"),
        std::string ("<PROPERTIES><VALUE name=\"\xc3\x28percent\" val=\"150\"/></PROPERTIES>"),
        std::string ("\xef\xbb\xbf<PROPERTIES><VALUE name=\"percent\" val=\"\xed\xa0\x80\"/></PROPERTIES>"),
        std::string ("<PROPERTIES><VALUE name=\"percent\" val=\"150\"/></PROPERTIES>") + std::string (70000, ' '),
        std::string ("CPRP\x78\x9c\x03\x00\x00\x00\x00\x01", 12),
        std::string ("<PROPERTIES><VALUE name=\"percent\" val=\"15\xc0\xb0\"/></PROPERTIES>"), // overlong '0'
        // The framework's parser would never return from this one.
        std::string ("<PROPERTIES><?x?>text<VALUE name=\"percent\" val=\"150\"/></PROPERTIES>"),
        // ... would read past the end of this one ...
        std::string ("<PROPERTIES><VALUE name=\"percent\" val=\"150\"/></PROPERTIES>&#x4"),
        // ... and crashes writing an element that follows text inside a value back out (found by fuzzing).
        std::string ("<PROPERTIES><VALUE name=\"percent\"><a>t<b><c/></b></a></VALUE></PROPERTIES>"),
        std::string ("<PROPERTIES><VALUE name=\"other\"><a>t<b x=\"0123456789012345678901234567890123456789\" "
                     "y=\"0123456789012345678901234567890123456789\"/></a></VALUE></PROPERTIES>"),
    };

    // Each damaged file must read as the default, and a following write must replace it with a
    // readable 75.
    for (const auto& bytes : damaged)
    {
        writeBytes (bytes.data(), bytes.size());
        EXPECT_EQ (settings.readPercent(), 100);

        ASSERT_TRUE (settings.writePercent (75));
        EXPECT_EQ (settings.readPercent(), 75);
    }
}

TEST_F (InterfaceSizeSettingsTest, ThingsThatAreNoFileNeitherBlockNorBreak)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // A FIFO: opening it for reading must not wait for a writer.
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    // Reading through a FIFO returns the default without waiting for a writer, and writing to it
    // is refused.
    EXPECT_EQ (settings.readPercent(), 100);
    EXPECT_FALSE (settings.writePercent (150));

    // A folder in its place is left alone.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (settings.readPercent(), 100);
    EXPECT_FALSE (settings.writePercent (150));
    EXPECT_TRUE (file.isDirectory());
}

// What a user put in the file's place is theirs: a size change leaves a link (whatever it leads to) and a FIFO
// as they are and saves nothing, also when they read as no settings at all.
TEST_F (InterfaceSizeSettingsTest, ASizeChangeLeavesALinkOrAFifoInTheFilesPlaceAsItIs)
{
    const auto folder = file.getParentDirectory();
    const auto elsewhere = vornaTest::getTestHome().getChildFile ("elsewhere");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (elsewhere.createDirectory());

    // The link's target varies from empty to valid settings. The write is refused in every case,
    // even when the target reads as no settings at all.
    const std::pair<const char*, std::string> linkedFiles[] = {
        { "an empty file", "" },
        { "a file that is no settings", "not settings at all" },
        { "a file over 64 KiB", valueFile ("75").toStdString() + std::string (70000, ' ') },
        { "settings", valueFile ("75").toStdString() },
    };

    for (const auto& [what, bytes] : linkedFiles)
    {
        const auto target = elsewhere.getChildFile ("target");
        target.deleteFile();
        ASSERT_TRUE (target.create().wasOk() && target.appendData (bytes.data(), bytes.size())) << what;
        // Makes the settings path a symbolic link to target.
        ASSERT_TRUE (target.createSymbolicLink (file, true)) << what;

        EXPECT_FALSE (settings.writePercent (150)) << what;

        EXPECT_TRUE (file.isSymbolicLink()) << what << ": the link is gone";
        EXPECT_EQ (file.getLinkedTarget(), target) << what;
        EXPECT_EQ (target.loadFileAsString().toStdString(), bytes) << what;
        // The folder must still hold only the link, so no temporary or replacement file was left
        // beside it.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << what << ": something written";
        ASSERT_TRUE (file.deleteFile());
    }

    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (settings.writePercent (150));

    // lstat inspects the path itself instead of following it, which shows the FIFO is still there.
    struct stat info
    {
    };
    ASSERT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &info), 0) << "the FIFO is gone";
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "something written";
}

TEST_F (InterfaceSizeSettingsTest, RandomBytesNeverReadAsAnythingButATableSize)
{
    // The fixed seed makes all 300 rounds repeatable.
    juce::Random random (1234);
    const auto healthy = valueFile ("150");

    for (int round = 0; round < 300; ++round)
    {
        // Mutations of a healthy file, then pure noise.
        std::string bytes (healthy.toRawUTF8());

        // The first 200 rounds change one to four bytes of a healthy file. The rest write up to
        // 199 random bytes.
        if (round < 200)
        {
            for (int flips = 1 + random.nextInt (4); --flips >= 0;)
                bytes[(size_t) random.nextInt ((int) bytes.size())] = (char) random.nextInt (256);
        }
        else
        {
            bytes.resize ((size_t) random.nextInt (200));

            for (auto& b : bytes)
                b = (char) random.nextInt (256);
        }

        writeBytes (bytes.data(), bytes.size());
        const auto percent = settings.readPercent();
        // Whatever the bytes, the result is always one of the four table sizes.
        EXPECT_TRUE (percent == 75 || percent == 100 || percent == 150 || percent == 200) << percent;
    }
}
