/*
 * Paints a default-style glass panel with 12-pixel rounded corners over the whole component.
 */
#include "InfoPanel.h"

#include "GlassPanel.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = getDefaultGlassPanelStyle();
    style.cornerRadius = 12.0f;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}
