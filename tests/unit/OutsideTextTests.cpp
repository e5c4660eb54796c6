// Outside bytes that are not valid UTF-8 never become text: host state, slot blocks, preset files and the
// shipped-preset manifest refuse them as they refuse any malformed data.

#include "PresetTestSupport.h"
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/presets/PresetXml.h"
#include "processor/presets/ShippedPresetSync.h"
#include "processor/state/BinaryXml.h"
#include "processor/state/OutsideXml.h"
#include "processor/state/SlotStateBlock.h"
#include "processor/state/Utf8Text.h"

using namespace vornaTest;

namespace
{
struct Sequence
{
    const char* bytes;
    const char* what;
};

// Each of these, anywhere in a text, makes it invalid.
const Sequence invalidSequences[] = {
    { "\x80", "lone continuation byte" },
    { "\xac", "continuation byte in place of a digit" },
    { "\xbf\xbf", "two continuation bytes" },
    { "\xc3", "two-byte sequence cut short" },
    { "\xe2\x82", "three-byte sequence cut short" },
    { "\xf0\x9f\x8e", "four-byte sequence cut short" },
    { "\xc3(", "lead byte followed by ASCII" },
    { "\xc0\xaf", "overlong '/'" },
    { "\xc1\xbf", "overlong two-byte form" },
    { "\xe0\x80\xaf", "overlong three-byte form" },
    { "\xf0\x80\x80\xaf", "overlong four-byte form" },
    { "\xed\xa0\x80", "UTF-16 surrogate" },
    { "\xf4\x90\x80\x80", "above U+10FFFF" },
    { "\xf5\x80\x80\x80", "lead byte 0xF5" },
    { "\xf8\x88\x80\x80\x80", "five-byte form" },
    { "\xfc\x84\x80\x80\x80\x80", "six-byte form" },
    { "\xfe", "0xFE" },
    { "\xff", "0xFF" },
};

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// The bytes of `text` with `sequence` inserted right after the first occurrence of `marker`.
juce::MemoryBlock insertAfter (const juce::String& text, const juce::String& marker, const char* sequence)
{
    const auto found = text.indexOf (marker);
    EXPECT_GE (found, 0) << marker;

    // Markers are ASCII, so character and byte positions agree.
    const auto at = (size_t) (found + marker.length());
    juce::MemoryBlock block;
    block.append (text.toRawUTF8(), at);
    block.append (sequence, std::strlen (sequence));
    block.append (text.toRawUTF8() + at, text.getNumBytesAsUTF8() - at);
    return block;
}

juce::MemoryBlock binaryXmlOf (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getSize());
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String binaryXmlText (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}
} // namespace

TEST (Utf8Text, AcceptsWellFormedTextOnly)
{
    for (const char* valid : { "", "plain ASCII", "caf\xc3\xa9", "\xe2\x82\xac 5", "\xf0\x9d\x84\x9e", "\xef\xbb\xbfwith mark",
                               "\xf4\x8f\xbf\xbf", "\xed\x9f\xbf", "\xee\x80\x80" })
        EXPECT_TRUE (nolSig::text::isValidUtf8 (valid, std::strlen (valid))) << valid;

    for (const auto& [bytes, what] : invalidSequences)
    {
        for (const juce::String& context : { "", "ab", "User/Bass" })
        {
            const auto block = insertAfter (context + context, context, bytes);
            EXPECT_FALSE (nolSig::text::isValidUtf8 (block.getData(), block.getSize())) << what << " in " << context;

            juce::String text ("stale");
            EXPECT_FALSE (nolSig::text::textFromUtf8 (block.getData(), block.getSize(), text)) << what;
            EXPECT_TRUE (text.isEmpty());
        }
    }

    // A NUL is not text either; a length cuts a sequence short.
    EXPECT_FALSE (nolSig::text::isValidUtf8 ("a\0b", 3));
    EXPECT_FALSE (nolSig::text::isValidUtf8 ("\xe2\x82\xac", 2));

    juce::String text;
    ASSERT_TRUE (nolSig::text::textFromUtf8 ("\xef\xbb\xbf<a/>", 7, text));
    EXPECT_EQ (text, "<a/>") << "the byte-order mark is dropped";
}

