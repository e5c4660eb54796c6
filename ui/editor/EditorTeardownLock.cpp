#include "EditorTeardownLock.h"

bool EditorTeardownLock::lockForTeardown()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
        return false;

    if (! mayTouchComponents())
        lock = std::make_unique<juce::MessageManagerLock>();

    return mayTouchComponents();
}

bool EditorTeardownLock::mayTouchComponents()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
}
