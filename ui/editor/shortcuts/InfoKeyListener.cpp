/*
 * Turns key presses on the editor into the callbacks it was given. Nothing fires while the focus
 * is inside a text editor or a dialog is reported open. The key's meaning comes from actionForKey,
 * which is told whether shortcuts are enabled.
 */
#include "InfoKeyListener.h"

namespace nolUiShortcuts
{
namespace
{
// Walks up from the component through its parents, so focus on a child of a text editor also
// counts.
bool isInsideTextEditor (const juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const juce::TextEditor*> (c) != nullptr)
            return true;

    return false;
}

bool ask (const std::function<bool()>& question)
{
    // A missing callback counts as false.
    return question != nullptr && question();
}
} // namespace

InfoKeyListener::InfoKeyListener (juce::Component& e, Actions a)
    : editor (&e)
    , actions (std::move (a))
{
}

InfoKeyListener::~InfoKeyListener() = default;

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (editor == nullptr)
        return false;

    // Typing a preset name never triggers a shortcut.
    if (isInsideTextEditor (juce::Component::getCurrentlyFocusedComponent()) || ask (actions.isDialogOpen))
        return false;

    const auto action = actionForKey (key, ask (actions.shortcutsEnabled));

    switch (action.kind)
    {
        case KeyAction::Kind::toggleSaturationPanel:
            if (actions.toggleSaturationPanel != nullptr)
                actions.toggleSaturationPanel();

            // Returns true even when the callback is missing, so the key is still consumed.
            return true;

        case KeyAction::Kind::command:
            if (actions.runCommand != nullptr)
                actions.runCommand (action.commandId);

            return true;

        case KeyAction::Kind::none:
            // An unmapped key returns false, leaving it to other key listeners.
            break;
    }

    return false;
}
} // namespace nolUiShortcuts
