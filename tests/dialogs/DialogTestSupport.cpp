/*
 * Gives tests a real top-level window that holds the keyboard focus, and feeds it mouse, wheel and
 * key events through its peer as native events would arrive. The constructor puts an opaque white
 * component on the desktop and runs the message loop until focus settles; the destructor removes
 * the window and runs the loop again. Separate helpers build a MouseEvent aimed at a component
 * without a peer and paint a snapshot.
 */
#include "DialogTestSupport.h"

#include "TestSupport.h"

namespace vornaTest
{
namespace
{
class PlainWindow : public juce::Component
{
public:
    // Being opaque requires paint to cover every pixel, which fillAll does.
    PlainWindow() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};
} // namespace

bool hasDisplay()
{
    // With no primary display, no real windows can be made.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

FocusedWindow::FocusedWindow (int width, int height)
    : window (std::make_unique<PlainWindow>())
{
    window->setBounds (40, 40, width, height);
    window->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    window->setVisible (true);
    runMessageLoop (100);
    window->toFront (true);
    // The wait ends on focus, on the process being in the foreground or after 2000 ms; the result
    // is not checked, so construction carries on without focus.
    runMessageLoopUntil ([this] { return window->hasKeyboardFocus (true) || juce::Process::isForegroundProcess(); }, 2000);
    runMessageLoop (50);
}

FocusedWindow::~FocusedWindow()
{
    // The window leaves the desktop before it is deleted, and the last pump lets messages already
    // posted for it run.
    window->removeFromDesktop();
    window.reset();
    runMessageLoop (20);
}

juce::ComponentPeer* FocusedWindow::getPeer() const
{
    return window->getPeer();
}

void FocusedWindow::sendMouse (juce::Point<float> position, juce::ModifierKeys mods)
{
    // Without a peer the event is dropped.
    if (auto* peer = getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void FocusedWindow::moveMouse (juce::Point<float> position)
{
    sendMouse (position, {});
    runMessageLoop (10);
}

void FocusedWindow::click (juce::Point<float> position)
{
    // Move, press with the left button, then release with no buttons; the peer works out down and
    // up from the change in button state.
    sendMouse (position, {});
    sendMouse (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    sendMouse (position, {});
    runMessageLoop (10);
}

void FocusedWindow::wheel (juce::Point<float> position, float deltaY, bool smooth)
{
    // The move goes first so the wheel reaches the component under the position.
    sendMouse (position, {});

    if (auto* peer = getPeer())
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = smooth;
        details.isInertial = false;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, juce::Time::currentTimeMillis(), details);
    }

    runMessageLoop (10);
}

// Returns true only when some component used the key; false with no peer.
bool FocusedWindow::pressKey (const juce::KeyPress& key)
{
    if (auto* peer = getPeer())
        return peer->handleKeyPress (key);

    return false;
}

juce::MouseEvent makeMouseEventOn (juce::Component& target, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    // No modifiers, one click and no drag, with the mouse-down position and time the same as the
    // event's.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, now, position, now, 1, false };
}

juce::Image snapshot (juce::Component& component)
{
    // The true argument clips the image to the component's bounds.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace vornaTest
