// Writes the seed corpora (tests/fuzz/corpus/<target>/) from VORNA's own valid files. Run it again when a
// format changes: vorna_fuzz_seeds <corpus folder>.

#include "FuzzSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/presets/ShippedPresetSync.h"
#include "processor/state/SlotStateBlock.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <iostream>

namespace
{
void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

void set (VornaAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vorna_fuzz_seeds <corpus folder>\n";
        return 1;
    }

    vornaFuzz::initialise();
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    using namespace nolSig;

    VornaAudioProcessor processor;
    juce::MemoryBlock block;

    // Host state: as a fresh instance saves it, and with both slots edited, named, dirty and bypassed.
    processor.getStateInformation (block);
    write (corpus.getChildFile ("host_state"), "fresh.bin", block);

    set (processor, ParamIds::vornaDrive, 7.5f);
    set (processor, ParamIds::hpfHz, 120.0f);
    processor.getSlotBank().setSlotPresetTag (0, "User/Live/Lead");
    processor.getSlotBank().switchToSlotB();
    set (processor, ParamIds::lpfHz, 6000.0f);
    set (processor, ParamIds::limiterButton, 2.0f);
    set (processor, ParamIds::msDelayForPhase, 1.25f);
    processor.getSlotBank().captureSlotBaseline (1);
    set (processor, ParamIds::globalMix, 40.0f);
    processor.getSlotBank().setSlotPresetTag (1, "Factory/Heat");
    set (processor, ParamIds::bypassOn, 1.0f);
    processor.getStateInformation (block);
    write (corpus.getChildFile ("host_state"), "edited.bin", block);

    // Slot blocks, in binary and in the text form a project holds.
    processor.getSlotBank().captureLiveState (block);
    write (corpus.getChildFile ("slot_block"), "block.bin", block);
    write (corpus.getChildFile ("slot_block"), "text.txt", bytesOf (state::encodeSlotText (block)));

    // A preset as VORNA saves it (the factory presets are a corpus of their own, in resources/presets).
    const auto saved = processor.getPresetStore().userDir.getChildFile ("Seed.nol");
    processor.getPresetStore().savePresetFile (saved);
    juce::MemoryBlock presetBytes;
    saved.loadFileAsData (presetBytes);
    write (corpus.getChildFile ("preset_file"), "saved.nol", presetBytes);

    // The manifest as the sync writes it, and an older one with a stale line and other line ends.
    juce::MemoryBlock manifest;
    processor.getPresetStore().rootDir.getChildFile (presets::manifestFileName).loadFileAsData (manifest);
    write (corpus.getChildFile ("manifest"), "current.txt", manifest);
    write (corpus.getChildFile ("manifest"), "stale.txt", bytesOf ("Factory/Heat.nol\r\nFactory/Retired.nol\r\n\r\nUser/Mine.nol\r"));

    // Clipboard content in the target's layout: flags, tag length, tag, 15 baseline floats, state block.
    const auto clipboardSeed = [&] (std::uint8_t flags, const juce::String& tag, float baselineValue) {
        juce::MemoryOutputStream out;
        out.writeByte ((char) flags);
        out.writeByte ((char) tag.getNumBytesAsUTF8());
        out.write (tag.toRawUTF8(), tag.getNumBytesAsUTF8());

        for (int i = 0; i < VornaAudioProcessor::numSlotParameters; ++i)
            out.writeFloat (baselineValue);

        out.write (block.getData(), block.getSize());
        return out.getMemoryBlock();
    };
    write (corpus.getChildFile ("clipboard"), "dirty-with-baseline.bin", clipboardSeed (3, "User/Live/Lead", 0.25f));
    write (corpus.getChildFile ("clipboard"), "clean-into-b.bin", clipboardSeed (8, "", 0.0f));

    // The settings file as the editor writes it, and both switch files.
    const nolRescale::InterfaceSizeSettings settings ("Rescale-VORNA");
    settings.writePercent (150);
    juce::MemoryBlock settingsBytes;
    settings.getFile().loadFileAsData (settingsBytes);
    write (corpus.getChildFile ("settings_file"), "150.settings", settingsBytes);
    write (corpus.getChildFile ("switch_file"), "on.pref", bytesOf ("1\n"));
    write (corpus.getChildFile ("switch_file"), "off.pref", bytesOf ("0\n"));

    std::cout << "seeds written to " << corpus.getFullPathName() << "\n";
    return 0;
}
