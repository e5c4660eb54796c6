/*
 * Sets up a prepared processor and its editor for each test, with link opening replaced by a
 * no-op. show puts the editor on the desktop and pumps until it is showing. TearDown destroys the
 * editor before the processor it was built on. The mouse helpers call a component's handlers
 * directly with synthetic events, and GestureCounter stays registered as a parameter listener for
 * its whole lifetime.
 */
#include "EditorTestSupport.h"

namespace vornaTest
{
void EditorFixture::SetUp()
{
    processor = std::make_unique<VornaAudioProcessor>();
    processor->prepareToPlay (48000.0, 512); // as a host does; it also fills both slots
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);
    EditorAccess::openLink (*editor) = [] (const juce::URL&) {};
}

void EditorFixture::TearDown()
{
    closeEditor();
    processor.reset();
}

void EditorFixture::closeEditor()
{
    // The editor may already be null or off the desktop, because TearDown calls this after a test
    // that closed it itself.
    if (editor != nullptr && editor->isOnDesktop())
        editor->removeFromDesktop();

    editor.reset();
}

void EditorFixture::show()
{
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    bringToFrontWithFocus (*editor);
    pumpUntil ([this] { return editor->isShowing(); });
}

// Returns whether the condition became true before the timeout.
bool EditorFixture::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return runMessageLoopUntil (condition, timeoutMs);
}

juce::MouseEvent EditorFixture::mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                            int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    // Event source and originator are both c, and the position is in c's local coordinates.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, clicks, false);
}

void EditorFixture::click (juce::Component& c, juce::ModifierKeys mods)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseEvent (c, centre, mods));
    // The release keeps the modifier keys but drops the mouse buttons.
    c.mouseUp (mouseEvent (c, centre, mods.withoutMouseButtons()));
}

void EditorFixture::drag (juce::Component& c, float dy, juce::ModifierKeys mods)
{
    const auto start = c.getLocalBounds().getCentre().toFloat();
    const auto down = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    c.mouseDown (mouseEvent (c, start, down));

    // Four equal steps: with dy 40, the drags go to 10, 20, 30 and 40 below the centre, and the
    // release happens at 40.
    for (int i = 1; i <= 4; ++i)
        c.mouseDrag (mouseEvent (c, start.translated (0.0f, dy * (float) i / 4.0f), down));

    c.mouseUp (mouseEvent (c, start.translated (0.0f, dy), mods));
}

juce::RangedAudioParameter& EditorFixture::parameter (const char* id) const
{
    auto* p = processor->getParameterState().getParameter (id);
    // The id must name a parameter. This is only checked in debug builds.
    jassert (p != nullptr);
    return *p;
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& p)
    : parameter (p)
{
    // The listener is removed in the destructor, so the counter must not outlive the parameter.
    parameter.addListener (this);
}

GestureCounter::~GestureCounter() { parameter.removeListener (this); }
} // namespace vornaTest
