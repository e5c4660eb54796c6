/*
 * Draws one size row as a button titled with its percent. A hover background fades in as the
 * pointer enters and out as it leaves, stepped by a 16 ms timer over hoverFadeMs. The current size
 * gets an accent bar and brighter text.
 */
#include "SizeMenuRow.h"

namespace nolRescale
{
namespace
{
const juce::Colour hoverColour { 0xff4c4c4c };
const juce::Colour accentColour { 0xffd366ac };
const juce::Colour currentTextColour { 0xfff2f0e9 };
const juce::Colour textColour { 0xffa0a0a0 };
constexpr float cornerSize = 12.0f;
constexpr int fadeIntervalMs = 16;
} // namespace

SizeMenuRow::SizeMenuRow (int p, bool current, bool top, bool bottom, juce::Font rowFont)
    : juce::Button (juce::String (p) + "%")
    , isCurrent (current)
    , roundTop (top)
    , roundBottom (bottom)
    , font (std::move (rowFont))
    , percent (p)
{
}

SizeMenuRow::~SizeMenuRow() { stopTimer(); }

void SizeMenuRow::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    startHoverFade (1.0f);
}

void SizeMenuRow::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    startHoverFade (0.0f);
}

void SizeMenuRow::startHoverFade (float target)
{
    // Starting from the present hover value lets a fade that is reversed midway carry on from its
    // present opacity.
    hoverStart = hover;
    hoverTarget = target;
    hoverStartTime = juce::Time::getMillisecondCounter();
    startTimer (fadeIntervalMs);
}

void SizeMenuRow::timerCallback()
{
    // Elapsed is in unsigned milliseconds and t is clamped to 1; 100 ms into the 250 ms fade gives
    // 0.4.
    const auto elapsed = juce::Time::getMillisecondCounter() - hoverStartTime;
    const auto t = juce::jmin (1.0f, (float) elapsed / (float) hoverFadeMs);
    hover = hoverStart + (hoverTarget - hoverStart) * t;
    repaint();

    if (t >= 1.0f)
        stopTimer();
}

void SizeMenuRow::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (hover > 0.0f)
    {
        juce::Path background;
        // Only the corners whose flags are set are rounded, with the same 12 px radius as the
        // panel.
        background.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                        cornerSize, cornerSize, roundTop, roundTop, roundBottom, roundBottom);
        // Maps hover 0..1 to alpha 0..255; a hover of 0.4 gives 102.
        const auto alpha = (juce::uint8) juce::jmin (255, juce::roundToInt (hover * 255.0f));
        g.setColour (hoverColour.withAlpha (alpha));
        g.fillPath (background);
    }

    if (isCurrent)
    {
        g.setColour (accentColour);
        // A 2 x 16 px bar, 10 px from the left and centred vertically; a 32 px row puts it at y 8.
        g.fillRect (10, (getHeight() - 16) / 2, 2, 16);
    }

    g.setColour (isCurrent ? currentTextColour : textColour);
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace nolRescale
