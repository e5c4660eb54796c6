// The built VORNA.vst3's editor as a host shows it, in a real window under the virtual display.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "ScreenWaits.h"
#include "TestSupport.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vornaHost::xscreen::ignoreXErrors();
        vornaHost::interfaceSizeFile().deleteFile();
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
    }

    void TearDown() override
    {
        loaded.instance.reset();
        vornaHost::interfaceSizeFile().deleteFile();
    }

    vornaHost::LoadedPlugin loaded;
};

// The size the interface-size file holds, 0 when there is none.
int savedInterfaceSize()
{
    const auto file = vornaHost::interfaceSizeFile();

    if (! file.existsAsFile())
        return 0;

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return juce::PropertiesFile (file, options).getIntValue ("percent");
}

// The hosted editor's picture once it is at rest, the pointer away from it.
juce::Image restingPicture (const vornaHost::HostedEditorWindow& window)
{
    const auto area = window.getEditorScreenBounds();
    vornaHost::xscreen::moveMouse (area.getBottomRight() + juce::Point<int> (40, 40));
    return vornaTest::waitForStillScreen (area);
}

// The design point (x, y) of the editor shown at a size, on the screen.
juce::Point<int> designPoint (const vornaHost::HostedEditorWindow& w, int percent, int x, int y)
{
    return w.getEditorScreenBounds().getPosition() + juce::Point<int> (x * percent / 100, y * percent / 100);
}
} // namespace

TEST_F (HostedEditor, OpensAtItsDesignSize)
{
    EXPECT_TRUE (loaded.instance->hasEditor());
    vornaHost::HostedEditorWindow window (*loaded.instance, { 20, 20 });
    ASSERT_NE (window.getEditor(), nullptr);
    EXPECT_TRUE (window.waitForEditorSize (512, 528));
}

TEST_F (HostedEditor, ChoosingASizeAsksTheHostForItAndTheNextEditorOpensThere)
{
    {
        vornaHost::HostedEditorWindow window (*loaded.instance, { 20, 20 });
        ASSERT_TRUE (window.waitForEditorSize (512, 528));

        // The size button in the bottom-right corner, then the 150 % row of its menu (rows of 32 pixels,
        // 75 / 100 / 150 / 200 from the top, in an 80 pixel wide box whose bottom is 8 pixels above the
        // editor's).
        ASSERT_TRUE (vornaTest::clickShows (window, { 490, 508 }, { 392, 384, 80, 136 }));
        ASSERT_TRUE (vornaHost::xscreen::click (designPoint (window, 100, 432, 384 + 4 + 2 * 32 + 16)));

        EXPECT_TRUE (window.waitForEditorSize (768, 792));
        // The size is saved once the host's window has followed.
        EXPECT_TRUE (vornaTest::runMessageLoopUntil ([] { return vornaHost::interfaceSizeFile().existsAsFile(); }));
    }

    vornaHost::HostedEditorWindow again (*loaded.instance, { 20, 20 });
    EXPECT_TRUE (again.waitForEditorSize (768, 792));
}

TEST_F (HostedEditor, TheSmallestSizeHoldsInAHostWindowLargerThanTheEditor)
{
    // A window whose toolbar keeps it 392 pixels wide, and one larger than the 384 x 396 editor both ways.
    const vornaHost::MinimumViewSize hosts[] = { { 392, 0 }, { 400, 430 } };

    for (const auto& minimum : hosts)
    {
        SCOPED_TRACE ("minimum view " + std::to_string (minimum.width) + " x " + std::to_string (minimum.height));
        vornaHost::interfaceSizeFile().deleteFile();
        const int w = std::max (384, minimum.width), h = std::max (396, minimum.height);
        juce::Image picture;

        {
            vornaHost::HostedEditorWindow window (*loaded.instance, { 20, 20 }, minimum);
            ASSERT_TRUE (window.waitForEditorSize (512, 528));

            // The size button, then the 75 % row: the menu's top one.
            ASSERT_TRUE (vornaTest::clickShows (window, { 490, 508 }, { 392, 384, 80, 136 }));
            ASSERT_TRUE (vornaHost::xscreen::click (designPoint (window, 100, 432, 384 + 4 + 16)));
            ASSERT_TRUE (window.waitForEditorSize (w, h));

            // Saved only once confirmed: the window holds the size asked for and no larger one.
            ASSERT_TRUE (vornaTest::runMessageLoopUntil ([] { return savedInterfaceSize() == 75; }));
            EXPECT_TRUE (window.waitForEditorSize (w, h));
            picture = restingPicture (window);
        }

        ASSERT_TRUE (picture.isValid());
        ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (w, h));

        // Beyond the editor: plain margin, nothing of the editor stretched into it.
        int marginPixels = 0, blackMarginPixels = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x >= 384 || y >= 396)
                {
                    ++marginPixels;
                    blackMarginPixels += picture.getPixelAt (x, y) == juce::Colours::black ? 1 : 0;
                }

        EXPECT_EQ (blackMarginPixels, marginPixels);

        // At the top left, the editor as a window of its own size shows it at 75 %.
        vornaHost::HostedEditorWindow exact (*loaded.instance, { 20, 20 });
        ASSERT_TRUE (exact.waitForEditorSize (384, 396));
        const auto reference = restingPicture (exact);
        EXPECT_LT (vornaHost::xscreen::differingShare (picture.getClippedImage ({ 384, 396 }), reference, 8), 0.01);
    }
}

