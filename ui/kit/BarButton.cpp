/*
 * Draws and animates the shared text button. Hover is a HoverFade driven by the button's own
 * timer. setHoverTarget starts a fade and the timer, and each tick steps it until it settles or
 * the button stops showing. computeLook turns the style flags and hover amount into a fill and a
 * text colour. paintButton uses that pair, then adds the outline, focus ring and hover stroke. A
 * right press is kept from the base Button from press through release, so it never becomes a
 * click.
 */
#include "BarButton.h"

#include "FocusRing.h"
#include "Palette.h"

namespace
{
// Hover colour for accent-filled buttons whose "role" is "shortcut".
constexpr juce::uint32 accentLight = 0xFFDC91C2;

// Brightness is a weighted root of the squared channels against 0.65. White gives 1.0 and counts
// as bright, black gives 0, and pure red gives sqrt(0.241) ≈ 0.49, which is not bright.
bool isBright (juce::Colour c)
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) > 0.65f;
}
} // namespace

BarButton::BarButton (const juce::String& text, const juce::Font& fontToUse)
    : juce::Button (text)
    , font (fontToUse)
{
    setButtonText (text);
}

BarButton::~BarButton()
{
    stopTimer();
}

void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomRight, bool bottomLeft)
{
    // Corners are stored in the order this takes them: top-left, top-right, bottom-right,
    // bottom-left.
    corners = { topLeft, topRight, bottomRight, bottomLeft };
    repaint();
}

void BarButton::setHoverHighlightEnabled (bool enabled)
{
    hoverHighlightEnabled = enabled;
    repaint();
}

void BarButton::setPanelStyle (bool enabled)
{
    panelStyle = enabled;
    repaint();
}

void BarButton::setCustomColours (juce::Colour fill, juce::Colour text)
{
    customFillColour = fill;
    customTextColour = text;
    useCustomColours = true;
    repaint();
}

void BarButton::setActive (bool shouldBeActive)
{
    // An unchanged state returns before repainting.
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;
    repaint();
}

bool BarButton::isHoverLocked() const { return (bool) getProperties().getWithDefault ("menuHoverLock", false); }

void BarButton::setHoverTarget (float target)
{
    // While a menu holds the lock, every target becomes 1, so the button stays lit.
    if (isHoverLocked())
        target = 1.0f;

    // The fade starts from the current amount. At 33 ms a tick, the 250 ms fade takes about eight
    // ticks.
    hover.start (target, clock.now());
    startTimer (33);
}

void BarButton::resetHover()
{
    stopTimer();
    hover.reset();
    repaint();
}

void BarButton::jumpHoverTo (float amount)
{
    stopTimer();
    hover.reset();
    // Setting amount, from and to to the same clamped value leaves nothing to animate. For
    // example, 1.4 becomes 1.0.
    hover.amount = hover.from = hover.to = juce::jlimit (0.0f, 1.0f, amount);
    repaint();
}

