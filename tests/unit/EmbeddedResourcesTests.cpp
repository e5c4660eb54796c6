/*
 * Checks the resources compiled into BinaryData against a table of expected names, source
 * filenames and sizes, walked in the same order as the generated lists. It also checks that
 * lookups refuse anything but an exact resource name, including a name built to share a real
 * name's hash. The preset text is checked byte for byte at its ends, and each PNG's header is read
 * directly. For the background image, the test walks the chunks to confirm its pixel data is
 * stored rather than compressed.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
struct ExpectedResource
{
    const char* name;
    const char* sourceFilename;
    int bytes; // 0 where the size is our own artwork's
};

// The table's order is the order the preset store walks.
const ExpectedResource expectedResources[] = {
    { "Classic_OD_nol", "Classic OD.nol", 794 },
    { "Grindy_Bass_nol", "Grind-y Bass.nol", 749 },
    { "Heat_nol", "Heat.nol", 765 },
    { "Kick_Attack_nol", "Kick Attack.nol", 763 },
    { "Old_Radio_FX_nol", "Old Radio FX.nol", 806 },
    { "Vintage_Overheads_nol", "Vintage Overheads.nol", 805 },
    { "Default_nol", "Default.nol", 729 },
    { "Midnight_Sauce_nol", "Midnight Sauce.nol", 731 },
    { "Velvet_Grind_nol", "Velvet Grind.nol", 730 },
    { "Solo_Sizzler_nol", "Solo Sizzler.nol", 730 },
    { "WEX_PEDALS_OD_LED_png", "WEX_PEDALS_OD_LED.png", 0 },
    { "JostBlack_ttf", "JostBlack.ttf", 61692 },
    { "ZEB_PEDALS_OD_KNOB_png", "ZEB_PEDALS_OD_KNOB.png", 0 },
    { "ZEB_PEDALS_OD_SWITCH_png", "ZEB_PEDALS_OD_SWITCH.png", 0 },
    { "ZEB_PEDALS_OD_TOGGLE_png", "ZEB_PEDALS_OD_TOGGLE.png", 0 },
    { "MontserratBold_ttf", "MontserratBold.ttf", 335788 },
    { "MontserratLight_ttf", "MontserratLight.ttf", 330888 },
    { "MontserratMedium_ttf", "MontserratMedium.ttf", 330872 },
    { "PEDALS_BG_png", "PEDALS_BG.png", 0 },
    { "PEDALS_WHITE_KNOB_png", "PEDALS_WHITE_KNOB.png", 0 },
};

uint32_t readBigEndian (const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*> (p);
    // PNG stores its integers most significant byte first, so the four bytes are shifted in from
    // the left.
    return (uint32_t (b[0]) << 24) | (uint32_t (b[1]) << 16) | (uint32_t (b[2]) << 8) | uint32_t (b[3]);
}
} // namespace

TEST (EmbeddedResources, NameListsAndLookupsAgree)
{
    // Asserted rather than expected, so a shorter list stops the test before the loop indexes all
    // 20 entries.
    ASSERT_EQ (BinaryData::namedResourceListSize, 20);

    for (int i = 0; i < 20; ++i)
    {
        const auto& expected = expectedResources[i];
        EXPECT_STREQ (BinaryData::resourceNameList[i], expected.name);
        EXPECT_STREQ (BinaryData::sourceFilenameList[i], expected.sourceFilename);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (expected.name), expected.sourceFilename);

        // Starts at -1 so a lookup that never writes size fails the check that the size is above
        // 0.
        int size = -1;
        const char* data = BinaryData::getNamedResource (expected.name, size);
        ASSERT_NE (data, nullptr) << expected.name;

        if (expected.bytes != 0)
            EXPECT_EQ (size, expected.bytes) << expected.name;

        EXPECT_GT (size, 0);
        // Reads one byte past the resource, which the generated data must provide; this lets text
        // resources be used as C strings.
        EXPECT_EQ (data[size], 0) << "a zero byte follows every resource";
    }
}

TEST (EmbeddedResources, UnknownNamesGiveNothing)
{
    // Set to a nonzero value so each refused lookup must itself reset size to 0.
    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    // Covers the empty name, a source filename, a wrong case and a trailing space, so only the
    // exact resource name matches.
    const char* unknown[] = { "", "Default.nol", "default_nol", "Default_nol ", "Nope" };

    for (const char* name : unknown)
    {
        size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    // Reverse lookup takes the resource name, not the source filename.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Grind-y Bass.nol"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("Grindy_Bass_nol"), "Grind-y Bass.nol");
}

TEST (EmbeddedResources, HashCollisionWithAnotherNameIsRefused)
{
    // "Heat_nol" with two bytes swapped for others that give the same 31-based hash:
    // (c1 * 31 + c2) stays equal when c1 grows by one and c2 shrinks by 31.
    std::string forged = "Heat_nol";
    // Worked example: 'H' (72) and 'e' (101) give 72*31+101 = 2333, and 'I' (73) and 'F' (70) give
    // 73*31+70 = 2333. The lookup must therefore compare the name itself, not only its hash.
    forged[0] = (char) (forged[0] + 1);
    forged[1] = (char) (forged[1] - 31);

    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (forged.c_str(), size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, DefaultPresetIsTheExactText)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("Default_nol", size);
    ASSERT_EQ (size, 729);

    const std::string text (data, (size_t) size);
    EXPECT_EQ (text.rfind ("<?xml", 0), 0u);
    // The Default preset ends in LF only, 17 bytes; the Classic preset below keeps its CRLF, so 18
    // bytes. Both are kept exactly as written.
    EXPECT_EQ (text.substr (text.size() - 17), "</VORNAParamsV1>\n");
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_NE (text.find ("\n\n<VORNAParamsV1 filterOffSentinelsVersion=\"1\">\n  <PARAM id=\"bypassOn\" value=\"0.0\"/>\n"), std::string::npos);

    int classicSize = 0;
    const std::string classic (BinaryData::getNamedResource ("Classic_OD_nol", classicSize), 794);
    EXPECT_EQ (classic.substr (classic.size() - 18), "</VORNAParamsV1>\r\n");
}

TEST (EmbeddedResources, ImagesAreRgbaPngsOfTheirSizes)
{
    const std::tuple<const char*, uint32_t, uint32_t> images[] = {
        { "PEDALS_BG_png", 1024, 1056 },
        { "ZEB_PEDALS_OD_KNOB_png", 121, 121 },
        { "PEDALS_WHITE_KNOB_png", 128, 128 },
        { "ZEB_PEDALS_OD_SWITCH_png", 72, 72 },
        { "ZEB_PEDALS_OD_TOGGLE_png", 96, 96 },
        { "WEX_PEDALS_OD_LED_png", 96, 72 },
    };

    for (const auto& [name, width, height] : images)
    {
        int size = 0;
        const char* png = BinaryData::getNamedResource (name, size);
        // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4
        // CRC. Every offset read below falls inside them.
        ASSERT_GT (size, 33) << name;
        EXPECT_EQ (std::memcmp (png, "\x89PNG\r\n\x1a\n", 8), 0) << name;
        EXPECT_EQ (std::memcmp (png + 12, "IHDR", 4), 0) << name;
        EXPECT_EQ (readBigEndian (png + 16), width) << name;
        EXPECT_EQ (readBigEndian (png + 20), height) << name;
        EXPECT_EQ (png[24], 8) << name << ": 8 bits per channel";
        EXPECT_EQ (png[25], 6) << name << ": RGBA";
        EXPECT_EQ (png[28], 0) << name << ": not interlaced";
    }
}

// The background is the one large image: its pixel data is stored, not compressed, so the first editor of a
// process does not spend its time inflating it. A regenerated background written by an ordinary PNG writer
// would still pass every other check and quietly make the first open slower.
TEST (EmbeddedResources, BackgroundPixelDataIsStoredUncompressed)
{
    int size = 0;
    const char* png = BinaryData::getNamedResource ("PEDALS_BG_png", size);
    ASSERT_GT (size, 33);

    const auto width = readBigEndian (png + 16), height = readBigEndian (png + 20);
    // For 1024 by 1056 this gives (4096+1)*1056 = 4,326,432 bytes.
    const size_t rawBytes = ((size_t) width * 4 + 1) * height; // RGBA rows, each after its filter byte
    size_t idatBytes = 0;
    int firstBlockType = -1;

    // Chunks start after the 8-byte signature. Each takes 12 bytes (length, type, CRC) plus its
    // data, so the loop stops when no full chunk header remains.
    for (size_t offset = 8; offset + 12 <= (size_t) size;)
    {
        const size_t length = readBigEndian (png + offset);
        ASSERT_LE (offset + 12 + length, (size_t) size) << "chunk at " << offset;

        if (std::memcmp (png + offset + 4, "IDAT", 4) == 0)
        {
            // After the two-byte zlib header, bits 1-2 of the first deflate block give its type (0: stored).
            if (firstBlockType < 0 && length > 2)
                firstBlockType = ((unsigned char) png[offset + 8 + 2] >> 1) & 3;

            idatBytes += length;
        }

        offset += 12 + length;
    }

    EXPECT_EQ (firstBlockType, 0);
    // Stored deflate blocks hold the raw bytes plus their own headers, so stored data can't come
    // to less than the raw size; compressed data normally would.
    EXPECT_GE (idatBytes, rawBytes);
}
