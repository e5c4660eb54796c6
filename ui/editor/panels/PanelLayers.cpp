// How the editor's panels open and close, the stacking of its layers, the bypass dim and the short flashes
// that acknowledge a click.

#include "PanelLayers.h"

#include "ui/editor/rescale/SizeMenuBox.h"

namespace
{
// Length in milliseconds of the info and settings panels' fades; the saturation panel shows and
// hides at once, without a fade.
constexpr int panelFadeMs = 200;
// Opacity the dim reaches while bypassed; restackLayers puts the dim lowest in its list, so the
// panels, the top bar and the flashes stay above it.
constexpr float bypassDimAlpha = 0.72f;
} // namespace

PanelLayers::PanelLayers (Widgets widgets, Wiring wiringIn)
    : w (widgets)
    , wiring (std::move (wiringIn))
{
}

PanelLayers::~PanelLayers() = default;

//==============================================================================
void PanelLayers::fadeBypassDim (bool bypassed)
{
    // Set before the fade starts, so isBypassDimShown reports the new state at once, even while
    // the fade is still running.
    dimShown = bypassed;

    if (bypassed)
        w.dimOverlay.fadeIn (bypassDimAlpha);
    else
        w.dimOverlay.fadeOut();

    // The restack brings the dim forward first and every other layer after it, so nothing the user
    // works with ends up under the dim.
    restackLayers();
}

void PanelLayers::restackLayers()
{
    // An open dialog hides the bypass dim; nothing in this method shows it again.
    if (wiring.dialogs.isDialogOpen())
        w.dimOverlay.setVisible (false);

    // isClosing refers to the editor's own flag; during teardown the layers are left as they are.
    if (wiring.isClosing)
        return;

    // Each toFront lands above the one before it, so the list runs from bottom to top: dim lowest,
    // flash overlays highest; false leaves keyboard focus where it is.
    for (auto* c : std::initializer_list<juce::Component*> {
             &w.dimOverlay, &w.infoPanel, &w.settingsPanel, &w.saturationPanel, &w.prevPresetButton,
             &w.nextPresetButton, &w.presetDisplay, &w.slotAButton, &w.slotBButton, &w.settingsToggleButton,
             &w.presetFlashOverlay, &w.buttonFlashOverlay })
        c->toFront (false);

    // An open interface-size menu lives inside the editor and stays above the flashes.
    nolRescale::SizeMenuBox::bringToFrontIn (w.editor);

    // Without the keyboard: a restack may come from the host (automation) while the user types elsewhere.
    for (auto* callout : wiring.openCallouts())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (callout); box != nullptr && box->isShowing())
            box->toFront (false);

    // Stretched over the editor on every restack, so the top dialog follows changes to the
    // editor's size.
    if (auto* top = wiring.dialogs.getTopDialog())
        top->setBounds (w.editor.getLocalBounds());

    // Last of all, so the top dialog sits above the panels, the flashes and any open menu.
    wiring.dialogs.bringTopDialogToFront();
}

void PanelLayers::toggleInfoPanel()
{
    if (w.infoPanel.isVisible())
    {
        panelAnimator.fadeOut (&w.infoPanel, panelFadeMs);
        // The closer listens only while the panel is open; setGlobalMouseCloserActive keeps it
        // from being registered or removed twice.
        setGlobalMouseCloserActive (false);
    }
    else
    {
        // fadeIn makes the panel visible itself; made visible first, it would skip the fade.
        panelAnimator.fadeIn (&w.infoPanel, panelFadeMs);
        setGlobalMouseCloserActive (true);
    }

    restackLayers();
}

void PanelLayers::setSettingsPanelVisible (bool show)
{
    // "-" while the panel is open, "+" while it is closed.
    w.settingsToggleButton.setButtonText (show ? "-" : "+");

    if (show)
    {
        // Refreshed before the fade starts, so the panel's controls show current values from their
        // first visible frame.
        wiring.refreshParameterViews();
        panelAnimator.fadeIn (&w.settingsPanel, panelFadeMs);
    }
    else
    {
        panelAnimator.fadeOut (&w.settingsPanel, panelFadeMs);
    }

    restackLayers();
}

bool PanelLayers::toggleSaturationPanel()
{
    // Tracked by its own flag rather than by isVisible, since this panel has no fade and no
    // animator holds its state.
    saturationPanelVisible = ! saturationPanelVisible;
    w.saturationPanel.setVisible (saturationPanelVisible);

    if (saturationPanelVisible)
    {
        // dontSendNotification keeps this fill from the processor from being reported back as a
        // user change.
        w.biteSaturationSlider.setValue (wiring.processor.getBiteSaturationScale(), juce::dontSendNotification);
        w.driveSaturationSlider.setValue (wiring.processor.getDriveSaturationScale(), juce::dontSendNotification);
        w.saturationPanel.toFront (false);
    }

    restackLayers();
    // Always true.
    return true;
}

//==============================================================================
PanelLayers::NolSigGlobalMouseCloser::NolSigGlobalMouseCloser (PanelLayers& l)
    : layers (l)
    , editor (&l.w.editor)
{
}

