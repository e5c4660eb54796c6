// Shows dialog contents over the editor and hands their answer back once, on the message thread.

#include "DialogPresenter.h"

#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/PresetNameContent.h"

namespace
{
constexpr int fadeFrameMs = 16;

// What a dialog's result needs to reach its caller; copied with every copy of the result callback.
struct DialogResultContext
{
    juce::WeakReference<DialogHostStack> stack;
    juce::Component::SafePointer<juce::Component> host;
    NolDialog::NolModalContent* content = nullptr; // owned by the host; valid while the host exists
    DialogPresenter::ContentResultCallback onResult;
};

void deliverDialogResult (const DialogResultContext& context, int result)
{
    if (context.stack == nullptr || context.host == nullptr)
        return;

    if (context.onResult != nullptr && context.content != nullptr)
        context.onResult (context.content, result);

    // The callback may have opened a follow-up dialog or closed the editor's menus; both must still exist.
    if (context.stack != nullptr && context.host != nullptr)
        DialogHostStack::dismissDialogHost (context.stack, context.host.getComponent());
}

// Only the first result of a dialog counts, whichever path (button, Return, the host's key) brings it.
std::function<void (int)> makeDialogResultCallback (DialogResultContext context)
{
    auto resultDelivered = std::make_shared<std::atomic<int>> (0);

    return [resultDelivered, context = std::move (context)] (int result) {
        if (resultDelivered->exchange (1) != 0)
            return;

        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (mm == nullptr)
            return;

        if (mm->isThisTheMessageThread())
            deliverDialogResult (context, result);
        else
            juce::MessageManager::callAsync ([context, result] { deliverDialogResult (context, result); });
    };
}

void adoptContentLook (NolDialog::NolModalContent& content, juce::Component& host)
{
    if (&host.getLookAndFeel() != &content.lookAndFeel)
        host.setLookAndFeel (&content.lookAndFeel);
}
} // namespace

DialogPresenter::DialogPresenter (juce::Component& e, DialogHostStack& s, const bool& closing)
    : editor (e)
    , stack (s)
    , isClosing (closing)
{
}

void DialogPresenter::showModalContent (std::unique_ptr<NolDialog::NolModalContent> content,
                                        DialogWiring wire, ContentResultCallback onResult)
{
    // Refused off the message thread: the content is deleted here and no result will ever come.
    if (content == nullptr || ! juce::MessageManager::existsAndIsCurrentThread() || isClosing)
        return;

    auto* contentPtr = content.get();
    auto host = std::make_unique<NolDialog::EmbeddedDialogHost> (std::move (content), nullptr);
    auto* hostPtr = host.get();

    auto resultCallback = makeDialogResultCallback ({ &stack, hostPtr, contentPtr, std::move (onResult) });
    hostPtr->onResult = resultCallback;
    hostPtr->setResultOwner (&editor);

    stack.pushDialogHost (std::move (host));

    // The new dialog's dim continues from the one below it, which stops dimming.
    float dimFrom = 0.0f;

    for (auto* child : editor.getChildren())
        if (auto* other = dynamic_cast<nolSig::ui::ModalTransitionHost*> (child); other != nullptr && other != hostPtr && other->dimming)
        {
            dimFrom = other->dimLevel;
            other->dimming = false;
            other->repaint();
        }

    hostPtr->dimFrom = dimFrom;
    hostPtr->dimLevel = dimFrom;
    hostPtr->fadeStartMs = hostPtr->now();
    hostPtr->juce::Timer::startTimer (fadeFrameMs);

    if (wire != nullptr)
        wire (contentPtr, hostPtr, resultCallback);
}

void DialogPresenter::showConfirmDialog (const juce::String& title, const juce::String& message,
                                         const juce::String& okText, const juce::String& cancelText,
                                         std::function<void (int)> onResult)
{
    showModalContent (std::make_unique<NolDialog::ConfirmContent> (title, message, okText, cancelText),
                      wireConfirmContent,
                      [onResult = std::move (onResult)] (NolDialog::NolModalContent*, int result) {
                          if (onResult != nullptr)
                              onResult (result);
                      });
}

void DialogPresenter::showPresetNameDialog (const juce::String& title, const juce::String& message,
                                            const juce::String& initialName,
                                            std::function<void (int, const juce::String&)> onResult)
{
    showModalContent (std::make_unique<NolDialog::PresetNameContent> (title, message, initialName),
                      wirePresetNameContent,
                      [onResult = std::move (onResult)] (NolDialog::NolModalContent* content, int result) {
                          if (onResult == nullptr)
                              return;

                          auto* nameContent = dynamic_cast<NolDialog::PresetNameContent*> (content);
                          onResult (result, nameContent != nullptr ? nameContent->textEditor.getText() : juce::String());
                      });
}

void DialogPresenter::wireConfirmContent (NolDialog::NolModalContent* content, juce::Component* host,
                                          std::function<void (int)> result)
{
    auto* confirm = dynamic_cast<NolDialog::ConfirmContent*> (content);

    if (confirm == nullptr || host == nullptr)
        return;

    confirm->okButton.onClick = [result] { result (NolDialog::resultConfirm); };
    confirm->cancelButton.onClick = [result] { result (NolDialog::resultCancel); };
    adoptContentLook (*confirm, *host);
}

void DialogPresenter::wirePresetNameContent (NolDialog::NolModalContent* content, juce::Component* host,
                                             std::function<void (int)> result)
{
    auto* nameContent = dynamic_cast<NolDialog::PresetNameContent*> (content);

    if (nameContent == nullptr || host == nullptr)
        return;

    nameContent->confirmButton.onClick = [result] { result (NolDialog::resultConfirm); };
    nameContent->cancelButton.onClick = [result] { result (NolDialog::resultCancel); };
    adoptContentLook (*nameContent, *host);

    // Typing replaces the offered name, once the keys are in the editor's window.
    auto& field = nameContent->textEditor;
    nameContent->giveKeyboardTo (field);
    field.setCaretPosition (0);
    field.setHighlightedRegion ({ 0, field.getTotalNumChars() });
    nameContent->onSubmit = [result] { result (NolDialog::resultConfirm); };
}
