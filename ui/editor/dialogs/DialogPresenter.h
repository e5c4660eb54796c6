/*
 * Declares the presenter that wraps content in a dialog host, pushes it onto the stack and wires
 * its buttons to a result callback that fires once. It holds references to the editor, its stack
 * and the editor's closing flag, so all three must outlive it.
 */
#pragma once

#include "DialogHostStack.h"

#include <functional>
#include <memory>

namespace NolDialog
{
class NolModalContent;
}

// Shows dialog contents over the editor, on its dialog stack. Results arrive once, on the message thread,
// and only while the editor and the dialog still exist: 1 confirms, 0 cancels.
class DialogPresenter
{
public:
    using DialogWiring = std::function<void (NolDialog::NolModalContent*, juce::Component*, std::function<void (int)>)>;
    using ContentResultCallback = std::function<void (NolDialog::NolModalContent*, int)>;

    DialogPresenter (juce::Component& editor, DialogHostStack&, const bool& isClosing);

    // Does nothing, and never calls back, when content is null, the call is off the message thread
    // or the editor is closing. wire runs after the push, and onResult sees the content before its
    // host is dismissed.
    void showModalContent (std::unique_ptr<NolDialog::NolModalContent> content, DialogWiring wire,
                           ContentResultCallback onResult);
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& okText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showPresetNameDialog (const juce::String& title, const juce::String& message,
                               const juce::String& initialName,
                               std::function<void (int, const juce::String&)> onResult);

    // Both do nothing when the content is not of their type or the host is null.
    static void wireConfirmContent (NolDialog::NolModalContent*, juce::Component* host, std::function<void (int)>);
    static void wirePresetNameContent (NolDialog::NolModalContent*, juce::Component* host, std::function<void (int)>);

private:
    juce::Component& editor;
    DialogHostStack& stack;
    // Read at each show, so once closing begins every later show is refused.
    const bool& isClosing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogPresenter)
};
