/*
 * Returns the one live look-and-feel instance, or makes a new one once no holder keeps the last
 * one alive.
 */
#include "TransparentCalloutLookAndFeel.h"

std::shared_ptr<TransparentCalloutLookAndFeel> getSharedCalloutLookAndFeel()
{
    static juce::SpinLock lock;
    static std::weak_ptr<TransparentCalloutLookAndFeel> shared;

    const juce::SpinLock::ScopedLockType scope (lock);

    if (auto existing = shared.lock())
        return existing;

    auto created = std::make_shared<TransparentCalloutLookAndFeel>();
    shared = created;
    return created;
}
