/*
 * The shield claims a click only while the left button and the automation keys are held, no modal
 * dialog or menu is open, and a tagged control lies under the point. mouseDown then keeps that
 * control's index for Editor::getControlParameterIndex. findParameterAt sets lookupActive so the
 * shield's own hitTest answers false, letting the editor's getComponentAt reach the control below.
 * The listener callbacks keep the shield the editor's size and its front-most child.
 */
#include "GestureShield.h"

#include "AutomationTags.h"
#include "ui/kit/MenuGuard.h"

namespace nolAaxAutomation
{
Editor::GestureShield::GestureShield (Editor& ownerEditor)
    : owner (&ownerEditor)
{
    // The shield never takes keyboard focus, its own children never receive clicks, and it is
    // hidden from accessibility.
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
}

Editor::GestureShield::~GestureShield() = default;

bool Editor::GestureShield::hitTest (int x, int y)
{
    if (lookupActive)
        return false;

    const auto keys = owner->readKeyState();

    // hitTest has no mouse event, so buttons and keys come from the owner's key source, which is
    // the device state by default.
    if (! keys.leftButton || ! isAutomationClick (keys))
        return false;

    // An open dialog or menu keeps every click.
    if (juce::Component::getCurrentlyModalComponent() != nullptr || nolSig::ui::MenuGuard::isHeldBeneathMenu (this))
        return false;

    return findParameterAt (*this, { x, y }).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& event)
{
    // Reset on every press, so a press that is not an automation click leaves -1.
    clickedParameterIndex = -1;

    if (! isAutomationClick (owner->readKeyState()))
        return;

    if (! event.mods.isLeftButtonDown() || event.mods.isRightButtonDown() || event.mods.isMiddleButtonDown())
        return;

    // A tag that names no automatable parameter leaves the index at -1 even though the lookup was
    // found.
    if (const auto lookup = findParameterAt (*this, event.getPosition()); lookup.found)
        clickedParameterIndex = lookup.index;
}

void Editor::GestureShield::componentMovedOrResized (juce::Component&, bool, bool)
{
    // The component argument is ignored; the shield always takes the owner's full size.
    setBounds (0, 0, owner->getWidth(), owner->getHeight());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component&)
{
    if (raiseActive)
        return;

    // Raising the shield changes the children again.
    raiseActive = true;
    toFront (false);
    raiseActive = false;
}

ParameterLookup findParameterAt (Editor::GestureShield& shield, juce::Point<int> point)
{
    // The setter restores lookupActive on every return path.
    const juce::ScopedValueSetter<bool> lookingUp (shield.lookupActive, true);
    auto& editor = *shield.owner;

    // The shield's own hit test answers false meanwhile, so this finds the control below it.
    auto* hit = editor.getComponentAt (editor.getLocalPoint (&shield, point));

    if (hit == nullptr || hit == &editor)
        return {};

    // A text editor anywhere between the hit and the editor ends the lookup, so clicks in text
    // fields pass through.
    for (auto* c = hit; c != nullptr && c != &editor; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return {};

    for (auto* c = hit; c != nullptr && c != &editor; c = c->getParentComponent())
    {
        const auto* parent = c->getParentComponent();

        // A disabled control, or one with a disabled parent, ends the search with nothing found.
        if (! c->isEnabled() || (parent != nullptr && ! parent->isEnabled()))
            return {};

        // The nearest tagged component, walking up from the hit, decides the result.
        if (const auto* tag = c->getProperties().getVarPointer (parameterProperty()))
        {
            ParameterLookup lookup;
            lookup.found = true;

            const auto& parameters = editor.processor.getParameters();
            const int index = static_cast<int> (*tag);

            // An index that is out of range or names a non-automatable parameter still returns
            // found, but with index -1.
            if (index >= 0 && index < parameters.size() && parameters[index]->isAutomatable())
                lookup.index = index;

            return lookup;
        }
    }

    return {};
}
} // namespace nolAaxAutomation
