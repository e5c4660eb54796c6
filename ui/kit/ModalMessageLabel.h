#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolSig::ui
{
// The message text of dialogs: centred, wrapped text that scrolls vertically with a thin scroll bar when
// it does not fit, and that can measure the height it needs for a given width. Text, font and colour are
// the label's own (juce::Label::textColourId).
class ModalMessageLabel : public juce::Label, private juce::ScrollBar::Listener
{
public:
    static constexpr int textInsetRight = 14;
    static constexpr int scrollBarWidth = 10;
    static constexpr int heightPadding = 4;

    ModalMessageLabel();
    ~ModalMessageLabel() override;

    // The height the text needs at that label width.
    int measureHeight (int width) const;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void colourChanged() override;
    void textWasChanged() override;

    juce::ScrollBar& getScrollBar() noexcept { return scrollBar; }
    const juce::TextLayout& getLayout() const noexcept { return layout; }

    // Where the laid-out text is drawn: its top is negative while the text is scrolled.
    juce::Rectangle<float> getTextArea() const;

private:
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void layOut (juce::TextLayout& target, int labelWidth) const;

    juce::TextLayout layout;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace nolSig::ui
