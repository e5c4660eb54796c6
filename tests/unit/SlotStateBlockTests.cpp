/*
 * Checks the two layers of slot state storage: a text form that carries a binary block as a
 * decimal byte count, a dot and an encoded body, and a binary form that holds a ValueTree. Round
 * trips across many sizes, up to maxSlotBlockBytes, show the text form loses nothing. Each listed
 * malformed text or tree must be refused, and a refused decode must leave its output empty. A
 * caller may also pass a byte limit smaller than the default, and decoding must keep to it.
 */
#include "processor/state/SlotStateBlock.h"

#include <gtest/gtest.h>

using namespace nolSig::state;

namespace
{
// Builds a block whose byte i is (i * 131 + 7) mod 256, so the first three bytes are 7, 138 and
// 13. Neighbouring bytes differ, so a shifted or truncated decode shows up as a mismatch.
juce::MemoryBlock patternBlock (size_t size)
{
    juce::MemoryBlock block (size);

    for (size_t i = 0; i < size; ++i)
        block[i] = (char) ((i * 131 + 7) & 0xff);

    return block;
}
} // namespace

TEST (SlotText, RoundTripsThroughTheFrameworkForm)
{
    // Sizes 1 to 4 give the shortest bodies, and maxSlotBlockBytes is the largest size tried.
    for (size_t size : { (size_t) 1, (size_t) 2, (size_t) 3, (size_t) 4, (size_t) 255, (size_t) 4097, maxSlotBlockBytes })
    {
        const auto block = patternBlock (size);
        const auto text = encodeSlotText (block);
        // The prefix must be the byte count in decimal followed by a dot, for example "4097." for
        // the 4097-byte block.
        EXPECT_TRUE (text.startsWith (juce::String ((int) size) + ".")) << size;

        juce::MemoryBlock decoded;
        ASSERT_TRUE (decodeSlotText (text, decoded)) << size;
        EXPECT_EQ (decoded, block) << size;
    }
}

TEST (SlotText, RefusesHostileOrMalformedTextBeforeDecoding)
{
    const auto valid = encodeSlotText (patternBlock (5)); // "5." and 7 characters
    const auto body = valid.fromFirstOccurrenceOf (".", false, false);

    const std::pair<juce::String, const char*> cases[] = {
        { "-1.", "negative count" },
        { "2000000000." + body, "count far beyond the limit" },
        { "99999999999999999999." + body, "count that overflows" },
        { "1048577." + encodeSlotText (patternBlock (1)).fromFirstOccurrenceOf (".", false, false), "count one over 1 MiB" },
        { "0.", "empty block" },
        { "", "empty text" },
        { ".", "no count" },
        { "." + body, "no count, body only" },
        { "5", "no dot" },
        { "+5." + body, "signed count" },
        { " 5." + body, "blank in the count" },
        { "5 ." + body, "blank before the dot" },
        { "0x5." + body, "hexadecimal count" },
        { "5." + body.dropLastCharacters (1), "body too short" },
        { "5." + body + "A", "body too long" },
        { "5." + body.replaceSection (3, 1, "*"), "character outside the code" },
        { "5." + body.replaceSection (3, 1, "="), "RFC padding" },
        { "5." + body.replaceSection (3, 1, " "), "blank in the body" },
        { "5." + body.replaceSection (3, 1, juce::String::charToString (0x00e9)), "non-ASCII character" },
        { "5." + body + ".", "second dot" },
        { "2000000000.AAAA", "huge count with garbage" },
    };

    for (const auto& [text, why] : cases)
    {
        // Starts the output non-empty, so the check below shows that a refused decode clears it
        // rather than leaving old bytes behind.
        juce::MemoryBlock out ("x", 1);
        EXPECT_FALSE (decodeSlotText (text, out)) << why;
        EXPECT_TRUE (out.isEmpty()) << why;
    }

    juce::MemoryBlock out;
    EXPECT_TRUE (decodeSlotText (valid, out));
    // The third argument lowers the byte limit to 4, below the 5 bytes this text announces, so the
    // same text that just decoded is now refused.
    EXPECT_FALSE (decodeSlotText (valid, out, 4)) << "a caller's smaller limit holds";
}

TEST (SlotBlock, DecodesOnlyBoundedBinaryXmlOfTheExactStateType)
{
    const juce::Identifier stateType ("VORNAParamsV1");
    juce::ValueTree tree (stateType);
    tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "vornaDrive", nullptr).setProperty ("value", 7.0, nullptr), nullptr);

    juce::MemoryBlock good;
    ASSERT_TRUE (encodeStateTree (tree, good));
    EXPECT_TRUE (decodeStateTree (good, stateType).isEquivalentTo (tree));

    // oversized holds maxSlotBlockBytes + 1 zeroed bytes, one past the largest block tried above.
    // lowerCase shows that the state type name is compared with case taken into account.
    juce::MemoryBlock lowerCase, otherRoot, oversized (maxSlotBlockBytes + 1, true), garbage ("not xml at all", 14);
    encodeStateTree (juce::ValueTree ("vornaparamsv1"), lowerCase);
    encodeStateTree (juce::ValueTree ("VORNAStateV1"), otherRoot);

    for (const auto* block : { &lowerCase, &otherRoot, &oversized, &garbage })
        EXPECT_FALSE (decodeStateTree (*block, stateType).isValid());

    // An empty block decodes to an invalid tree.
    EXPECT_FALSE (decodeStateTree ({}, stateType).isValid());

    // Encoding an invalid tree fails and clears the output. The output starts with one byte so
    // that the clearing is visible.
    juce::MemoryBlock none ("x", 1);
    EXPECT_FALSE (encodeStateTree ({}, none));
    EXPECT_TRUE (none.isEmpty());
}
