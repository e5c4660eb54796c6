#include "RescaleTestSupport.h"

#include "TestSupport.h"

namespace vornaTest
{
StandInEditor::StandInEditor (juce::AudioProcessor& p)
    : nolAaxAutomation::Editor (p)
{
    setSize (512, 528);
}

void StandInEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1c1c1c));

    // A grid every 64 design pixels and a frame, so a picture shows the scale and the corners.
    g.setColour (juce::Colour (0xff2d2d2d));

    // Lines start at 64 rather than 0, so the frame alone marks the edges; a width of 512 gives
    // seven vertical lines, 64 to 448, and a height of 528 gives eight horizontal ones.
    for (int x = 64; x < getWidth(); x += 64)
        g.drawVerticalLine (x, 0.0f, (float) getHeight());

    for (int y = 64; y < getHeight(); y += 64)
        g.drawHorizontalLine (y, 0.0f, (float) getWidth());

    g.setColour (juce::Colour (0xff8e8e8e));
    g.drawRect (getLocalBounds(), 2);
    g.setColour (juce::Colour (0xfff2f0e9));
    g.setFont (28.0f);
    g.drawText ("stand-in editor 512 x 528", getLocalBounds().withHeight (200), juce::Justification::centred);
}

std::unique_ptr<nolRescale::Editor> makeScalingEditor (juce::AudioProcessor& processor, juce::Font rowFont)
{
    return std::make_unique<nolRescale::Editor> (processor, std::make_unique<StandInEditor> (processor), "VORNA",
                                                 rowFont);
}

HostWindow::HostWindow (std::unique_ptr<juce::AudioProcessorEditor> e, bool shouldFollow, MinimumWindowSize minimumSize)
    : follows (shouldFollow)
    , minimum (minimumSize)
    , editor (std::move (e))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    // The window takes the editor's size once before it starts listening, so it starts at that
    // size even when follows is false.
    followEditor();
    editor->addComponentListener (this);
}

HostWindow::~HostWindow()
{
    // The listener is removed while the editor still exists, before the editor is destroyed.
    editor->removeComponentListener (this);
    editor.reset();
}

void HostWindow::show()
{
    setTopLeftPosition (0, 0);
    addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    setVisible (true);
    bringToFrontWithFocus (*this);
}

void HostWindow::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (follows)
        followEditor();
}

void HostWindow::followEditor()
{
    // Includes a transform the host put on the editor.
    const auto area = editor->getBoundsInParent();
    const int w = juce::jmax (area.getRight(), minimum.width), h = juce::jmax (area.getBottom(), minimum.height);
    setSize (w, h);

    // For example, an editor of 400 x 300 with a minimum of 512 x 0 gives a 512 x 300 window, and
    // because the width differs, the editor is set to the window's area expressed in its own
    // coordinates, so a scale transform on it is taken into account.
    if (w != area.getRight() || h != area.getBottom())
        editor->setBounds (editor->getLocalArea (this, getLocalBounds()).withPosition (0, 0));
}

void removeInterfaceSizeFile()
{
    nolRescale::InterfaceSizeSettings ("Rescale-VORNA").getFile().deleteFile();
}

void writeInterfaceSizeFile (int percent)
{
    nolRescale::InterfaceSizeSettings ("Rescale-VORNA").writePercent (percent);
}
} // namespace vornaTest
