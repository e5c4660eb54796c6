#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct VornaAudioProcessorEditorTestAccess;

// The editor's stack of open in-editor dialogs: the newest on top, covering the editor, each removed after
// its fade-out. While any dialog is open (also while one fades out) no keyboard shortcut may act.
class DialogHostStack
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

    bool isDialogOpen() const noexcept { return ! dialogHosts.empty(); }
    int getDialogCount() const noexcept { return dialogCount; }
    // The top dialog host while one is open, else null.
    juce::Component* getTopDialog() const noexcept { return dialogCount > 0 ? topDialogHost.getComponent() : nullptr; }
    // The top dialog back in front, after something else came to the front; a dialog button that has the
    // keyboard focus keeps it.
    void bringTopDialogToFront();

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

    Wiring wiring;
    std::vector<std::unique_ptr<juce::Component>> dialogHosts;
    int dialogCount = 0;
    juce::Component::SafePointer<juce::Component> topDialogHost;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogHostStack)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogHostStack)
};
