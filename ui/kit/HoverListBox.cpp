/*
 * Extends ListBox to track the row under the pointer. It listens to mouse events from the
 * viewport's content component as well as its own, and repaints only the rows whose hover state
 * changes. hoveredRow is -1 when no row is under the pointer.
 */
#include "ui/kit/HoverListBox.h"

namespace NolDialog
{
HoverListBox::HoverListBox (const juce::String& componentName, juce::ListBoxModel* model)
    : juce::ListBox (componentName, model)
{
    attachToViewContent();
}

HoverListBox::~HoverListBox()
{
    if (viewContent != nullptr)
        viewContent->removeMouseListener (this);
}

// Runs at construction and after every resize, because the viewed component may not exist yet or
// may have been replaced. An unchanged view returns early so the listener is never added twice.
// The old content is unhooked before the new one is hooked, and true makes nested rows report too.
void HoverListBox::attachToViewContent()
{
    auto* viewport = getViewport();
    auto* view = viewport != nullptr ? viewport->getViewedComponent() : nullptr;

    if (view == nullptr || view == viewContent.getComponent())
        return;

    if (viewContent != nullptr)
        viewContent->removeMouseListener (this);

    view->addMouseListener (this, true);
    viewContent = view;
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    attachToViewContent();
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).getPosition();
    int row = -1;

    if (position.x >= 0 && position.x < getWidth())
    {
        auto* viewport = getViewport();
        // Shifts the position from list coordinates into content coordinates. Example: pointer y
        // 50, scrolled 100 and viewport at y 0 give contentY 150, which is row 7 at a row height
        // of 20.
        const auto contentY = position.y + viewport->getViewPositionY() - viewport->getY();
        // Floor, not truncation: the pixels just above the first row belong to no row.
        row = (int) std::floor ((double) contentY / (double) getRowHeight());

        const auto numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;

        if (row < 0 || row >= numRows)
            row = -1;
    }

    // An unchanged row returns early, so moving within one row repaints nothing.
    if (row == hoveredRow)
        return;

    const auto previous = hoveredRow;
    hoveredRow = row;

    if (previous >= 0)
        repaintRow (previous);

    if (row >= 0)
        repaintRow (row);
}

void HoverListBox::mouseMove (const juce::MouseEvent& event)
{
    updateHoverRow (event);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& event)
{
    updateHoverRow (event);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow == -1)
        return;

    const auto previous = hoveredRow;
    hoveredRow = -1;
    repaintRow (previous);
}

// After the early return, only a visible scroll bar takes the wheel, on each axis whose delta is
// not near zero. An unused wheel goes to Component::mouseWheelMove, which hands it to the parent.
void HoverListBox::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A wheel over the rows reaches this list twice: the viewport scrolls for it on its way up the
    // parents, and this list hears it again as a listener of the rows. Only the first may scroll.
    if (viewContent != nullptr && event.eventComponent != nullptr && (event.eventComponent == viewContent.getComponent() || viewContent->isParentOf (event.eventComponent)))
        return;

    bool used = false;

    if (std::abs (wheel.deltaX) > 1.0e-6f && getHorizontalScrollBar().isVisible())
    {
        getHorizontalScrollBar().mouseWheelMove (event, wheel);
        used = true;
    }

    if (std::abs (wheel.deltaY) > 1.0e-6f && getVerticalScrollBar().isVisible())
    {
        getVerticalScrollBar().mouseWheelMove (event, wheel);
        used = true;
    }

    if (! used)
        juce::Component::mouseWheelMove (event, wheel);
}
} // namespace NolDialog
