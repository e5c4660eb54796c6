// A plug-in that passes audio through and shows the framework's generic editor: what any JUCE plug-in's
// first editor costs (the framework's desktop, fonts and window), to compare VORNA's first open with.

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class FloorProcessor final : public juce::AudioProcessor
{
public:
    // Declares one stereo input bus and one stereo output bus, both enabled by default.
    FloorProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // A single float parameter with ID "gain" and version hint 1, ranging from -30 to 30 with
        // a default of 0. Nothing in this class reads it, but the generic editor builds a control
        // for it.
        addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", -30.0f, 30.0f, 0.0f));
    }

    const juce::String getName() const override { return "VornaFloor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // Leaves the buffer as it is, so the input reaches the output unchanged.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    bool hasEditor() const override { return true; }
    // Returns a new editor on each call, and the caller takes ownership of it.
    juce::AudioProcessorEditor* createEditor() override { return new juce::GenericAudioProcessorEditor (*this); }

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // Reports a single program with an empty name. The program and state calls do nothing, so
    // nothing is saved or restored.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloorProcessor)
};
} // namespace

// The factory function JUCE's plug-in wrappers call to create the processor; the caller owns the
// returned object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new FloorProcessor(); }
