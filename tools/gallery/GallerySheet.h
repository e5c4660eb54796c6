#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// One picture of the gallery: widgets in a grid of captioned cells on the editor's dark ground.
class GallerySheet : public juce::Component
{
public:
    explicit GallerySheet (int cellWidth = 150, int cellHeight = 90, int columns = 4);

    // Adds a widget in a cell of its own, at the given size centred in the cell; the sheet owns it.
    template <typename WidgetType>
    WidgetType& add (std::unique_ptr<WidgetType> widget, const juce::String& caption, int w, int h)
    {
        auto& ref = *widget;
        addCell (std::move (widget), caption, w, h);
        return ref;
    }

    // Keeps a look-and-feel for as long as the sheet's widgets use it.
    template <typename LookType>
    LookType& keep (std::unique_ptr<LookType> look)
    {
        auto& ref = *look;
        looks.push_back (std::move (look));
        return ref;
    }

    // A backdrop painted behind one cell's widget (the pedal's artwork, say).
    void setCellBackdrop (std::function<void (juce::Graphics&, juce::Rectangle<int> widgetBounds)> backdrop);

    void paint (juce::Graphics& g) override;

private:
    struct Cell
    {
        std::unique_ptr<juce::Component> widget;
        juce::String caption;
        std::function<void (juce::Graphics&, juce::Rectangle<int>)> backdrop;
    };

    void addCell (std::unique_ptr<juce::Component> widget, const juce::String& caption, int w, int h);

    int cellWidth, cellHeight, columns;
    std::vector<std::unique_ptr<juce::LookAndFeel>> looks; // declared first: destroyed after the widgets
    std::vector<Cell> cells;
};

struct GalleryEntry
{
    juce::String name;
    std::function<std::unique_ptr<GallerySheet>()> make;
};

// The kit's sheets.
std::vector<GalleryEntry> getKitGalleryEntries();

// The dialog kit's sheets.
std::vector<GalleryEntry> getDialogGalleryEntries();
