// A preset file dropped into the user folder and loaded.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = vornaFuzz::processor();
    auto& store = processor.getPresetStore();
    const auto file = store.userDir.getChildFile ("Fuzzed.nol");

    vornaFuzz::writeFile (file, data, size);
    // Audio only after a change of the live state; a refused file changes nothing.
    if (store.loadPresetFile (file))
        vornaFuzz::processAndCheck (processor);
    return 0;
}
