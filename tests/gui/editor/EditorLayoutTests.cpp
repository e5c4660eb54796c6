// The editor's component tree: every control in its parent, at its place, in its stacking order.

#include "EditorTestSupport.h"

#include "RescaleTestSupport.h"
#include "ui/editor/rescale/RescaleEditor.h"

#include <set>

using vornaTest::EditorFixture;

namespace
{
struct Placement
{
    const char* name;
    juce::Component* component;
    juce::Component* parent;
    juce::Rectangle<int> bounds; // empty: placed when it is used
};

std::vector<Placement> expectedTree (VornaAudioProcessorEditor& e)
{
    juce::Component* editor = &e;
    return {
        { "driveKnob", &e.driveKnob, editor, { 160, 112, 80, 80 } },
        { "levelKnob", &e.levelKnob, editor, { 272, 112, 80, 80 } },
        { "toneKnob", &e.toneKnob, editor, { 160, 224, 80, 80 } },
        { "biteKnob", &e.biteKnob, editor, { 272, 224, 80, 80 } },
        { "inputMeter", &e.inputMeter, editor, { 64, 176, 8, 176 } },
        { "inputSlider", &e.inputSlider, editor, { 28, 146, 80, 298 } },
        { "outputMeter", &e.outputMeter, editor, { 440, 176, 8, 176 } },
        { "outputSlider", &e.outputSlider, editor, { 404, 146, 80, 298 } },
        { "ledView", &e.ledView, editor, { 224, 192, 64, 48 } },
        { "bypassButton", &e.bypassButton, editor, { 240, 416, 48, 48 } },
        { "modeButton", &e.modeButton, editor, { 232, 337, 48, 48 } },
        { "settingsPanel", &e.settingsPanel, editor, { 256, 72, 240, 344 } },
        { "saturationPanel", &e.saturationPanel, editor, { 256, 72, 240, 344 } },
        { "infoPanel", &e.infoPanel, editor, { 8, 72, 240, 288 } },
        { "logoHitbox", &e.logoHitbox, editor, { 16, 0, 128, 64 } },
        { "prevPresetButton", &e.prevPresetButton, editor, { 134, 15, 34, 34 } },
        { "nextPresetButton", &e.nextPresetButton, editor, { 344, 15, 34, 34 } },
        { "presetDisplay", &e.presetDisplay, editor, { 168, 15, 176, 34 } },
        { "slotAButton", &e.slotAButton, editor, { 386, 15, 34, 34 } },
        { "slotBButton", &e.slotBButton, editor, { 420, 15, 34, 34 } },
        { "settingsToggleButton", &e.settingsToggleButton, editor, { 462, 15, 34, 34 } },
        { "dimOverlay", &e.dimOverlay, editor, { 0, 64, 512, 464 } },
        { "presetFlashOverlay", &e.presetFlashOverlay, editor, {} },
        { "buttonFlashOverlay", &e.buttonFlashOverlay, editor, {} },

        { "channelModeButton", &e.channelModeButton, &e.settingsPanel, { 56, 24, 128, 32 } },
        { "limiterModeButton", &e.limiterModeButton, &e.settingsPanel, { 56, 64, 128, 32 } },
        { "phaseButton", &e.phaseButton, &e.settingsPanel, { 56, 104, 60, 32 } },
        { "delayBox", &e.delayBox, &e.settingsPanel, { 124, 104, 60, 32 } },
        { "filterPlacementButton", &e.filterPlacementButton, &e.settingsPanel, { 56, 144, 128, 32 } },
        { "hpfKnob", &e.hpfKnob, &e.settingsPanel, { 16, 200, 64, 64 } },
        { "hpfOverlay", &e.hpfOverlay, &e.settingsPanel, { 16, 272, 64, 16 } },
        { "mixKnob", &e.mixKnob, &e.settingsPanel, { 88, 200, 64, 64 } },
        { "mixOverlay", &e.mixOverlay, &e.settingsPanel, { 88, 272, 64, 16 } },
        { "lpfKnob", &e.lpfKnob, &e.settingsPanel, { 160, 200, 64, 64 } },
        { "lpfOverlay", &e.lpfOverlay, &e.settingsPanel, { 160, 272, 64, 16 } },
        { "versionLabel", &e.versionLabel, &e.settingsPanel, { 16, 304, 208, 16 } },

        { "biteSaturationSlider", &e.biteSaturationSlider, &e.saturationPanel, { 16, 112, 64, 64 } },
        { "driveSaturationSlider", &e.driveSaturationSlider, &e.saturationPanel, { 160, 112, 64, 64 } },
        { "biteSaturationLabel", &e.biteSaturationLabel, &e.saturationPanel, { 16, 184, 64, 16 } },
        { "driveSaturationLabel", &e.driveSaturationLabel, &e.saturationPanel, { 160, 184, 64, 16 } },

        { "manualButton", &e.manualButton, &e.infoPanel, { 56, 152, 128, 32 } },
        { "websiteButton", &e.websiteButton, &e.infoPanel, { 56, 192, 128, 32 } },
        { "shortcutsButton", &e.shortcutsButton, &e.infoPanel, { 56, 232, 128, 32 } },
    };
}

void expectTree (VornaAudioProcessorEditor& e, const juce::String& when)
{
    const auto tree = expectedTree (e);
    std::set<juce::Component*> listed;

    for (const auto& row : tree)
    {
        SCOPED_TRACE (juce::String (row.name) + " " + when);
        listed.insert (row.component);
        EXPECT_EQ (row.component->getParentComponent(), row.parent);

        if (! row.bounds.isEmpty())
            EXPECT_EQ (row.component->getBounds(), row.bounds);
    }

    // Nothing else lives in the tree (an automation shield only exists under the AAX wrapper).
    for (auto* parent : std::initializer_list<juce::Component*> { &e, &e.settingsPanel, &e.saturationPanel, &e.infoPanel })
        for (auto* child : parent->getChildren())
            EXPECT_EQ (listed.count (child), 1u) << "unexpected child " << child->getName() << " " << when;
}

int zIndex (VornaAudioProcessorEditor& e, juce::Component& c) { return e.getIndexOfChildComponent (&c); }
} // namespace

