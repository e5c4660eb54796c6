#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolSig::ui
{
// Keeps a listener registered for the desktop's keyboard-focus changes while it is active, and no longer
// than it lives. Registration changes only where components may be touched (the message thread, or a
// thread that holds the message-manager lock); elsewhere a request changes nothing.
class FocusChangeSubscription
{
public:
    explicit FocusChangeSubscription (juce::FocusChangeListener& listener);
    ~FocusChangeSubscription();

    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

private:
    juce::FocusChangeListener& listener;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusChangeSubscription)
};
} // namespace nolSig::ui
