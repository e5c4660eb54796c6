/*
 * Adds or removes a listener with the desktop's focus-change broadcaster, only on the message
 * thread or under the message-manager lock.
 */
#include "ui/kit/FocusChangeSubscription.h"

namespace nolSig::ui
{
namespace
{
bool mayTouchComponents()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
}
} // namespace

FocusChangeSubscription::FocusChangeSubscription (juce::FocusChangeListener& l)
    : listener (l)
{
}

FocusChangeSubscription::~FocusChangeSubscription()
{
    setActive (false);
}

void FocusChangeSubscription::setActive (bool shouldBeActive)
{
    // A repeated request, or one made off that thread, leaves active unchanged, so a later call
    // can still apply it.
    if (shouldBeActive == active || ! mayTouchComponents())
        return;

    if (shouldBeActive)
        juce::Desktop::getInstance().addFocusChangeListener (&listener);
    else
        juce::Desktop::getInstance().removeFocusChangeListener (&listener);

    active = shouldBeActive;
}
} // namespace nolSig::ui
