#pragma once

#include "ui/kit/FocusChangeSubscription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct VornaAudioProcessorEditorTestAccess;

// The editor's stack of open in-editor dialogs: the newest on top, covering the editor, each removed after
// its fade-out. While any dialog is open (also while one fades out) no keyboard shortcut may act, and the
// keys belong to the top dialog: focus that lands on the editor or beneath the dialog goes back to it. A
// dialog never takes the keys from another window: it gets them while the editor's window has them.
class DialogHostStack : private juce::FocusChangeListener
{
public:
    struct Wiring
    {
        juce::Component& editor;
        // The bypass dim, hidden while a dialog dims the editor itself.
        juce::Component& dimOverlay;
        const bool& isClosing;
        // The last dialog went: the editor shows its bypass state again.
        std::function<void()> onLastClosed;
    };

    explicit DialogHostStack (Wiring);
    ~DialogHostStack() override;

    bool isDialogOpen() const noexcept { return ! dialogHosts.empty(); }
    int getDialogCount() const noexcept { return dialogCount; }
    // The top dialog host while one is open, else null.
    juce::Component* getTopDialog() const noexcept { return dialogCount > 0 ? topDialogHost.getComponent() : nullptr; }
    // The top dialog back in front, after something else came to the front; a dialog item that has the
    // keyboard focus keeps it, and focus that had strayed beneath the dialog comes back to it.
    void bringTopDialogToFront();
    // When the keyboard focus is on the editor or on anything beneath the top dialog (a lower dialog, a
    // control), the top dialog takes it and hands it to its focused item. Focus in another window, or in a
    // menu that is modal above the dialog, stays where it is, and nothing moves while the editor's window
    // lacks the window system's keyboard focus.
    void keepKeyboardInTopDialog();

    void pushDialogHost (std::unique_ptr<juce::Component> host);
    void updateDialogStack();
    void removeDialogHost (juce::Component* host);
    // Fades the host out (or removes it) on the message thread, if the stack and the host still exist.
    static void dismissDialogHost (juce::WeakReference<DialogHostStack> stack, juce::Component* host);

    // Teardown: every host goes at once, with no fade and no result. uiAllowed is false on a host thread
    // that could not lock the message manager: then nothing is touched but the stack itself.
    void closeAll (bool uiAllowed);

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    void globalFocusChanged (juce::Component* focusedComponent) override;

    Wiring wiring;
    std::vector<std::unique_ptr<juce::Component>> dialogHosts;
    int dialogCount = 0;
    juce::Component::SafePointer<juce::Component> topDialogHost;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);
    // Active while a dialog is open.
    nolSig::ui::FocusChangeSubscription focusChanges { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogHostStack)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogHostStack)
};