void PanelLayers::NolSigGlobalMouseCloser::mouseDown (const juce::MouseEvent& e)
{
    // The closer hears presses anywhere on the desktop; once the editor is deleted, its
    // SafePointer turns null and presses are ignored.
    if (editor != nullptr)
        layers.handleCloseClick (e, false);
}

void PanelLayers::setGlobalMouseCloserActive (bool on)
{
    // The flag makes repeated calls with the same value a no-op, so the listener is added or
    // removed at most once.
    if (on && ! mouseCloserRegistered)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (&mouseCloser);
        mouseCloserRegistered = true;
    }
    else if (! on && mouseCloserRegistered)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&mouseCloser);
        mouseCloserRegistered = false;
    }
}

bool PanelLayers::shouldCloseInfoPanelFor (const juce::Component* pressed) const
{
    // No press closes the panel while it is hidden or while any dialog is open.
    if (! w.infoPanel.isVisible() || wiring.dialogs.getDialogCount() > 0)
        return false;

    // A press on the panel, on the logo hitbox or on any of their descendants counts as inside; a
    // null pressed component matches neither, so it closes the panel.
    const auto isIn = [pressed] (const juce::Component& c) { return pressed == &c || c.isParentOf (pressed); };
    return ! isIn (w.infoPanel) && ! isIn (w.logoHitbox);
}

void PanelLayers::handleCloseClick (const juce::MouseEvent& e, bool fromEditor)
{
    const auto now = juce::Time::getMillisecondCounter();
    // Both copies of one press are compared in screen coordinates, so the editor's copy and the
    // closer's copy match even though their event components differ.
    const auto p = e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (e.getPosition())
                                               : e.getScreenPosition();

    // The closer and the editor both see a press on the editor: handle it once.
    if (now == lastCloseClickTime && p == lastCloseClickPosition)
        return;

    if (shouldCloseInfoPanelFor (e.eventComponent))
    {
        // Remembered only when the press closes the panel, which makes the duplicate check above
        // skip the second copy of that same press.
        lastCloseClickTime = now;
        lastCloseClickPosition = p;
        // The toggle runs after the current mouse dispatch. The SafePointer, isClosing and the
        // visibility check skip it if the editor has gone, is closing, or the panel has closed
        // meanwhile.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&w.editor), this] {
            if (safe != nullptr && ! wiring.isClosing && w.infoPanel.isVisible())
                toggleInfoPanel();
        });
        return;
    }

    // Only a press on the editor's own background, not on a child, takes keyboard focus back to
    // the editor.
    if (fromEditor && e.eventComponent == &w.editor && ! w.editor.hasKeyboardFocus (true))
        w.editor.grabKeyboardFocus();
}

//==============================================================================
void PanelLayers::keepMenusAndDialogAbove()
{
    nolRescale::SizeMenuBox::bringToFrontIn (w.editor);
    wiring.dialogs.bringTopDialogToFront();
}

void PanelLayers::flashButton (juce::Component* button, float peakAlpha)
{
    if (button == nullptr)
        return;

    // A single overlay serves every button flash; each call moves it to the button being flashed.
    auto& overlay = w.buttonFlashOverlay;
    overlay.colour = juce::Colours::white;

    // A BarButton lends its own corner shape; any other component gets a 12-pixel radius with
    // roundedCorners cleared.
    if (auto* bar = dynamic_cast<BarButton*> (button))
    {
        overlay.cornerRadius = bar->cornerRadius;
        overlay.roundedCorners = bar->getRoundedCorners();
    }
    else
    {
        overlay.cornerRadius = 12.0f;
        overlay.roundedCorners = {};
    }

    // getBounds is in the parent's coordinates, so the overlay joins the button's parent to sit
    // exactly over it; a button with no parent hands the overlay to the editor.
    auto* target = button->getParentComponent() != nullptr ? button->getParentComponent() : &w.editor;

    if (overlay.getParentComponent() != target)
    {
        if (auto* parent = overlay.getParentComponent())
            parent->removeChildComponent (&overlay);

        target->addAndMakeVisible (overlay);
    }

    overlay.setBounds (button->getBounds());
    overlay.toFront (false);
    overlay.flash (60, 260, peakAlpha, 1);
    keepMenusAndDialogAbove();
}

void PanelLayers::flashSlotButton (int slot)
{
    BarButton* button = nullptr;

    // 0 picks A and 1 picks B; any other value flashes the button opposite isStateA(): when it is
    // true, slot B's button flashes.
    if (slot == 0)
        button = &w.slotAButton;
    else if (slot == 1)
        button = &w.slotBButton;
    else
        button = wiring.processor.getSlotBank().isStateA() ? &w.slotBButton : &w.slotAButton;

    flashButton (button, 0.4f);
    w.buttonFlashOverlay.flash (60, 260, 0.4f, 2);

    // The flash came to the front once more; an open menu or dialog stays above it.
    keepMenusAndDialogAbove();
}

void PanelLayers::flashPresetDisplay()
{
    // Bounds are copied on every flash, so the overlay follows the display through layout changes.
    w.presetFlashOverlay.setBounds (w.presetDisplay.getBounds());
    w.presetFlashOverlay.toFront (false);
    w.presetFlashOverlay.flash (50, 300, 0.4f, 1);
    keepMenusAndDialogAbove();
}
