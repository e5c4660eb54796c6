/*
 * Writes a PNG through libpng with compression level 0 and no row filter, so its pixel data is
 * stored rather than packed. The image is first copied into straight, unpremultiplied RGBA rows.
 * libpng's output goes to the caller's OutputStream through writeToStream. An error inside libpng
 * jumps back to the setjmp in writeStoredPng, which frees the libpng structures and returns false.
 */
#include "StoredPng.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace imagegen
{

namespace
{
// The io pointer is the stream passed to png_set_write_fn. On a failed write, png_error does not
// return; it jumps to the setjmp in writeStoredPng.
void writeToStream (png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<juce::OutputStream*> (png_get_io_ptr (png));

    if (! out->write (data, length))
        png_error (png, "write failed");
}

// Left empty, because the caller flushes the stream after writing.
void flushStream (png_structp) {}

// Straight RGBA rows, unpremultiplied as the framework's writer does it.
std::vector<png_byte> toRgbaRows (const juce::Image& image)
{
    // Reads pixels as premultiplied PixelARGB, which holds only for ARGB images; writeStoredPng
    // checks the format before calling.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<png_byte> rows ((size_t) image.getWidth() * (size_t) image.getHeight() * 4);
    auto* dest = rows.data();

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Works on a copy of the pixel, so the image is unchanged. For example, a
            // premultiplied alpha of 128 with red 64 comes out with red near 127.
            auto p = juce::PixelARGB (*reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y)));
            p.unpremultiply();
            *dest++ = p.getRed();
            *dest++ = p.getGreen();
            *dest++ = p.getBlue();
            *dest++ = p.getAlpha();
        }
    }

    return rows;
}
} // namespace

bool writeStoredPng (const juce::Image& image, juce::OutputStream& out)
{
    if (image.getFormat() != juce::Image::ARGB)
        return false;

    auto rgba = toRgbaRows (image);
    // Every row pointer points into the one RGBA buffer, width × 4 bytes apart.
    std::vector<png_bytep> rowPointers ((size_t) image.getHeight());

    for (size_t y = 0; y < rowPointers.size(); ++y)
        rowPointers[y] = rgba.data() + y * (size_t) image.getWidth() * 4;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);

    if (png == nullptr)
        return false;

    auto* info = png_create_info_struct (png);

    // If png_error fires later, execution returns here with a non-zero value, and the libpng
    // structures are freed before returning false.
    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
        return false;
    }

    png_set_write_fn (png, &out, writeToStream, flushStream);
    // Level 0 makes deflate store blocks as-is. With filter none, the stored bytes are the raw
    // RGBA rows.
    png_set_compression_level (png, 0);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Writes 8-bit RGBA with no interlace, which is what checkPngHeader requires of every written
    // file.
    png_set_IHDR (png, info, (png_uint_32) image.getWidth(), (png_uint_32) image.getHeight(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info (png, info);
    png_write_image (png, rowPointers.data());
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return true;
}

} // namespace imagegen
