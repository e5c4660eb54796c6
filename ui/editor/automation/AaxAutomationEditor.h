#pragma once

#include "processor/platform/PhysicalKeyState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace nolAaxAutomation
{
// Base of the plug-in's editor. Under the AAX wrapper a transparent gesture shield over the whole editor
// claims Ctrl+Windows clicks on tagged controls and answers the host's question for their parameter.
// Elsewhere there is no shield and every control answers -1.
class Editor : public juce::AudioProcessorEditor
{
public:
    class GestureShield;

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    int getControlParameterIndex (juce::Component& component) override;

    // The shield, or null outside the AAX wrapper.
    GestureShield* getGestureShield() const noexcept { return gestureShield.get(); }

    // Where the shield reads the keys and buttons held down; the device state unless replaced.
    void setKeyStateSource (std::function<nolSig::platform::PhysicalKeyState()> source);
    nolSig::platform::PhysicalKeyState readKeyState() const;

private:
    std::function<nolSig::platform::PhysicalKeyState()> keyStateSource;
    std::unique_ptr<GestureShield> gestureShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace nolAaxAutomation
