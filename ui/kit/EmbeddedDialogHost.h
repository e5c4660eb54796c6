#pragma once

#include "ui/kit/ModalTransitionHost.h"
#include "ui/kit/NolModalContent.h"

#include <functional>
#include <memory>

namespace NolDialog
{
// The modal host of one dialog content inside the editor's window: owns and centres the content, applies
// the keyboard rules (Escape cancels; Return and space click a focused dialog button, otherwise Return
// confirms; Tab stays inside the dialog; keys are swallowed while fading out), ticks the
// content every 16 ms and delivers results through the message loop. It never fades out, removes or
// deletes itself: whoever shows it does.
class EmbeddedDialogHost : public nolSig::ui::ModalTransitionHost, public juce::MultiTimer
{
public:
    static constexpr int defaultContentWidth = 480;
    static constexpr int defaultContentHeight = 384;

    EmbeddedDialogHost (std::unique_ptr<NolModalContent> contentToOwn, std::function<void (int)> resultCallback);
    ~EmbeddedDialogHost() override;

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    // The keyboard given to the host (the dialog brought to the front, a click on the dim) goes on to the
    // content's item that last had it: the text field, or a button the user reached with Tab.
    void focusGained (FocusChangeType cause) override;

    // Posts one invocation of onResult with the result; each call posts one more. The posted call holds a
    // copy of the callback and nothing of this host, but it is dropped uncalled when the result owner (the
    // host's parent at the time of the call, unless set) is gone by the time it runs.
    void close (int result);

    // The component whose lifetime the results are bound to (normally the editor that shows the dialog).
    void setResultOwner (juce::Component* owner);

    void timerCallback (int timerId) override;
    using nolSig::ui::ModalTransitionHost::timerCallback;

    NolModalContent* getContent() const noexcept { return content.get(); }

    std::function<void (int)> onResult;

private:
    static constexpr int tickTimerId = 1;

    std::unique_ptr<NolModalContent> content;
    juce::Component::SafePointer<juce::Component> resultOwner;
    bool hasResultOwner = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace NolDialog
