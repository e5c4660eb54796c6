#pragma once

#include "ui/kit/GlassPanel.h"
#include "ui/kit/HoverListBox.h"
#include "ui/kit/ModalMessageLabel.h"
#include "ui/kit/PresetMenuRow.h"

#include <functional>
#include <memory>
#include <vector>

namespace NolDialog
{
// The content of the preset menu's call-out box: a glass panel with a scrolling list of folder sections,
// presets, a separator and the actions "Save Preset" and "Delete Current Preset", with a warning line on
// top when the factory presets could not be brought up to date. It is handed its rows and callbacks and
// sizes itself (and its call-out box) to at most 14 rows.
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 14;
    static constexpr int innerMargin = 4;

    // A null sectionExpanded gives the content a map of its own.
    PresetCalloutContent (std::vector<PresetMenuRow> rows,
                          std::function<void (const juce::String&)> onSelect,
                          std::function<void()> onSave,
                          std::function<void()> onDelete,
                          bool canDelete,
                          std::shared_ptr<PresetSectionStates> sectionExpanded,
                          std::function<void()> onRequestClose);
    ~PresetCalloutContent() override;

    // Shows the line "Some factory presets couldn't be updated..." above the list.
    void setFactoryUpdateWarning (bool shouldShow);

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void rebuildVisibleRows();
    void toggleSection (const PresetMenuRow& header);
    bool isSectionExpanded (const PresetMenuRow& header) const;
    void fitToRows();
    void scrollToRow (int index);
    void selectCurrentPreset();
    void requestClose();

    const std::vector<PresetMenuRow>& getVisibleRows() const noexcept { return visibleRows; }
    HoverListBox& getList() noexcept { return list; }
    nolSig::ui::ModalMessageLabel& getWarningLabel() noexcept { return warningLabel; }

    // Top-left corner for the call-out box, in its parent's coordinates; set by whoever opens the box.
    juce::Point<int> anchorPosition;
    bool hasAnchor = false;

private:
    static juce::String sectionKey (const PresetMenuRow& header);
    int findCurrentPresetRow() const;

    nolSig::ui::ModalMessageLabel warningLabel;
    std::vector<PresetMenuRow> visibleRows;
    std::vector<PresetMenuRow> allRows;
    std::shared_ptr<PresetSectionStates> sectionExpanded;
    std::function<void (const juce::String&)> onSelect;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    std::function<void()> onRequestClose;
    bool canDelete = false;
    bool factoryUpdateWarning = false;
    juce::String pendingScrollSection;
    bool scrollSectionToTop = false;
    bool selectCurrentOnLayout = false;
    HoverListBox list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};

// The glass look of the call-out panel for a base colour.
GlassPanelStyle makeCalloutGlassStyle (juce::Colour base);

// A folder outline centred in the area; fainter for a collapsed section.
void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> area, float opacity);

// The tick that marks the current preset.
void drawCurrentMark (juce::Graphics& g, juce::Rectangle<float> area);
} // namespace NolDialog
