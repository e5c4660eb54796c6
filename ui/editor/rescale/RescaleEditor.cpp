/*
 * Forwards the host's editor calls to the real editor inside the scaling surface, resizes itself
 * to whatever size the surface requests, and every 200 ms passes the host context to the real
 * editor.
 */
#include "RescaleEditor.h"

namespace nolRescale
{
namespace
{
// Period of the timer that passes the host context on.
constexpr int hostContextIntervalMs = 200;
} // namespace

Editor::Editor (juce::AudioProcessor& p, std::unique_ptr<nolAaxAutomation::Editor> content,
                const juce::String& productName, juce::Font rowFont)
    : juce::AudioProcessorEditor (p)
    , surface (std::move (content), productName, std::move (rowFont),
               [this] (int width, int height) { setBounds (getX(), getY(), width, height); })
{
    addAndMakeVisible (surface);
    // The saved size is applied without being saved again.
    surface.applySize (surface.getSavedPercent(), false);
    startTimer (hostContextIntervalMs);
}

Editor::~Editor()
{
    // The teardown lock is taken before the timer stops, so the rest of teardown runs under it.
    lockForTeardown();
    stopTimer();
}

void Editor::resized() { surface.setBounds (getLocalBounds()); }

void Editor::setControlHighlight (ParameterControlHighlightInfo info)
{
    surface.getContent()->setControlHighlight (info);
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    return surface.getContent()->getControlParameterIndex (component);
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    return surface.getContent()->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

void Editor::timerCallback()
{
    // The wrapper hands its host context to the editor it created, which is this one.
    surface.getContent()->setHostContext (getHostContext());
}
} // namespace nolRescale
