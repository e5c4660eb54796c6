/*
 * Implements the knob's drawn value text and its inline value editor. paint draws the framework
 * slider, then the text from getShownValueText, centred by its inked glyph box. The text's opacity
 * is valueTextAlpha, which tick steps down after startValueTextFade, unless alwaysShowValue forces
 * full opacity. showValueEditor lays a Label over the knob and hides the text. dismissValueEditor
 * detaches the label's callbacks, hides it and parks it in pendingDeleteEditor; handleAsyncUpdate
 * removes and destroys it on a later message-loop pass, and editorDeletePending makes a repeated
 * dismissal before then only restore the text.
 */
#include "InteractiveSlider.h"

#include "Fonts.h"
#include "MillisecondClock.h"
#include "SliderValueText.h"

InteractiveSlider::InteractiveSlider()
{
    // The framework's text box is turned off because paint draws the value itself.
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    // Cancels a posted deletion so handleAsyncUpdate cannot run once destruction has begun; the
    // parked label is removed here instead.
    cancelPendingUpdate();

    // Both labels are removed from the child list before their owners reset, so the slider keeps
    // no pointer to a destroyed label.
    for (auto* child : { (juce::Component*) valueEditor.get(), pendingDeleteEditor.get() })
        if (child != nullptr)
            removeChildComponent (child);

    valueEditor.reset();
    pendingDeleteEditor.reset();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Sensitivity is set on every drag event, so pressing or releasing Shift mid-drag switches
    // between 500 and 4000 pixels for the full range at once.
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);

    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Any open editor is closed before the framework's double-click handling, which may return the
    // value to a default.
    dismissValueEditor();

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void InteractiveSlider::resetValueText()
{
    valueTextHidden = false;
    valueTextFading = false;
    valueTextAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::dismissValueEditor()
{
    // A dismissal is already posted and the label is already hidden and detached, so only the text
    // is restored.
    if (editorDeletePending)
    {
        resetValueText();
        return;
    }

    if (valueEditor != nullptr)
    {
        // The callbacks are cleared first so hideEditor cannot re-enter this method through
        // onEditorHide or apply the typed text through onTextChange; passing true discards the
        // edit.
        valueEditor->onEditorHide = nullptr;
        valueEditor->onTextChange = nullptr;
        valueEditor->hideEditor (true);
        valueEditor->setEditable (false, false, false);
        resetValueText();

        // A label that is still parked is detached before the move below destroys it.
        if (pendingDeleteEditor != nullptr)
            removeChildComponent (pendingDeleteEditor.get());

        pendingDeleteEditor = std::move (valueEditor);
        editorDeletePending = true;
        triggerAsyncUpdate();
        return;
    }

    // With no editor open, a text hidden for an editor is simply shown again.
    if (valueTextHidden)
    {
        valueTextHidden = false;
        showValueText();
    }
}

void InteractiveSlider::showValueEditor()
{
    // Only one editor exists at a time, and none opens on a disabled knob.
    if (valueEditor != nullptr || ! isEnabled())
        return;

    valueEditor = std::make_unique<juce::Label>();
    valueEditor->setJustificationType (juce::Justification::centred);
    valueEditor->setFont (getValueFont());
    // The editor starts with the raw getTextFromValue text, not the formatted text drawn over the
    // knob.
    valueEditor->setText (getTextFromValue (getValue()), juce::dontSendNotification);
    valueEditor->setEditable (true, true, true);
    valueEditor->setBounds (getLocalBounds());
    addAndMakeVisible (*valueEditor);

    // Typed text reaches the label (and onTextChange) after onEditorHide; the dismissal is posted because
    // it clears this very callback.
    valueEditor->onTextChange = [this] {
        // The slider is set from getValueFromText with a synchronous notification, and only while
        // the editor still exists.
        if (valueEditor != nullptr)
            setValue (getValueFromText (valueEditor->getText()), juce::sendNotificationSync);
    };

    valueEditor->onEditorHide = [this] {
        // The SafePointer turns the posted dismissal into a no-op if the slider is deleted first.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<InteractiveSlider> (this)] {
            if (safe != nullptr)
                safe->dismissValueEditor();
        });
    };

    // Hidden while the editor is open, so the knob's text is not drawn under the label.
    valueTextHidden = true;
    repaint();
    valueEditor->showEditor();
}

void InteractiveSlider::handleAsyncUpdate()
{
    // Cleared first so that a later dismissal takes its normal path.
    editorDeletePending = false;

    if (pendingDeleteEditor != nullptr)
    {
        removeChildComponent (pendingDeleteEditor.get());
        pendingDeleteEditor.reset();
    }
}

void InteractiveSlider::showValueText()
{
    // Leaves valueTextHidden as it is, so a text hidden for an open editor stays hidden.
    valueTextFading = false;
    valueTextAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::setAlwaysShowValue (bool shouldAlwaysShow)
{
    alwaysShowValue = shouldAlwaysShow;
    repaint();
}

void InteractiveSlider::startValueTextFade (juce::uint32 nowMs)
{
    valueTextFading = true;
    valueTextFadeStartMs = nowMs;
    valueTextAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::tick (juce::uint32 nowMs)
{
    if (! valueTextFading)
        return;

    // Example: 250 ms after the start t is 0.5 and the alpha 0.5; from 500 ms on the fade stops at
    // exactly 0.
    const auto t = MillisecondClock::progress (nowMs, valueTextFadeStartMs, 500);
    valueTextAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - t);

    if (t >= 1.0f)
    {
        valueTextFading = false;
        valueTextAlpha = 0.0f;
    }

    repaint();
}

juce::Font InteractiveSlider::getValueFont() const
{
    const auto type = getProperties()["knob_type"].toString();

    if (type == "black" || type == "white")
        return getMontserratMediumFont (valueFontHeight);

    return getJostBlackFont (valueFontHeight);
}

juce::String InteractiveSlider::getShownValueText()
{
    // valueTextAlpha starts at 0, so no text shows until showValueText or a fade, unless
    // alwaysShowValue; even then, a text hidden for the editor stays empty.
    const auto opacity = alwaysShowValue ? 1.0f : valueTextAlpha;

    if (valueTextHidden || opacity <= 0.0f)
        return {};

    return formatSliderValueText (getTextFromValue (getValue()));
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    const auto text = getShownValueText();

    if (text.isEmpty())
        return;

    const auto opacity = alwaysShowValue ? 1.0f : valueTextAlpha;
    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    // The text colour's own alpha is scaled by the opacity: a colour of alpha 200 at opacity 0.5
    // is drawn at 100.
    g.setColour (colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * opacity))));

    juce::GlyphArrangement glyphs;
    // Laid out at the origin, then shifted so the inked glyph box, not the font's line box, is
    // centred on the knob.
    glyphs.addLineOfText (getValueFont(), text, 0.0f, 0.0f);
    const auto box = glyphs.getBoundingBox (0, -1, false);

    // Text with no ink, such as blanks only, has an empty box and draws nothing.
    if (box.getWidth() > 0.0f && box.getHeight() > 0.0f)
        glyphs.draw (g, juce::AffineTransform::translation ((float) getWidth() / 2.0f - box.getCentreX(),
                                                            (float) getHeight() / 2.0f - box.getCentreY()));
}
