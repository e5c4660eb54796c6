// The preset display, the preset list the arrows step through, preset loading and the slot tags.

#include "VornaAudioProcessorEditor.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/rescale/SizeMenuBox.h"

namespace ParamIds = nolSig::ParamIds;

namespace
{
// Shown when a slot's tag is blank and appended to the list when the store has no tag matching it.
// It splits into folder "Factory" and name "Default".
constexpr const char* defaultTag = "Factory/Default";
// How long togglePresetMenu refuses to reopen the menu after it closed it.
constexpr juce::uint32 presetMenuReopenGuardMs = 220;
} // namespace

// The folder is the text before the first slash and the name is the text after the last one, so
// "Factory/Mix/Soft" gives "Factory" and "Soft" and drops the middle part. On false the outputs
// are left untouched.
bool VornaAudioProcessorEditor::splitPresetTag (const juce::String& tag, juce::String& folder, juce::String& name)
{
    const int first = tag.indexOfChar ('/');

    // A result of -1 (no slash) or 0 (a leading slash) both fail; so does a tag that ends right
    // after its only slash.
    if (first <= 0 || first == tag.length() - 1)
        return false;

    const auto f = tag.substring (0, first);
    const auto n = tag.substring (tag.lastIndexOfChar ('/') + 1);

    // The name can still be empty when a later slash ends the tag, as in "a/b/".
    if (f.isEmpty() || n.isEmpty())
        return false;

    folder = f;
    name = n;
    return true;
}

// Rebuilds presetList from the store's trimmed, non-blank tags. The shown name is the part after
// the last slash, or the whole tag when it does not split. Duplicates are kept.
void VornaAudioProcessorEditor::refreshPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList.clear();

    for (const auto& raw : presetStore->getAllPresetTags())
    {
        const auto tag = raw.trim();

        if (tag.isEmpty())
            continue;

        juce::String folder, name;
        presetList.push_back ({ tag, splitPresetTag (tag, folder, name) ? name : tag });
    }

    // Natural order puts "Mix 2" before "Mix 10"; the stable sort keeps the store's order among
    // tags that compare equal.
    std::stable_sort (presetList.begin(), presetList.end(),
                      [] (const PresetListEntry& a, const PresetListEntry& b) { return a.tag.compareNatural (b.tag) < 0; });

    // The match ignores case. A missing default is appended after sorting, so it sits at the end
    // rather than in order.
    const bool hasDefault = std::any_of (presetList.begin(), presetList.end(), [] (const PresetListEntry& e) { return e.tag.equalsIgnoreCase (defaultTag); });

    if (! hasDefault)
        presetList.push_back ({ defaultTag, "Default" });

    presetListBuilt = true;
}

// Tries defaultTag, then a bare "Default", then the first listed tag whose file exists. With no
// store or no file found it still returns defaultTag, so it never returns an empty tag.
juce::String VornaAudioProcessorEditor::fallbackPresetTag()
{
    if (! presetListBuilt)
        refreshPresetList();

    if (presetStore == nullptr)
        return defaultTag;

    if (presetStore->getFileForPresetTag (defaultTag).existsAsFile())
        return defaultTag;

    if (presetStore->getFileForPresetTag ("Default").existsAsFile())
        return "Default";

    for (const auto& entry : presetList)
        if (presetStore->getFileForPresetTag (entry.tag).existsAsFile())
            return entry.tag;

    return defaultTag;
}

