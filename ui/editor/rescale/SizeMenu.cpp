/*
 * Paints the size menu's panel as a filled rounded rectangle.
 */
#include "SizeMenu.h"

namespace nolRescale
{
void SizeMenu::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff383838));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}
} // namespace nolRescale
