#include "NolStateMenu.h"

#include "ui/kit/Fonts.h"

NolStateMenu::NolStateMenu (const juce::String& firstItemText, bool pasteEnabled, Callback copyToOther, Callback copyState,
                            Callback pasteState, Callback reset, Callback itemChosen)
    : onItemChosen (std::move (itemChosen))
    , copyToOtherItem (firstItemText, getMontserratMediumFont (18.0f))
    , copyStateItem ("Copy state", getMontserratMediumFont (18.0f))
    , pasteStateItem ("Paste state", getMontserratMediumFont (18.0f))
    , resetItem ("Reset to default", getMontserratMediumFont (18.0f))
{
    setOpaque (false);
    addItem (copyToOtherItem, std::move (copyToOther), true, true, false, false);
    addItem (copyStateItem, std::move (copyState), false, false, false, false);
    addItem (pasteStateItem, std::move (pasteState), false, false, false, false);
    addItem (resetItem, std::move (reset), false, false, true, true);

    // A disabled item paints dark and cannot be clicked.
    pasteStateItem.setEnabled (pasteEnabled);
}

NolStateMenu::~NolStateMenu()
{
    if (boxLook != nullptr)
        if (auto* parent = getParentComponent(); parent != nullptr && &parent->getLookAndFeel() == boxLook.get())
            parent->setLookAndFeel (nullptr);
}

void NolStateMenu::resized()
{
    int y = 0;

    for (auto* item : { &copyToOtherItem, &copyStateItem, &pasteStateItem, &resetItem })
    {
        const int h = juce::jlimit (0, itemHeight, getHeight() - y);
        item->setBounds (0, y, getWidth(), h);
        y += h;
    }
}

void NolStateMenu::addItem (BarButton& item, Callback callback, bool topLeft, bool topRight, bool bottomLeft,
                            bool bottomRight)
{
    addAndMakeVisible (item);
    item.drawOutline = false;
    item.lightText = true;
    item.topBarStyle = true;
    item.cornerRadius = 12.0f;
    item.justification = juce::Justification::centredLeft;
    item.textInset = 16;
    item.setRoundedCorners (topLeft, topRight, bottomRight, bottomLeft);
    item.repaint();

    item.onClick = [safe = juce::Component::SafePointer<NolStateMenu> (this), callback = std::move (callback)] {
        if (callback)
            callback();

        // Every chosen item also closes the menu.
        if (safe != nullptr && safe->onItemChosen)
            safe->onItemChosen();
    };
}