bool VornaAudioProcessorEditor::loadPresetByTag (const juce::String& tag)
{
    if (presetStore == nullptr)
        return false;

    closeOpenMenus();
    triedPreset = {};

    auto t = tag.trim();

    // A blank tag loads the fallback preset instead.
    if (t.isEmpty())
        t = fallbackPresetTag();

    const auto file = t.isNotEmpty() ? presetStore->getFileForPresetTag (t) : juce::File();
    // The slot and bypass state are read before loading, so the steps after the load use the
    // values from before it.
    const int slot = currentSlot;
    const bool wasBypassed = isParameterOn (bypassParameter);

    if (! presetStore->loadPresetFile (file))
    {
        showPresetNotLoadedDialog();
        return false;
    }

    // A preset may carry its own bypass value; this puts back the one from before the load.
    if (bypassParameter != nullptr && isParameterOn (bypassParameter) != wasBypassed)
        bypassParameter->setValueNotifyingHost (wasBypassed ? 1.0f : 0.0f);

    // Only slots 0 and 1 record a tag; for any other currentSlot the preset loads without one.
    if (slot == 0 || slot == 1)
    {
        slotMirror[(size_t) slot].presetTag = t;
        audioProcessor.getSlotBank().setSlotPresetTag (slot, t);
    }

    refreshParameterViews();
    updateLimiterModeText();
    updatePhaseAndFilterTexts();
    updateChannelModeText();

    // The overlay is raised first and the size menu box and top dialog after it, so those stay
    // above the flash.
    presetFlashOverlay.setBounds (presetDisplay.getBounds());
    presetFlashOverlay.toFront (false);
    presetFlashOverlay.flash (50, 300, 0.4f, 1);
    nolRescale::SizeMenuBox::bringToFrontIn (*this);

    bringTopDialogToFront();

    // Rebaselining after the views refresh makes the loaded values the slot's clean state, which
    // clears the " *" mark.
    rebaselineSlot (slot);
    updatePresetDisplay();
    return true;
}

// Takes the slot's tag from the slot bank and falls back to the state's "presetName" property.
// When both are blank, the mirror keeps its old tag.
void VornaAudioProcessorEditor::refreshSlotPresetTag (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    juce::String tagA, tagB;
    audioProcessor.getSlotBank().getSlotPresetTags (tagA, tagB);
    const auto t = (slot == 0 ? tagA : tagB).trim();

    if (t.isNotEmpty())
    {
        slotMirror[(size_t) slot].presetTag = t;
        return;
    }

    const auto p = audioProcessor.getParameterState().state.getProperty ("presetName").toString().trim();

    if (p.isNotEmpty())
        slotMirror[(size_t) slot].presetTag = p;
}

// currentSlot is clamped to 0..1 for indexing. A dirty slot tagged "Factory/Warm" shows " Warm *
// ".
void VornaAudioProcessorEditor::updatePresetDisplay()
{
    const auto& entry = slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)];
    auto t = entry.presetTag.trim();

    if (t.isEmpty())
        t = defaultTag;

    juce::String folder, name;
    auto d = splitPresetTag (t, folder, name) ? name : t;

    if (d.isEmpty())
        d = "Default";

    if (entry.dirty)
        d << " *";

    presetDisplay.setButtonText (" " + d + " ");
}

// When a callout is open this closes it and starts the reopen guard; otherwise it opens the menu
// only after the guard has run out.
void VornaAudioProcessorEditor::togglePresetMenu()
{
    if (isClosing)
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

bool VornaAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return juce::Time::getMillisecondCounter() < presetMenuReopenBlockedUntil;
}

void VornaAudioProcessorEditor::blockPresetMenuReopen()
{
    presetMenuReopenBlockedUntil = juce::Time::getMillisecondCounter() + presetMenuReopenGuardMs;
}

// Closes the preset callout from any thread. Off the message thread it queues itself on the
// message thread, unless the editor is closing.
void VornaAudioProcessorEditor::closeOpenMenus()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A host thread closing the editor holds the message-manager lock: it must close the menu itself, or
    // the box would outlive the editor with the editor still listening to it.
    if (! mayTouchComponents())
    {
        if (! isClosing)
            juce::MessageManager::callAsync (
                [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                    // The SafePointer makes the queued call do nothing if the editor is gone by
                    // then.
                    if (safe != nullptr)
                        safe->closeOpenMenus();
                });
        return;
    }

    // The animation, listener and look-and-feel are detached before the box is dismissed.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()))
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }

    // Cleared, and hover locks released, even when no callout box was open.
    presetCallout = nullptr;
    releasePresetMenuHoverLocks();
}
