// A slot state block (binary XML, as the clipboard carries it) and a slot's text form inside a project.

#include "FuzzSupport.h"

#include "processor/state/SlotStateBlock.h"
#include "processor/state/Utf8Text.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = vornaFuzz::processor();
    const juce::MemoryBlock block (data, size);

    // Slot A is the active one: a block set there is applied to the live state.
    if (processor.getSlotBank().isValidStateBlock (block))
        processor.getSlotBank().setSlotState (1, block);

    bool applied = processor.getSlotBank().setSlotState (0, block);

    juce::String text;
    juce::MemoryBlock decoded;

    if (nolSig::text::textFromUtf8 (data, size, text) && nolSig::state::decodeSlotText (text.trim(), decoded))
        applied = processor.getSlotBank().setSlotState (0, decoded) || applied;

    // Audio only after a change of the live state; a refused input changes nothing.
    if (applied)
        vornaFuzz::processAndCheck (processor);
    return 0;
}
