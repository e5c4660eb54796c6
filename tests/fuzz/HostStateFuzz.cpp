// The host state a project hands to setStateInformation; whatever was restored must save again and play.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = vornaFuzz::processor();
    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    vornaFuzz::processAndCheck (processor);
    return 0;
}
