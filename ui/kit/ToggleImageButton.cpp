/*
 * Paints a toggle button as the image of its current state, with an optional text drawn over it.
 */
#include "ToggleImageButton.h"

#include "Fonts.h"

ToggleImageButton::ToggleImageButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
}

juce::Image ToggleImageButton::getImageToDraw() const
{
    const bool on = getToggleState();
    const auto& own = on ? onImage : offImage;
    const auto& other = on ? offImage : onImage;

    if (own.isValid())
        return own;

    // A state without its own image borrows the other state's, unless noImageFallback asks for
    // nothing.
    return noImageFallback ? juce::Image() : other;
}

void ToggleImageButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (drawOnlyWhenDown && ! down)
        return;

    const auto image = getImageToDraw();

    // With no image, the text is skipped too.
    if (! image.isValid())
        return;

    g.setOpacity (down ? 0.85f : 1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);

    const auto& text = getToggleState() ? onText : offText;

    if (text.isNotEmpty())
    {
        // Opacity goes back to 1 so a pressed button's text is not dimmed along with its image.
        g.setOpacity (1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (getMontserratMediumFont (12.0f));
        g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
    }
}
