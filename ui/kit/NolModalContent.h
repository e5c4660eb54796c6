#pragma once

#include "ui/kit/DialogLookAndFeel.h"
#include "ui/kit/FocusChangeSubscription.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NolDialog
{
// Dialog result codes delivered by a dialog host.
inline constexpr int resultCancel = 0;
inline constexpr int resultConfirm = 1;

// The content of an in-editor dialog: a glass panel. Its own size is the size it wants to be shown at; the
// host owns it, centres it, asks it whether Return confirms and ticks it every 16 ms. A content never
// closes its dialog: whoever shows it wires its buttons to the result.
//
// `lookAndFeel` is not installed on the content itself: it goes on the host, so the content and its
// children draw with it through the parent chain, and the host drops it before the content is destroyed.
//
// It remembers which of its items (a text field, a button reached with Tab or a click) last had the keyboard
// focus, so that the dialog coming back to the front gives the keys back to that item rather than to
// whichever item comes first.
class NolModalContent : public juce::Component, private juce::FocusChangeListener
{
public:
    NolModalContent();
    ~NolModalContent() override;

    void paint (juce::Graphics& g) override;

    virtual bool acceptsReturnKey (const juce::KeyPress& key);
    virtual void tick (juce::uint32 nowMs);

    // The item that last had the keyboard focus while it can take it again (showing, enabled), else null.
    juce::Component* getFocusedItem() const;
    // Gives that item the keyboard focus; false when there is none.
    bool giveKeyboardToFocusedItem();
    // Makes one of the content's items the one the keys go to: at once while the window has the keyboard,
    // otherwise when the dialog next gets it.
    void giveKeyboardTo (juce::Component& item);

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void parentHierarchyChanged() override;

    LookAndFeel lookAndFeel;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void rememberFocusedItem (juce::Component* focused);

    juce::Component::SafePointer<juce::Component> focusedItem;
    nolSig::ui::FocusChangeSubscription focusChanges { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolModalContent)
};
} // namespace NolDialog
