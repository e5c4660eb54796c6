// The shipped-preset manifest, read by the sync that installs, repairs and removes factory presets.

#include "FuzzSupport.h"

#include "processor/presets/ShippedPresetSync.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace nolSig::presets;
    static const auto root = vornaFuzz::home().getChildFile ("manifest/Presets");
    static const auto list = shippedPresetList();

    root.getChildFile ("User").createDirectory();
    vornaFuzz::writeFile (root.getChildFile (manifestFileName), data, size);

    // A stale preset the manifest may name; the sync must never reach outside Factory.
    root.getChildFile ("User/Mine.nol").replaceWithText ("mine");
    syncShippedPresets (root, list);

    if (! root.getChildFile ("User/Mine.nol").existsAsFile())
    {
        std::fprintf (stderr, "the sync removed a user preset\n");
        std::abort();
    }

    return 0;
}
