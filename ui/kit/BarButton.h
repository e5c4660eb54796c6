#pragma once

#include "HoverFade.h"
#include "PaintHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one text button of the interface: a flat shape rounded on chosen corners, in the bar style (dark
// grey, light text when active) or the filled style (custom colours, hover towards white, slate or the
// accent). Hover fades over 250 ms on the button's own 33 ms timer. The "menuHoverLock" property pins the
// hover while a menu opened from the button shows; "role" "shortcut" picks the lighter accent hover.
// Keys never click it (a dialog acts on its focused button itself); a right-button press calls onRightClick
// instead of clicking. With focusRing set, a cream ring shows while it has the keyboard focus.
class BarButton : public juce::Button, private juce::Timer
{
public:
    BarButton (const juce::String& text, const juce::Font& font);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

    bool drawOutline = false;
    bool lightText = false;
    float cornerRadius = 12.0f;
    bool filledStyle = false;
    bool accentHover = false;
    bool topBarStyle = false;
    bool focusRing = false;
    juce::Justification justification = juce::Justification::centred;
    int textInset = 0;

    void setRoundedCorners (bool topLeft, bool topRight, bool bottomRight, bool bottomLeft);
    void setHoverHighlightEnabled (bool enabled);
    void setPanelStyle (bool enabled);
    void setCustomColours (juce::Colour fill, juce::Colour text);
    void setActive (bool shouldBeActive);

    void setHoverTarget (float target);
    void resetHover();

    // Sets the hover amount at once, without an animation (to restore or show a look).
    void jumpHoverTo (float amount);

    // One step of the hover animation; the button's timer calls it every 33 ms.
    void timerCallback() override;

    bool isActive() const noexcept { return active; }
    float getHover() const noexcept { return hover.amount; }
    float getHoverTarget() const noexcept { return hover.to; }
    bool isHoverAnimating() const noexcept { return hover.animating; }
    paintHelpers::Corners getRoundedCorners() const noexcept { return corners; }
    const juce::Font& getFont() const noexcept { return font; }

    // Fill and text colours for the current state and hover amount.
    juce::Colour getFillColour() const;
    juce::Colour getTextColour() const;

    void setClock (MillisecondClock::Source source) { clock.setSource (std::move (source)); }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    struct Look
    {
        juce::Colour fill, text;
    };

    Look computeLook() const;
    bool isHoverLocked() const;

    juce::Font font;
    bool active = false;
    paintHelpers::Corners corners;
    bool useCustomColours = false;
    juce::Colour customFillColour, customTextColour;
    bool panelStyle = false;
    bool rightClickPending = false;
    bool hoverHighlightEnabled = true;
    HoverFade hover;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
