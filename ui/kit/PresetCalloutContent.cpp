/*
 * Builds the preset menu's call-out panel: a list of folder headers, presets, a separator and the
 * save and delete actions, painted on a glass panel. allRows keeps every row, and
 * rebuildVisibleRows filters it into visibleRows by the shared sectionExpanded map; the list model
 * methods read only visibleRows. Clicking a header flips its map entry and rebuilds with that
 * header scrolled to the top, while clicking a preset or an action runs the matching callback and
 * then asks to close. Each rebuild resizes the content and its call-out box through fitToRows.
 */
#include "ui/kit/PresetCalloutContent.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/PaintHelpers.h"
#include "ui/kit/Palette.h"

namespace NolDialog
{
namespace
{
const juce::Colour rowTextColour { 0xFFFFFFFF };
const juce::Colour currentRowColour { palette::ink };
const juce::Colour hoveredRowColour { 0xD98E8E8E };
const juce::Colour disabledTextColour { palette::ink };
const juce::Colour separatorColour { 0xFF000000 };
const juce::Colour scrollThumbColour { 0x80FFFFFF };
const juce::Colour scrollTrackColour { palette::graphite };
const juce::Colour panelBaseColour { palette::slate };

constexpr float rowCornerSize = 12.0f;
constexpr float panelCornerRadius = 12.0f;
constexpr float warningFontHeight = 14.0f;

const char* const factoryWarningText = "Some factory presets couldn't be updated. If this continues, contact support.";
const char* const savePresetText = "Save Preset";
const char* const deletePresetText = "Delete Current Preset";

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // The final true truncates labels too long for the area with an ellipsis.
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

// The rows arrive in visibleRows and are copied to allRows below before being filtered. A null
// section map is replaced by a private one, so sectionExpanded is never null afterwards.
PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuRow> rows,
                                            std::function<void (const juce::String&)> onSelectToUse,
                                            std::function<void()> onSaveToUse,
                                            std::function<void()> onDeleteToUse,
                                            bool canDeleteCurrent,
                                            std::shared_ptr<PresetSectionStates> sectionStates,
                                            std::function<void()> onRequestCloseToUse)
    : visibleRows (std::move (rows))
    , sectionExpanded (sectionStates != nullptr ? std::move (sectionStates) : std::make_shared<PresetSectionStates>())
    , onSelect (std::move (onSelectToUse))
    , onSave (std::move (onSaveToUse))
    , onDelete (std::move (onDeleteToUse))
    , onRequestClose (std::move (onRequestCloseToUse))
    , canDelete (canDeleteCurrent)
    , list ("PresetList", this)
{
    addAndMakeVisible (list);

    list.setMultipleSelectionEnabled (false);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumbColour);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, scrollTrackColour);

    // allRows must hold the full set before rebuildVisibleRows filters visibleRows from it.
    allRows = visibleRows;

    // emplace leaves existing entries alone, so a state stored in the shared map by an earlier
    // callout wins, and only headers not seen before start expanded.
    for (const auto& row : allRows)
        if (row.kind == PresetMenuRow::SectionHeader)
            sectionExpanded->emplace (sectionKey (row), true);

    rebuildVisibleRows();

    // The selection is set now and again in resized, which also scrolls to it once the list has
    // its bounds.
    if (const auto current = findCurrentPresetRow(); current >= 0)
    {
        list.selectRow (current, true, true);
        selectCurrentOnLayout = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent()
{
    // The list, a member destroyed after this body runs, is detached so it no longer refers to
    // this object as its model.
    list.setModel (nullptr);
}

juce::String PresetCalloutContent::sectionKey (const PresetMenuRow& header)
{
    // A header with an empty key is keyed by its label, so a header labelled FACTORY with no key
    // has the key FACTORY.
    return header.key.isNotEmpty() ? header.key : header.label;
}

int PresetCalloutContent::findCurrentPresetRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetMenuRow::Preset && visibleRows[i].isCurrent)
            return (int) i;

    // -1 when no preset is marked current or its section is collapsed.
    return -1;
}

