#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The background of the editor's panels: a glass panel over its whole bounds.
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
