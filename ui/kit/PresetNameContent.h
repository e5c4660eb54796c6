#pragma once

#include "ui/kit/TextInputContent.h"

namespace NolDialog
{
// Asks for a preset name: a compact text-input dialog whose confirm button reads SAVE. It only collects
// the text; cleaning and checking the name is the caller's business.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialName);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace NolDialog