void PresetCalloutContent::setFactoryUpdateWarning (bool shouldShow)
{
    // Setting the same value again does nothing; a change re-runs the layout to show or hide the
    // warning line.
    if (factoryUpdateWarning == shouldShow)
        return;

    factoryUpdateWarning = shouldShow;
    resized();
}

bool PresetCalloutContent::isSectionExpanded (const PresetMenuRow& header) const
{
    const auto found = sectionExpanded->find (sectionKey (header));
    // A section missing from the map counts as expanded.
    return found == sectionExpanded->end() || found->second;
}

void PresetCalloutContent::rebuildVisibleRows()
{
    auto* viewport = list.getViewport();
    const auto remembered = viewport->getViewPosition();
    // The flag is read and cleared together, so only the first rebuild after a toggle scrolls a
    // header to the top.
    const auto scrollHeaderToTop = std::exchange (scrollSectionToTop, false);

    visibleRows.clear();
    // Rows before the first header count as being under an expanded section.
    bool underExpandedSection = true;

    for (const auto& row : allRows)
    {
        if (row.kind == PresetMenuRow::SectionHeader)
            underExpandedSection = isSectionExpanded (row);

        // Only preset rows are ever hidden; headers, separators and action rows always stay.
        if (row.kind != PresetMenuRow::Preset || underExpandedSection)
            visibleRows.push_back (row);
    }

    list.updateContent();
    // The list must know the new row count before fitToRows sizes the panel to it and before view
    // positions are set below.
    fitToRows();

    bool scrolledToHeader = false;

    if (scrollHeaderToTop)
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
        {
            if (visibleRows[i].kind == PresetMenuRow::SectionHeader && sectionKey (visibleRows[i]) == pendingScrollSection)
            {
                // Each row is rowHeight tall, so a toggled header at visible index 5 puts the view
                // top at 140.
                viewport->setViewPosition (remembered.x, (int) i * rowHeight);
                scrolledToHeader = true;
                break;
            }
        }
    }

    if (! scrolledToHeader)
        viewport->setViewPosition (remembered);

    if (const auto current = findCurrentPresetRow(); current >= 0)
    {
        list.selectRow (current, true, true);

        // After a header toggle the current preset is selected but not scrolled to, so the toggled
        // header stays at the top.
        if (! scrollHeaderToTop)
            scrollToRow (current);
    }
    else
    {
        // With no visible current preset, no row stays selected.
        list.deselectAllRows();
    }

    repaint();
}

void PresetCalloutContent::toggleSection (const PresetMenuRow& header)
{
    const auto key = sectionKey (header);
    const auto expanded = isSectionExpanded (header);
    (*sectionExpanded)[key] = ! expanded;

    // The key is recorded before the rebuild so it can find this header among the new visible
    // rows.
    pendingScrollSection = key;
    scrollSectionToTop = true;
    rebuildVisibleRows();
}

void PresetCalloutContent::scrollToRow (int index)
{
    auto* viewport = list.getViewport();
    // One row above the target stays in view: index 5 puts the view top at 112 (row 4), and index
    // 0 clamps to 0.
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (index - 1, 0) * rowHeight);
}

void PresetCalloutContent::selectCurrentPreset()
{
    if (const auto current = findCurrentPresetRow(); current >= 0)
    {
        list.selectRow (current, true, true);
        scrollToRow (current);
    }
}