TEST_F (EditorFixture, EveryControlSitsInItsParentAtItsPlace)
{
    EXPECT_EQ (editor->getWidth(), 512);
    EXPECT_EQ (editor->getHeight(), 528);
    expectTree (*editor, "after construction");

    editor->setSize (512, 528);
    editor->resized();
    expectTree (*editor, "after a second layout");
}

TEST_F (EditorFixture, PanelsAndOverlaysStartHiddenAndTheControlsVisible)
{
    for (auto* hidden : std::initializer_list<juce::Component*> { &editor->settingsPanel, &editor->saturationPanel,
                                                                  &editor->infoPanel, &editor->dimOverlay,
                                                                  &editor->presetFlashOverlay, &editor->buttonFlashOverlay })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getName();

    for (auto* shown : std::initializer_list<juce::Component*> { &editor->driveKnob, &editor->inputSlider,
                                                                 &editor->inputMeter, &editor->ledView,
                                                                 &editor->bypassButton, &editor->presetDisplay })
        EXPECT_TRUE (shown->isVisible()) << shown->getName();
}

TEST_F (EditorFixture, LayersStackPanelsAboveTheDimAndTheTopBarAndFlashesAboveThePanels)
{
    auto& e = *editor;
    const std::vector<juce::Component*> bottomToTop {
        &e.dimOverlay,
        &e.infoPanel,
        &e.settingsPanel,
        &e.saturationPanel,
        &e.prevPresetButton,
        &e.nextPresetButton,
        &e.presetDisplay,
        &e.slotAButton,
        &e.slotBButton,
        &e.settingsToggleButton,
        &e.presetFlashOverlay,
        &e.buttonFlashOverlay,
    };

    for (size_t i = 1; i < bottomToTop.size(); ++i)
        EXPECT_LT (zIndex (e, *bottomToTop[i - 1]), zIndex (e, *bottomToTop[i])) << i;

    EXPECT_LT (zIndex (e, e.driveKnob), zIndex (e, e.dimOverlay));
    EXPECT_EQ (zIndex (e, e.inputMeter) + 1, zIndex (e, e.inputSlider));
    EXPECT_EQ (zIndex (e, e.outputMeter) + 1, zIndex (e, e.outputSlider));
}

