// The editor's component tree: every control in its parent, at its place, in its stacking order.

#include "EditorTestSupport.h"

#include "RescaleTestSupport.h"
#include "ui/editor/rescale/RescaleEditor.h"

#include <set>

using vornaTest::EditorFixture;

namespace
{
// One expected row: the control, the parent it must be a direct child of, and its bounds in that
// parent's coordinates.
struct Placement
{
    // Used only to label failures, so a mismatch names the control.
    const char* name;
    juce::Component* component;
    juce::Component* parent;
    juce::Rectangle<int> bounds; // empty: placed when it is used
};

// Builds the table from the live editor's accessors, so each row points at the real child object.
// Rows are grouped by parent: the editor, then the settings, saturation and info panels. Child
// bounds are relative to their panel. For example, hpfKnob at { 16, 200 } lies inside
// settingsPanel, which itself sits at { 256, 72 } in the editor, so the knob's top-left is at {
// 272, 272 } in editor coordinates.
std::vector<Placement> expectedTree (VornaAudioProcessorEditor& e)
{
    // The rows need the editor as a plain juce::Component* parent, so it is taken once and reused
    // in every editor-level row.
    juce::Component* editor = &e;
    return {
        { "driveKnob", &EditorAccess::driveKnob (e), editor, { 160, 112, 80, 80 } },
        { "levelKnob", &EditorAccess::levelKnob (e), editor, { 272, 112, 80, 80 } },
        { "toneKnob", &EditorAccess::toneKnob (e), editor, { 160, 224, 80, 80 } },
        { "biteKnob", &EditorAccess::biteKnob (e), editor, { 272, 224, 80, 80 } },
        { "inputMeter", &EditorAccess::inputMeter (e), editor, { 64, 176, 8, 176 } },
        { "inputSlider", &EditorAccess::inputSlider (e), editor, { 28, 146, 80, 298 } },
        { "outputMeter", &EditorAccess::outputMeter (e), editor, { 440, 176, 8, 176 } },
        { "outputSlider", &EditorAccess::outputSlider (e), editor, { 404, 146, 80, 298 } },
        { "ledView", &EditorAccess::ledView (e), editor, { 224, 192, 64, 48 } },
        { "bypassButton", &EditorAccess::bypassButton (e), editor, { 240, 416, 48, 48 } },
        { "modeButton", &EditorAccess::modeButton (e), editor, { 232, 337, 48, 48 } },
        { "settingsPanel", &EditorAccess::settingsPanel (e), editor, { 256, 72, 240, 344 } },
        { "saturationPanel", &EditorAccess::saturationPanel (e), editor, { 256, 72, 240, 344 } },
        { "infoPanel", &EditorAccess::infoPanel (e), editor, { 8, 72, 240, 288 } },
        { "logoHitbox", &EditorAccess::logoHitbox (e), editor, { 16, 0, 128, 64 } },
        { "prevPresetButton", &EditorAccess::prevPresetButton (e), editor, { 134, 15, 34, 34 } },
        { "nextPresetButton", &EditorAccess::nextPresetButton (e), editor, { 344, 15, 34, 34 } },
        { "presetDisplay", &EditorAccess::presetDisplay (e), editor, { 168, 15, 176, 34 } },
        { "slotAButton", &EditorAccess::slotAButton (e), editor, { 386, 15, 34, 34 } },
        { "slotBButton", &EditorAccess::slotBButton (e), editor, { 420, 15, 34, 34 } },
        { "settingsToggleButton", &EditorAccess::settingsToggleButton (e), editor, { 462, 15, 34, 34 } },
        { "dimOverlay", &EditorAccess::dimOverlay (e), editor, { 0, 64, 512, 464 } },
        { "presetFlashOverlay", &EditorAccess::presetFlashOverlay (e), editor, {} },
        { "buttonFlashOverlay", &EditorAccess::buttonFlashOverlay (e), editor, {} },

        { "channelModeButton", &EditorAccess::channelModeButton (e), &EditorAccess::settingsPanel (e), { 56, 24, 128, 32 } },
        { "limiterModeButton", &EditorAccess::limiterModeButton (e), &EditorAccess::settingsPanel (e), { 56, 64, 128, 32 } },
        { "phaseButton", &EditorAccess::phaseButton (e), &EditorAccess::settingsPanel (e), { 56, 104, 60, 32 } },
        { "delayBox", &EditorAccess::delayBox (e), &EditorAccess::settingsPanel (e), { 124, 104, 60, 32 } },
        { "filterPlacementButton", &EditorAccess::filterPlacementButton (e), &EditorAccess::settingsPanel (e), { 56, 144, 128, 32 } },
        { "hpfKnob", &EditorAccess::hpfKnob (e), &EditorAccess::settingsPanel (e), { 16, 200, 64, 64 } },
        { "hpfOverlay", &EditorAccess::hpfOverlay (e), &EditorAccess::settingsPanel (e), { 16, 272, 64, 16 } },
        { "mixKnob", &EditorAccess::mixKnob (e), &EditorAccess::settingsPanel (e), { 88, 200, 64, 64 } },
        { "mixOverlay", &EditorAccess::mixOverlay (e), &EditorAccess::settingsPanel (e), { 88, 272, 64, 16 } },
        { "lpfKnob", &EditorAccess::lpfKnob (e), &EditorAccess::settingsPanel (e), { 160, 200, 64, 64 } },
        { "lpfOverlay", &EditorAccess::lpfOverlay (e), &EditorAccess::settingsPanel (e), { 160, 272, 64, 16 } },
        { "versionLabel", &EditorAccess::versionLabel (e), &EditorAccess::settingsPanel (e), { 16, 304, 208, 16 } },

        { "biteSaturationSlider", &EditorAccess::biteSaturationSlider (e), &EditorAccess::saturationPanel (e), { 16, 112, 64, 64 } },
        { "driveSaturationSlider", &EditorAccess::driveSaturationSlider (e), &EditorAccess::saturationPanel (e), { 160, 112, 64, 64 } },
        { "biteSaturationLabel", &EditorAccess::biteSaturationLabel (e), &EditorAccess::saturationPanel (e), { 16, 184, 64, 16 } },
        { "driveSaturationLabel", &EditorAccess::driveSaturationLabel (e), &EditorAccess::saturationPanel (e), { 160, 184, 64, 16 } },

        { "manualButton", &EditorAccess::manualButton (e), &EditorAccess::infoPanel (e), { 56, 152, 128, 32 } },
        { "websiteButton", &EditorAccess::websiteButton (e), &EditorAccess::infoPanel (e), { 56, 192, 128, 32 } },
        { "shortcutsButton", &EditorAccess::shortcutsButton (e), &EditorAccess::infoPanel (e), { 56, 232, 128, 32 } },
    };
}

// Checks both directions. First, each listed control has its parent and, where given, its bounds.
// Second, every child of the editor and of the three panels appears in the table, so a control
// added without a row also fails. `when` names the moment of the check in every failure message.
void expectTree (VornaAudioProcessorEditor& e, const juce::String& when)
{
    const auto tree = expectedTree (e);
    // Holds every listed component so the second pass can find children the table lacks; count()
    // on the set gives 1 for a listed child and 0 otherwise.
    std::set<juce::Component*> listed;

    for (const auto& row : tree)
    {
        // Attaches the control's name and the moment to every failure inside this iteration.
        SCOPED_TRACE (juce::String (row.name) + " " + when);
        listed.insert (row.component);
        // Compared by pointer: a control placed in the wrong panel fails here even if its bounds
        // happen to match.
        EXPECT_EQ (row.component->getParentComponent(), row.parent);

        // Rows with empty expected bounds skip the bounds check, so for the flash overlays only
        // the parent is compared.
        if (! row.bounds.isEmpty())
            EXPECT_EQ (row.component->getBounds(), row.bounds);
    }

    // Nothing else lives in the tree (an automation shield only exists under the AAX wrapper).
    for (auto* parent : std::initializer_list<juce::Component*> { &e, &EditorAccess::settingsPanel (e), &EditorAccess::saturationPanel (e), &EditorAccess::infoPanel (e) })
        for (auto* child : parent->getChildren())
            EXPECT_EQ (listed.count (child), 1u) << "unexpected child " << child->getName() << " " << when;
}

// Stacking height is the child index in the editor: JUCE paints and hit-tests later children above
// earlier ones, so a larger index is higher. getIndexOfChildComponent gives -1 for a component
// that is not a direct child of e.
int zIndex (VornaAudioProcessorEditor& e, juce::Component& c) { return e.getIndexOfChildComponent (&c); }
} // namespace

