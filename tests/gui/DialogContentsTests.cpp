/*
 * Tests the contents of the nolSig dialogs: ConfirmContent, TextInputContent and
 * PresetNameContent, each 480 px wide. It checks how they size themselves to their message, where
 * the header, title, message, field and buttons go, their captions and button style, and how the
 * text field handles Return. measureTextWidth is tested on its own. One window test puts
 * PresetNameContent in an EmbeddedDialogHost, where Return and Escape are routed and the focus
 * outline drawn. Expected bounds use the header width measured as the content measures it, so they
 * hold for whatever width the font gives.
 */
#include "DialogTestSupport.h"

#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/MeasureTextWidth.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using NolDialog::ConfirmContent;
using NolDialog::PresetNameContent;
using NolDialog::TextInputContent;

using Bounds = juce::Rectangle<int>;

// Thirty repetitions are enough to reach every height cap below.
const juce::String veryLongMessage = juce::String::repeatedString ("This message goes on and on about the preset. ", 30);

int headerWidth()
{
    // Expected width of the header label: its text in bold 16, plus 10.
    return NolDialog::measureTextWidth ("nolSig  |", juce::Font (getMontserratBoldFont (16.0f))) + 10;
}

TEST (DialogContents, ConfirmSizesItselfToItsMessage)
{
    struct Case
    {
        juce::String message;
        int height;
        bool messageScrolls;
    };

    // The height is held between 180 and 360: an empty message still gives 180, and only the very
    // long one needs a scroll bar.
    const Case cases[] = { { "Delete it?", 180, false }, { {}, 180, false }, { veryLongMessage, 360, true } };

    for (const auto& c : cases)
    {
        ConfirmContent content ("Delete Preset", c.message, "Delete", "Cancel");
        EXPECT_EQ (content.getWidth(), 480);
        EXPECT_EQ (content.getHeight(), c.height) << c.message;
        EXPECT_EQ (content.getMessageLabel().getScrollBar().isVisible(), c.messageScrolls) << c.message;
    }

    // In between, the height follows the message: measured at 452 plus 112.
    const auto mid = juce::String::repeatedString ("Several lines of message text here. ", 12);
    ConfirmContent content ("Title", mid, {}, {});
    // The same clamp worked by hand: message height at the 452 px label width, plus 112 for header
    // and buttons.
    EXPECT_EQ (content.getHeight(), juce::jlimit (180, 360, content.getMessageLabel().measureHeight (452) + 112));
    EXPECT_GT (content.getHeight(), 180);
}

