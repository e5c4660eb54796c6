#pragma once

#include "ui/kit/DialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NolDialog
{
// Dialog result codes delivered by a dialog host.
inline constexpr int resultCancel = 0;
inline constexpr int resultConfirm = 1;

// The content of an in-editor dialog: a glass panel. Its own size is the size it wants to be shown at; the
// host owns it, centres it, asks it whether Return confirms and ticks it every 16 ms. A content never
// closes its dialog: whoever shows it wires its buttons to the result.
//
// `lookAndFeel` is not installed on the content itself: it goes on the host, so the content and its
// children draw with it through the parent chain, and the host drops it before the content is destroyed.
class NolModalContent : public juce::Component
{
public:
    NolModalContent();
    ~NolModalContent() override;

    void paint (juce::Graphics& g) override;

    virtual bool acceptsReturnKey (const juce::KeyPress& key);
    virtual void tick (juce::uint32 nowMs);

    LookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolModalContent)
};
} // namespace NolDialog
