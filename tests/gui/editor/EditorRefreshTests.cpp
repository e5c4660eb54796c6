// The editor following the processor: slot switches, preset loads, restored projects, bus layouts, meters.

#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"

#include <cmath>

using vornaTest::EditorFixture;
namespace ParamIds = nolSig::ParamIds;

namespace
{
// Shows the editor before each test, since the checks below read the visible state of its
// components.
class EditorRefresh : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        show();
    }

    // Waits until the editor shows a change made elsewhere: one editor tick plus the processor's poller on a
    // quiet machine.
    bool editorFollows (const std::function<bool()>& condition) { return pumpUntil (condition); }
};

// Builds a project in a separate processor with slot B active on Factory/Heat and its baseline
// captured. When bDirty is set, drive then moves to 0.93, so slot B differs from its baseline. The
// dirty mark is recomputed before the state is saved, so the blob carries it.
juce::MemoryBlock projectWithSlotBActive (bool bDirty)
{
    VornaAudioProcessor source;
    source.prepareToPlay (48000.0, 512);
    source.getSlotBank().switchToSlotB();
    source.getSlotBank().setSlotPresetTag (1, "Factory/Heat");
    // The baseline is taken before the drive change; taken after it, the change would be part of
    // the baseline and slot B would stay clean.
    source.getSlotBank().captureSlotBaseline (1);

    if (bDirty)
        source.getParameterState().getParameter (ParamIds::vornaDrive)->setValueNotifyingHost (0.93f);

    source.getSlotBank().recomputeSlotDirty (1);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    return blob;
}
} // namespace

TEST_F (EditorRefresh, BypassDimsThePedalAndHidesTheLed)
{
    auto& bypass = parameter (ParamIds::bypassOn);
    bypass.setValueNotifyingHost (1.0f);

    // Bypass on hides the LED and shows the dim overlay, whose alpha settles at 0.72, accepted
    // within 0.01. Bypass off brings the LED back, and the overlay's hiding is waited for
    // separately.
    EXPECT_TRUE (editorFollows ([this] { return ! EditorAccess::ledView (*editor).isVisible() && EditorAccess::dimOverlay (*editor).isVisible(); }));
    EXPECT_TRUE (pumpUntil ([this] { return std::abs (EditorAccess::dimOverlay (*editor).getAlpha() - 0.72f) < 0.01f; }));

    bypass.setValueNotifyingHost (0.0f);
    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::ledView (*editor).isVisible(); }));
    EXPECT_TRUE (pumpUntil ([this] { return ! EditorAccess::dimOverlay (*editor).isVisible(); }));
}

TEST_F (EditorRefresh, SettingsTextsFollowTheParameters)
{
    parameter (ParamIds::filterButton).setValueNotifyingHost (0.0f);
    parameter (ParamIds::wetPolarity).setValueNotifyingHost (1.0f);
    parameter (ParamIds::channelMode).setValueNotifyingHost (1.0f);
    // The limiter is a choice parameter, so it is set by index, and index 2 is expected to read
    // "AGGRO".
    dynamic_cast<juce::AudioParameterChoice&> (parameter (ParamIds::limiterButton)) = 2;

    EXPECT_TRUE (editorFollows ([this] {
        return EditorAccess::filterPlacementButton (*editor).getButtonText() == "FILTERS: PRE" && EditorAccess::phaseButton (*editor).getButtonText() == "PH 180" && EditorAccess::channelModeButton (*editor).getButtonText() == "DUAL MONO" && EditorAccess::limiterModeButton (*editor).getButtonText() == "AGGRO";
    }));

    // Once on, the channel mode turns off again from the parameter.
    parameter (ParamIds::channelMode).setValueNotifyingHost (0.0f);
    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::channelModeButton (*editor).getButtonText() == "STEREO"; }));
}

TEST_F (EditorRefresh, ASlotSwitchMadeElsewhereReachesTheSlotButtonsAndDisplay)
{
    // The tag is set before the switch, so the display is expected to read " Heat " once the
    // editor shows slot B.
    processor->getSlotBank().setSlotPresetTag (1, "Factory/Heat");
    processor->getSlotBank().switchToSlotB();

    EXPECT_TRUE (editorFollows ([this] {
        return EditorAccess::currentSlot (*editor) == 1 && EditorAccess::slotBButton (*editor).isActive() && ! EditorAccess::slotAButton (*editor).isActive() && EditorAccess::presetDisplay (*editor).getButtonText() == " Heat ";
    }))
        << EditorAccess::presetDisplay (*editor).getButtonText();
}

