#include "EditorTeardownLock.h"

bool EditorTeardownLock::lockForTeardown()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
        return false;

    if (! mm->isThisTheMessageThread() && ! mm->currentThreadHasLockedMessageManager())
        lock = std::make_unique<juce::MessageManagerLock>();

    return mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager();
}
