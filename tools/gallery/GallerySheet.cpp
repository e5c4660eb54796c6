/*
 * Lays widgets out left to right in a fixed grid of cells, each with a caption strip below it, and
 * grows the sheet after every add. Painting fills the dark ground and then, for each cell, runs
 * its optional backdrop and draws its caption. Backdrops and captions are placed by working back
 * from each widget's current bounds, so a widget moved after it was added shifts them too.
 */
#include "GallerySheet.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace
{
constexpr int captionHeight = 18;
constexpr int margin = 10;
} // namespace

GallerySheet::GallerySheet (int w, int h, int c)
    : cellWidth (w)
    , cellHeight (h)
    , columns (c)
{
}

void GallerySheet::addCell (std::unique_ptr<juce::Component> widget, const juce::String& caption, int w, int h)
{
    const int index = (int) cells.size();
    const int col = index % columns, row = index / columns;
    // With 150 x 90 cells and 4 columns, the widget at index 5 lands at column 1, row 1, so its
    // cell starts at x 10 + 150 = 160 and y 10 + 108 = 118.
    const juce::Rectangle<int> cell (margin + col * cellWidth, margin + row * (cellHeight + captionHeight), cellWidth, cellHeight);

    widget->setBounds (cell.withSizeKeepingCentre (w, h));
    addAndMakeVisible (*widget);
    cells.push_back ({ std::move (widget), caption, {} });

    // Ceiling division: five cells in four columns make two rows. The width counts at most one row
    // of cells, so a sheet with fewer cells than columns is only as wide as those cells.
    const int rows = (int) (cells.size() + (size_t) columns - 1) / columns;
    setSize (2 * margin + juce::jmin ((int) cells.size(), columns) * cellWidth, 2 * margin + rows * (cellHeight + captionHeight));
}

void GallerySheet::setCellBackdrop (std::function<void (juce::Graphics&, juce::Rectangle<int>)> backdrop)
{
    // Applies only to the most recently added cell; with no cells the call does nothing.
    if (! cells.empty())
        cells.back().backdrop = std::move (backdrop);
}

void GallerySheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF151515));
    g.setFont (getMontserratMediumFont (11.0f));

    for (const auto& cell : cells)
    {
        const auto bounds = cell.widget->getBounds();

        if (cell.backdrop != nullptr)
            cell.backdrop (g, bounds);

        // The widget was centred in its cell, so its centre always falls inside that cell,
        // whatever the widget's size.
        const int col = (bounds.getCentreX() - margin) / cellWidth;
        const int row = (bounds.getCentreY() - margin) / (cellHeight + captionHeight);
        const juce::Rectangle<int> captionArea (margin + col * cellWidth, margin + row * (cellHeight + captionHeight) + cellHeight, cellWidth, captionHeight);

        g.setColour (juce::Colour (palette::silver));
        g.drawText (cell.caption, captionArea.reduced (4, 0), juce::Justification::centredTop, true);
    }
}