void PresetCalloutContent::fitToRows()
{
    // The height covers at most maxVisibleRows rows plus the margin on both sides: 20 visible rows
    // give 14 * 28 + 8 = 400, 3 rows give 92 and no rows give 8.
    const auto h = rowHeight * juce::jmin ((int) visibleRows.size(), maxVisibleRows) + 2 * innerMargin;

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        // Without an anchor the box is held at its current position while it is resized.
        const auto pos = hasAnchor ? anchorPosition : box->getPosition();

        if (h != getHeight())
        {
            // The content and its box get the same new height so the box still fits its content.
            setSize (getWidth(), h);
            box->setSize (getWidth(), h);
        }

        box->setTopLeftPosition (pos);

        // The box re-centres itself on its target once laid out; put it back at the anchor afterwards.
        juce::Component::SafePointer<juce::CallOutBox> safeBox (box);
        // A delay of one millisecond runs this after the box's own layout; the safe pointer skips
        // the move if the box has been deleted by then.
        juce::Timer::callAfterDelay (1, [safeBox, pos] {
            if (auto* b = safeBox.getComponent())
                b->setTopLeftPosition (pos);
        });
    }
    else if (h != getHeight())
    {
        // Outside a call-out box only the content itself is resized.
        setSize (getWidth(), h);
    }
}