// Checks the editor's 512 x 528 size and the whole tree right after construction. It then checks
// again after layout runs a second time at the same size. A resized() that shifted controls
// cumulatively or added children again would pass the first check and fail the second.
TEST_F (EditorFixture, EveryControlSitsInItsParentAtItsPlace)
{
    EXPECT_EQ (editor->getWidth(), 512);
    EXPECT_EQ (editor->getHeight(), 528);
    expectTree (*editor, "after construction");

    // setSize with an unchanged size does not by itself call resized(), hence the explicit call on
    // the next line.
    editor->setSize (512, 528);
    editor->resized();
    expectTree (*editor, "after a second layout");
}

// The three panels and the three overlays must start hidden; a sample of the main controls must
// start visible. Each failure streams the component's name.
TEST_F (EditorFixture, PanelsAndOverlaysStartHiddenAndTheControlsVisible)
{
    for (auto* hidden : std::initializer_list<juce::Component*> { &EditorAccess::settingsPanel (*editor), &EditorAccess::saturationPanel (*editor),
                                                                  &EditorAccess::infoPanel (*editor), &EditorAccess::dimOverlay (*editor),
                                                                  &EditorAccess::presetFlashOverlay (*editor), &EditorAccess::buttonFlashOverlay (*editor) })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getName();

    for (auto* shown : std::initializer_list<juce::Component*> { &EditorAccess::driveKnob (*editor), &EditorAccess::inputSlider (*editor),
                                                                 &EditorAccess::inputMeter (*editor), &EditorAccess::ledView (*editor),
                                                                 &EditorAccess::bypassButton (*editor), &EditorAccess::presetDisplay (*editor) })
        EXPECT_TRUE (shown->isVisible()) << shown->getName();
}

