/*
 * Converts parameter trees to and from the framework's binary XML block, and blocks to and from
 * the byte-count-prefixed text used in the host state. Decoding a block refuses empty or oversized
 * input and any root whose type differs from the expected state type. decodeSlotText checks the
 * count and every character before the framework decodes anything.
 */
#include "processor/state/SlotStateBlock.h"

#include "processor/state/BinaryXml.h"

#include <cstring>

namespace nolSig::state
{
namespace
{
// The framework's 64-character code, in value order.
constexpr const char* slotTextAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Enough digits for any count up to the block limit; longer counts are refused before they are converted.
constexpr int maxCountDigits = 8;

bool isInAlphabet (juce::juce_wchar c)
{
    return c > 0 && c < 128 && std::strchr (slotTextAlphabet, (int) c) != nullptr;
}

std::size_t charactersForBytes (std::size_t numBytes)
{
    // Six bits per character, rounded up: 4 bytes need (32 + 5) / 6 = 6 characters, and 1 byte
    // needs 2.
    return (numBytes * 8 + 5) / 6;
}
} // namespace

bool encodeStateTree (const juce::ValueTree& tree, juce::MemoryBlock& out)
{
    out.reset();

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, out);

    return out.getSize() > 0;
}

juce::ValueTree decodeStateTree (const juce::MemoryBlock& block, const juce::Identifier& stateType)
{
    // The size is checked before parsing, so an oversized block is refused without being read.
    if (block.getSize() == 0 || block.getSize() > maxSlotBlockBytes)
        return {};

    const auto xml = readBinaryXml (block.getData(), block.getSize());

    if (xml == nullptr)
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    return tree.isValid() && tree.getType() == stateType ? tree : juce::ValueTree();
}

juce::String encodeSlotText (const juce::MemoryBlock& block)
{
    return block.toBase64Encoding();
}

bool decodeSlotText (const juce::String& text, juce::MemoryBlock& out, std::size_t maxBytes)
{
    out.reset();

    const int dot = text.indexOfChar ('.');

    // dot is -1 when there is no dot and 0 when the count is empty; both fail, as does a count
    // longer than 8 digits.
    if (dot < 1 || dot > maxCountDigits)
        return false;

    std::size_t count = 0;
    auto p = text.getCharPointer();

    for (int i = 0; i < dot; ++i)
    {
        const auto c = p.getAndAdvance();

        if (c < '0' || c > '9')
            return false;

        count = count * 10 + (std::size_t) (c - '0');
    }

    if (count == 0 || count > maxBytes)
        return false;

    ++p; // the '.'
    std::size_t numCharacters = 0;

    for (auto c = p.getAndAdvance(); c != 0; c = p.getAndAdvance())
    {
        if (! isInAlphabet (c))
            return false;

        ++numCharacters;
    }

    // For "3.abcd" the count is 3, and exactly charactersForBytes(3) = 4 characters must follow
    // the dot.
    if (numCharacters != charactersForBytes (count))
        return false;

    // The framework decodes the whole text, count included, and the result must still hold exactly
    // count bytes.
    if (! out.fromBase64Encoding (text) || out.getSize() != count)
    {
        out.reset();
        return false;
    }

    return true;
}
} // namespace nolSig::state
