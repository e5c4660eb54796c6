#include "ui/kit/MenuGuard.h"

#include "ui/kit/WindowKeyboard.h"

namespace nolSig::ui
{
namespace
{
const juce::Identifier heldMenuProperty { "nolHeldMenu" };

bool mayTouchComponents()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
}

bool contains (const juce::Component* outer, const juce::Component* c)
{
    return outer != nullptr && c != nullptr && (c == outer || outer->isParentOf (c));
}
} // namespace

// Takes the presses in the editor outside the menu.
class MenuGuard::Layer final : public juce::Component
{
public:
    explicit Layer (MenuGuard& g)
        : guard (g)
    {
        setInterceptsMouseClicks (true, false);
        setMouseClickGrabsKeyboardFocus (false);
        setWantsKeyboardFocus (false);
        setAccessible (false);
    }

    void mouseDown (const juce::MouseEvent&) override { guard.dismiss(); }

private:
    MenuGuard& guard;
};

MenuGuard::MenuGuard (juce::Component& e, juce::Component& m, std::function<void()> dismissRequest)
    : editor (&e)
    , menu (&m)
    , onDismiss (std::move (dismissRequest))
{
    layer = std::make_unique<Layer> (*this);
    e.addAndMakeVisible (*layer);
    layer->setBounds (e.getLocalBounds());
    keepLayerBeneathMenu();

    e.addComponentListener (this);
    m.addComponentListener (this);
    m.addKeyListener (this);
    m.getProperties().set (heldMenuProperty, true);
    focusChanges.setActive (true);
    hadKeyboard = isInEditorWindow (juce::Component::getCurrentlyFocusedComponent());
}

MenuGuard::~MenuGuard()
{
    release (false);
}

void MenuGuard::takeKeyboard()
{
    if (holding && menu != nullptr && menu->isShowing() && windowHasKeyboard())
    {
        menu->grabKeyboardFocus();
        hadKeyboard = true;
    }
}

void MenuGuard::release (bool handBack)
{
    if (! holding)
        return;

    holding = false;
    stopWatching();

    if (menu == nullptr || ! menu->hasKeyboardFocus (true) || ! mayTouchComponents())
        return;

    if (handBack && editor != nullptr && juce::MessageManager::existsAndIsCurrentThread() && windowHasKeyboard())
        editor->grabKeyboardFocus();

    if (menu != nullptr && menu->hasKeyboardFocus (true))
        menu->giveAwayKeyboardFocus();
}

void MenuGuard::stopWatching()
{
    focusChanges.setActive (false);

    if (editor != nullptr)
        editor->removeComponentListener (this);

    if (menu != nullptr)
    {
        menu->removeComponentListener (this);
        menu->removeKeyListener (this);
        menu->getProperties().remove (heldMenuProperty);
    }

    if (layer != nullptr)
    {
        if (auto* parent = layer->getParentComponent())
            parent->removeChildComponent (layer.get());

        layer.reset();
    }
}

//==============================================================================
bool MenuGuard::isInHeldMenu (const juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (heldMenuProperty))
            return true;

    return false;
}

bool MenuGuard::isHeldBeneathMenu (const juce::Component* c)
{
    if (isInHeldMenu (c))
        return false;

    // Walks up from c; at each level, a held menu among the siblings in front of c's branch holds it.
    for (auto* branch = c; branch != nullptr && branch->getParentComponent() != nullptr; branch = branch->getParentComponent())
    {
        const auto& siblings = branch->getParentComponent()->getChildren();

        for (int i = siblings.indexOf (const_cast<juce::Component*> (branch)) + 1; i < siblings.size(); ++i)
            if (siblings[i]->getProperties().contains (heldMenuProperty))
                return true;
    }

    return false;
}

//==============================================================================
bool MenuGuard::windowHasKeyboard() const { return editor != nullptr && nolSig::ui::windowHasKeyboard (*editor); }

bool MenuGuard::isInEditorWindow (const juce::Component* c) const
{
    return editor != nullptr && contains (editor->getTopLevelComponent(), c);
}

void MenuGuard::keepLayerBeneathMenu()
{
    if (restacking || layer == nullptr || editor == nullptr || menu == nullptr)
        return;

    // Moving the layer changes the editor's children again.
    const juce::ScopedValueSetter<bool> busy (restacking, true);
    const auto& children = editor->getChildren();
    const int menuIndex = children.indexOf (menu.getComponent());

    if (menuIndex < 0)
        return;

    if (children.indexOf (layer.get()) != menuIndex - 1)
        layer->toBehind (menu);
}

void MenuGuard::dismiss()
{
    if (! holding)
        return;

    // The owner closes the menu, which may delete this guard.
    if (auto callback = onDismiss)
        callback();
}

//==============================================================================
void MenuGuard::globalFocusChanged (juce::Component* focused)
{
    if (! holding || editor == nullptr || menu == nullptr)
        return;

    if (isInEditorWindow (focused))
    {
        hadKeyboard = true;

        // The framework hands a window that gets the keyboard back to the component that had it before
        // (a dialog's text field, say): while the menu is open its keys are the menu's. Something in front
        // of the menu (a dialog brought up over it) keeps them.
        if (contains (editor, focused) && isHeldBeneathMenu (focused) && ! menuRefusedKeyboard && windowHasKeyboard())
        {
            menu->grabKeyboardFocus();
            menuRefusedKeyboard = ! menu->hasKeyboardFocus (true);
        }

        return;
    }

    // The keyboard went to another window: a click there (another editor of the process, another program)
    // closes the menu. The host taking the keyboard while the mouse stays over the editor does not.
    if (! hadKeyboard || windowHasKeyboard())
        return;

    if (! isInEditorWindow (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse()))
        dismiss();
}

bool MenuGuard::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! holding || ! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    dismiss();
    return true;
}

void MenuGuard::componentChildrenChanged (juce::Component& c)
{
    if (&c == editor.getComponent())
        keepLayerBeneathMenu();
}

void MenuGuard::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    if (wasResized && &c == editor.getComponent() && layer != nullptr)
        layer->setBounds (c.getLocalBounds());
}

void MenuGuard::componentBeingDeleted (juce::Component&)
{
    // The editor or the menu is going: nothing is left to hold, and neither may take the keyboard now.
    release (false);
}
} // namespace nolSig::ui
