/*
 * Paints dialog text fields as filled rounded rectangles in the editor's own background colour.
 * The white outline is drawn only while showsFocusRing says typed keys reach the editor or a child
 * inside it.
 */
#include "ui/kit/DialogLookAndFeel.h"

#include "ui/kit/FocusRing.h"
#include "ui/kit/Palette.h"

namespace NolDialog
{
namespace
{
constexpr float textFieldCornerSize = 12.0f;
constexpr float focusOutlineThickness = 2.0f;
} // namespace

LookAndFeel::LookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (palette::slate));
}

void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, textFieldCornerSize);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! nolSig::ui::showsFocusRing (editor, true))
        return;

    g.setColour (juce::Colours::white);
    // The outline is inset by half a pixel on each side and uses the same 12-pixel corner radius
    // as the fill.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, textFieldCornerSize, focusOutlineThickness);
}
} // namespace NolDialog
