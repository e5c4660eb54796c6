// The A/B state clipboard's content pasted into a slot. Another instance of the module wrote it, so all of it
// is outside input: the state block, the tag, the dirty mark and the baseline.
//
// Input: one byte of flags (bit 0 dirty, bit 1 has a baseline, bit 2 the baseline one value short, bit 3
// paste into slot B), one byte of tag length, the tag, 15 baseline floats as raw bits, then the state block.

#include "FuzzSupport.h"

#include "processor/state/Utf8Text.h"
#include "ui/editor/clipboard/StateClipboard.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int numBaselineValues = VornaAudioProcessor::numSlotParameters;

void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}

struct Reader
{
    const std::uint8_t* data;
    std::size_t size;

    std::size_t take (std::size_t wanted)
    {
        const auto n = std::min (wanted, size);
        data += n;
        size -= n;
        return n;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;

    auto& processor = vornaFuzz::processor();
    const auto flags = data[0];
    const auto tagLength = (std::size_t) data[1];
    Reader in { data + 2, size - 2 };

    StateClipboardContent content;
    content.dirty = (flags & 1) != 0;
    content.hasBaseline = (flags & 2) != 0;

    // The tag is a string of the copying instance, so always text; bytes that are no text leave it empty.
    const auto* tagStart = in.data;
    const auto tagBytes = in.take (tagLength);
    nolSig::text::textFromUtf8 (tagStart, tagBytes, content.presetTag);

    const auto wantedValues = (std::size_t) numBaselineValues - ((flags & 4) != 0 ? 1 : 0);

    for (std::size_t i = 0; i < wantedValues && in.size >= sizeof (float); ++i)
    {
        float value;
        std::memcpy (&value, in.data, sizeof (float));
        in.take (sizeof (float));
        content.baseline.push_back (value);
    }

    content.stateBlob = juce::MemoryBlock (in.data, in.size);
    const int slot = (flags & 8) != 0 ? 1 : 0;

    StateClipboard clipboard;
    clipboard.write (content);
    const bool usable = isClipboardUsable (clipboard, processor.getParameterState());

    if (pasteClipboardToSlot (processor, slot, clipboard) != usable)
        fail ("paste and the usable check disagree");

    if (! usable)
        return 0;

    // What was pasted is what a slot may hold: a tag, a baseline of 15 values in 0..1, dirty only with one.
    const auto snapshot = processor.getSlotBank().getSnapshot (slot);

    if (snapshot.presetTag.trim().isEmpty() || (snapshot.dirty && ! snapshot.hasBaseline))
        fail ("pasted slot has no tag or is dirty without a baseline");

    for (const auto value : snapshot.baseline)
        if (! (value >= 0.0f && value <= 1.0f))
            fail ("pasted baseline value outside 0..1");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    vornaFuzz::processAndCheck (processor);
    return 0;
}
