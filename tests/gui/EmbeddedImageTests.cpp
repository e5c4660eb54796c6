/*
 * Checks decodeStoredPng, a decoder for PNGs whose pixel data is stored uncompressed, against the
 * framework's own PNG decoder. makePng builds PNGs that vary chunk splitting, row length,
 * compression, filters and palette, and pixelBytes turns each decode into bytes so two results
 * compare exactly. Data the fast decoder does not handle, or that is damaged, must give a null
 * image. loadEmbeddedImage then falls back to the framework and keeps one decoded image per data
 * address in the image cache.
 */
#include "GuiTestSupport.h"

#include "BinaryData.h"
#include "ui/kit/EmbeddedImage.h"

#include <algorithm>
#include <zlib.h>

namespace
{
// Every byte of the image's pixels (format, size and premultiplied ARGB), to compare two decodes exactly.
juce::MemoryBlock pixelBytes (const juce::Image& image)
{
    juce::MemoryBlock bytes;

    // An invalid image gives an empty block, so two failed decodes compare equal, and a failed
    // decode never equals a valid one, which always has its header bytes.
    if (! image.isValid())
        return bytes;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int header[] = { (int) image.getFormat(), image.getWidth(), image.getHeight() };
    bytes.append (header, sizeof (header));

    // Only width * pixelStride bytes of each row are taken. Any padding up to the line stride is
    // left out, because it may differ between two images with the same pixels.
    for (int y = 0; y < image.getHeight(); ++y)
        bytes.append (pixels.getLinePointer (y), (size_t) (image.getWidth() * pixels.pixelStride));

    return bytes;
}

juce::Image frameworkDecode (const juce::MemoryBlock& png) { return juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()); }

void appendBigEndian (juce::MemoryBlock& out, juce::uint32 v)
{
    const juce::uint8 b[] = { (juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v };
    out.append (b, 4);
}

// Writes one PNG chunk: the big-endian data length, the four type letters, the data, then a CRC-32
// over type and data together. That CRC is why the type and data are first joined in one block.
void appendChunk (juce::MemoryBlock& out, const char* type, const void* data, size_t length)
{
    juce::MemoryBlock typeAndData (type, 4);
    typeAndData.append (data, length);
    appendBigEndian (out, (juce::uint32) length);
    out.append (typeAndData.getData(), typeAndData.getSize());
    appendBigEndian (out, (juce::uint32) crc32 (0, static_cast<const Bytef*> (typeAndData.getData()), (uInt) typeAndData.getSize()));
}

struct PngRecipe
{
    // The case tables fill these fields in order: width, height, zlib level, row filter, IDAT
    // chunk size, palette flag. So { 5, 4, 0, 0, 7, false } is the same 5x4 image split into
    // 7-byte IDAT chunks.
    int width = 5, height = 4;
    int zlibLevel = 0;         // 0 stores the pixel data
    juce::uint8 rowFilter = 0; // the filter byte of every row
    size_t idatChunkSize = 0;  // 0: one IDAT chunk
    bool withPalette = false;
};

// A small RGBA PNG with every kind of alpha (clear, partial, opaque) and colours the premultiplication rounds.
juce::MemoryBlock makePng (const PngRecipe& recipe)
{
    std::vector<juce::uint8> raw;

    for (int y = 0; y < recipe.height; ++y)
    {
        // Each scanline starts with its filter byte, so a row is 1 + 4 * width bytes: 5 pixels
        // give 21.
        raw.push_back (recipe.rowFilter);

        for (int x = 0; x < recipe.width; ++x)
        {
            const int i = y * recipe.width + x;
            raw.push_back ((juce::uint8) (i * 37 + 11));
            raw.push_back ((juce::uint8) (i * 91 + 3));
            raw.push_back ((juce::uint8) (255 - i * 13));
            // Alpha cycles with i % 4 through clear, opaque and partial values; for example, i = 2
            // gives 65. The uint8 casts wrap colour bytes past 255.
            raw.push_back ((juce::uint8) (i % 4 == 0 ? 0 : (i % 4 == 1 ? 255 : i * 29 + 7)));
        }
    }

    std::vector<juce::uint8> zlibStream (compressBound ((uLong) raw.size()));
    auto zlibSize = (uLongf) zlibStream.size();
    // At level 0 zlib writes stored blocks, the form decodeStoredPng reads, and zlibSize is
    // updated to the stream's real length.
    compress2 (zlibStream.data(), &zlibSize, raw.data(), (uLong) raw.size(), recipe.zlibLevel);

    juce::MemoryBlock png ("\x89PNG\r\n\x1a\n", 8);
    juce::MemoryBlock ihdr;
    appendBigEndian (ihdr, (juce::uint32) recipe.width);
    appendBigEndian (ihdr, (juce::uint32) recipe.height);
    const juce::uint8 format[] = { 8, 6, 0, 0, 0 };
    ihdr.append (format, sizeof (format));
    appendChunk (png, "IHDR", ihdr.getData(), ihdr.getSize());
    // An ancillary text chunk placed before the pixel data, which a decoder has to step over.
    appendChunk (png, "tEXt", "Comment\0test", 12);

    if (recipe.withPalette)
        appendChunk (png, "PLTE", "\0\0\0", 3);

    // With idatChunkSize 0 the whole stream goes in one chunk. Otherwise a 100-byte stream in
    // 7-byte chunks gives 14 chunks of 7 and a last one of 2, cut short by jmin.
    const size_t chunkSize = recipe.idatChunkSize > 0 ? recipe.idatChunkSize : (size_t) zlibSize;

    for (size_t offset = 0; offset < zlibSize; offset += chunkSize)
        appendChunk (png, "IDAT", zlibStream.data() + offset, juce::jmin (chunkSize, (size_t) zlibSize - offset));

    appendChunk (png, "IEND", nullptr, 0);
    return png;
}
} // namespace

