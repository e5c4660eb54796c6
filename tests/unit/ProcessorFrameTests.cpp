/*
 * Checks the processor's frame apart from the audio chain: fixed host-facing answers, the bus
 * layout rule, how editor refresh requests coalesce, which parameter changes mark slots for a
 * dirty recompute, and what construction does with presets. Each test builds its own processor.
 * Several tests reach private state through TestAccess and first stop the poller or clear flags,
 * so that only their own calls can set what they then check. Construction writes the factory
 * presets under the test home and loads the default, so the value checks depend on that load
 * having run.
 */
#include "ProcessorTestAccess.h"
#include "processor/params/ParameterIds.h"
#include "processor/VornaAudioProcessor.h"
#include "PresetTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Counts the change messages delivered to it; the refresh test reads calls only after running the
// message loop.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (ProcessorFrame, FixedAnswers)
{
    VornaAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "VORNA");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.75);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getParameters().size(), 16);
    EXPECT_EQ (processor.getBypassParameter(), processor.getParameterState().getParameter (nolSig::ParamIds::bypassOn));
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getParameterState().state.getType().toString(), "VORNAParamsV1");
    EXPECT_EQ ((int) processor.getParameterState().state.getProperty ("filterOffSentinelsVersion"), 1);

    for (int i = 0; i < VornaAudioProcessor::numParameters; ++i)
        EXPECT_NE (TestAccess::rawParameterValue (processor, i), nullptr);

    // ASSERT stops at the first missing slot parameter, because the later checks in this file
    // dereference these pointers.
    for (int i = 0; i < VornaAudioProcessor::numSlotParameters; ++i)
        ASSERT_NE (TestAccess::slotParameter (processor, i), nullptr);

    EXPECT_EQ (processor.getSlotBank().getSlotParameterIds().front(), "inputGain");
    EXPECT_EQ (processor.getSlotBank().getSlotParameterIds().back(), "channelMode");
}

TEST (ProcessorFrame, BusLayoutRule)
{
    VornaAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    // Only mono-to-mono and stereo-to-stereo are accepted; mismatched widths, three or four
    // channels and disabled buses are refused.
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& [in, out, supported] : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (vornaTest::makeLayout (in, out)), supported)
            << in.getDescription() << " -> " << out.getDescription();
}

TEST (ProcessorFrame, UiRefreshRequestsCoalesceIntoOneChangeMessage)
{
    VornaAudioProcessor processor;
    // Serving construction's requests before the listener is added means the counter sees only the
    // requests made below.
    vornaTest::runMessageLoop (50); // serve whatever construction asked for
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    // Two requests made before the loop runs yield one message, and the extra 60 ms of loop
    // afterwards shows no second message follows.
    processor.requestUiRefresh();
    processor.requestUiRefresh();
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return counter.calls > 0; }));
    vornaTest::runMessageLoop (60);
    EXPECT_EQ (counter.calls, 1);

    processor.requestUiRefresh();
    processor.releaseResources(); // drops the pending request
    vornaTest::runMessageLoop (60);
    EXPECT_EQ (counter.calls, 1);

    processor.requestUiRefresh(); // later requests are served again
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return counter.calls > 1; }));
    EXPECT_EQ (counter.calls, 2);

    processor.removeChangeListener (&counter);
}

TEST (ProcessorFrame, SlotParametersRequestDirtyRecomputeButBypassDoesNot)
{
    VornaAudioProcessor processor;
    // The poller's timer is stopped and both flags are cleared, so only the parameter changes
    // below can set them.
    TestAccess::poller (processor).stopTimer();
    TestAccess::dirtyRecomputePending (processor) = false;
    TestAccess::poller (processor).pending = false;

    auto* bypass = processor.getParameterState().getParameter (nolSig::ParamIds::bypassOn);
    bypass->setValueNotifyingHost (1.0f);
    // A bypass change leaves the recompute flag false, unlike every slot parameter below.
    EXPECT_FALSE (TestAccess::dirtyRecomputePending (processor).load());

    for (const auto& id : processor.getSlotBank().getSlotParameterIds())
    {
        TestAccess::dirtyRecomputePending (processor) = false;
        auto* p = processor.getParameterState().getParameter (id);
        // Moves the normalized value to the far side of its midpoint, so it always changes: 0.3
        // goes to 1.0 and 0.8 goes to 0.0.
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_TRUE (TestAccess::dirtyRecomputePending (processor).load()) << id;
        EXPECT_TRUE (TestAccess::poller (processor).pending.load()) << id;
    }
}

