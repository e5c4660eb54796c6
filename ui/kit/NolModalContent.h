#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NolDialog
{
// Dialog result codes delivered by a dialog host.
inline constexpr int resultCancel = 0;
inline constexpr int resultConfirm = 1;

// The content of an in-editor dialog. Its own size is the size it wants to be shown at; the host owns it,
// centres it, asks it whether Return confirms and ticks it every 16 ms. A content never closes its dialog.
class NolModalContent : public juce::Component
{
public:
    NolModalContent();
    ~NolModalContent() override;

    virtual bool acceptsReturnKey (const juce::KeyPress& key);
    virtual void tick (juce::uint32 nowMs);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolModalContent)
};
} // namespace NolDialog
