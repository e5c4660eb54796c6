/*
 * Implements EmbeddedInstance and the free input and wait helpers. The constructor prepares the
 * processor, wraps its editor in a HostWindow, and opens a PlainXWindow of the same size at the
 * given screen place. It then adds the framework window to the desktop as a child of that native
 * window at (0, 0). Because of that offset, a window-local point plus the host window's position
 * is a screen point, which is what clickAt, moveMouseAt and turnWheelOver send through X. A
 * component listener keeps the host window the editor's size. Teardown removes the framework
 * window from the desktop and destroys it before its native parent.
 */
#include "EmbeddedEditorTestSupport.h"

#include "TestSupport.h"
#include "XScreen.h"

namespace vornaTest
{
EmbeddedInstance::EmbeddedInstance (juce::Point<int> screenPosition)
{
    processor.prepareToPlay (48000.0, 512);
    // The HostWindow takes ownership of the editor that the processor creates.
    window = std::make_unique<HostWindow> (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
    // The host window starts at the editor's size; later resizes reach it through
    // componentMovedOrResized.
    hostWindow = std::make_unique<PlainXWindow> (juce::Rectangle<int> (screenPosition.x, screenPosition.y, window->getWidth(), window->getHeight()));
    // Link opening is replaced by a no-op, so clicking a link in a test opens nothing.
    EditorAccess::openLink (editor()) = [] (const juce::URL&) {};

    // Sits at the host window's origin, so window coordinates and host-window coordinates
    // coincide.
    window->setTopLeftPosition (0, 0);
    window->addToDesktop (0, hostWindow->getHandle());
    window->setVisible (true);
    // The listener is added only after showing; size changes from here on resize the host window.
    window->addComponentListener (this);
}

EmbeddedInstance::~EmbeddedInstance()
{
    // The listener goes first, so tearing the window down cannot call back into a half-destroyed
    // instance.
    window->removeComponentListener (this);
    window->removeFromDesktop();
    window.reset();
    hostWindow.reset();
    // Lets work posted during teardown run before the next instance or test starts.
    runMessageLoop (20);
}

// The window's editor is taken to be the scaling editor; its surface holds the plug-in editor as
// content.
nolRescale::Surface& EmbeddedInstance::surface() { return static_cast<nolRescale::Editor&> (window->getEditor()).getSurface(); }

VornaAudioProcessorEditor& EmbeddedInstance::editor()
{
    return *dynamic_cast<VornaAudioProcessorEditor*> (surface().getContent());
}

bool EmbeddedInstance::hasWindowFocus() const { return peer() != nullptr && xKeyboardFocusIsIn (peer()->getNativeHandle()); }

bool EmbeddedInstance::isSettled()
{
    // Settled means showing, with no size request pending (0) and the surface at 100 %.
    return window->isShowing() && surface().getRequestedPercent() == 0 && surface().getCurrentPercent() == 100;
}

juce::Point<int> EmbeddedInstance::windowPoint (juce::Component& component, juce::Point<int> point) const
{
    return window->getLocalPoint (&component, point);
}

juce::Component* EmbeddedInstance::componentAt (juce::Point<int> point) const { return window->getComponentAt (point); }

void EmbeddedInstance::clickAt (juce::Point<int> point, unsigned int button) const
{
    // From where the host put its window, not from the framework's idea of the screen.
    vornaHost::xscreen::click (hostWindow->getPosition() + point, button);
}

void EmbeddedInstance::click (juce::Component& component, unsigned int button) const
{
    // Aims at the centre of the component's local bounds: an 80 x 20 button is hit at (40, 10),
    // mapped into window coordinates.
    clickAt (windowPoint (component, component.getLocalBounds().getCentre()), button);
}

// (180, 400) is a design point of the editor, mapped into window coordinates.
void EmbeddedInstance::clickPedal() { clickAt (windowPoint (editor(), { 180, 400 })); }

void EmbeddedInstance::moveMouseTo (juce::Component& component) const
{
    moveMouseAt (windowPoint (component, component.getLocalBounds().getCentre()));
}

void EmbeddedInstance::moveMouseAt (juce::Point<int> point) const { vornaHost::xscreen::moveMouse (hostWindow->getPosition() + point); }

void EmbeddedInstance::turnWheelOver (juce::Component& component) const
{
    vornaHost::xscreen::turnWheel (hostWindow->getPosition() + windowPoint (component, component.getLocalBounds().getCentre()), 1);
}

juce::Rectangle<int> EmbeddedInstance::hostWindowBounds() const
{
    return window->getLocalBounds() + hostWindow->getPosition();
}

void EmbeddedInstance::moveHostWindowTo (juce::Point<int> screenPosition) { hostWindow->moveTo (screenPosition); }

NolDialog::NolDialogTextEditor* EmbeddedInstance::nameField()
{
    auto* host = dynamic_cast<NolDialog::EmbeddedDialogHost*> (EditorAccess::topDialogHost (editor()).getComponent());
    // Any missing link in the chain (no top dialog, other content) yields null.
    auto* content = host != nullptr ? dynamic_cast<NolDialog::PresetNameContent*> (host->getContent()) : nullptr;
    return content != nullptr ? &content->textEditor : nullptr;
}

juce::RangedAudioParameter& EmbeddedInstance::parameter (const char* id)
{
    auto* p = processor.getParameterState().getParameter (id);
    jassert (p != nullptr);
    return *p;
}

void EmbeddedInstance::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    // The host's window follows the editor, as a plug-in wrapper's host does.
    if (wasResized)
        hostWindow->setSize (c.getWidth(), c.getHeight());
}

void typeKeys (const juce::StringArray& keyNames) { vornaHost::xscreen::pressKeys (keyNames); }

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // The deadline is on the 32-bit millisecond counter.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (int round = 0; ! condition(); ++round)
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        // Rounds 3, 7, 11 and so on, roughly every 20 ms of 5 ms pumps, nudge every peer's X event
        // handling.
        if (round % 4 == 3)
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                wakeXEventHandling (juce::ComponentPeer::getPeer (i)->getNativeHandle());

        runMessageLoop (5);
    }

    return true;
}
} // namespace vornaTest