TEST_F (EditorFixture, AnOpenSizeMenuStaysAboveTheFlashesWhenTheEditorRestacks)
{
    closeEditor();
    vornaTest::HostWindow window (std::make_unique<nolRescale::Editor> (
        *processor, std::make_unique<VornaAudioProcessorEditor> (*processor), "VORNA", juce::Font (18.0f)));
    window.show();
    auto& host = dynamic_cast<nolRescale::Editor&> (window.getEditor());
    auto* inner = dynamic_cast<VornaAudioProcessorEditor*> (host.getSurface().getContent());
    ASSERT_NE (inner, nullptr);
    // The menu opens once the host has confirmed the size the editor asked for.
    ASSERT_TRUE (pumpUntil ([&] { return host.getSurface().getRequestedPercent() == 0; }));

    host.getSurface().showSizeMenu();
    auto* box = host.getSurface().getMenuBox();
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->getParentComponent(), inner);

    inner->flashButton (&inner->slotAButton, 0.4f);
    inner->loadPresetByTag ("Factory/Heat"); // flashes the preset display
    inner->restackLayers();

    EXPECT_GT (zIndex (*inner, *box), zIndex (*inner, inner->buttonFlashOverlay));
    EXPECT_GT (zIndex (*inner, *box), zIndex (*inner, inner->presetFlashOverlay));
    host.getSurface().dismissSizeMenu();
}

TEST_F (EditorFixture, ControlsCarryTheirKnobTypesRolesAndTexts)
{
    auto& e = *editor;

    for (auto* knob : { &e.driveKnob, &e.levelKnob, &e.toneKnob, &e.biteKnob })
        EXPECT_EQ (knob->getProperties()["knob_type"].toString(), "od");

    for (auto* knob : { &e.hpfKnob, &e.mixKnob, &e.lpfKnob, &e.biteSaturationSlider, &e.driveSaturationSlider })
        EXPECT_EQ (knob->getProperties()["knob_type"].toString(), "white");

    EXPECT_EQ (e.shortcutsButton.getProperties()["role"].toString(), "shortcut");
    EXPECT_EQ (e.limiterModeButton.getProperties()["role"].toString(), "limiter");
    EXPECT_EQ (e.versionLabel.getText(), "VORNA v1.5.4");
    EXPECT_EQ (e.biteSaturationLabel.getText(), "bite sat");
    EXPECT_EQ (e.driveSaturationLabel.getText(), "drive sat");
    EXPECT_EQ (e.presetDisplay.getButtonText(), " Default ");
    EXPECT_EQ (e.settingsToggleButton.getButtonText(), "+");
    EXPECT_EQ (e.bypassButton.getName(), "bypassOn");
    EXPECT_EQ (e.modeButton.getName(), "vornaMode");
    EXPECT_EQ (e.logoHitbox.getName(), "nolSigPanelToggleHitbox");

    // Under the VST3 wrapper nothing is tagged for automation clicks.
    EXPECT_FALSE (e.driveKnob.getProperties().contains ("nolAaxAutomationParameter"));
}

TEST_F (EditorFixture, BackgroundFillsTheEditor)
{
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The background is dark everywhere; a missing background would leave the corners transparent.
    for (auto p : { juce::Point<int> (2, 2), juce::Point<int> (509, 2), juce::Point<int> (2, 525), juce::Point<int> (509, 525) })
    {
        const auto c = image.getPixelAt (p.x, p.y);
        EXPECT_EQ (c.getAlpha(), 255) << p.toString();
        EXPECT_LT (c.getBrightness(), 0.3f) << p.toString();
    }
}

TEST_F (EditorFixture, TheScalingHostScalesTheEditorWithoutMovingItsControls)
{
    closeEditor();
    nolRescale::Editor host (*processor, std::make_unique<VornaAudioProcessorEditor> (*processor), "VORNA",
                             juce::Font (18.0f));
    auto* inner = dynamic_cast<VornaAudioProcessorEditor*> (host.getSurface().getContent());
    ASSERT_NE (inner, nullptr);

    for (int percent : { 75, 100, 150, 200 })
    {
        host.getSurface().applySize (percent, false);
        EXPECT_EQ (host.getWidth(), 512 * percent / 100);
        EXPECT_EQ (host.getHeight(), 528 * percent / 100);
        EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (0, 0, 512, 528));
        EXPECT_NEAR (inner->getTransform().mat00, percent / 100.0f, 1e-4) << percent;
        expectTree (*inner, "at " + juce::String (percent) + " %");
    }
}
