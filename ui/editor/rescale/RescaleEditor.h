#pragma once

#include "RescaleSurface.h"
#include "ui/editor/EditorTeardownLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nolRescale
{
// The editor the host sees: a thin frame around the scaling surface, which owns the real editor. The host
// sizes only this frame; the real editor keeps its design size under a transform. A host may delete it on a
// thread of its own: the size menu, the real editor and the frame then go under the message-manager lock.
class Editor final : private EditorTeardownLock, public juce::AudioProcessorEditor, private juce::Timer
{
public:
    Editor (juce::AudioProcessor& processor, std::unique_ptr<nolAaxAutomation::Editor> content,
            const juce::String& productName, juce::Font rowFont);
    ~Editor() override;

    void resized() override;

    void setControlHighlight (ParameterControlHighlightInfo info) override;
    int getControlParameterIndex (juce::Component& component) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;

    Surface& getSurface() noexcept { return surface; }

private:
    void timerCallback() override;

    Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace nolRescale