TEST (EmbeddedImage, TheBackgroundDecodesToTheFrameworkDecodersPixels)
{
    const auto* data = BinaryData::PEDALS_BG_png;
    const auto size = (size_t) BinaryData::PEDALS_BG_pngSize;
    const auto fast = decodeStoredPng (data, size);
    const auto framework = juce::ImageFileFormat::loadFrom (data, size);

    ASSERT_TRUE (fast.isValid()) << "the background is no longer stored uncompressed (tools/imagegen)";
    ASSERT_TRUE (framework.isValid());
    EXPECT_EQ (fast.getFormat(), juce::Image::ARGB);
    EXPECT_TRUE (pixelBytes (fast) == pixelBytes (framework));
}

TEST (EmbeddedImage, StoredPngsDecodeExactlyAsTheFrameworkDoes)
{
    struct Case
    {
        const char* what;
        PngRecipe recipe;
    };

    // With 16384 pixels a row is 1 + 4 * 16384 = 65537 bytes, more than one stored block holds, so
    // each row spans blocks.
    const Case cases[] = {
        { "one IDAT chunk", {} },
        { "IDAT chunks of 7 bytes, splitting block headers and rows", { 5, 4, 0, 0, 7, false } },
        { "IDAT chunks of 1 byte", { 5, 4, 0, 0, 1, false } },
        { "rows longer than a stored block (65535 bytes)", { 16384, 2, 0, 0, 0, false } },
        { "one pixel", { 1, 1, 0, 0, 0, false } },
    };

    for (const auto& c : cases)
    {
        const auto png = makePng (c.recipe);
        const auto framework = frameworkDecode (png);
        ASSERT_TRUE (framework.isValid()) << c.what;
        EXPECT_TRUE (pixelBytes (decodeStoredPng (png.getData(), png.getSize())) == pixelBytes (framework)) << c.what;
    }
}

