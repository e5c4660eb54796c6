#include "InfoKeyListener.h"

#include "ShortcutKeys.h"
#include "ui/editor/VornaAudioProcessorEditor.h"

namespace nolUiShortcuts
{
namespace
{
bool isTypingIntoTextField()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;

    return false;
}
} // namespace

InfoKeyListener::InfoKeyListener (VornaAudioProcessorEditor& e)
    : editor (&e)
{
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // An open dialog owns the keyboard: a shortcut could change what the dialog is asking about.
    if (editor == nullptr || editor->isDialogOpen() || isTypingIntoTextField())
        return false;

    const bool enabled = (editor->audioProcessor.uiShortcutsState.load() & 1) != 0;

    if (actionForKey (key, enabled).kind == KeyAction::Kind::toggleSaturationPanel)
        return editor->toggleSaturationPanel();

    return false;
}
} // namespace nolUiShortcuts
