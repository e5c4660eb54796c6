#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a button as a rounded dark shade and nothing else: for the logo hitbox, its animated hover amount
// sets the shade; for other buttons, full shade while highlighted or pressed.
class NolSigHitboxLNF : public juce::LookAndFeel_V4
{
public:
    NolSigHitboxLNF() = default;
    ~NolSigHitboxLNF() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolSigHitboxLNF)
};