TEST (EmbeddedImage, WhatItDoesNotReadGivesNullAndTheCacheFallsBackToTheFramework)
{
    struct Case
    {
        const char* what;
        PngRecipe recipe;
    };

    const Case cases[] = {
        { "compressed", { 64, 64, 6, 0, 0, false } },
        { "filtered rows", { 5, 4, 0, 1, 0, false } },
        { "a palette chunk", { 5, 4, 0, 0, 0, true } },
    };

    // The cache keys images by the data's address, as it does embedded resources: every case's bytes stay
    // alive, so no two share an address.
    std::vector<juce::MemoryBlock> pngs;

    for (const auto& c : cases)
    {
        // The blocks are kept in the vector so their data addresses stay distinct; a moved
        // MemoryBlock keeps its heap data, so growth of the vector does not change them.
        const auto& png = pngs.emplace_back (makePng (c.recipe));
        EXPECT_FALSE (decodeStoredPng (png.getData(), png.getSize()).isValid()) << c.what;
        // Even for data decodeStoredPng rejects, loadEmbeddedImage must still give the framework's
        // pixels.
        EXPECT_TRUE (pixelBytes (loadEmbeddedImage (png.getData(), (int) png.getSize())) == pixelBytes (frameworkDecode (png))) << c.what;
    }

    // Drops cached images no longer in use, so entries keyed by these blocks' addresses are not
    // left behind for later loads.
    juce::ImageCache::releaseUnusedImages();

    // A null pointer with a non-zero size must give a null image from both functions.
    EXPECT_FALSE (decodeStoredPng (nullptr, 100).isValid());
    EXPECT_FALSE (loadEmbeddedImage (nullptr, 100).isValid());
}

TEST (EmbeddedImage, DamagedDataGivesNullWithoutReadingPastIt)
{
    const auto png = makePng ({ 6, 5, 0, 0, 9, false });
    const auto whole = pixelBytes (frameworkDecode (png));

    // Every truncation, copied so that a read past the end lands outside the block.
    for (size_t length = 0; length < png.getSize(); ++length)
    {
        // A copy of exactly length bytes, so a read past the prefix leaves the allocation instead
        // of reading the rest of the PNG.
        const juce::MemoryBlock prefix (png.getData(), length);
        const auto image = decodeStoredPng (prefix.getData(), prefix.getSize());
        // A cut that leaves the pixel data whole may still decode, but then only to the full
        // image.
        EXPECT_TRUE (! image.isValid() || pixelBytes (image) == whole) << length;
    }

    // A header claiming more rows than the data holds.
    juce::MemoryBlock taller (png);
    // Skips the 8-byte signature and the chunk's length and type. The height's four big-endian
    // bytes start at IHDR offset 4, so offset 7 is its low byte: height 5 becomes 200.
    static_cast<juce::uint8*> (taller.getData())[8 + 8 + 7] = 200;
    EXPECT_FALSE (decodeStoredPng (taller.getData(), taller.getSize()).isValid());

    // A stored block's length that disagrees with its complement.
    juce::MemoryBlock badLength (makePng ({}));
    const auto* begin = static_cast<const char*> (badLength.getData());
    const auto* end = begin + badLength.getSize();
    const char idatType[] = "IDAT";
    const auto idat = (size_t) (std::search (begin, end, idatType, idatType + 4) - begin);
    ASSERT_LT (idat, badLength.getSize());
    // Deflate stores LEN little-endian, so this is LEN's low byte. Flipping bit 0 turns 84 (4 rows
    // of 1 + 5 * 4 bytes) into 85, which no longer matches NLEN.
    static_cast<juce::uint8*> (badLength.getData())[idat + 4 + 2 + 1] ^= 0x01; // after the zlib header and the block's first byte
    EXPECT_FALSE (decodeStoredPng (badLength.getData(), badLength.getSize()).isValid());
}

TEST (EmbeddedImage, EveryLoadOfTheSameBytesSharesOneDecodedImage)
{
    const auto first = loadEmbeddedImage (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize);
    const auto second = loadEmbeddedImage (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize);

    ASSERT_TRUE (first.isValid());
    // Equal pixel-data pointers show that both loads, and the framework cache's lookup of the same
    // bytes, share one decoded image rather than equal copies.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
    EXPECT_EQ (juce::ImageCache::getFromMemory (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize).getPixelData(),
               first.getPixelData());
}
