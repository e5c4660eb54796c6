/*
 * Turns embedded PNG bytes into cached images. readChunks checks the header and gathers the IDAT
 * payloads into an IdatStream, which reads them back as one continuous byte stream.
 * decodeStoredPng then checks the zlib header and walks the stored deflate blocks, filling rows
 * that may span block boundaries and writing each finished row as premultiplied pixels.
 * loadEmbeddedImage tries the cache, then this decoder, then the framework's decoder.
 */
#include "EmbeddedImage.h"

#include <cstring>
#include <vector>

namespace
{
constexpr juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
constexpr juce::uint32 maxDimension = 16384;

juce::uint32 readBigEndian (const juce::uint8* p) noexcept
{
    // Reads four bytes as a big-endian unsigned value, the byte order PNG uses for chunk lengths
    // and image sizes.
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
}

// The zlib stream spread over the IDAT chunks, read as one.
class IdatStream
{
public:
    void addChunk (const juce::uint8* data, size_t length)
    {
        // An empty IDAT chunk adds no span, but it still counts toward the total.
        if (length > 0)
            spans.push_back ({ data, length });

        totalBytes += length;
    }

    size_t getTotalBytes() const noexcept { return totalBytes; }

    // Copies count bytes, crossing from one chunk to the next as needed. It returns false when the
    // chunks run out, leaving dest partly written.
    bool read (juce::uint8* dest, size_t count)
    {
        while (count > 0)
        {
            if (spanIndex >= spans.size())
                return false;

            const auto& span = spans[spanIndex];
            const auto n = juce::jmin (count, span.length - offset);
            std::memcpy (dest, span.data + offset, n);
            dest += n;
            count -= n;
            offset += n;

            if (offset == span.length)
            {
                ++spanIndex;
                offset = 0;
            }
        }

        return true;
    }

private:
    struct Span
    {
        const juce::uint8* data;
        size_t length;
    };

    std::vector<Span> spans;
    size_t spanIndex = 0, offset = 0, totalBytes = 0;
};

// Collects the IDAT chunks after checking the header; false when the image is not one decodeStoredPng reads.
bool readChunks (const juce::uint8* png, size_t size, juce::uint32& width, juce::uint32& height, IdatStream& idat)
{
    // A PNG needs at least its 8-byte signature plus the 25-byte IHDR chunk (4-byte length, 4-byte
    // type, 13 data bytes, 4-byte CRC).
    if (size < 8 + 25 || std::memcmp (png, pngSignature, sizeof (pngSignature)) != 0)
        return false;

    const auto* ihdr = png + 8;

    if (readBigEndian (ihdr) != 13 || std::memcmp (ihdr + 4, "IHDR", 4) != 0)
        return false;

    width = readBigEndian (ihdr + 8);
    height = readBigEndian (ihdr + 12);
    const auto* format = ihdr + 16; // bit depth, colour type, compression, filter method, interlace

    // Only bit depth 8, colour type 6 (RGBA), compression 0, filter method 0 and no interlacing
    // pass.
    if (width == 0 || height == 0 || width > maxDimension || height > maxDimension || format[0] != 8 || format[1] != 6 || format[2] != 0 || format[3] != 0 || format[4] != 0)
        return false;

    // The scan starts at the IHDR chunk again; that chunk is skipped as a known critical type.
    // Each chunk takes 12 bytes plus its data, and its CRC is never read.
    for (size_t offset = 8; offset + 12 <= size;)
    {
        const size_t length = readBigEndian (png + offset);

        // Because offset + 12 <= size, the subtraction cannot underflow; a length reaching past
        // the end of the data is rejected.
        if (length > size - offset - 12)
            return false;

        const auto* type = png + offset + 4;

        if (std::memcmp (type, "IDAT", 4) == 0)
            idat.addChunk (png + offset + 8, length);
        else if (std::memcmp (type, "IEND", 4) == 0)
            return true;
        else if ((type[0] & 0x20) == 0 && std::memcmp (type, "IHDR", 4) != 0)
            return false; // a critical chunk this reader does not know (a palette, say)

        offset += 12 + length;
    }

    // Data that ends without an IEND chunk is rejected.
    return false;
}
} // namespace

