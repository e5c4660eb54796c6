/*
 * Creates the editor-local menu box and ends it. launch makes the box on the heap, attaches a
 * MenuGuard and gives it the keyboard. The box ends itself when it is hidden, whether by
 * dismiss()'s command or otherwise, or when its editor is deleted: each path releases the guard
 * and posts a single asynchronous delete.
 */
#include "ui/kit/MenuCallOutBox.h"

namespace nolSig::ui
{
MenuCallOutBox::MenuCallOutBox (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component& e)
    : detail::MenuCallOutBoxContent { std::move (c) }
    , ClosableCallOutBox (*ownedContent, area, &e)
    , editor (&e)
{
    e.addComponentListener (this);
}

MenuCallOutBox::~MenuCallOutBox()
{
    // Destroying the guard releases it without handing the keyboard back.
    guard.reset();

    if (editor != nullptr)
        editor->removeComponentListener (this);
}

MenuCallOutBox& MenuCallOutBox::launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                        juce::Component& editor, std::function<void()> onDismiss)
{
    jassert (content != nullptr);
    // No one owns the box; it deletes itself through deleteSoon.
    auto* box = new MenuCallOutBox (std::move (content), area, editor);
    // The guard is made after the box exists because the box itself is the menu it holds.
    box->guard = std::make_unique<MenuGuard> (editor, *box, std::move (onDismiss));
    box->guard->takeKeyboard();
    return *box;
}

void MenuCallOutBox::releaseEditor (bool handBackKeyboard)
{
    if (guard != nullptr)
        guard->release (handBackKeyboard);
}

void MenuCallOutBox::handleCommandMessage (int commandId)
{
    // dismiss() posts a command that hides the box.
    releaseEditor();
    juce::CallOutBox::handleCommandMessage (commandId);
}

void MenuCallOutBox::visibilityChanged()
{
    juce::CallOutBox::visibilityChanged();

    if (! isVisible())
    {
        releaseEditor();
        deleteSoon();
    }
}

void MenuCallOutBox::componentBeingDeleted (juce::Component& c)
{
    if (&c != editor.getComponent())
        return;

    // The editor is being destroyed, so the keyboard is not handed back to it.
    releaseEditor (false);
    c.removeComponentListener (this);
    deleteSoon();
}

void MenuCallOutBox::deleteSoon()
{
    // Only the first call posts a deletion, and nothing is posted when no message manager exists.
    if (std::exchange (deletionPosted, true) || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (this)] {
        // The SafePointer makes this a no-op if the box was deleted by other means first.
        delete safe.getComponent();
    });
}
} // namespace nolSig::ui
