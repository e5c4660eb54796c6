#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vornaTest
{
// True when an X display is there to put real windows on (the tests run under a virtual display).
bool hasDisplay();

// A top-level window on the desktop that holds the keyboard focus, so peers, hover, wheel routing and
// call-out boxes behave as in a host.
class FocusedWindow
{
public:
    explicit FocusedWindow (int width, int height);
    ~FocusedWindow();

    juce::Component& getComponent() noexcept { return *window; }
    juce::ComponentPeer* getPeer() const;

    // Events sent through the window's peer, positions in the window's coordinates.
    void moveMouse (juce::Point<float> position);
    void click (juce::Point<float> position);
    void wheel (juce::Point<float> position, float deltaY, bool smooth);
    bool pressKey (const juce::KeyPress& key);

private:
    void sendMouse (juce::Point<float> position, juce::ModifierKeys mods);

    std::unique_ptr<juce::Component> window;
};

// A mouse event aimed straight at a component, at a position in its coordinates (no peer needed).
juce::MouseEvent makeMouseEventOn (juce::Component& target, juce::Point<float> position = {});

// Paints the component (children included) into an image at scale 1.
juce::Image snapshot (juce::Component& component);
} // namespace vornaTest
