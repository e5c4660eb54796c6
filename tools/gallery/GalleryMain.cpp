// vorna_gallery <output folder>: every widget of the kit in its main states, as <sheet>@1x.png and
// <sheet>@2x.png. Reads and writes nothing else.

#include "GallerySheet.h"

#include "ui/kit/DefaultLookAndFeelScope.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // The old file is deleted first because FileOutputStream appends to an existing file. The
    // result is false if the stream failed to open or encoding failed.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for bad usage, 1 if the folder can't be made or any file fails to write, and 0
    // otherwise.
    if (argc != 2)
    {
        std::cerr << "usage: vorna_gallery <output folder>\n";
        return 2;
    }

    // The GUI initialiser must exist before any component or font is made. The look-and-feel scope
    // lasts until main returns.
    juce::ScopedJuceInitialiser_GUI gui;
    const DefaultLookAndFeelScope look;

    // A relative argument resolves against the working directory. createDirectory also succeeds
    // when the folder already exists.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot make " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;

    // The kit's sheets come first and the dialog sheets are moved onto the end, so files are
    // written in that order.
    auto entries = getKitGalleryEntries();

    for (auto& entry : getDialogGalleryEntries())
        entries.push_back (std::move (entry));

    for (const auto& entry : entries)
    {
        auto sheet = entry.make();

        // Every sheet is snapshotted at scales 1 and 2. A failed write is counted and the loop
        // goes on to the next file.
        for (int scale : { 1, 2 })
        {
            const auto image = sheet->createComponentSnapshot (sheet->getLocalBounds(), true, (float) scale);
            const auto file = folder.getChildFile (entry.name + "@" + juce::String (scale) + "x.png");

            if (writePng (image, file))
            {
                std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
            }
            else
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
    }

    return failures == 0 ? 0 : 1;
}