TEST (Utf8Text, BinaryXmlIsParsedOnlyFromValidText)
{
    const auto good = bytesOf (R"(<?xml version="1.0" encoding="UTF-8"?> <root a="0.5,0.25"/>)");
    const auto xml = nolSig::state::readBinaryXml (binaryXmlOf (good).getData(), binaryXmlOf (good).getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "0.5,0.25");

    for (const auto& [bytes, what] : invalidSequences)
    {
        const auto blob = binaryXmlOf (insertAfter (R"(<root a="0.5,0.25"/>)", "0.5,", bytes));
        EXPECT_EQ (nolSig::state::readBinaryXml (blob.getData(), blob.getSize()), nullptr) << what;
    }

    // The header as the framework reads it: magic number, then a positive length that may exceed the data.
    auto blob = binaryXmlOf (good);
    juce::MemoryBlock negative (blob);
    negative.copyFrom ("\xff\xff\xff\xff", 4, 4);
    EXPECT_EQ (nolSig::state::readBinaryXml (negative.getData(), negative.getSize()), nullptr);
    juce::MemoryBlock wrongMagic (blob);
    wrongMagic[0] = 'x';
    EXPECT_EQ (nolSig::state::readBinaryXml (wrongMagic.getData(), wrongMagic.getSize()), nullptr);
    EXPECT_EQ (nolSig::state::readBinaryXml (blob.getData(), 8), nullptr);
    EXPECT_EQ (nolSig::state::readBinaryXml (nullptr, 100), nullptr);
}

TEST (OutsideText, AHostStateWithInvalidBytesChangesNothing)
{
    VornaAudioProcessor source;
    setValue (source, nolSig::ParamIds::vornaDrive, 7.0f);
    source.getSlotBank().setSlotPresetTag (0, "User/Edge");
    const auto savedText = binaryXmlText (saveState (source));

    VornaAudioProcessor target;
    setValue (target, nolSig::ParamIds::vornaTone, 3.0f);
    target.getSlotBank().setSlotPresetTag (0, "User/Keep");
    const auto before = saveState (target);

    // In the baseline list (where the framework's tokeniser used to run past its buffer), in a tag, in a
    // slot's text and in an element name.
    for (const char* marker : { "0.500000000,", "User/Edge", "<STATE_A>", "STATE_B>" })
    {
        for (const auto& [bytes, what] : invalidSequences)
        {
            const auto damaged = binaryXmlOf (insertAfter (savedText, marker, bytes));
            restoreState (target, damaged);
            EXPECT_EQ (saveState (target), before) << what << " after " << marker;
        }
    }
}

TEST (OutsideText, SlotBlocksWithInvalidBytesAreRefused)
{
    VornaAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getSlotBank().captureLiveState (block);
    ASSERT_TRUE (processor.getSlotBank().isValidStateBlock (block));
    const auto text = binaryXmlText (block);

    for (const auto& [bytes, what] : invalidSequences)
    {
        const auto withBytes = binaryXmlOf (insertAfter (text, "vornaDrive", bytes));
        EXPECT_FALSE (processor.getSlotBank().isValidStateBlock (withBytes)) << what;
        EXPECT_FALSE (nolSig::state::decodeStateTree (withBytes, processor.getParameterState().state.getType()).isValid()) << what;
        EXPECT_FALSE (processor.getSlotBank().setSlotState (1, withBytes)) << what;
    }
}

TEST (OutsideText, PresetFilesWithInvalidBytesAreNotLoaded)
{
    VornaAudioProcessor processor;
    auto& store = processor.getPresetStore();
    setValue (processor, nolSig::ParamIds::vornaDrive, 2.0f);
    juce::String tag;
    ASSERT_EQ (store.saveUserPreset ("Good", tag).code, 0);
    const auto goodFile = store.getFileForPresetTag (tag);
    const auto goodText = goodFile.loadFileAsString();
    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);

    const auto damagedFile = store.userDir.getChildFile ("Damaged.nol");

    for (const auto& [bytes, what] : invalidSequences)
    {
        const auto withBytes = insertAfter (goodText, "vornaDrive\" value=\"", bytes);
        ASSERT_TRUE (damagedFile.replaceWithData (withBytes.getData(), withBytes.getSize()));
        EXPECT_FALSE (store.loadPresetFile (damagedFile)) << what;
        EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 9.0f) << what;
    }

    // With a UTF-8 byte-order mark the file is still a preset.
    juce::MemoryBlock marked ("\xef\xbb\xbf", 3);
    marked.append (goodText.toRawUTF8(), goodText.getNumBytesAsUTF8());
    ASSERT_TRUE (damagedFile.replaceWithData (marked.getData(), marked.getSize()));
    EXPECT_TRUE (store.loadPresetFile (damagedFile));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 2.0f);
}

