/*
 * Gives tests a real top-level window to drive. An opaque white component is put on screen through
 * ShownWindow, and mouse moves, clicks, wheel turns and key presses are handed to its peer, the
 * same entry the operating system's events use, so hit-testing, focus and key dispatch run as they
 * would in a host. The mouse helpers drain posted calls afterwards, while pressKey leaves that to
 * the caller.
 */
#include "DialogTestSupport.h"

namespace vornaTest
{
namespace
{
class PlainWindow : public juce::Component
{
public:
    PlainWindow() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};
} // namespace

FocusedWindow::FocusedWindow (int width, int height)
    : window (std::make_unique<PlainWindow>())
{
    window->setBounds (40, 40, width, height);
    shown = std::make_unique<ShownWindow> (*window);
    runMessageLoopUntil ([] { return juce::Process::isForegroundProcess(); });
}

FocusedWindow::~FocusedWindow()
{
    // The ShownWindow was built on the window, so it is released first and never outlives that
    // component.
    shown.reset();
    window.reset();
}

void FocusedWindow::sendMouse (juce::Point<float> position, juce::ModifierKeys mods)
{
    // With no peer, because the window is not on the desktop, the event is dropped without effect.
    if (auto* peer = window->getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void FocusedWindow::moveMouse (juce::Point<float> position)
{
    sendMouse (position, {});
    runPostedCalls();
}

void FocusedWindow::click (juce::Point<float> position)
{
    // A move to the point, then a press and a release there: the press lands on the component
    // under the point, and the whole click reaches it.
    sendMouse (position, {});
    sendMouse (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    sendMouse (position, {});
    runPostedCalls();
}

void FocusedWindow::wheel (juce::Point<float> position, float deltaY, bool smooth)
{
    sendMouse (position, {});

    if (auto* peer = window->getPeer())
    {
        auto details = makeWheel (deltaY);
        details.isSmooth = smooth;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, juce::Time::currentTimeMillis(), details);
    }

    runPostedCalls();
}

bool FocusedWindow::pressKey (const juce::KeyPress& key)
{
    if (auto* peer = window->getPeer())
        return peer->handleKeyPress (key);

    return false;
}
} // namespace vornaTest
