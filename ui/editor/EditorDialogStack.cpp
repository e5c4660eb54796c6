// The editor's stack of open in-editor dialogs: the newest on top, each removed after its fade-out.

#include "VornaAudioProcessorEditor.h"

#include "ui/editor/rescale/SizeMenuBox.h"
#include "ui/kit/ModalTransitionHost.h"

namespace
{
bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// Runs dismissDialogHost on the message thread, if the editor and the host still exist by then.
void postDismissal (juce::Component* editor, juce::Component* host)
{
    // SafePointers let the queued call skip the dismissal if either component was deleted before
    // the message thread runs it.
    juce::MessageManager::callAsync ([safeEditor = juce::Component::SafePointer<juce::Component> (editor),
                                      safeHost = juce::Component::SafePointer<juce::Component> (host)] {
        if (safeEditor != nullptr && safeHost != nullptr)
            VornaAudioProcessorEditor::dismissDialogHost (safeEditor.getComponent(), safeHost.getComponent());
    });
}
} // namespace

void VornaAudioProcessorEditor::pushDialogHost (std::unique_ptr<juce::Component> host)
{
    // Only the message thread may change children, and a closing editor takes no new dialogs. A
    // rejected host is destroyed when its unique_ptr parameter goes out of scope.
    if (host == nullptr || ! onMessageThread() || isClosing)
        return;

    host->setVisible (true);
    addChildComponent (*host);
    host->setBounds (getLocalBounds());
    host->toFront (true);
    host->grabKeyboardFocus();
    dialogHosts.push_back (std::move (host));
    updateDialogStack();
}

void VornaAudioProcessorEditor::updateDialogStack()
{
    // dialogCount and topDialogHost are cached from the vector, and the top host is always the
    // last one pushed.
    dialogCount = (int) dialogHosts.size();

    if (dialogCount > 0)
    {
        topDialogHost = dialogHosts.back().get();
        // The dialog host dims the editor itself.
        dimOverlay.setVisible (false);
    }
    else
    {
        topDialogHost = nullptr;

        // When the last dialog is gone, the bypass button, LED view and dim are resynced from the
        // bypass parameter, unless the editor is closing.
        if (! isClosing)
        {
            const bool bypassed = isParameterOn (bypassParameter);
            bypassButton.setToggleState (bypassed, juce::dontSendNotification);
            ledView.setVisible (! bypassed);
            fadeBypassDim (bypassed);
            repaint();
        }
    }

    if (auto* top = topDialogHost.getComponent())
    {
        top->setBounds (getLocalBounds());
        top->toFront (true);
        top->grabKeyboardFocus();
    }
}

void VornaAudioProcessorEditor::bringTopDialogToFront()
{
    if (dialogCount > 0 && topDialogHost != nullptr)
        topDialogHost->toFront (! topDialogHost->hasKeyboardFocus (true));
}

void VornaAudioProcessorEditor::removeDialogHost (juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // When called from another thread, the removal is re-posted to the message thread instead.
    if (! onMessageThread())
    {
        postDismissal (this, host);
        return;
    }

    const auto found = std::find_if (dialogHosts.begin(), dialogHosts.end(),
                                     [host] (const auto& h) { return h.get() == host; });

    // A host that is not in the stack, such as one already removed, is ignored.
    if (found == dialogHosts.end())
        return;

    host->setLookAndFeel (nullptr);
    removeChildComponent (host);
    // Moved out first: deleting the host may send messages that look at the stack.
    auto owned = std::move (*found);
    dialogHosts.erase (found);
    owned.reset();
    updateDialogStack();
}

void VornaAudioProcessorEditor::dismissDialogHost (juce::Component* editor, juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (! onMessageThread())
    {
        postDismissal (editor, host);
        return;
    }

    // If editor is not this editor type, a plain host is left alone, and a transition host fades
    // out but its callback finds no editor.
    auto* owner = dynamic_cast<VornaAudioProcessorEditor*> (editor);

    // A transition host fades out first and leaves the stack only in the fade's completion
    // callback.
    if (auto* transition = dynamic_cast<nolSig::ui::ModalTransitionHost*> (host))
    {
        transition->beginFadeOut ([safeEditor = juce::Component::SafePointer<VornaAudioProcessorEditor> (owner),
                                   safeHost = juce::Component::SafePointer<juce::Component> (host)] {
            if (safeEditor != nullptr && safeHost != nullptr)
                safeEditor->removeDialogHost (safeHost.getComponent());
        });
    }
    else if (owner != nullptr)
    {
        owner->removeDialogHost (host);
    }
}
