/*
 * Decides whether the calling thread may touch JUCE components, and lets an editor torn down on a
 * host thread take the message-manager lock first. When no message manager exists, every check
 * answers no.
 */
#include "EditorTeardownLock.h"

bool EditorTeardownLock::lockForTeardown()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
        return false;

    // The lock is made only when needed. On the message thread, or on a thread that already holds
    // the lock, no second lock is taken.
    if (! mayTouchComponents())
        lock = std::make_unique<juce::MessageManagerLock>();

    // The result is asked again rather than assumed, so the caller gets the same test that
    // mayTouchComponents applies.
    return mayTouchComponents();
}

bool EditorTeardownLock::mayTouchComponents()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
}

bool EditorTeardownLock::mayTouchComponentsOrPost (juce::Component& editor, bool editorIsClosing,
                                                   std::function<void()> retry)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    if (mayTouchComponents())
        return true;

    // The posted lambda holds a SafePointer, so a retry still queued after the editor is deleted
    // does nothing.
    if (! editorIsClosing)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&editor),
                                          retry = std::move (retry)] {
            if (safe != nullptr)
                retry();
        });

    return false;
}
