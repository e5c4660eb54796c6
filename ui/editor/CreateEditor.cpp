// The processor's editor is made here, beside the editor's own code, so that processor/ never depends on ui/.

#include "processor/VornaAudioProcessor.h"

juce::AudioProcessorEditor* VornaAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
