#include "ui/kit/EmbeddedDialogHost.h"

namespace NolDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<NolModalContent> contentToOwn, std::function<void (int)> resultCallback)
    : onResult (std::move (resultCallback))
    , content (std::move (contentToOwn))
{
    setOpaque (false);
    // Clicks that miss the content stop here, so nothing behind the dialog can be clicked.
    setInterceptsMouseClicks (true, true);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
        contentHolder->addAndMakeVisible (*content);

    setWantsKeyboardFocus (true);
    juce::MultiTimer::startTimer (tickTimerId, frameIntervalMs);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    juce::MultiTimer::stopTimer (tickTimerId);
    setLookAndFeel (nullptr);
    onResult = nullptr;
    content.reset();
}

void EmbeddedDialogHost::resized()
{
    contentHolder->setBounds (getLocalBounds());

    if (content == nullptr)
        return;

    const auto w = content->getWidth() > 0 ? content->getWidth() : defaultContentWidth;
    const auto h = content->getHeight() > 0 ? content->getHeight() : defaultContentHeight;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (fadingOut)
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close (resultCancel);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (content != nullptr && (content->acceptsReturnKey (key) || key.getModifiers().isCtrlDown()))
        {
            close (resultConfirm);
            return true;
        }

        return false;
    }

    return false;
}

void EmbeddedDialogHost::setResultOwner (juce::Component* owner)
{
    resultOwner = owner;
    hasResultOwner = owner != nullptr;
}

void EmbeddedDialogHost::close (int result)
{
    auto callback = onResult;

    if (callback == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> owner = hasResultOwner ? resultOwner : juce::Component::SafePointer<juce::Component> (getParentComponent());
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