TEST_F (EditorFixture, LayersStackPanelsAboveTheDimAndTheTopBarAndFlashesAboveThePanels)
{
    auto& e = *editor;
    // The required order of these editor children, lowest first: the dim overlay under every
    // panel, the panels under the top-bar buttons, and the two flash overlays above everything
    // else listed.
    const std::vector<juce::Component*> bottomToTop {
        &EditorAccess::dimOverlay (e),
        &EditorAccess::infoPanel (e),
        &EditorAccess::settingsPanel (e),
        &EditorAccess::saturationPanel (e),
        &EditorAccess::prevPresetButton (e),
        &EditorAccess::nextPresetButton (e),
        &EditorAccess::presetDisplay (e),
        &EditorAccess::slotAButton (e),
        &EditorAccess::slotBButton (e),
        &EditorAccess::settingsToggleButton (e),
        &EditorAccess::presetFlashOverlay (e),
        &EditorAccess::buttonFlashOverlay (e),
    };

    // Compares each neighbouring pair, starting at 1 so i - 1 is valid. Strict less-than on every
    // consecutive pair enforces the whole order. The streamed i identifies the failing pair.
    for (size_t i = 1; i < bottomToTop.size(); ++i)
        EXPECT_LT (zIndex (e, *bottomToTop[i - 1]), zIndex (e, *bottomToTop[i])) << i;

    // A main control must lie below the dim overlay, so the overlay covers the controls when it is
    // shown.
    EXPECT_LT (zIndex (e, EditorAccess::driveKnob (e)), zIndex (e, EditorAccess::dimOverlay (e)));
    EXPECT_EQ (zIndex (e, EditorAccess::inputMeter (e)) + 1, zIndex (e, EditorAccess::inputSlider (e)));
    EXPECT_EQ (zIndex (e, EditorAccess::outputMeter (e)) + 1, zIndex (e, EditorAccess::outputSlider (e)));
}

// Wraps a fresh editor in the rescaling host inside a real window, opens the size menu, and
// triggers both flashes. After a restack, the menu box must still sit above both flash overlays.
TEST_F (EditorFixture, AnOpenSizeMenuStaysAboveTheFlashesWhenTheEditorRestacks)
{
    // The fixture's editor is closed first, so only the editor inside the host window is open on
    // this processor.
    closeEditor();
    vornaTest::HostWindow window (std::make_unique<nolRescale::Editor> (
        *processor, std::make_unique<VornaAudioProcessorEditor> (*processor), "VORNA", juce::Font (18.0f)));
    window.show();
    auto& host = dynamic_cast<nolRescale::Editor&> (window.getEditor());
    // The inner editor is reached through the host's surface; dynamic_cast yields nullptr if the
    // content is some other type, which the next assertion catches.
    auto* inner = dynamic_cast<VornaAudioProcessorEditor*> (host.getSurface().getContent());
    ASSERT_NE (inner, nullptr);
    // The menu opens once the host has confirmed the size the editor asked for.
    ASSERT_TRUE (pumpUntil ([&] { return host.getSurface().getRequestedPercent() == 0; }));

    host.getSurface().showSizeMenu();
    auto* box = host.getSurface().getMenuBox();
    ASSERT_NE (box, nullptr);
    // The menu box is a child of the inner editor itself, so it shares one child order with the
    // flash overlays, and zIndex can compare them.
    ASSERT_EQ (box->getParentComponent(), inner);

    EditorAccess::panels (*inner).flashButton (&EditorAccess::slotAButton (*inner), 0.4f);
    EditorAccess::navigator (*inner).loadPresetByTag ("Factory/Heat"); // flashes the preset display
    EditorAccess::panels (*inner).restackLayers();

    // Both flashes have fired and restackLayers has run, so the overlays are at their final
    // places; the box's child index must still exceed each overlay's.
    EXPECT_GT (zIndex (*inner, *box), zIndex (*inner, EditorAccess::buttonFlashOverlay (*inner)));
    EXPECT_GT (zIndex (*inner, *box), zIndex (*inner, EditorAccess::presetFlashOverlay (*inner)));
    host.getSurface().dismissSizeMenu();
}