TEST_F (EditorRefresh, ARestoredProjectWithSlotBActiveShowsSlotB)
{
    // Each pass first returns to slot A and waits for the editor, so the restored project has a
    // switch to show. The changed project adds " * " after the name.
    for (bool dirty : { false, true })
    {
        SCOPED_TRACE (dirty ? "changed" : "clean");
        processor->getSlotBank().switchToSlotA();
        ASSERT_TRUE (editorFollows ([this] { return EditorAccess::currentSlot (*editor) == 0; }));
        const auto project = projectWithSlotBActive (dirty);
        processor->setStateInformation (project.getData(), (int) project.getSize());

        const juce::String expected = dirty ? " Heat * " : " Heat ";
        EXPECT_TRUE (editorFollows ([&] {
            return EditorAccess::currentSlot (*editor) == 1 && EditorAccess::slotBButton (*editor).isActive() && EditorAccess::presetDisplay (*editor).getButtonText() == expected;
        }))
            << EditorAccess::presetDisplay (*editor).getButtonText() << " slot " << EditorAccess::currentSlot (*editor);
    }
}

TEST_F (EditorRefresh, APresetLoadReachesTheDisplay)
{
    // The preset is loaded through the processor's store rather than the editor, so the display
    // has to follow the processor.
    ASSERT_TRUE (processor->getPresetStore().loadPresetFile (processor->getPresetStore().getFileForPresetTag ("Factory/Heat")));

    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::presetDisplay (*editor).getButtonText() == " Heat "; }))
        << EditorAccess::presetDisplay (*editor).getButtonText();
}

TEST_F (EditorRefresh, AChangedParameterMarksThePresetDisplay)
{
    parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.91f);
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::presetDisplay (*editor).getButtonText() == " Default * "; }))
        << EditorAccess::presetDisplay (*editor).getButtonText();
}

TEST_F (EditorRefresh, AChangeSignalledWhileHiddenRunsWhenTheEditorShowsAgain)
{
    editor->setVisible (false);

    // Whatever was on its way from the processor has arrived; only the change below counts.
    vornaTest::runTimersDueWithin (100);
    // Updates already on their way have run, so clearing the flag here means only the tag change
    // below can set it.
    EditorAccess::slotNamesChanged (*editor) = false;

    processor->getSlotBank().setSlotPresetTag (0, "Factory/Heat");
    processor->requestUiRefresh();

    // The change has reached the hidden editor, and its own update has run.
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::slotNamesChanged (*editor).load(); }));
    // Posted calls run, yet the hidden editor keeps the old name; the new one appears only after
    // it is shown again.
    vornaTest::runPostedCalls();
    EXPECT_EQ (EditorAccess::presetDisplay (*editor).getButtonText(), " Default ");

    editor->setVisible (true);
    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::presetDisplay (*editor).getButtonText() == " Heat "; }));
}

TEST_F (EditorRefresh, AMonoLayoutShowsMonoAndIgnoresClicks)
{
    const auto mono = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor->setBusesLayout (vornaTest::makeLayout (mono, mono)));

    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::channelModeButton (*editor).getButtonText() == "MONO"; }));
    bool clicksSelf = true, clicksChildren = true;
    EditorAccess::channelModeButton (*editor).getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);

    const auto stereo = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor->setBusesLayout (vornaTest::makeLayout (stereo, stereo)));
    EXPECT_TRUE (editorFollows ([this] { return EditorAccess::channelModeButton (*editor).getButtonText() == "STEREO"; }));
}

TEST_F (EditorRefresh, MetersFollowTheProcessor)
{
    // Audio at about -6 dBFS, played block by block between message-loop turns, as a host would.
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // The phase runs on across blocks at 0.05 radians per sample, so the sine of amplitude 0.5
    // stays continuous from one block to the next.
    double phase = 0.0;

    // Plays until the condition holds (or a generous while has passed).
    auto playUntil = [&] (const std::function<bool()>& condition) {
        // Each turn of the message loop plays one block of 512 samples on both channels, then
        // checks the condition.
        return pumpUntil ([&] {
            for (int i = 0; i < block.getNumSamples(); ++i, phase += 0.05)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, 0.5f * (float) std::sin (phase));

            processor->processBlock (block, midi);
            return condition();
        });
    };

    // The meters must pass 0.3 on the input and 0.1 on the output, and then, with no more blocks
    // played, both must drop under 0.01.
    EXPECT_TRUE (playUntil ([this] { return EditorAccess::inputMeter (*editor).getLevel() > 0.3f && EditorAccess::outputMeter (*editor).getLevel() > 0.1f; }))
        << EditorAccess::inputMeter (*editor).getLevel() << " " << EditorAccess::outputMeter (*editor).getLevel();

    // Silence: the transport stops and the bars fall.
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::inputMeter (*editor).getLevel() < 0.01f && EditorAccess::outputMeter (*editor).getLevel() < 0.01f; }))
        << EditorAccess::inputMeter (*editor).getLevel();
}

TEST_F (EditorRefresh, NothingIsReadFromTheProcessorAfterTheEditorCloses)
{
    // Changes queued for the editor, then the editor and the processor go before they are delivered.
    processor->requestUiRefresh();
    // A refresh request, a click and a direct change callback are queued. The editor and the
    // processor are then destroyed before the posted calls run, and the test passes by reaching
    // its end.
    EditorAccess::channelModeButton (*editor).triggerClick();
    editor->changeListenerCallback (processor.get());
    closeEditor();
    processor.reset();
    vornaTest::runPostedCalls();
    SUCCEED();
}
