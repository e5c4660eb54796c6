#pragma once

#include "EditorTestAccess.h"
#include "RescaleTestSupport.h"
#include "TestSupport.h"
#include "gui/PlainXWindow.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/PresetNameContent.h"

#include <memory>

namespace vornaTest
{
// One plug-in instance with the editor a host gets from it (the scaling host around the real editor),
// embedded as the plug-in wrapper embeds it: added to the desktop inside a top-level window of a host that is
// not built on the framework, at a given place on the screen. Clicks and keys go through the X server
// (XTest), so they take the window system's path into whichever window they fall in. Several instances in
// one test share the framework's desktop, mouse sources, focus and modal state, as instances in a host do.
class EmbeddedInstance final : private juce::ComponentListener
{
public:
    explicit EmbeddedInstance (juce::Point<int> screenPosition);
    ~EmbeddedInstance() override;

    nolRescale::Surface& surface();
    VornaAudioProcessorEditor& editor();
    juce::ComponentPeer* peer() const { return window->getPeer(); }

    // Whether the editor's window has the keyboard (asked of the X server).
    bool hasWindowFocus() const;
    // Whether the editor is shown at its design size and the host has confirmed it.
    bool isSettled();

    // A point of a component, in the editor window's own coordinates; a press there falls on it.
    juce::Point<int> windowPoint (juce::Component& component, juce::Point<int> point) const;
    // What a press at a point of the editor window would reach.
    juce::Component* componentAt (juce::Point<int> windowPoint) const;
    // A mouse press and release at a point of the editor window (button 1 left, 3 right).
    void clickAt (juce::Point<int> windowPoint, unsigned int button = 1) const;
    void click (juce::Component& component, unsigned int button = 1) const;
    // A bare spot of the pedal, left of the mode switch.
    void clickPedal();
    // Moves the mouse over the middle of a component, or a point of the editor window, without pressing.
    void moveMouseTo (juce::Component& component) const;
    void moveMouseAt (juce::Point<int> windowPoint) const;
    // One notch of the mouse wheel, away from the user, over the middle of a component.
    void turnWheelOver (juce::Component& component) const;

    // Where the host's window lies on the screen; moving it takes the editor along, as dragging a host's
    // window by its title bar does (the editor's own window hears nothing of it).
    juce::Rectangle<int> hostWindowBounds() const;
    void moveHostWindowTo (juce::Point<int> screenPosition);
    // The host's window takes the keyboard, as a window manager gives it to a window just opened.
    void hostWindowTakesKeyboard() { hostWindow->takeKeyboard(); }

    // The Save dialog's name field, when that dialog is on top.
    NolDialog::NolDialogTextEditor* nameField();

    juce::RangedAudioParameter& parameter (const char* id);

    VornaAudioProcessor processor;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    std::unique_ptr<PlainXWindow> hostWindow;
    std::unique_ptr<HostWindow> window;
};

// Types keys (X key names: "b", "Escape") into whichever window has the keyboard.
void typeKeys (const juce::StringArray& keyNames);

// Pumps the message loop until the condition holds (at most timeoutMs), waking the framework's X event
// handling now and then: it reads its connection only when data arrives, so events that one of its own
// round trips (focus and mouse queries outside its event handling) has read into Xlib's queue would wait
// there for the next event, which a test's single click never sends.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = patientWaitMs);
} // namespace vornaTest
