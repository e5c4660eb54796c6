#pragma once

#include "ui/kit/BarButton.h"
#include "ui/kit/ModalMessageLabel.h"
#include "ui/kit/NolModalContent.h"

namespace NolDialog
{
// A question or a report: title, message and one or two buttons. An empty cancel text leaves a single
// button. Button texts show in upper case; the buttons do nothing until whoever shows the dialog sets
// their onClick.
class ConfirmContent : public NolModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText, const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    juce::Label& getHeaderLabel() noexcept { return headerLabel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    nolSig::ui::ModalMessageLabel& getMessageLabel() noexcept { return messageLabel; }

    BarButton okButton;
    BarButton cancelButton;

private:
    juce::Label headerLabel;
    juce::Label titleLabel;
    nolSig::ui::ModalMessageLabel messageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace NolDialog
