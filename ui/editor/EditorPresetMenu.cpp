// The preset menu under the preset display: the editor's presets grouped by folder in a call-out box.

#include "VornaAudioProcessorEditor.h"

#include "processor/presets/ShippedPresetSync.h"
#include "ui/kit/PresetCalloutContent.h"

namespace
{
constexpr int menuOffsetX = -80; // from the left edge of "<"
constexpr int menuGapY = 6;      // below the preset display
constexpr int fadeInMs = 250;

using EditorPointer = juce::Component::SafePointer<VornaAudioProcessorEditor>;
} // namespace

std::map<juce::String, std::vector<PresetListEntry>> VornaAudioProcessorEditor::groupPresetsByFolder() const
{
    return nolPresetMenu::groupPresetsByFolder (presetList);
}

void VornaAudioProcessorEditor::showPresetMenu()
{
    if (isClosing)
        return;

    closeStateMenu();

    // Only one preset menu at a time, and the editor always knows the one that is open.
    if (presetCallout != nullptr)
        closeOpenMenus();

    if (! presetListBuilt)
        refreshPresetList();

    const auto currentTag = slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)].presetTag.trim();
    auto rows = nolPresetMenu::buildRows (presetList, currentTag);
    const bool canDelete = ! isFactoryPresetTag (currentTag);
    const int height = nolPresetMenu::menuHeight (nolPresetMenu::countVisibleRows (rows, *sectionExpanded));
    const int width = nolPresetMenu::menuWidth;

    EditorPointer safe (this);
    auto content = std::make_unique<NolDialog::PresetCalloutContent> (
        std::move (rows),
        [safe] (const juce::String& tag) {
            if (safe != nullptr && ! safe->isClosing)
                safe->loadPresetByTag (tag);
        },
        [safe] {
            if (safe != nullptr && ! safe->isClosing)
                safe->showSavePresetDialog();
        },
        [safe] {
            if (safe != nullptr && ! safe->isClosing)
                safe->showDeletePresetDialog();
        },
        canDelete, sectionExpanded,
        [safe] {
            if (safe != nullptr && ! safe->isClosing)
                safe->closeOpenMenus();
        });
    content->setFactoryUpdateWarning (nolSig::presets::factoryPresetsUpdateFailed.load());
    content->setSize (width, height);
    auto* contentPtr = content.get();

    const int anchorX = prevPresetButton.getX() + menuOffsetX;
    const int anchorY = presetDisplay.getBottom();
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), { anchorX, anchorY, width, 1 }, this);

    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel (calloutLookAndFeel.get());

    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    box.setSize (width, height);

    // The box's top-left corner, in its parent's coordinates (through the screen, so the scaling host's
    // transform is taken into account).
    const juce::Point<int> corner (anchorX, anchorY + menuGapY);
    auto placeBox = [corner] (VornaAudioProcessorEditor& editor, juce::CallOutBox& b,
                              NolDialog::PresetCalloutContent* c) {
        const auto onScreen = editor.localPointToGlobal (corner);
        const auto p = b.getParentComponent() != nullptr ? b.getParentComponent()->getLocalPoint (nullptr, onScreen)
                                                         : onScreen;
        b.setTopLeftPosition (p);

        if (c != nullptr)
        {
            c->anchorPosition = p;
            c->hasAnchor = true;
        }
    };

    placeBox (*this, box, contentPtr);

    // The box may still settle after opening; put it back at its anchor twice.
    for (const int delayMs : { 1, 16 })
        juce::Timer::callAfterDelay (
            delayMs, [safe, safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box),
                      safeContent = juce::Component::SafePointer<NolDialog::PresetCalloutContent> (contentPtr), placeBox] {
                if (safe != nullptr && ! safe->isClosing && safeBox != nullptr)
                    placeBox (*safe, *safeBox, safeContent.getComponent());
            });

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeInMs);

    for (auto* b : { &presetDisplay, &prevPresetButton, &nextPresetButton })
    {
        b->getProperties().set ("menuHoverLock", true);
        b->setHoverTarget (1.0f);
    }

    presetCallout = &box;
    restackLayers();
}