TEST (ProcessorFrame, ConstructionInstallsTheFactoryPresetsAndLoadsTheDefault)
{
    const auto root = vornaTest::getTestHome().getChildFile (".config/nolSig/VORNA/Presets");
    // Removing the preset folder first means the factory files checked below must have been
    // written by this construction.
    ASSERT_TRUE (root.deleteRecursively());

    VornaAudioProcessor processor;
    ASSERT_NE ((&processor.getPresetStore()), nullptr);
    EXPECT_EQ (processor.getPresetStore().rootDir, root);

    for (const auto& name : vornaTest::shippedFileNames())
        EXPECT_TRUE (vornaTest::fileHoldsEmbeddedPreset (root.getChildFile ("Factory").getChildFile (name), name)) << name;

    // The load ends in onPresetLoaded, which asks the editor to refresh.
    EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load());
    // Once the default load has finished, neither the state swap nor the suppression of parameter
    // tracking may still be active.
    EXPECT_FALSE (processor.getSlotBank().isStateSwapActive() || processor.getSlotBank().isParameterTrackingSuppressed());

    const auto defaultPreset = juce::XmlDocument::parse (processor.getPresetStore().getEmbeddedPresetData ("Default.nol"));
    ASSERT_NE (defaultPreset, nullptr);
    int checked = 0;

    // Each PARAM in the embedded default is compared in its own units with the live parameter, and
    // the number compared must equal numParameters.
    for (auto* param : defaultPreset->getChildWithTagNameIterator ("PARAM"))
    {
        auto* p = processor.getParameterState().getParameter (param->getStringAttribute ("id"));
        ASSERT_NE (p, nullptr);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), (float) param->getDoubleAttribute ("value")) << p->paramID;
        ++checked;
    }

    EXPECT_EQ (checked, VornaAudioProcessor::numParameters);

    // Slot A is named after the default preset and clean against it.
    juce::String tagA, tagB;
    processor.getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    ASSERT_TRUE (processor.getSlotBank().getSnapshot (0).hasBaseline);
    EXPECT_FALSE (processor.getSlotBank().getSnapshot (0).dirty);

    for (size_t i = 0; i < processor.getSlotBank().getSlotParameterIds().size(); ++i)
        EXPECT_FLOAT_EQ (processor.getSlotBank().getSnapshot (0).baseline[i], TestAccess::slotParameter (processor, (int) i)->getValue()) << processor.getSlotBank().getSlotParameterIds()[i];
}

TEST (ProcessorFrame, TheDefaultPresetIsLoadedThroughTheStore)
{
    VornaAudioProcessor processor;
    auto* drive = processor.getParameterState().getParameter (nolSig::ParamIds::vornaDrive);
    drive->setValueNotifyingHost (drive->convertTo0to1 (9.0f));
    // Clearing the flag lets the check below show that loadDefaultPreset sets it again by itself.
    TestAccess::uiRefreshPending (processor) = false;

    // What the constructor does after making the store.
    EXPECT_TRUE (processor.getPresetStore().loadDefaultPreset());
    // Drive was moved to 9, so reading 5 here shows the default preset's values were applied.
    EXPECT_FLOAT_EQ (drive->convertFrom0to1 (drive->getValue()), 5.0f);
    EXPECT_TRUE (TestAccess::uiRefreshPending (processor).load());
}
