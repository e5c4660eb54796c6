// The editor's stack of open in-editor dialogs: the newest on top, each removed after its fade-out.

#include "DialogHostStack.h"

#include "ui/kit/MenuGuard.h"
#include "ui/kit/ModalTransitionHost.h"
#include "ui/kit/WindowKeyboard.h"

namespace
{
bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// Runs dismissDialogHost on the message thread, if the stack and the host still exist by then.
void postDismissal (juce::WeakReference<DialogHostStack> stack, juce::Component* host)
{
    juce::MessageManager::callAsync ([stack, safeHost = juce::Component::SafePointer<juce::Component> (host)] {
        if (stack != nullptr && safeHost != nullptr)
            DialogHostStack::dismissDialogHost (stack, safeHost.getComponent());
    });
}
} // namespace

DialogHostStack::DialogHostStack (Wiring w)
    : wiring (std::move (w))
{
}

DialogHostStack::~DialogHostStack() = default;

void DialogHostStack::bringTopDialogToFront()
{
    if (auto* top = getTopDialog())
    {
        top->toFront (false);
        keepKeyboardInTopDialog();
    }
}

void DialogHostStack::keepKeyboardInTopDialog()
{
    auto* top = getTopDialog();

    if (top == nullptr || wiring.isClosing || ! onMessageThread())
        return;

    // No focus at all: the window itself has lost the keyboard, and taking it back would steal it.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || focused == top || top->isParentOf (focused))
        return;

    if (focused != &wiring.editor && ! wiring.editor.isParentOf (focused))
        return;

    if (nolSig::ui::MenuGuard::isInHeldMenu (focused))
        return;

    for (auto* c = focused; c != nullptr && c != &wiring.editor; c = c->getParentComponent())
        if (c->isCurrentlyModal (false))
            return;

    // The framework may not have heard yet that the window lost the keyboard; a grab then would take it back.
    nolSig::ui::grabKeyboardFocusInFocusedWindow (*top);
}

void DialogHostStack::globalFocusChanged (juce::Component*)
{
    keepKeyboardInTopDialog();
}

void DialogHostStack::pushDialogHost (std::unique_ptr<juce::Component> host)
{
    if (host == nullptr || ! onMessageThread() || wiring.isClosing)
        return;

    host->setVisible (true);
    wiring.editor.addChildComponent (*host);
    host->setBounds (wiring.editor.getLocalBounds());
    host->toFront (false);
    dialogHosts.push_back (std::move (host));
    updateDialogStack();
}

void DialogHostStack::updateDialogStack()
{
    dialogCount = (int) dialogHosts.size();

    focusChanges.setActive (dialogCount > 0 && ! wiring.isClosing);

    if (dialogCount > 0)
    {
        topDialogHost = dialogHosts.back().get();
        // The dialog host dims the editor itself.
        wiring.dimOverlay.setVisible (false);
    }
    else
    {
        topDialogHost = nullptr;

        if (! wiring.isClosing && wiring.onLastClosed != nullptr)
            wiring.onLastClosed();
    }

    if (auto* top = topDialogHost.getComponent())
    {
        top->setBounds (wiring.editor.getLocalBounds());
        top->toFront (false);
        // A new or uncovered dialog takes the keys only while the editor's window has them: the user may be
        // typing in another window. It gets them when the user comes back (a click on it or on its dim, the
        // window focused again: keepKeyboardInTopDialog).
        nolSig::ui::grabKeyboardFocusInFocusedWindow (*top);
    }
}

void DialogHostStack::removeDialogHost (juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (! onMessageThread())
    {
        postDismissal (this, host);
        return;
    }

    const auto found = std::find_if (dialogHosts.begin(), dialogHosts.end(),
                                     [host] (const auto& h) { return h.get() == host; });

    if (found == dialogHosts.end())
        return;

    host->setLookAndFeel (nullptr);
    wiring.editor.removeChildComponent (host);
    // Moved out first: deleting the host may send messages that look at the stack.
    auto owned = std::move (*found);
    dialogHosts.erase (found);
    owned.reset();
    updateDialogStack();
}

void DialogHostStack::dismissDialogHost (juce::WeakReference<DialogHostStack> stack, juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (! onMessageThread())
    {
        postDismissal (stack, host);
        return;
    }

    if (auto* transition = dynamic_cast<nolSig::ui::ModalTransitionHost*> (host))
    {
        transition->beginFadeOut ([stack, safeHost = juce::Component::SafePointer<juce::Component> (host)] {
            if (stack != nullptr && safeHost != nullptr)
                stack->removeDialogHost (safeHost.getComponent());
        });
    }
    else if (stack != nullptr)
    {
        stack->removeDialogHost (host);
    }
}

void DialogHostStack::closeAll (bool uiAllowed)
{
    aliveFlag->store (false);

    if (uiAllowed)
    {
        for (auto& host : dialogHosts)
            if (host != nullptr)
            {
                host->setLookAndFeel (nullptr);
                wiring.editor.removeChildComponent (host.get());
            }

        // No fade and no result: the results' safe pointers find the hosts gone.
        dialogHosts.clear();
        updateDialogStack();
    }
    else
    {
        dialogHosts.clear();
        topDialogHost = nullptr;
        dialogCount = 0;
        focusChanges.setActive (false);
    }
}