TEST (DialogContents, ConfirmLayoutWithOneOrTwoButtons)
{
    const auto w1 = headerWidth();

    ConfirmContent two ("Overwrite Preset", "\"Lead\" already exists. Overwrite it?", "Overwrite", "Cancel");
    // Captions are shown upper case.
    EXPECT_EQ (two.okButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ (two.cancelButton.getButtonText(), "CANCEL");
    EXPECT_TRUE (two.cancelButton.isVisible());
    EXPECT_EQ (two.getHeaderLabel().getText(), "nolSig  |");
    EXPECT_EQ (two.getHeaderLabel().getBounds(), Bounds (12, 6, w1, 28));
    EXPECT_EQ (two.getTitleLabel().getBounds(), Bounds (12 + w1, 6, 456 - w1, 28));
    // The message runs from 46 down to 12 px above the button row: 180 - 100 - 12 = 68 high.
    EXPECT_EQ (two.getMessageLabel().getBounds(), Bounds (14, 46, 452, 180 - 100 - 12));
    // Buttons are 128x32 at y 126, 54 above the bottom; as a pair with a 20 px gap they are
    // centred: 102 + 128 + 20 + 128 + 102 = 480.
    EXPECT_EQ (two.okButton.getBounds(), Bounds (102, 126, 128, 32));
    EXPECT_EQ (two.cancelButton.getBounds(), Bounds (250, 126, 128, 32));

    ConfirmContent one ("Invalid Name", "This preset name can't be used. Please choose another name.", {}, {});
    // An empty OK caption becomes "OK", and an empty cancel caption hides that button.
    EXPECT_EQ (one.okButton.getButtonText(), "OK");
    EXPECT_FALSE (one.cancelButton.isVisible());
    // One button alone is centred: (480 - 128) / 2 = 176.
    EXPECT_EQ (one.okButton.getBounds(), Bounds (176, 126, 128, 32));

    // The dialog button style.
    for (auto* b : { &two.okButton, &two.cancelButton })
    {
        EXPECT_TRUE (b->filledStyle && b->lightText && b->accentHover);
        EXPECT_FALSE (b->drawOutline);
    }
}

TEST (DialogContents, AHeaderWiderThanTheRowLeavesTheTitleNoRoom)
{
    ConfirmContent content ("Title", "Message", {}, {});
    content.setSize (60, 180);
    // At width 60 the header takes the whole 36 px row (60 minus 12 each side), and the title
    // starts after it at 12 + 36 = 48 with width 0.
    EXPECT_EQ (content.getHeaderLabel().getWidth(), 36);
    EXPECT_EQ (content.getTitleLabel().getWidth(), 0);
    EXPECT_EQ (content.getTitleLabel().getX(), 48);

    // A content squeezed below its header row keeps every size at zero or more.
    content.setSize (10, 20);
    for (auto* child : content.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

TEST (DialogContents, TextInputAndPresetNameLayouts)
{
    const auto w1 = headerWidth();

    TextInputContent input ("Rename", "Enter a name", "Old");
    EXPECT_EQ (input.getBounds(), Bounds (0, 0, 480, 384));
    // Given no caption, the confirm button of a TextInputContent shows none.
    EXPECT_EQ (input.confirmButton.getButtonText(), "");
    EXPECT_EQ (input.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (input.getTitleLabel().getBounds(), Bounds (12 + w1, 6, 456 - w1, 36));
    // The message block is 12 more than the measured text, clamped to 40..80 and never more than
    // 384 - 48; the field follows below it.
    const auto inputMh = juce::jmin (384 - 48, juce::jlimit (40, 80, input.getMessageLabel().measureHeight (456) + 12));
    EXPECT_EQ (input.getMessageLabel().getBounds(), Bounds (12, 54, 456, inputMh - 12));
    EXPECT_EQ (input.textEditor.getBounds(), Bounds (24, 48 + inputMh, 432, 32));
    // The buttons sit 54 above the bottom here too: 384 - 54 = 330.
    EXPECT_EQ (input.confirmButton.getBounds(), Bounds (102, 330, 128, 32));

    PresetNameContent name ("Save Preset", "Enter a name for the new preset", "My Preset");
    EXPECT_EQ (name.getBounds(), Bounds (0, 0, 480, 192));
    EXPECT_EQ (name.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (name.getMessageLabel().getFont().getHeight(), 15.0f);
    EXPECT_EQ (name.textEditor.getText(), "My Preset");

    // Message and field are one block centred between the header row and the buttons at 138.
    const auto mh = juce::jlimit (36, 48, name.getMessageLabel().measureHeight (456) + 12);
    const auto top = 48 + juce::jmax (0, (138 - 48 - mh - 32) / 2);
    EXPECT_EQ (name.getMessageLabel().getBounds(), Bounds (12, top + 6, 456, mh - 12));
    EXPECT_EQ (name.textEditor.getBounds(), Bounds (24, top + mh, 432, 32));
    EXPECT_EQ (name.confirmButton.getBounds(), Bounds (102, 138, 128, 32));
    EXPECT_EQ (name.cancelButton.getBounds(), Bounds (250, 138, 128, 32));

    // A long message is capped at 48 and never pushes the field into the buttons.
    PresetNameContent wordy ("Save Preset", veryLongMessage, "x");
    EXPECT_LE (wordy.textEditor.getBottom(), wordy.confirmButton.getY());
}

TEST (DialogContents, TextFieldTakesTheNameAsTyped)
{
    PresetNameContent content ("Save Preset", "Enter a name for the new preset", "My Preset");
    auto& field = content.textEditor;

    EXPECT_FALSE (field.isMultiLine());
    EXPECT_FALSE (field.getReturnKeyStartsNewLine());
    EXPECT_EQ (field.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (field.getFont().getTypefaceName(), juce::Font (getMontserratMediumFont (16.0f)).getTypefaceName());
    EXPECT_EQ (field.getFont().getHeight(), 16.0f);
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), juce::Colour (palette::charcoal));

    // Return submits whatever is there: cleaning the name up is the caller's business, not the dialog's.
    for (const auto& typed : { juce::String(), juce::String ("...."), juce::String ("  My:Preset?.nol  ") })
    {
        int submits = 0;
        content.onSubmit = [&] { ++submits; };
        field.setText (typed, false);
        // Return is consumed and submits once whatever the text, even empty, and the text is left
        // as typed.
        EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (submits, 1) << typed;
        EXPECT_EQ (field.getText(), typed);
    }

    // Without onSubmit, Return does nothing but is still the field's.
    content.onSubmit = nullptr;
    // With onSubmit cleared, Return still returns true.
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (DialogContents, MeasuresTextWithoutTrailingBlanks)
{
    const juce::Font font (getMontserratBoldFont (16.0f));
    // Empty text measures 0, and trailing spaces add nothing.
    EXPECT_EQ (NolDialog::measureTextWidth ("", font), 0);
    EXPECT_EQ (NolDialog::measureTextWidth ("nolSig  ", font), NolDialog::measureTextWidth ("nolSig", font));
    // Spaces followed by another character do count: "|" after two spaces adds more than 4 px.
    EXPECT_GT (NolDialog::measureTextWidth ("nolSig  |", font), NolDialog::measureTextWidth ("nolSig", font) + 4);
    // The integer width is at most 2 px below the font's own float width.
    EXPECT_GE ((float) NolDialog::measureTextWidth ("WWW", font), font.getStringWidthFloat ("WWW") - 2.0f);
}

// The contents painted as a host shows them: the dialog look-and-feel on the host.
juce::Image paintInHost (NolDialog::EmbeddedDialogHost& host)
{
    // The content's look-and-feel is set on the host, and the holder's alpha forced to 1, so the
    // render is opaque and drawn as a shown dialog.
    host.setLookAndFeel (&host.getContent()->lookAndFeel);
    host.contentHolder->setAlpha (1.0f);
    host.setSize (512, 528);
    return vornaTest::renderComponent (*host.getContent());
}

TEST (DialogContentsWindow, ReturnInTheNameFieldSubmitsEscapeCancelsAndTheFieldShowsItsFocus)
{
    VORNA_REQUIRE_DISPLAY();

    vornaTest::FocusedWindow window (512, 528);
    std::vector<int> results;
    auto owned = std::make_unique<PresetNameContent> ("Save Preset", "Enter a name for the new preset", "My Preset");
    // Kept as a raw pointer because ownership moves into the host on the next line.
    auto* content = owned.get();
    // results records each code the host reports when it closes.
    NolDialog::EmbeddedDialogHost host (std::move (owned), [&] (int r) { results.push_back (r); });
    window.getComponent().addAndMakeVisible (host);
    const auto unfocused = paintInHost (host);

    int submits = 0;
    content->onSubmit = [&] { ++submits; };
    content->textEditor.grabKeyboardFocus();
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return content->textEditor.hasKeyboardFocus (true); }));

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    vornaTest::runPostedCalls();
    EXPECT_EQ (submits, 1);
    // No result yet: the field keeps Return, so the host does not confirm a second time.
    EXPECT_TRUE (results.empty()) << "Return stays the field's: the host does not confirm a second time";

    // The 2 px white outline shows only while the field has the focus.
    const auto focused = vornaTest::renderComponent (*content);
    // A point on the field's left edge at its vertical centre, where the outline is drawn.
    const auto fieldEdge = content->textEditor.getBounds().getCentre().withX (content->textEditor.getX());
    EXPECT_EQ (vornaTest::argbAt (focused, fieldEdge.x, fieldEdge.y), 0xFFFFFFFFu);
    // The same pixel in the render taken before the focus was grabbed is not white.
    EXPECT_NE (vornaTest::argbAt (unfocused, fieldEdge.x, fieldEdge.y), 0xFFFFFFFFu);

    // Escape in the field reaches the host and cancels, as in every other dialog.
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    vornaTest::runPostedCalls();
    // Escape closes with code 0 and leaves the submit count unchanged.
    EXPECT_EQ (results, std::vector<int> ({ 0 }));
    EXPECT_EQ (submits, 1);

    // The host stops using the content's look-and-feel before the host and the content it owns are
    // destroyed.
    host.setLookAndFeel (nullptr);
    window.getComponent().removeChildComponent (&host);
}
} // namespace
