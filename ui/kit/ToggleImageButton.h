#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle button drawn as one image per state (the footswitch, the mode switch), optionally with a text.
class ToggleImageButton : public juce::Button
{
public:
    explicit ToggleImageButton (const juce::String& name);

    juce::Image onImage, offImage;
    juce::String onText, offText;
    bool drawOnlyWhenDown = false; // paint nothing unless drawn as pressed
    bool noImageFallback = false;  // no image for a state: paint nothing rather than the other state's

    // The image the current state shows, or a null image.
    juce::Image getImageToDraw() const;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleImageButton)
};
