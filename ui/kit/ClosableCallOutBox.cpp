/*
 * Lets a box that was told to stop intercepting clicks refuse hits, as well as testing against its
 * outline.
 */
#include "ui/kit/ClosableCallOutBox.h"

namespace nolSig::ui
{
bool ClosableCallOutBox::hitTest (int x, int y)
{
    bool self = false, children = false;
    getInterceptsMouseClicks (self, children);
    return self && juce::CallOutBox::hitTest (x, y);
}
} // namespace nolSig::ui
