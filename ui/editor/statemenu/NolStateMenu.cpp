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

void NolStateMenu::paint (juce::Graphics& g)
{
    // Under a 75 % or 150 % interface the rows' shared edges can fall between device pixels; each row's
    // smoothed edge then only half covers that pixel line and a faint seam of whatever lies behind shows.
    // A strip in the rows' colour under every shared edge closes it (kept in from the sides, where the
    // rows' outer edges are smoothed).
    constexpr float sideInset = 1.5f, reach = 1.0f;
    const BarButton* items[] = { &copyToOtherItem, &copyStateItem, &pasteStateItem, &resetItem };
    const auto width = (float) getWidth() - 2.0f * sideInset;

    for (size_t i = 1; i < std::size (items); ++i)
    {
        const auto& above = *items[i - 1];
        const auto& below = *items[i];

        if (above.getHeight() <= 0 || below.getHeight() <= 0 || width <= 0.0f)
            continue;

        // One strip across the edge: two meeting there would leave the same half-covered line.
        g.setColour (above.getFillColour().interpolatedWith (below.getFillColour(), 0.5f));
        g.fillRect (sideInset, (float) below.getY() - reach, width, 2.0f * reach);
    }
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
