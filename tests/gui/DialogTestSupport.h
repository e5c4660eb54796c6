#pragma once

#include "GuiTestSupport.h"

#include <memory>

namespace vornaTest
{
// A plain white top-level window, shown in front with the keyboard focus, that takes events through its
// peer as a host's window does: the routes of hover, wheel, keys and clicks are the real ones.
class FocusedWindow
{
public:
    FocusedWindow (int width, int height);
    ~FocusedWindow();

    juce::Component& getComponent() noexcept { return *window; }

    // Positions in the window's coordinates.
    void moveMouse (juce::Point<float> position);
    void click (juce::Point<float> position);
    void wheel (juce::Point<float> position, float deltaY, bool smooth);
    bool pressKey (const juce::KeyPress& key);

private:
    void sendMouse (juce::Point<float> position, juce::ModifierKeys mods);

    std::unique_ptr<juce::Component> window;
    std::unique_ptr<ShownWindow> shown;
};
} // namespace vornaTest
