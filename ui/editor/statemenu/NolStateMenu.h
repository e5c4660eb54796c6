#pragma once

#include "ui/kit/BarButton.h"

#include <functional>
#include <memory>

// One A/B slot's menu: "Copy A to B" (or "Copy B to A"), "Copy state", "Paste state", "Reset to default",
// 32-pixel items stacked into one rounded shape. Clicking an enabled item runs its callback, then
// onItemChosen.
class NolStateMenu final : public juce::Component
{
public:
    using Callback = std::function<void()>;

    NolStateMenu (const juce::String& firstItemText, bool pasteEnabled, Callback copyToOther, Callback copyState,
                  Callback pasteState, Callback reset, Callback itemChosen);
    ~NolStateMenu() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Keeps the look-and-feel of the call-out box that shows the menu alive as long as the box has the menu,
    // and takes it off the box before letting go.
    void holdBoxLookAndFeel (std::shared_ptr<juce::LookAndFeel> look) { boxLook = std::move (look); }

    Callback onItemChosen;
    BarButton copyToOtherItem, copyStateItem, pasteStateItem, resetItem;

    static constexpr int width = 160;
    static constexpr int height = 128;
    static constexpr int itemHeight = 32;

private:
    void addItem (BarButton& item, Callback callback, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    std::shared_ptr<juce::LookAndFeel> boxLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolStateMenu)
};