TEST (OutsideText, AManifestWithInvalidBytesCountsAsUnreadable)
{
    using namespace nolSig::presets;
    const auto root = makeFreshFolder ("manifest").getChildFile ("Presets");
    ASSERT_TRUE (syncShippedPresets (root, shippedPresetList()).manifestWritten);

    // A stale factory preset listed in a damaged manifest is not acted upon; the manifest is written anew.
    const auto stale = root.getChildFile ("Factory/Retired.nol");
    ASSERT_TRUE (stale.replaceWithText ("x"));
    const auto manifest = root.getChildFile (manifestFileName);

    for (const auto& [bytes, what] : invalidSequences)
    {
        const auto damaged = insertAfter ("Factory/Heat.nol\n\nFactory/Retired.nol\n", "Heat.nol\n", bytes);
        ASSERT_TRUE (manifest.replaceWithData (damaged.getData(), damaged.getSize()));
        const auto result = syncShippedPresets (root, shippedPresetList());
        EXPECT_TRUE (result.manifestWritten) << what;
        EXPECT_TRUE (stale.existsAsFile()) << what;
        EXPECT_FALSE (manifest.loadFileAsString().contains ("Retired")) << what;
    }
}

// Found by fuzzing: the framework's parser loops forever on a processing instruction inside an element that
// is followed by text, so such documents are refused before they reach it.
TEST (OutsideText, ProcessingInstructionsInsideElementsAreRefusedBeforeTheParserCanLoop)
{
    const auto declaration = juce::String (R"(<?xml version="1.0" encoding="UTF-8"?> )");

    for (const juce::String& text : { "<a><?x?>b</a>", "<a><?x?> b</a>", "<?xml version=\"1.0\"?><a><?x?>b</a>", "<a><?", "<?xml" })
    {
        EXPECT_EQ (nolSig::state::readBinaryXml (binaryXmlOf (bytesOf (text)).getData(), binaryXmlOf (bytesOf (text)).getSize()), nullptr) << text;
        EXPECT_EQ (nolSig::presets::parsePresetXml (text), nullptr) << text;
    }

    EXPECT_NE (nolSig::state::readBinaryXml (binaryXmlOf (bytesOf (declaration + "<a>b</a>")).getData(), binaryXmlOf (bytesOf (declaration + "<a>b</a>")).getSize()), nullptr);

    // The shape the fuzzer found, inside a project and a preset file: refused, and quickly.
    VornaAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getSlotBank().captureLiveState (block);
    const auto text = binaryXmlText (block);
    const auto damaged = binaryXmlOf (insertAfter (text, "<PARAM id=\"channelMode\" value=\"0.0\"/>", "<?xml version=\"1.0\"?>AM"));
    EXPECT_FALSE (processor.getSlotBank().isValidStateBlock (damaged));

    setValue (processor, nolSig::ParamIds::vornaDrive, 9.0f);
    const auto file = processor.getPresetStore().userDir.getChildFile ("Loops.nol");
    const auto preset = insertAfter (declaration + "<VORNAParamsV1><PARAM id=\"vornaDrive\" value=\"2.0\"/></VORNAParamsV1>", "/>", "<?x?>text");
    ASSERT_TRUE (file.replaceWithData (preset.getData(), preset.getSize()));
    EXPECT_FALSE (processor.getPresetStore().loadPresetFile (file));
    EXPECT_FLOAT_EQ (getValue (processor, nolSig::ParamIds::vornaDrive), 9.0f);
}