TEST_F (HostedEditor, OpeningAndClosingWhileAudioRunsLeavesTheAudioUntouched)
{
    constexpr int blockSize = 256, numBlocks = 6000;
    auto& plugin = *loaded.instance;
    juce::String error;
    auto reference = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, blockSize, error);
    ASSERT_NE (reference.instance, nullptr) << error;

    for (auto* p : { &plugin, reference.instance.get() })
    {
        p->setPlayConfigDetails (2, 2, 48000.0, blockSize);
        p->prepareToPlay (48000.0, blockSize);
    }

    const auto signal = vornaHost::makeTestSignal (2, 48000.0, (double) blockSize * numBlocks / 48000.0);
    juce::AudioBuffer<float> withEditor (signal), without (signal);

    std::atomic<bool> done { false }, editorsDone { false };
    std::thread audio ([&] {
        // Paced like a real-time thread while the editors come and go.
        juce::MidiBuffer midi;

        for (int start = 0; start < withEditor.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (withEditor.getArrayOfWritePointers(), 2, start, blockSize);
            plugin.processBlock (block, midi);

            if (! editorsDone.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        done.store (true);
    });

    int opened = 0;

    for (; opened < 50; ++opened)
    {
        vornaHost::HostedEditorWindow window (plugin, { 20, 20 });
        ASSERT_NE (window.getEditor(), nullptr);
        vornaHost::pumpMessages (30);
    }

    editorsDone.store (true);
    audio.join();
    vornaHost::processInBlocks (*reference.instance, without, blockSize);

    EXPECT_EQ (opened, 50);
    EXPECT_TRUE (done.load());

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (withEditor.getSample (ch, i), without.getSample (ch, i)) << "channel " << ch << " sample " << i;

    for (auto* p : { &plugin, reference.instance.get() })
        p->releaseResources();
}

TEST_F (HostedEditor, APresetChosenFromTheMenuChangesTheSound)
{
    constexpr int blockSize = 512;
    auto& plugin = *loaded.instance;
    plugin.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    plugin.prepareToPlay (48000.0, blockSize);
    const auto signal = vornaHost::makeTestSignal (2, 48000.0, 1.0);

    auto render = [&] {
        juce::AudioBuffer<float> out (signal);
        vornaHost::processInBlocks (plugin, out, blockSize);
        return out;
    };

    auto parameterValues = [&] {
        std::vector<float> values;

        for (auto* p : plugin.getParameters())
            values.push_back (p->getValue());

        return values;
    };

    const auto defaultSound = render();
    const auto defaultValues = parameterValues();

    {
        vornaHost::HostedEditorWindow window (plugin, { 20, 20 });
        ASSERT_TRUE (window.waitForEditorSize (512, 528));

        // The preset display opens the menu: FACTORY, then Default, Classic OD, Grind-y Bass, Heat in rows of
        // 28 pixels from y 59.
        ASSERT_TRUE (vornaTest::clickShows (window, { 256, 32 }, { 156, 59, 200, 5 * 28 }));
        ASSERT_TRUE (vornaHost::xscreen::click (designPoint (window, 100, 256, 59 + 4 * 28 + 14)));
        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return parameterValues() != defaultValues; }));
        vornaHost::pumpMessages (200);
    }

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    // The host keeps the plug-in's own state, base-64 coded, in a binary XML document of its own.
    juce::MemoryBlock componentState;
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (hostXml, nullptr);

    if (auto* component = hostXml->getChildByName ("IComponent"))
        componentState.fromBase64Encoding (component->getAllSubText());

    const std::string bytes (static_cast<const char*> (componentState.getData()), componentState.getSize());
    EXPECT_NE (bytes.find ("Factory/Heat"), std::string::npos) << "the project remembers the chosen preset";

    const auto heatSound = render();
    const auto half = heatSound.getNumSamples() / 2;
    double difference = 0.0;

    for (int ch = 0; ch < heatSound.getNumChannels(); ++ch)
        for (int i = half; i < heatSound.getNumSamples(); ++i)
            difference += std::abs (heatSound.getSample (ch, i) - defaultSound.getSample (ch, i));

    EXPECT_GT (difference / (2.0 * half), 1.0e-3) << "the preset's sound, not the default's";
    EXPECT_TRUE (vornaHost::measure (heatSound).allFinite);
}
