// The host state a project hands to setStateInformation; a restored state must save and play.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = vornaFuzz::processor();
    processor.uiRefreshPending = false;
    processor.setStateInformation (data, (int) size);

    // Whatever was applied (a refresh is asked for) must save again; most inputs are refused earlier.
    if (processor.uiRefreshPending.exchange (false))
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        vornaFuzz::processAndCheck (processor);
    }
    return 0;
}
