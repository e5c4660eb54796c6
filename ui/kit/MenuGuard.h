#pragma once

#include "ui/kit/FocusChangeSubscription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nolSig::ui
{
// Holds an editor's clicks and keys for a menu open in it, as a modal component would, but within that
// editor only. The framework's modal state is one per process: every plug-in editor in a host shares it,
// so a menu made modal there blocks the other editors too, receives their clicks and keys and pulls the
// window focus back to its own window. While the guard holds:
// - a press in the editor outside the menu lands on a transparent layer kept just beneath the menu, goes
//   no further and asks for the menu to close (onDismiss); so does Escape;
// - the keyboard stays in the menu while the editor's window has it;
// - the keyboard going to another window (a click there: another editor of the process, another program)
//   while the mouse is outside the editor's window asks for the menu to close; whatever that click hits
//   acts there.
// Nothing is decided from screen positions: an embedded editor learns where its host window lies only from
// its own window's events. The guard asks the window system for nothing: it moves the keyboard focus only
// while the editor's window has it.
class MenuGuard final : private juce::FocusChangeListener,
                        private juce::ComponentListener,
                        private juce::KeyListener
{
public:
    // menu is a child of editor.
    MenuGuard (juce::Component& editor, juce::Component& menu, std::function<void()> onDismiss);
    ~MenuGuard() override;

    // Gives the menu the keyboard focus when the editor's window has the keyboard.
    void takeKeyboard();
    // Lets go: clicks and keys reach the editor again. When the menu has the keyboard focus it goes to the
    // editor if the window has the keyboard (and handBack is set), else the menu simply loses it; hiding a
    // focused menu would otherwise make the framework ask the window system for the focus. Call before
    // the menu hides.
    void release (bool handBack = true);
    bool isHolding() const noexcept { return holding; }

    // Whether a held menu is c or contains it.
    static bool isInHeldMenu (const juce::Component* c);
    // Whether c lies beneath a held menu in the editor the menu holds (not in front of it): keys typed there
    // go to the menu.
    static bool isHeldBeneathMenu (const juce::Component* c);

private:
    class Layer;

    void globalFocusChanged (juce::Component* focused) override;
    void componentChildrenChanged (juce::Component&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    bool windowHasKeyboard() const;
    bool isInEditorWindow (const juce::Component* c) const;
    void keepLayerBeneathMenu();
    void dismiss();
    void stopWatching();

    juce::Component::SafePointer<juce::Component> editor, menu;
    std::function<void()> onDismiss;
    std::unique_ptr<Layer> layer;
    FocusChangeSubscription focusChanges { *this };
    bool holding = true;
    bool restacking = false;
    // The editor's window had the keyboard while the menu was open.
    bool hadKeyboard = false;
    // The menu has nothing that takes the keyboard: focus is not pulled into it again.
    bool menuRefusedKeyboard = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MenuGuard)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuGuard)
};
} // namespace nolSig::ui
