/*
 * Blurs an image in place with a stack blur: a horizontal pass over the rows, then a vertical pass
 * over the columns, both run by blurLines. blurLines slides a ring buffer of 2r+1 pixels along
 * each line and keeps a triangle-weighted running sum. The weights total (r+1)^2, and the
 * precomputed multiplier and shift turn that division into a multiply and a shift. Edges are
 * extended by repeating the first and last pixel.
 */
#include "StackBlur.h"

#include <array>

namespace
{
struct Tables
{
    std::array<juce::uint32, 256> multipliers {};
    std::array<int, 256> shifts {};
};

// The largest shift whose rounded-up multiplier still fits in 9 bits, as in the published tables.
constexpr Tables makeTables()
{
    Tables t;

    for (int r = 0; r < 256; ++r)
    {
        // Example, r = 1: the divisor is 4, and the first loop stops at shift 11 because 2^12 >
        // 2048. Then 2048 / 4 = 512 does not exceed 512, so multiplier 512 with shift 11 divides
        // by exactly 4.
        const juce::uint64 divisor = (juce::uint64) (r + 1) * (juce::uint64) (r + 1);
        int shift = 0;

        while (((juce::uint64) 1 << (shift + 1)) <= divisor * 512)
            ++shift;

        while ((((juce::uint64) 1 << shift) + divisor - 1) / divisor > 512)
            --shift;

        t.shifts[(size_t) r] = shift;
        t.multipliers[(size_t) r] = (juce::uint32) ((((juce::uint64) 1 << shift) + divisor - 1) / divisor);
    }

    return t;
}

constexpr Tables tables = makeTables();

// One pass over `count` lines of `length` pixels. `step` is the byte distance between pixels on a line,
// `lineStep` between the first pixels of neighbouring lines.
template <int channels>
void blurLines (juce::uint8* first, int length, int count, int step, int lineStep, int radius)
{
    const int stackSize = 2 * radius + 1;
    const juce::uint64 multiplier = tables.multipliers[(size_t) radius];
    const int shift = tables.shifts[(size_t) radius];
    const int last = length - 1;

    std::array<juce::uint8, (2 * stackBlur::maxRadius + 1) * channels> stack;

    for (int line = 0; line < count; ++line)
    {
        juce::uint8* const start = first + (size_t) line * (size_t) lineStep;
        auto pixel = [&] (int i) { return start + (size_t) i * (size_t) step; };

        juce::uint32 sum[channels] = {}, sumIn[channels] = {}, sumOut[channels] = {};
        juce::uint8 edge[channels];

        for (int c = 0; c < channels; ++c)
            edge[c] = pixel (last)[c];

        // The left half repeats the first pixel r + 1 times with weights 1..r+1, and all of it
        // counts as outgoing.
        for (int i = 0; i <= radius; ++i)
        {
            for (int c = 0; c < channels; ++c)
            {
                const juce::uint32 v = pixel (0)[c];
                stack[(size_t) (i * channels + c)] = (juce::uint8) v;
                sum[c] += v * (juce::uint32) (i + 1);
                sumOut[c] += v;
            }
        }

        // The right half takes pixels 1..r, clamped to the last one, with weights r..1. The
        // weights then total (r+1)(r+2)/2 + r(r+1)/2 = (r+1)^2.
        for (int i = 1; i <= radius; ++i)
        {
            const auto* p = pixel (juce::jmin (i, last));

            for (int c = 0; c < channels; ++c)
            {
                const juce::uint32 v = p[c];
                stack[(size_t) ((i + radius) * channels + c)] = (juce::uint8) v;
                sum[c] += v * (juce::uint32) (radius + 1 - i);
                sumIn[c] += v;
            }
        }

        int stackPointer = radius;
        int ahead = juce::jmin (radius, last);

        for (int x = 0; x < length; ++x)
        {
            auto* out = pixel (x);

            for (int c = 0; c < channels; ++c)
                out[c] = (juce::uint8) juce::jmin<juce::uint64> (255, ((juce::uint64) sum[c] * multiplier) >> shift);

            // oldest is the slot r places behind stackPointer, the leftmost pixel of the window;
            // with r = 2 and stackPointer 2 it is slot 0.
            int oldest = stackPointer + stackSize - radius;

            if (oldest >= stackSize)
                oldest -= stackSize;

            if (ahead < last)
                ++ahead;

            // The last pixel may already hold its blurred value; the edge copy keeps the original.
            const juce::uint8* incoming = ahead < last ? pixel (ahead) : edge;
            auto* slot = &stack[(size_t) (oldest * channels)];

            // One slide step: every outgoing weight drops by 1 (minus sumOut), the oldest pixel
            // leaves, the new pixel enters the incoming half, and every incoming weight rises by 1
            // (plus sumIn).
            for (int c = 0; c < channels; ++c)
            {
                sum[c] -= sumOut[c];
                sumOut[c] -= slot[c];
                slot[c] = incoming[c];
                sumIn[c] += incoming[c];
                sum[c] += sumIn[c];
            }

            if (++stackPointer >= stackSize)
                stackPointer = 0;

            const auto* middle = &stack[(size_t) (stackPointer * channels)];

            // The new centre pixel moves from the incoming half to the outgoing half.
            for (int c = 0; c < channels; ++c)
            {
                sumOut[c] += middle[c];
                sumIn[c] -= middle[c];
            }
        }
    }
}

template <int channels>
void blurImage (juce::Image& image, juce::Image::PixelFormat expected, int radius)
{
    // An image whose format does not match the channel count is left unchanged.
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0 || image.getFormat() != expected)
        return;

    radius = juce::jlimit (stackBlur::minRadius, stackBlur::maxRadius, radius);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    blurLines<channels> (data.data, data.width, data.height, data.pixelStride, data.lineStride, radius);
    // Swapping the strides turns columns into lines, so the second pass blurs vertically over the
    // horizontally blurred result.
    blurLines<channels> (data.data, data.height, data.width, data.lineStride, data.pixelStride, radius);
}
} // namespace

namespace stackBlur
{
void blurARGB (juce::Image& image, int radius) { blurImage<4> (image, juce::Image::ARGB, radius); }
void blurRGB (juce::Image& image, int radius) { blurImage<3> (image, juce::Image::RGB, radius); }
void blurSingleChannel (juce::Image& image, int radius) { blurImage<1> (image, juce::Image::SingleChannel, radius); }

void blur (juce::Image& image, int radius)
{
    switch (image.getFormat())
    {
        case juce::Image::ARGB:
            blurARGB (image, radius);
            break;
        case juce::Image::RGB:
            blurRGB (image, radius);
            break;
        case juce::Image::SingleChannel:
            blurSingleChannel (image, radius);
            break;
        case juce::Image::UnknownFormat:
            break;
    }
}

// Unlike the blur routines, these clamp the radius to the full 0..255 table range.
juce::uint32 multiplierFor (int radius) { return tables.multipliers[(size_t) juce::jlimit (0, 255, radius)]; }
int shiftFor (int radius) { return tables.shifts[(size_t) juce::jlimit (0, 255, radius)]; }
} // namespace stackBlur
