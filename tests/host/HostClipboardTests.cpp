// The A/B state clipboard between two instances of the built VORNA.vst3 in one host process, driven through
// their editors under the virtual display.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "ScreenWaits.h"
#include "TestSupport.h"
#include "XScreen.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

// Design points of the editor at 100 %: the A button, and the items of its menu, which opens below it
// (160 wide, centred under the button, four rows of 32 from y 37).
const juce::Point<int> slotA { 403, 32 };
const juce::Rectangle<int> slotAMenuRows { 343, 41, 120, 120 };
const juce::Point<int> copyStateItem { 403, 37 + 32 + 16 };
const juce::Point<int> pasteStateItem { 403, 37 + 2 * 32 + 16 };

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;

    return nullptr;
}

// Right-clicks A in the instance's editor, then clicks the item of the menu that opens.
void chooseFromSlotAMenu (juce::AudioPluginInstance& plugin, juce::Point<int> item)
{
    vornaHost::HostedEditorWindow window (plugin, { 20, 20 });
    ASSERT_TRUE (window.waitForEditorSize (512, 528));

    const auto origin = window.getEditorScreenBounds().getPosition();
    ASSERT_TRUE (vornaTest::clickShows (window, slotA, slotAMenuRows, 3));

    // VORNA_PICTURES_DIR=<folder> keeps a picture of the open menu.
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("VORNA_PICTURES_DIR", {}); folder.isNotEmpty())
    {
        juce::PNGImageFormat png;
        juce::FileOutputStream out (juce::File (folder).getChildFile ("state-menu.png"));

        if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
            png.writeImageToStream (vornaHost::xscreen::grab (window.getEditorScreenBounds()), out);
    }

    // The menu closes once the item has acted.
    const auto open = vornaHost::xscreen::grab (slotAMenuRows + origin);
    ASSERT_TRUE (vornaHost::xscreen::click (origin + item));
    EXPECT_TRUE (vornaTest::waitForScreenChange (slotAMenuRows + origin, open));
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal)
{
    juce::AudioBuffer<float> out (signal);
    plugin.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    plugin.prepareToPlay (48000.0, blockSize);
    vornaHost::processInBlocks (plugin, out, blockSize);
    plugin.releaseResources();
    return out;
}
} // namespace

TEST (HostedClipboard, AStateCopiedInOneInstanceSoundsTheSameWhenPastedInAnother)
{
    vornaHost::xscreen::ignoreXErrors();
    juce::String error;
    auto source = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, blockSize, error);
    ASSERT_NE (source.instance, nullptr) << error;
    auto target = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, blockSize, error);
    ASSERT_NE (target.instance, nullptr) << error;

    for (const auto& [name, value] : { std::pair<const char*, float> { "Drive", 0.9f }, { "Tone", 0.2f }, { "Level", 0.3f } })
    {
        auto* p = findParameter (*source.instance, name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (value);
    }

    const auto signal = vornaHost::makeTestSignal (2, 48000.0, 1.0);
    const auto fromSource = render (*source.instance, signal);
    ASSERT_NE (render (*target.instance, signal).getMagnitude (0, signal.getNumSamples()),
               fromSource.getMagnitude (0, signal.getNumSamples()))
        << "the two instances must sound different before the paste";

    chooseFromSlotAMenu (*source.instance, copyStateItem);
    chooseFromSlotAMenu (*target.instance, pasteStateItem);

    EXPECT_FLOAT_EQ (findParameter (*target.instance, "Drive")->getValue(), 0.9f);
    const auto fromTarget = render (*target.instance, signal);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (fromTarget.getSample (ch, i), fromSource.getSample (ch, i)) << "channel " << ch << " sample " << i;
}
