// The interface-size settings file, as any program or a damaged disk may leave it: read, it is always a
// size of the table; written over, it reads back what was written.

#include "FuzzSupport.h"

#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/rescale/SizeTable.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const nolRescale::InterfaceSizeSettings settings ("Rescale-VORNA");
    const auto file = settings.getFile();
    file.getParentDirectory().createDirectory();
    vornaFuzz::writeFile (file, data, size);

    const auto percent = settings.readPercent();

    if (! nolRescale::isTableSize (percent))
    {
        std::fprintf (stderr, "read %d, not a table size\n", percent);
        std::abort();
    }

    // Writing replaces a damaged file; only every 16th input, as the framework syncs the file to disk.
    if (size % 16 == 0)
    {
        const auto wanted = percent == 150 ? 75 : 150;

        if (! settings.writePercent (wanted) || settings.readPercent() != wanted)
        {
            std::fprintf (stderr, "wrote %d, read back %d\n", wanted, settings.readPercent());
            std::abort();
        }
    }

    return 0;
}
