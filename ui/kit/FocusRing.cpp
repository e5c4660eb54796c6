/*
 * Shows a ring only when c or a child has focus, no modal blocks it and no menu holds its keys.
 */
#include "ui/kit/FocusRing.h"

#include "ui/kit/MenuGuard.h"

namespace nolSig::ui
{
bool showsFocusRing (const juce::Component& c, bool includeChildren)
{
    return c.hasKeyboardFocus (includeChildren) && ! c.isCurrentlyBlockedByAnotherModalComponent() && ! MenuGuard::isHeldBeneathMenu (&c);
}
} // namespace nolSig::ui
