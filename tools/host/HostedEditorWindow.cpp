#include "HostedEditorWindow.h"

namespace vornaHost
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

HostedEditorWindow::HostedEditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> screenPosition)
{
    editor.reset (plugin.createEditorIfNeeded());

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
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
        editor->removeComponentListener (this);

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
    if (wasResized && &c == editor.get())
        setSize (juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()));
}
} // namespace vornaHost