void PresetCalloutContent::resized()
{
    // The inner area is clamped to zero so a very small component gives empty rather than negative
    // bounds.
    const auto iw = juce::jmax (0, getWidth() - 2 * innerMargin);
    const auto ih = juce::jmax (0, getHeight() - 2 * innerMargin);

    if (factoryUpdateWarning)
    {
        // The warning label is added as a child the first time it is shown.
        if (warningLabel.getParentComponent() != this)
            addAndMakeVisible (warningLabel);

        warningLabel.setVisible (true);
        // The embedded Medium face: on this framework a component's look-and-feel is never asked for typefaces.
        warningLabel.setFont (juce::Font (getMontserratMediumFont (warningFontHeight)));
        warningLabel.setColour (juce::Label::textColourId, rowTextColour);
        warningLabel.setText (factoryWarningText, juce::dontSendNotification);

        // The warning takes at most half the inner height and the list gets the rest; with an
        // inner height of 392 and a 40 px warning, the list is 352 tall.
        const auto lh = juce::jmin (warningLabel.measureHeight (iw), ih / 2);
        warningLabel.setBounds (innerMargin, innerMargin, iw, lh);
        list.setBounds (innerMargin, innerMargin + lh, iw, ih - lh);
    }
    else
    {
        warningLabel.setVisible (false);
        list.setBounds (innerMargin, innerMargin, iw, ih);
    }

    // The flag set by the constructor is cleared here, so the current preset is selected and
    // scrolled to only on the first layout after construction.
    if (std::exchange (selectCurrentOnLayout, false))
        selectCurrentPreset();
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = makeCalloutGlassStyle (panelBaseColour);
    // The shared callout style is kept but its corner radius is replaced by this panel's own.
    style.cornerRadius = panelCornerRadius;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // Row numbers outside the visible rows draw nothing.
    if (rowNumber < 0 || rowNumber >= (int) visibleRows.size())
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    // w0 keeps the right-most 20 px clear of text and icons.
    const auto w0 = juce::jmax (width - 20, 0);
    const auto hovered = list.hoveredRow == rowNumber;
    // The row background is inset 4 px at each side and 2 px at top and bottom, so neighbouring
    // rows' fills do not touch.
    const auto background = juce::Rectangle<float> (4.0f, 2.0f, (float) juce::jmax (width - 8, 0), (float) juce::jmax (height - 4, 0));

    const auto fillRow = [&] (juce::Colour colour) {
        g.setColour (colour);
        g.fillRoundedRectangle (background, rowCornerSize);
    };

    // The first switch fills the background and the second draws the content over it.
    switch (row.kind)
    {
        case PresetMenuRow::Preset:
            // The current preset is always filled; other presets are filled only while hovered.
            if (row.isCurrent)
                fillRow (currentRowColour);
            else if (hovered)
                fillRow (hoveredRowColour);
            break;

        case PresetMenuRow::SavePreset:
        case PresetMenuRow::DeleteCurrentPreset:
        {
            // Save can always be pressed, Delete only when canDelete is set; a selected row that
            // cannot be pressed shows at most the hover fill.
            const auto pressable = row.kind == PresetMenuRow::SavePreset || canDelete;

            if (rowIsSelected && pressable)
                fillRow (currentRowColour);
            else if (hovered)
                fillRow (hoveredRowColour);
            break;
        }

        default:
            break;
    }

    switch (row.kind)
    {
        case PresetMenuRow::SectionHeader:
            g.setFont (juce::Font (getMontserratBoldFont (18.0f)));
            g.setColour (rowTextColour);
            // The label leaves 26 px on the right for the folder icon; with width 300, w0 is 280,
            // the text spans x 10 to 264 and the icon x 270 to 290.
            drawRowText (g, row.label, { 10, 0, w0 - juce::jmin (w0, 26), height });
            // An expanded section's icon is drawn at 0.9 opacity and a collapsed one at 0.45.
            drawFolderIcon (g, juce::Rectangle<int> (w0 - 10, 6, 20, juce::jmax (height - 12, 0)).toFloat(), isSectionExpanded (row) ? 0.9f : 0.45f);
            break;

        case PresetMenuRow::Preset:
            g.setFont (juce::Font (getMontserratMediumFontWithFallback (17.0f)));
            g.setColour (rowTextColour);

            if (row.isCurrent)
            {
                // The tick takes up to 16 px of the left edge; with w0 of 280 it is 12 px wide
                // from x 12, and the label starts at x 26.
                const auto m = juce::jmin (w0, 16);
                drawCurrentMark (g, juce::Rectangle<int> (12, 6, juce::jmax (m - 4, 0), juce::jmax (height - 12, 0)).toFloat());
                drawRowText (g, "  " + row.label, { m + 10, 0, w0 - m, height });
            }
            else
            {
                // Presets that are not current are indented by leading spaces in the text rather
                // than by a shifted area.
                drawRowText (g, "       " + row.label, { 10, 0, w0, height });
            }
            break;

        case PresetMenuRow::Separator:
            g.setColour (separatorColour);
            // The separator runs across the row's vertical middle, 8 px in from each side.
            g.drawLine (8.0f, (float) (height / 2), (float) (width - 8), (float) (height / 2), 1.0f);
            break;

        case PresetMenuRow::SavePreset:
            g.setFont (juce::Font (getMontserratMediumFontWithFallback (17.0f)));
            g.setColour (rowTextColour);
            drawRowText (g, savePresetText, { 10, 0, w0, height });
            break;

        case PresetMenuRow::DeleteCurrentPreset:
            g.setFont (juce::Font (getMontserratMediumFontWithFallback (17.0f)));
            // A delete action that cannot be used is drawn in the ink colour.
            g.setColour (canDelete ? rowTextColour : disabledTextColour);
            drawRowText (g, deletePresetText, { 10, 0, w0, height });
            break;

        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (rowNumber < 0 || rowNumber >= (int) visibleRows.size())
        return;

    // The row is copied: the callbacks may rebuild the rows or delete this content.
    const auto row = visibleRows[(size_t) rowNumber];
    // The safe pointer shows whether a callback deleted this content before requestClose is called
    // on it.
    juce::Component::SafePointer<PresetCalloutContent> self (this);

    const auto closeIfStillThere = [&self] {
        if (auto* content = self.getComponent())
            content->requestClose();
    };

    switch (row.kind)
    {
        case PresetMenuRow::SectionHeader:
            // The rebuild inside toggleSection reselects the current preset; the deselect after it
            // leaves no row selected after a header click.
            toggleSection (row);
            list.deselectAllRows();
            break;

        case PresetMenuRow::Separator:
            list.deselectAllRows();
            break;

        case PresetMenuRow::Preset:
        {
            list.selectRow (rowNumber, true, true);

            // The callback is copied to a local so the call still has a valid target if it
            // destroys this content and its members.
            if (auto select = onSelect)
                select (row.key);

            closeIfStillThere();
            break;
        }

        case PresetMenuRow::SavePreset:
        {
            if (auto save = onSave)
                save();

            closeIfStillThere();
            break;
        }

        case PresetMenuRow::DeleteCurrentPreset:
        {
            // Delete runs its callback only when allowed, but the panel closes whether or not it
            // ran.
            if (canDelete)
                if (auto remove = onDelete)
                    remove();

            closeIfStillThere();
            break;
        }

        default:
            break;
    }
}

void PresetCalloutContent::requestClose()
{
    // The close callback is copied before the call for the same reason as the click callbacks.
    if (auto close = onRequestClose)
        close();
}

GlassPanelStyle makeCalloutGlassStyle (juce::Colour base)
{
    // The base is made opaque first so each part below sets its own alpha, whatever the alpha of
    // the colour passed in.
    const auto opaqueBase = base.withAlpha ((juce::uint8) 0xFF);

    GlassPanelStyle style;
    style.shadow1 = { juce::Colour (0x4C000000), 36, 5.0f, 10.0f };
    style.shadow2 = { opaqueBase.brighter (0.24f).withAlpha ((juce::uint8) 36), 24, 2.0f, 2.0f };
    style.fillTopColour = opaqueBase.brighter (0.16f).withAlpha ((juce::uint8) 0xE6);
    style.fillBottomColour = opaqueBase.darker (0.24f).withAlpha ((juce::uint8) 0xD6);
    style.borderColour = juce::Colour (0x2EFFFFFF);
    style.highlightColour = juce::Colour (0x08FFFFFF);
    style.shadeColour = juce::Colour (0x2E000000);
    style.cornerRadius = 18.0f;
    style.borderWidth = 1.0f;
    return style;
}

void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    // The icon is drawn in a square on the area's shorter side, centred in it; in a 20x16 area the
    // square is 16 px with its left edge 2 px in.
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto left = area.getX() + (area.getWidth() - s) / 2.0f;
    const auto top = area.getY() + (area.getHeight() - s) / 2.0f;
    const auto right = left + s;
    const auto bottom = top + s;
    // Corners are rounded by 18 percent of the square, capped at 3 px; a 16 px square gives 2.88.
    const auto c = juce::jmin (0.18f * s, 3.0f);
    const auto bodyTop = top + 0.33f * s;
    const auto tabTop = top + 0.18f * s;

    juce::Path path;
    // The outline starts after the top-left curve, runs across the tab, and goes round the body
    // with a quadratic curve at each corner.
    path.startNewSubPath (left + c, bodyTop);
    path.lineTo (left + 0.1f * s, bodyTop);
    path.lineTo (left + 0.2f * s, tabTop);
    path.lineTo (left + 0.65f * s, tabTop);
    path.lineTo (left + 0.75f * s, bodyTop);
    path.lineTo (right - c, bodyTop);
    path.quadraticTo (right, bodyTop, right, bodyTop + c);
    path.lineTo (right, bottom - c);
    path.quadraticTo (right, bottom, right - c, bottom);
    path.lineTo (left + c, bottom);
    path.quadraticTo (left, bottom, left, bottom - c);
    path.lineTo (left, bodyTop + c);
    path.quadraticTo (left, bodyTop, left + c, bodyTop);

    // alphaByte clamps the opacity, so values outside 0 to 1 give fully clear or fully opaque
    // strokes.
    g.setColour (juce::Colours::white.withAlpha (paintHelpers::alphaByte (opacity)));
    g.strokePath (path, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawCurrentMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    juce::Path tick;
    // The tick runs from a point left of centre down to a low point and then up to the top right,
    // scaled to the area.
    tick.startNewSubPath (x + 0.15f * w, y + 0.55f * h);
    tick.lineTo (x + 0.4f * w, y + 0.8f * h);
    tick.lineTo (x + 0.85f * w, y + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace NolDialog
