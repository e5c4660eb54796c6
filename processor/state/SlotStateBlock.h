#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

// The slot state block (a parameter tree in the framework's binary XML form) and its text form in the
// host state.
namespace nolSig::state
{
inline constexpr std::size_t maxSlotBlockBytes = 1024 * 1024;

// Writes the tree as binary XML. Returns false, with `out` empty, when there is nothing to write.
bool encodeStateTree (const juce::ValueTree& tree, juce::MemoryBlock& out);

// The tree in a block of 1..maxSlotBlockBytes bytes whose root type is exactly `stateType`; an invalid
// tree otherwise.
juce::ValueTree decodeStateTree (const juce::MemoryBlock& block, const juce::Identifier& stateType);

// The framework's "byte count '.' characters" text form of a block.
juce::String encodeSlotText (const juce::MemoryBlock& block);

// Reads slot text from outside input. The count is checked (digits only, 1..maxBytes, matching the text's
// length) and so is every character before anything is allocated or decoded; false leaves `out` empty.
bool decodeSlotText (const juce::String& text, juce::MemoryBlock& out, std::size_t maxBytes = maxSlotBlockBytes);
} // namespace nolSig::state
