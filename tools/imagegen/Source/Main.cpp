// Draws the editor's six PNG images.
//
//     vorna_imagegen <output folder> [--fonts <folder>] [--preview <file.png>]
//
// The fonts default to ../fonts beside the output folder (resources/fonts when the
// output is resources/images). Output is deterministic: the same build writes the
// same bytes on every run.

#include "Artwork.h"
#include "StoredPng.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <functional>
#include <iostream>

namespace
{
    // Describes one output image: its file name, the exact size its drawing must return, whether
    // it goes through the stored writer, and the function that draws it from the loaded fonts.
    struct ImageJob
    {
        const char* fileName;
        int width;
        int height;
        bool stored; // pixel data stored uncompressed: decodes fast, for the large background
        std::function<juce::Image (const imagegen::ArtFonts&)> make;
    };

    // PNG colour type 6 is truecolour with alpha; checkPngHeader requires it at byte 25.
    constexpr juce::uint8 pngColourTypeRgba = 6;

    // PNG header fields are big-endian. For example, the bytes 00 00 04 00 read as 1024.
    juce::uint32 readBigEndian (const juce::uint8* p) noexcept
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
    }

    // Checks the written file itself: signature, IHDR size, 8-bit RGBA, no interlace.
    juce::String checkPngHeader (const juce::File& file, int width, int height)
    {
        // 33 bytes covers the 8-byte signature plus a whole IHDR chunk (4 for length, 4 for type,
        // 13 for data, 4 for CRC), so every offset read below lies inside the block.
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data) || data.getSize() < 33)
            return "cannot read back";

        const auto* b = static_cast<const juce::uint8*> (data.getData());
        const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

        // After the signature and the 4-byte length, IHDR's type sits at offset 12. Width is at
        // 16, height at 20, bit depth at 24, colour type at 25 and interlace method at 28.
        if (std::memcmp (b, signature, sizeof (signature)) != 0 || std::memcmp (b + 12, "IHDR", 4) != 0)
            return "not a PNG with a leading IHDR";

        if (readBigEndian (b + 16) != (juce::uint32) width || readBigEndian (b + 20) != (juce::uint32) height)
            return "wrong size " + juce::String (readBigEndian (b + 16)) + " x " + juce::String (readBigEndian (b + 20));

        if (b[24] != 8 || b[25] != pngColourTypeRgba)
            return "bit depth " + juce::String (b[24]) + ", colour type " + juce::String (b[25]);

        if (b[28] != 0)
            return "interlaced";

        return {};
    }

    // Deletes any old file first so the stream starts from an empty file rather than adding to old
    // bytes. A failed delete stops the write.
    bool writePng (const juce::Image& image, const juce::File& file, bool stored = false)
    {
        if (! file.deleteFile())
            return false;

        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        juce::PNGImageFormat png;
        const bool written = stored ? imagegen::writeStoredPng (image, out) : png.writeImageToStream (image, out);
        // Flushes before reading the status, so an error that only appears on flush still counts
        // as a failed write.
        return written && (out.flush(), out.getStatus().wasOk());
    }

    // Returns 2 for bad arguments, 1 for any failure and 0 on success. It stops at the first
    // failing image, and files written before that stay on disk.
    int run (const juce::StringArray& args)
    {
        // The output folder must come first; a leading dash means it is missing.
        if (args.isEmpty() || args[0].startsWith ("-"))
        {
            std::cerr << "usage: vorna_imagegen <output folder> [--fonts <folder>] [--preview <file.png>]\n";
            return 2;
        }

        const juce::File outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
        // For example, an output of resources/images gives resources/fonts.
        juce::File fontFolder = outputFolder.getParentDirectory().getChildFile ("fonts");
        juce::File previewFile;

        for (int i = 1; i < args.size(); ++i)
        {
            // An option given last, with no value after it, falls through to the unknown-argument
            // error.
            if (args[i] == "--fonts" && i + 1 < args.size())
                fontFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            else if (args[i] == "--preview" && i + 1 < args.size())
                previewFile = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            else
            {
                std::cerr << "unknown argument: " << args[i] << "\n";
                return 2;
            }
        }

        // Fonts are loaded before the output folder is created, so missing fonts leave nothing new
        // on disk.
        const auto fonts = imagegen::ArtFonts::load (fontFolder);

        if (! fonts.isComplete())
        {
            std::cerr << "missing fonts in " << fontFolder.getFullPathName() << "\n";
            return 1;
        }

        if (! outputFolder.createDirectory())
        {
            std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
            return 1;
        }

        // Each job's width and height are checked against what its drawing returns. Only the
        // background goes through the stored writer.
        const ImageJob jobs[] = {
            { "PEDALS_BG.png", 1024, 1056, true, [] (const imagegen::ArtFonts& f) { return imagegen::makeBackground (f); } },
            { "ZEB_PEDALS_OD_KNOB.png", 121, 121, false, [] (const imagegen::ArtFonts&) { return imagegen::makeKnobPointer(); } },
            { "PEDALS_WHITE_KNOB.png", 128, 128, false, [] (const imagegen::ArtFonts&) { return imagegen::makeWhiteKnob(); } },
            { "ZEB_PEDALS_OD_SWITCH.png", 72, 72, false, [] (const imagegen::ArtFonts&) { return imagegen::makeModeSwitch(); } },
            { "ZEB_PEDALS_OD_TOGGLE.png", 96, 96, false, [] (const imagegen::ArtFonts&) { return imagegen::makeFootswitchCap(); } },
            { "WEX_PEDALS_OD_LED.png", 96, 72, false, [] (const imagegen::ArtFonts&) { return imagegen::makeLed(); } },
        };

        for (const auto& job : jobs)
        {
            const auto image = job.make (fonts);
            const auto file = outputFolder.getChildFile (job.fileName);

            // Checks the drawn image before writing, so a wrong size or format never reaches disk.
            if (image.getWidth() != job.width || image.getHeight() != job.height || image.getFormat() != juce::Image::ARGB)
            {
                std::cerr << job.fileName << ": drew the wrong size or format\n";
                return 1;
            }

            if (! writePng (image, file, job.stored))
            {
                std::cerr << job.fileName << ": cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            // Reads the file back from disk, so the check covers what was actually written,
            // including the stored writer's output.
            if (const auto problem = checkPngHeader (file, job.width, job.height); problem.isNotEmpty())
            {
                std::cerr << job.fileName << ": " << problem << "\n";
                return 1;
            }

            std::cout << job.fileName << "  " << job.width << " x " << job.height << "  "
                      << file.getSize() << " bytes\n";
        }

        // A default File compares equal only when --preview was not given.
        if (previewFile != juce::File())
        {
            // makePreview reads the PNGs just written to the output folder, so it must run after
            // every job. The preview itself uses the framework's compressed writer.
            const auto preview = imagegen::makePreview (outputFolder, fonts);

            if (! preview.isValid() || ! writePng (preview, previewFile))
            {
                std::cerr << "cannot write the preview " << previewFile.getFullPathName() << "\n";
                return 1;
            }

            std::cout << "preview  " << previewFile.getFullPathName() << "\n";
        }

        return 0;
    }
}

// A GUI initialiser is needed even without a display, because drawing into images relies on the
// framework's GUI side.
int main (int argc, char* argv[])
{
    // Painting into images needs the framework's GUI side, but no display.
    juce::ScopedJuceInitialiser_GUI juceInit;

    // Skips argv[0] so that args[0] is the output folder.
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return run (args);
}
