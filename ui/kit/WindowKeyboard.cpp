#include "ui/kit/WindowKeyboard.h"

namespace nolSig::ui
{
bool windowHasKeyboard (const juce::Component& component)
{
    // Asks the window system itself: the framework learns of a focus change only with a later event.
    auto* peer = component.getPeer();
    return peer != nullptr && peer->isFocused();
}

bool grabKeyboardFocusInFocusedWindow (juce::Component& component)
{
    if (! component.isShowing() || ! windowHasKeyboard (component))
        return false;

    component.grabKeyboardFocus();
    return true;
}
} // namespace nolSig::ui
