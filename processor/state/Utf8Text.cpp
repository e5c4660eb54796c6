/*
 * Checks byte buffers as strict UTF-8 and turns them into a juce::String only when the check
 * passes. isValidUtf8 walks the buffer one sequence at a time: the lead byte gives the number of
 * continuation bytes and the smallest code point that length may encode, and the decoded value is
 * then range-checked. textFromUtf8 clears its output, rejects sizes beyond int and invalid bytes,
 * drops a leading byte-order mark and converts what is left.
 */
#include "processor/state/Utf8Text.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace nolSig::text
{
namespace
{
constexpr unsigned char byteOrderMark[] = { 0xef, 0xbb, 0xbf };
}

bool isValidUtf8 (const void* data, std::size_t numBytes) noexcept
{
    // A null pointer passes only as an empty buffer.
    if (data == nullptr)
        return numBytes == 0;

    const auto* p = static_cast<const std::uint8_t*> (data);
    const auto* const end = p + numBytes;

    while (p < end)
    {
        const auto lead = *p;

        // NUL is refused although it is well-formed as a single byte.
        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        std::size_t extra = 0;
        std::uint32_t codePoint = 0, smallest = 0;

        // Starting at 0xc2 excludes the two-byte leads that can only encode values below 0x80.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false; // a continuation byte, 0xc0/0xc1 or 0xf5-0xff
        }

        // end - p counts the lead byte too, so at most `extra` bytes left means the sequence is
        // cut short; for example, 0xe2 followed by a single byte gives 2 <= 2.
        if ((std::size_t) (end - p) <= extra)
            return false;

        for (std::size_t i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;

            // Example: E2 82 AC gives 0x2, then 0x82, then 0x20ac, which is at least 0x800 and so
            // is accepted.
            codePoint = (codePoint << 6) | (p[i] & 0x3fu);
        }

        // E0 80 80 decodes to 0, which is below 0x800; F4 90 80 80 gives 0x110000; ED A0 80 gives
        // the surrogate 0xd800; all three are refused.
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        p += extra + 1;
    }

    return true;
}

bool textFromUtf8 (const void* data, std::size_t numBytes, juce::String& text)
{
    text.clear();

    if (numBytes == 0)
        return true;

    // fromUTF8 takes an int length.
    if (numBytes > (std::size_t) std::numeric_limits<int>::max() || ! isValidUtf8 (data, numBytes))
        return false;

    const auto* bytes = static_cast<const char*> (data);

    // The mark has already passed validation with the rest of the buffer; a buffer that holds only
    // the mark gives empty text and true.
    if (numBytes >= sizeof (byteOrderMark) && std::memcmp (bytes, byteOrderMark, sizeof (byteOrderMark)) == 0)
    {
        bytes += sizeof (byteOrderMark);
        numBytes -= sizeof (byteOrderMark);
    }

    text = juce::String::fromUTF8 (bytes, (int) numBytes);
    return true;
}
} // namespace nolSig::text
