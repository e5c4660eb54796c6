/*
 * Hosts one dialog content over the editor and turns keys into clicks, focus moves or close calls.
 * The constructor owns and centres the content and starts a per-frame tick. close never runs the
 * result callback itself: it posts it to the message loop, guarded by a SafePointer to the result
 * owner. The destructor stops the tick and clears the callback before releasing the content.
 */
#include "ui/kit/EmbeddedDialogHost.h"

namespace NolDialog
{
namespace
{
// The dialog button that has the keyboard focus, if any.
juce::Button* focusedButtonIn (juce::Component& content)
{
    auto* focused = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent());
    // A button is returned only if it lies inside the content and is showing and enabled;
    // otherwise Return and space fall through to the rules below.
    return focused != nullptr && content.isParentOf (focused) && focused->isShowing() && focused->isEnabled() ? focused : nullptr;
}
} // namespace

EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<NolModalContent> contentToOwn, std::function<void (int)> resultCallback)
    : onResult (std::move (resultCallback))
    , content (std::move (contentToOwn))
{
    setOpaque (false);
    // Clicks that miss the content stop here, so nothing behind the dialog can be clicked.
    setInterceptsMouseClicks (true, true);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
    {
        contentHolder->addAndMakeVisible (*content);
        // Tab cycles through the dialog's own fields and buttons, never the editor's controls behind it.
        content->setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    }

    setWantsKeyboardFocus (true);
    // tickTimerId keeps this tick apart from any other timer id the ModalTransitionHost base runs
    // through the same MultiTimer.
    juce::MultiTimer::startTimer (tickTimerId, frameIntervalMs);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    juce::MultiTimer::stopTimer (tickTimerId);
    setLookAndFeel (nullptr);
    // Clearing the callback first means any close() reached while the content is being destroyed
    // posts nothing, because close returns on an empty onResult.
    onResult = nullptr;
    content.reset();
}

void EmbeddedDialogHost::resized()
{
    contentHolder->setBounds (getLocalBounds());

    if (content == nullptr)
        return;

    // A content still sized 0×0 gets the default 480×384; in an 800×600 host it is placed at (160,
    // 108).
    const auto w = content->getWidth() > 0 ? content->getWidth() : defaultContentWidth;
    const auto h = content->getHeight() > 0 ? content->getHeight() : defaultContentHeight;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    // While fading out, every key is consumed, so nothing reaches the content or the editor behind
    // it.
    if (fadingOut)
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close (resultCancel);
        return true;
    }

    const bool isReturn = key.getKeyCode() == juce::KeyPress::returnKey;

    // Return and space act on a focused button, so a CANCEL reached with Tab cancels.
    if (content != nullptr && (isReturn || key.getKeyCode() == juce::KeyPress::spaceKey))
        if (auto* button = focusedButtonIn (*content))
        {
            button->triggerClick();
            return true;
        }

    // hasKeyboardFocus (false) is true only when the host itself holds focus, not a child; Tab
    // then enters the dialog at its first item, or its last with Shift.
    if (key.getKeyCode() == juce::KeyPress::tabKey && content != nullptr && hasKeyboardFocus (false))
    {
        auto order = content->createKeyboardFocusTraverser()->getAllComponents (content.get());

        if (! order.empty())
        {
            (key.getModifiers().isShiftDown() ? order.back() : order.front())->grabKeyboardFocus();
            return true;
        }

        // With nothing focusable in the content, Tab is left unhandled.
        return false;
    }

    if (isReturn)
    {
        // Return confirms when the content accepts this key, or when Ctrl is held; otherwise it
        // goes unhandled and passes on.
        if (content != nullptr && (content->acceptsReturnKey (key) || key.getModifiers().isCtrlDown()))
        {
            close (resultConfirm);
            return true;
        }

        return false;
    }

    return false;
}

void EmbeddedDialogHost::focusGained (FocusChangeType)
{
    if (content != nullptr && ! fadingOut)
        content->giveKeyboardToFocusedItem();
}

void EmbeddedDialogHost::setResultOwner (juce::Component* owner)
{
    resultOwner = owner;
    // The flag is kept apart from the pointer because the SafePointer turns null when its owner is
    // deleted, yet close must still treat results as bound to that owner.
    hasResultOwner = owner != nullptr;
}

void EmbeddedDialogHost::close (int result)
{
    auto callback = onResult;

    // Without a message manager nothing can be posted, so the result is dropped.
    if (callback == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> owner = hasResultOwner ? resultOwner : juce::Component::SafePointer<juce::Component> (getParentComponent());
    // bound is false only when no owner was set and the host has no parent; the posted callback
    // then runs unconditionally.
    const auto bound = hasResultOwner || getParentComponent() != nullptr;

    juce::MessageManager::callAsync ([callback = std::move (callback), owner, bound, result] {
        // The callback belongs to the owner: once that is gone it must not run.
        if (bound && owner == nullptr)
            return;

        callback (result);
    });
}

void EmbeddedDialogHost::timerCallback (int)
{
    if (content != nullptr)
        content->tick (juce::Time::getMillisecondCounter());
}
} // namespace NolDialog