juce::Image decodeStoredPng (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    juce::uint32 width = 0, height = 0;
    IdatStream stream;

    if (! readChunks (static_cast<const juce::uint8*> (data), numBytes, width, height, stream))
        return {};

    // zlib header: deflate, no preset dictionary, a valid check value.
    juce::uint8 header[2];

    // The zlib header needs compression method 8 (deflate) in the low nibble of the first byte and
    // no preset-dictionary bit. The two bytes read as a big-endian number must also be a multiple
    // of 31.
    if (! stream.read (header, 2) || (header[0] & 0x0f) != 8 || (header[1] & 0x20) != 0 || ((header[0] << 8) | header[1]) % 31 != 0)
        return {};

    const size_t rowBytes = 1 + (size_t) width * 4; // the filter byte, then RGBA

    // Stored blocks hold every row byte plus headers, so this total is a lower bound. For 100×50
    // pixels, rowBytes is 401 and the IDAT data must be at least 2 + 401 × 50 = 20052 bytes.
    if (stream.getTotalBytes() < 2 + rowBytes * height)
        return {}; // compressed, or too short: nothing is allocated for it
    std::vector<juce::uint8> row (rowBytes);
    size_t rowFill = 0;
    juce::uint32 y = 0;

    // The image is created cleared.
    juce::Image image (juce::Image::ARGB, (int) width, (int) height, true);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (bool lastBlock = false; ! lastBlock;)
    {
        // A stored block: its header bits fill a byte, then LEN and its complement, then LEN bytes.
        juce::uint8 blockHeader[5];

        // The first header byte carries BFINAL in bit 0 and BTYPE in bits 1–2; only BTYPE 0
        // (stored) is accepted.
        if (! stream.read (blockHeader, 5) || ((blockHeader[0] >> 1) & 3) != 0)
            return {};

        lastBlock = (blockHeader[0] & 1) != 0;
        // LEN is little-endian; NLEN must be its one's complement, so the two XOR to 0xffff.
        auto length = (size_t) (blockHeader[1] | (blockHeader[2] << 8));

        if ((length ^ (size_t) (blockHeader[3] | (blockHeader[4] << 8))) != 0xffff)
            return {};

        while (length > 0)
        {
            // Block data left over once every row is filled is rejected.
            if (y >= height)
                return {};

            // A row may be split across blocks; rowFill carries the partial row into the next
            // block.
            const auto n = juce::jmin (length, rowBytes - rowFill);

            if (! stream.read (row.data() + rowFill, n))
                return {};

            rowFill += n;
            length -= n;

            if (rowFill < rowBytes)
                continue;

            if (row[0] != 0)
                return {}; // a filtered row

            // As the framework's PNG decoder converts each pixel, so the pixels are the same.
            const auto* src = row.data() + 1;
            auto* dest = pixels.getLinePointer ((int) y);

            for (juce::uint32 x = 0; x < width; ++x)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                // Source bytes are R, G, B, A; setARGB takes alpha first.
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                pixel->premultiply();
                dest += pixels.pixelStride;
                src += 4;
            }

            rowFill = 0;
            ++y;
        }
    }

    // A stream that ends mid-row or before the last row yields no image.
    if (y != height || rowFill != 0)
        return {};

    return image;
}

juce::Image loadEmbeddedImage (const void* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return {};

    // The data's address is the cache key, so the same embedded bytes decode only once.
    const auto hashCode = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (hashCode);

    if (image.isValid())
        return image;

    image = decodeStoredPng (data, (size_t) numBytes);

    // Anything decodeStoredPng rejects goes to the framework's decoder, which also caches it.
    if (! image.isValid())
        return juce::ImageCache::getFromMemory (data, numBytes);

    juce::ImageCache::addImageToCache (image, hashCode);
    return image;
}