// Found by fuzzing: the framework's parser steps past the end of the text when a hexadecimal character
// reference runs into it, re-parses an unknown entity's name that starts with '<' (and runs off the end of
// that name: "&<b>&#x1e;"), and writes references to non-characters as bytes that are not UTF-8. A reference
// must be one of the five named entities or digits of one base closed by ';' that name a character;
// well-formed ones read as before.
TEST (OutsideText, MalformedReferencesAreRefusedBeforeTheParserReadsPastTheText)
{
    struct Case
    {
        const char* reference;
        bool accepted;
    };

    const Case cases[] = {
        { "&#233;", true },          { "&#xE9;", true },       { "&#XE9;", true },      { "&#10;", true },
        { "&#x10FFFF;", true },      { "&#x0000000A;", true }, { "&#000000000233;", true },
        { "&amp;&lt;&gt;&quot;&apos;", true },
        { "&#x4", false },           { "&#x", false },         { "&#", false },         { "&#12", false },
        { "&#x;", false },           { "&#;", false },         { "&#1a;", false },      { "&#xG;", false },
        { "&#x 41;", false },        { "&#-1;", false },       { "&#0;", false },       { "&#x0;", false },
        { "&#xD800;", false },       { "&#xDFFF;", false },    { "&#x110000;", false }, { "&#1114112;", false },
        { "&#x7FFFFFFF;", false },   { "&#x000000041;", false }, { "&#0000000000233;", false },
        { "&AMP;&Lt;", true },       { "&", false },           { "&amp", false },       { "&nbsp;", false },
        { "& b;", false },           { "&<b>&#x1e;", false },
    };

    for (const auto& [reference, accepted] : cases)
    {
        // In an attribute value and as text; the last also ends the document right after the reference.
        for (const auto& text : { juce::String ("<a b=\"") + reference + "\"/>",
                                  juce::String ("<a>") + reference + "</a>",
                                  juce::String ("<a>") + reference })
        {
            if (accepted)
                EXPECT_FALSE (nolSig::text::hasMalformedReference (text)) << text;
            else
                EXPECT_TRUE (nolSig::text::hasMalformedReference (text)) << text;

            if (! accepted)
            {
                EXPECT_EQ (nolSig::presets::parsePresetXml (text), nullptr) << text;
                const auto block = binaryXmlOf (bytesOf (text));
                EXPECT_EQ (nolSig::state::readBinaryXml (block.getData(), block.getSize()), nullptr) << text;
            }
        }
    }

    // A name written by the framework (every character outside ASCII as a decimal reference) reads back.
    juce::XmlElement named ("a");
    named.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Cr\xc3\xa8me \xf0\x9f\x8e\xb8\nBass")));
    const auto written = named.toString();
    ASSERT_TRUE (written.contains ("&#"));
    const auto parsed = nolSig::presets::parsePresetXml (written);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("name"), named.getStringAttribute ("name"));

    // The fuzzer's shape: a slot block whose text ends inside a reference. Refused; the live state stays.
    VornaAudioProcessor processor;
    juce::MemoryBlock before;
    processor.getSlotBank().captureLiveState (before);
    const auto text = binaryXmlText (before);
    const auto cut = text.substring (0, text.indexOf ("<PARAM id=\"inputGain\"")) + "<PARA&#x";
    const auto damaged = binaryXmlOf (bytesOf (cut));
    EXPECT_FALSE (processor.getSlotBank().isValidStateBlock (damaged));
    EXPECT_FALSE (processor.getSlotBank().setSlotState (0, damaged));
    juce::MemoryBlock after;
    processor.getSlotBank().captureLiveState (after);
    EXPECT_EQ (after, before);
}

// Found while mending the above: the framework's parser expands some entities that a document type
// declaration defines without end, spinning or growing a string until memory runs out. No VORNA document
// declares a type, so any declaration is refused, in a project's slot block and in a preset file alike.
TEST (OutsideText, DocumentTypeDeclarationsAreRefusedBeforeTheParserExpandsTheirEntities)
{
    for (const juce::String& text : { R"(<!DOCTYPE a [<!ENTITY e "bb;&">]><VORNAParamsV1>&e;</VORNAParamsV1>)",
                                      R"(<!DOCTYPE a [<!ENTITY e "b#38;#x&">]><VORNAParamsV1>&e;</VORNAParamsV1>)",
                                      R"(<?xml version="1.0"?> <!doctype VORNAParamsV1><VORNAParamsV1/>)" })
    {
        EXPECT_TRUE (nolSig::text::hasDocumentTypeDeclaration (text)) << text;
        EXPECT_EQ (nolSig::presets::parsePresetXml (text), nullptr) << text;
        const auto block = binaryXmlOf (bytesOf (text));
        EXPECT_EQ (nolSig::state::readBinaryXml (block.getData(), block.getSize()), nullptr) << text;
    }

    // The words alone, escaped in a value as the framework writes them, are no declaration.
    juce::XmlElement named ("a");
    named.setAttribute ("name", "<!DOCTYPE x>");
    EXPECT_NE (nolSig::presets::parsePresetXml (named.toString()), nullptr);
}
