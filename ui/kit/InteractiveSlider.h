#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The rotary knob of the editor: a slider that draws its value text centred over the knob (by the inked
// glyph box), drags eight times finer with Shift, and closes its inline value editor on double-click
// before the framework's double-click handling. The "knob_type" property picks the value font: "black" or
// "white" Montserrat Medium, anything else Jost Black.
class InteractiveSlider : public juce::Slider, private juce::AsyncUpdater
{
public:
    InteractiveSlider();
    ~InteractiveSlider() override;

    int normalDragPixels = 500;
    int fineDragPixels = 4000;
    float valueFontHeight = 18.0f;

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Closes an open value editor without applying what was typed; the label is deleted later on the
    // message loop, since this may run inside the label's own callbacks.
    void dismissValueEditor();

    // Opens the inline value editor over the knob; typed text sets the value when the editor closes.
    void showValueEditor();
    bool isValueEditorOpen() const noexcept { return valueEditor != nullptr; }

    void showValueText();
    void setAlwaysShowValue (bool shouldAlwaysShow);

    // Shows the value text and fades it out over 500 ms, stepped by tick.
    void startValueTextFade (juce::uint32 nowMs);
    void tick (juce::uint32 nowMs);

    juce::Font getValueFont() const;
    float getValueTextAlpha() const noexcept { return valueTextAlpha; }
    bool isValueTextHidden() const noexcept { return valueTextHidden; }

    // The text drawn over the knob, or empty when none is drawn.
    juce::String getShownValueText();

private:
    void handleAsyncUpdate() override;
    void resetValueText();

    std::unique_ptr<juce::Label> valueEditor;
    std::unique_ptr<juce::Component> pendingDeleteEditor;
    bool editorDeletePending = false;
    bool valueTextFading = false;
    juce::uint32 valueTextFadeStartMs = 0;
    float valueTextAlpha = 0.0f;
    bool alwaysShowValue = false;
    bool valueTextHidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
