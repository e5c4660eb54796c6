/*
 * Fills a button with a rounded ink shade at 80% alpha times an amount. The amount is the hitbox
 * button's hover fade, or 1 for any other button while highlighted or pressed; in every other case
 * nothing is drawn.
 */
#include "NolSigHitboxLNF.h"

#include "NolSigPanelToggleHitboxButton.h"
#include "PaintHelpers.h"
#include "Palette.h"

void NolSigHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    float amount = 0.0f;

    if (auto* hitbox = dynamic_cast<NolSigPanelToggleHitboxButton*> (&button))
    {
        amount = hitbox->getHoverAmount();

        // A hover fade at or below 0.001 draws nothing.
        if (amount <= 0.001f)
            return;
    }
    else if (highlighted || down)
    {
        amount = 1.0f;
    }
    else
    {
        return;
    }

    g.setColour (juce::Colour (palette::ink).withAlpha (paintHelpers::alphaByte (0.8f * amount)));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), 12.0f);
}