// A property the control lacks reads as a void var whose toString() is empty, so a missing
// property fails the comparison instead of throwing.
TEST_F (EditorFixture, ControlsCarryTheirKnobTypesRolesAndTexts)
{
    auto& e = *editor;

    // The four main knobs share one knob type; the settings-panel knobs and the two saturation
    // sliders share another.
    for (auto* knob : { &EditorAccess::driveKnob (e), &EditorAccess::levelKnob (e), &EditorAccess::toneKnob (e), &EditorAccess::biteKnob (e) })
        EXPECT_EQ (knob->getProperties()["knob_type"].toString(), "od");

    for (auto* knob : { &EditorAccess::hpfKnob (e), &EditorAccess::mixKnob (e), &EditorAccess::lpfKnob (e), &EditorAccess::biteSaturationSlider (e), &EditorAccess::driveSaturationSlider (e) })
        EXPECT_EQ (knob->getProperties()["knob_type"].toString(), "white");

    EXPECT_EQ (EditorAccess::shortcutsButton (e).getProperties()["role"].toString(), "shortcut");
    EXPECT_EQ (EditorAccess::limiterModeButton (e).getProperties()["role"].toString(), "limiter");
    EXPECT_EQ (EditorAccess::versionLabel (e).getText(), "VORNA v1.5.4");
    EXPECT_EQ (EditorAccess::biteSaturationLabel (e).getText(), "bite sat");
    EXPECT_EQ (EditorAccess::driveSaturationLabel (e).getText(), "drive sat");
    EXPECT_EQ (EditorAccess::presetDisplay (e).getButtonText(), " Default ");
    EXPECT_EQ (EditorAccess::settingsToggleButton (e).getButtonText(), "+");
    EXPECT_EQ (EditorAccess::bypassButton (e).getName(), "bypassOn");
    EXPECT_EQ (EditorAccess::modeButton (e).getName(), "vornaMode");
    EXPECT_EQ (EditorAccess::logoHitbox (e).getName(), "nolSigPanelToggleHitbox");

    // Under the VST3 wrapper nothing is tagged for automation clicks.
    EXPECT_FALSE (EditorAccess::driveKnob (e).getProperties().contains ("nolAaxAutomationParameter"));
}

TEST_F (EditorFixture, BackgroundFillsTheEditor)
{
    // clipImageToComponentBounds is true and the scale is 1, so the image is exactly 512 x 528 and
    // its pixel coordinates equal the editor's.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The background is dark everywhere; a missing background would leave the corners transparent.
    for (auto p : { juce::Point<int> (2, 2), juce::Point<int> (509, 2), juce::Point<int> (2, 525), juce::Point<int> (509, 525) })
    {
        const auto c = image.getPixelAt (p.x, p.y);
        // Alpha 255 means the corner is fully painted. The four points sit 2 px in from each edge:
        // 509 = 512 - 3 and 525 = 528 - 3.
        EXPECT_EQ (c.getAlpha(), 255) << p.toString();
        EXPECT_LT (c.getBrightness(), 0.3f) << p.toString();
    }
}

// Builds the rescaling host directly, without a window, and steps through four sizes. At each size
// the host takes the scaled size, the inner editor keeps bounds of 512 x 528, and only its
// transform carries the scale. Integer division sets the host size: 75 % gives 384 x 396, and 150
// % gives 768 x 792.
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
        // mat00 is the horizontal scale of the affine transform; the 1e-4 tolerance absorbs float
        // rounding of percent / 100.0f.
        EXPECT_NEAR (inner->getTransform().mat00, percent / 100.0f, 1e-4) << percent;
        // The full tree check runs at every size, so scaling must not move or reparent any control
        // in unscaled coordinates.
        expectTree (*inner, "at " + juce::String (percent) + " %");
    }
}
