// The processor's editor is made here, beside the editor's own code, so that processor/ never depends on ui/.
// The host sees the scaling host, which shows the editor at the interface size the user chose.

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/VornaAudioProcessorEditor.h"
#include "ui/editor/rescale/RescaleEditor.h"
#include "ui/kit/Fonts.h"

juce::AudioProcessorEditor* VornaAudioProcessor::createEditor()
{
    return new nolRescale::Editor (*this, std::make_unique<VornaAudioProcessorEditor> (*this), "VORNA",
                                   juce::Font (getMontserratMediumFont (18.0f)));
}