void BarButton::timerCallback()
{
    // A hidden button stops ticking and keeps its current amount. The next setHoverTarget starts
    // the timer again.
    if (! isShowing())
    {
        stopTimer();
        hover.animating = false;
        return;
    }

    hover.step (clock.now(), 250, HoverFade::Curve::linear);

    if (! hover.animating)
        stopTimer();

    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    setHoverTarget (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // When locked, leaving the button keeps the hover lit.
    if (! isHoverLocked())
        setHoverTarget (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    setHoverTarget (1.0f);

    if (e.mods.isRightButtonDown())
    {
        // The flag makes the matching mouseUp return early, and returning here keeps the base
        // Button from starting a press.
        rightClickPending = true;

        if (onRightClick != nullptr)
            onRightClick (e);

        return;
    }

    rightClickPending = false;
    juce::Button::mouseDown (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightClickPending)
    {
        rightClickPending = false;
        return;
    }

    juce::Button::mouseUp (e);
}

BarButton::Look BarButton::computeLook() const
{
    // The amount is clamped so the interpolations below stay between their two colours.
    const auto amount = juce::jlimit (0.0f, 1.0f, hover.amount);

    if (filledStyle)
    {
        auto fill = useCustomColours ? customFillColour : juce::Colour (palette::charcoal);
        const auto text = useCustomColours ? customTextColour : juce::Colours::white;

        // The lighter accent needs all three: accentHover, a "role" of "shortcut" in any case, and
        // a fill that is exactly the palette accent.
        const bool lightAccent = accentHover && getProperties()["role"].toString().equalsIgnoreCase ("shortcut") && fill == juce::Colour (palette::accent);

        juce::Colour hoverColour;

        if (lightAccent)
            hoverColour = juce::Colour (accentLight);
        else if (accentHover)
            hoverColour = juce::Colour (palette::accent);
        else
            hoverColour = isBright (fill) ? juce::Colours::white : juce::Colour (palette::slate);

        // For example, an amount of 0.5 gives the colour halfway between the fill and the hover
        // colour.
        fill = fill.interpolatedWith (hoverColour, amount);

        if (lightText)
            return { fill, juce::Colours::white };

        // Panel style picks black or white text by the brightness of the blended fill. lightText
        // has already won above, and the lighter accent keeps its given text.
        if (panelStyle && ! lightAccent)
            return { fill, isBright (fill) ? juce::Colours::black : juce::Colours::white };

        return { fill, text };
    }

    const bool enabled = isEnabled();
    // Disabled bar buttons show no hover fill.
    const auto barAmount = enabled ? amount : 0.0f;
    // Only the top bar style fades its fill from graphite to slate. The other bar buttons stay
    // slate and show hover as the outline stroke at the end of paintButton.
    const auto fill = topBarStyle ? juce::Colour (palette::graphite).interpolatedWith (juce::Colour (palette::slate), barAmount)
                                  : juce::Colour (palette::slate);

    if (! enabled)
        return { fill, juce::Colour (palette::ink) };

    // Toggled, active or lightText buttons get cream text; the rest get ink.
    const bool light = getToggleState() || active || lightText;
    return { fill, juce::Colour (light ? palette::cream : palette::ink) };
}

juce::Colour BarButton::getFillColour() const { return computeLook().fill; }
juce::Colour BarButton::getTextColour() const { return computeLook().text; }

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto look = computeLook();

    g.setColour (look.fill);
    g.fillPath (paintHelpers::makeRoundedShape ({ 0.0f, 0.0f, w, h }, cornerRadius, corners));

    // The text area is inset on both sides and never negative. Width 100 with inset 10 gives 80,
    // and width 15 gives 0.
    const int textWidth = juce::jmax (0, juce::jmax (0, getWidth() - textInset) - textInset);
    g.setFont (font);
    g.setColour (look.text);
    g.drawText (getButtonText(), juce::Rectangle<int> (textInset, 0, textWidth, getHeight()), justification, true);

    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (drawOutline)
    {
        g.setColour (juce::Colour (palette::ink));
        // The stroke rectangle is inset by 1 and its radius cut by 1, so the 2-pixel stroke
        // follows the fill's edge inside the bounds.
        g.strokePath (paintHelpers::makeRoundedShape ({ 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) },
                                                      juce::jmax (cornerRadius - 1.0f, 0.0f), corners),
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (focusRing && nolSig::ui::showsFocusRing (*this, false))
    {
        g.setColour (juce::Colour (palette::cream));
        g.strokePath (paintHelpers::makeRoundedShape ({ 1.5f, 1.5f, juce::jmax (w - 3.0f, 0.0f), juce::jmax (h - 3.0f, 0.0f) },
                                                      juce::jmax (cornerRadius - 1.5f, 0.0f), corners),
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The white hover stroke is drawn only for the plain bar style. Its alpha follows the hover
    // amount, and amounts at or below 0.001 are skipped.
    if (! filledStyle && ! topBarStyle && hoverHighlightEnabled && hover.amount > 0.001f)
    {
        g.setColour (juce::Colours::white.withAlpha (paintHelpers::alphaByte (hover.amount)));
        g.strokePath (paintHelpers::makeRoundedShape ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) },
                                                      juce::jmax (cornerRadius - 0.5f, 0.0f), corners),
                      stroke);
    }
}
