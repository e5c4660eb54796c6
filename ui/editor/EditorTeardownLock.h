#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <memory>

// A host may destroy the editor on a thread of its own. The editor takes this lock first thing in its
// destructor; as its first base it is released only after every member and the other bases are gone, so
// no component is torn down while the message thread runs.
class EditorTeardownLock
{
public:
    // Whether this thread may touch components: the message thread, or a thread that holds the
    // message-manager lock (a host closing the editor on its own thread, as the Linux VST3 wrapper does).
    static bool mayTouchComponents();

    // As mayTouchComponents; when the answer is no, posts `retry` to the message thread, where it runs only
    // while the editor still exists. A closing editor posts nothing: its teardown holds the lock and does the
    // work itself, and nothing of it may run later.
    static bool mayTouchComponentsOrPost (juce::Component& editor, bool editorIsClosing, std::function<void()> retry);

protected:
    EditorTeardownLock() = default;
    ~EditorTeardownLock() = default;

    // Locks the message manager unless this thread is the message thread or holds the lock already.
    // Returns whether this thread may touch components now.
    bool lockForTeardown();

private:
    std::unique_ptr<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (EditorTeardownLock)
};
