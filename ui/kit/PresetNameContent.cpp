/*
 * Lays out the preset-name dialog: a fixed-size content built on the text-input base, with a
 * medium-weight message font and a SAVE confirm button. The constructor restyles the message label
 * after the base class has set it up. resized places the header row, then centres the message and
 * the text field as one block between the header row and the buttons.
 */
#include "ui/kit/PresetNameContent.h"

#include "ui/kit/DialogContentParts.h"

namespace NolDialog
{
namespace
{
constexpr int contentHeight = 192;
constexpr float messageFontHeight = 15.0f;
} // namespace

PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialName)
    : TextInputContent (title, message, initialName)
{
    setSize (parts::contentWidth, contentHeight);

    messageLabel.setFont (parts::mediumFont (messageFontHeight));
    // After the font change the label is laid out and repainted again so the new font takes
    // effect.
    messageLabel.resized();
    messageLabel.repaint();

    confirmButton.setButtonText ("SAVE");
}

void PresetNameContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto hh = juce::jmin (h, parts::textInputHeaderRowHeight);
    const auto rw = juce::jmax (0, w - 24);
    layOutHeaderRow (hh);

    // The message and the text field form one block, centred between the header row and the buttons.
    const auto m = messageLabel.measureHeight (w - 24);
    // The message block is its measured height plus 12 px, kept between 36 and 48; a measured 20
    // gives 36 and a measured 60 gives 48.
    const auto mh = juce::jlimit (36, 48, m + 12);
    const auto b = h - parts::buttonBottomOffset;
    const auto space = juce::jmax (0, b - hh);
    // When the block is taller than the free space the shift is negative and is clamped to zero
    // below, so the block starts right under the header row.
    const auto shift = (space - mh - parts::textFieldHeight) / 2;
    const auto top = hh + juce::jmax (0, shift);

    messageLabel.setBounds (12, top + 6, rw, juce::jmax (0, mh - 12));
    textEditor.setBounds (24, top + mh, juce::jmax (0, w - 48), parts::textFieldHeight);
    parts::layOutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace NolDialog
