#include "HostedEditorWindow.h"

namespace vornaHost
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

namespace
{
// Runs the calls already posted to the message queue (within a second).
void runQueuedCalls()
{
    // Shared: the call may still come after the second is up.
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });

    for (int i = 0; i < 100 && ! *reached; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
} // namespace

HostedEditorWindow::HostedEditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> screenPosition,
                                        MinimumViewSize minimumView)
    : minimum (minimumView)
{
    editor.reset (plugin.createEditorIfNeeded());

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
        growToMinimum (*editor);
        setSize (juce::jmax (1, editor->getWidth()), juce::jmax (1, editor->getHeight()));
    }

    setTopLeftPosition (screenPosition);
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
    pumpMessages (100);
    toFront (true);
    pumpMessages (100);
}

HostedEditorWindow::~HostedEditorWindow()
{
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);

        for (auto* view : editor->getChildren())
            view->removeComponentListener (this);

        // JUCE's embedded view answers a ConfigureNotify of the plug-in's window with an async call on its own
        // raw pointer, which a view closed right after a resize leaves queued: those calls run first.
        runQueuedCalls();
    }

    editor.reset();
    removeFromDesktop();
}

juce::Rectangle<int> HostedEditorWindow::getEditorScreenBounds() const
{
    return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>();
}

bool HostedEditorWindow::waitForEditorSize (int width, int height, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (editor != nullptr && editor->getWidth() == width && editor->getHeight() == height)
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return editor != nullptr && editor->getWidth() == width && editor->getHeight() == height;
}

void HostedEditorWindow::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    if (! wasResized)
        return;

    // JUCE's VST3 window sets its own size and then its embedded view's to the size the plug-in asks for,
    // and tells the plug-in its own size afterwards: grown here, inside those calls, the plug-in is told the
    // larger size, as a host window with a minimum tells it.
    if (growToMinimum (c))
        return;

    if (&c == editor.get())
        setSize (juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()));
}

void HostedEditorWindow::componentChildrenChanged (juce::Component& c)
{
    // The embedded view is made when the window first shows.
    if (&c == editor.get())
        for (auto* view : editor->getChildren())
        {
            view->removeComponentListener (this);
            view->addComponentListener (this);
        }
}

bool HostedEditorWindow::growToMinimum (juce::Component& c)
{
    const int w = juce::jmax (c.getWidth(), minimum.width), h = juce::jmax (c.getHeight(), minimum.height);

    if (w == c.getWidth() && h == c.getHeight())
        return false;

    c.setSize (w, h);
    return true;
}
} // namespace vornaHost
