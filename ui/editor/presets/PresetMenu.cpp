// The preset menu under the preset display: the editor's presets grouped by folder in a call-out box.

#include "PresetMenu.h"

#include "PresetTags.h"
#include "ui/editor/EditorTeardownLock.h"
#include "processor/presets/ShippedPresetSync.h"
#include "ui/kit/MenuCallOutBox.h"
#include "ui/kit/PresetCalloutContent.h"

namespace
{
constexpr int menuOffsetX = -80; // from the left edge of "<"
constexpr int menuGapY = 6;      // below the preset display
constexpr int fadeInMs = 250;
constexpr juce::uint32 presetMenuReopenGuardMs = 220;

using EditorPointer = juce::Component::SafePointer<juce::Component>;
} // namespace

PresetMenu::PresetMenu (Wiring w)
    : wiring (std::move (w))
{
}

void PresetMenu::togglePresetMenu()
{
    if (wiring.isClosing)
        return;

    if (presetCallout != nullptr)
    {
        closeOpenMenus();
        blockPresetMenuReopen();
    }
    else if (! isPresetMenuReopenBlocked())
    {
        showPresetMenu();
    }
}

bool PresetMenu::isPresetMenuReopenBlocked() const
{
    return juce::Time::getMillisecondCounter() < presetMenuReopenBlockedUntil;
}

void PresetMenu::blockPresetMenuReopen()
{
    presetMenuReopenBlockedUntil = juce::Time::getMillisecondCounter() + presetMenuReopenGuardMs;
}

void PresetMenu::closeOpenMenus()
{
    // A host thread closing the editor holds the message-manager lock: it must close the menu itself, or
    // the box would outlive the editor with the editor still listening to it.
    if (! EditorTeardownLock::mayTouchComponentsOrPost (wiring.editor, wiring.isClosing, [this] { closeOpenMenus(); }))
        return;

    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()))
    {
        if (auto* menuBox = dynamic_cast<nolSig::ui::MenuCallOutBox*> (box))
            menuBox->releaseEditor (! wiring.isClosing);

        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (&wiring.boxListener);
        // No click reaches it before the posted dismissal hides it.
        box->setInterceptsMouseClicks (false, false);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }

    presetCallout = nullptr;
    releasePresetMenuHoverLocks();
}

void PresetMenu::showPresetMenu()
{
    if (wiring.isClosing)
        return;

    wiring.closeOtherMenu();

    // Only one preset menu at a time, and the editor always knows the one that is open.
    if (presetCallout != nullptr)
        closeOpenMenus();

    const auto& presetList = wiring.navigator.getBuiltPresetList();
    const auto currentTag = wiring.slots.currentPresetTag();
    auto rows = nolPresetMenu::buildRows (presetList, currentTag);
    const bool canDelete = ! nolPresetTags::isFactoryPresetTag (currentTag);
    const int height = nolPresetMenu::menuHeight (nolPresetMenu::countVisibleRows (rows, *sectionExpanded));
    const int width = nolPresetMenu::menuWidth;

    EditorPointer safe (&wiring.editor);
    auto content = std::make_unique<NolDialog::PresetCalloutContent> (
        std::move (rows),
        [this, safe] (const juce::String& tag) {
            if (safe != nullptr && ! wiring.isClosing)
                wiring.navigator.loadPresetByTag (tag);
        },
        [this, safe] {
            if (safe != nullptr && ! wiring.isClosing)
                wiring.actions.showSavePresetDialog();
        },
        [this, safe] {
            if (safe != nullptr && ! wiring.isClosing)
                wiring.actions.showDeletePresetDialog();
        },
        canDelete, sectionExpanded,
        [this, safe] {
            if (safe != nullptr && ! wiring.isClosing)
                closeOpenMenus();
        });
    content->setFactoryUpdateWarning (nolSig::presets::factoryPresetsUpdateFailed.load());
    content->setSize (width, height);
    auto* contentPtr = content.get();

    const int anchorX = wiring.prevPresetButton.getX() + menuOffsetX;
    const int anchorY = wiring.presetDisplay.getBottom();
    // Modal within this editor only: a press outside the menu, Escape or the keyboard going to another
    // window closes it.
    auto& box = nolSig::ui::MenuCallOutBox::launch (std::move (content), { anchorX, anchorY, width, 1 }, wiring.editor,
                                                    [this, safe] {
                                                        if (safe != nullptr && ! wiring.isClosing)
                                                            closeOpenMenus();
                                                    });

    if (&box.getLookAndFeel() != wiring.calloutLookAndFeel.get())
        box.setLookAndFeel (wiring.calloutLookAndFeel.get());

    box.setArrowSize (0.0f);
    box.addComponentListener (&wiring.boxListener);
    box.setSize (width, height);

    // The box's top-left corner, in its parent's coordinates (through the screen, so the scaling host's
    // transform is taken into account).
    const juce::Point<int> corner (anchorX, anchorY + menuGapY);
    auto placeBox = [corner] (juce::Component& editor, juce::CallOutBox& b,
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

    placeBox (wiring.editor, box, contentPtr);

    // The box may still settle after opening; put it back at its anchor twice.
    for (const int delayMs : { 1, 16 })
        juce::Timer::callAfterDelay (
            delayMs, [this, safe, safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box),
                      safeContent = juce::Component::SafePointer<NolDialog::PresetCalloutContent> (contentPtr), placeBox] {
                if (safe != nullptr && ! wiring.isClosing && safeBox != nullptr)
                    placeBox (*safe, *safeBox, safeContent.getComponent());
            });

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeInMs);

    for (auto* b : { &wiring.presetDisplay, &wiring.prevPresetButton, &wiring.nextPresetButton })
    {
        b->getProperties().set ("menuHoverLock", true);
        b->setHoverTarget (1.0f);
    }

    presetCallout = &box;
    wiring.layers.restackLayers();
}

void PresetMenu::forgetBox (juce::Component& box)
{
    if (presetCallout.getComponent() == &box)
        presetCallout = nullptr;
}

void PresetMenu::releasePresetMenuHoverLocks()
{
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()); box != nullptr && box->isShowing())
        return;

    for (auto* b : { &wiring.prevPresetButton, &wiring.presetDisplay, &wiring.nextPresetButton })
        b->getProperties().set ("menuHoverLock", false);

    if (wiring.isClosing)
    {
        for (auto* b : { &wiring.prevPresetButton, &wiring.presetDisplay, &wiring.nextPresetButton })
            b->resetHover();
    }
    else
    {
        resetTopBarHover();
    }
}

void PresetMenu::resetTopBarHover()
{
    // Asked of the mouse events each button got, not of screen positions: an embedded editor learns where
    // its host window lies only from its own window's events.
    for (auto* b : { &wiring.prevPresetButton, &wiring.presetDisplay, &wiring.nextPresetButton })
        if (! b->isMouseOver())
            b->setHoverTarget (0.0f);
}
