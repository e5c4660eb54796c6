// The preset list the arrows step through, and preset loading.

#include "PresetNavigator.h"

#include "PresetTags.h"

using nolPresetTags::defaultTag;

// The store pointer is taken once from the processor; every method below returns early or falls
// back while it is null.
PresetNavigator::PresetNavigator (Wiring w)
    : wiring (std::move (w))
    , presetStore (&wiring.processor.getPresetStore())
{
}

const std::vector<PresetListEntry>& PresetNavigator::getBuiltPresetList()
{
    // The list is built lazily on first use; refreshPresetList rebuilds it on demand.
    if (! presetListBuilt)
        refreshPresetList();

    return presetList;
}

void PresetNavigator::refreshPresetList()
{
    // Without a store the list keeps its old entries and presetListBuilt stays false, so the next
    // call tries again.
    if (presetStore == nullptr)
        return;

    presetList.clear();

    // Tags are trimmed and blank ones skipped; the entry shows the last segment of a foldered tag
    // or the whole tag otherwise, e.g. "Factory/Bass/Warm" shows "Warm" and "Solo" shows "Solo".
    for (const auto& raw : presetStore->getAllPresetTags())
    {
        const auto tag = raw.trim();

        if (tag.isEmpty())
            continue;

        juce::String folder, name;
        presetList.push_back ({ tag, nolPresetTags::splitPresetTag (tag, folder, name) ? name : tag });
    }

    // Natural order puts "Preset 2" before "Preset 10"; the stable sort keeps the store's order
    // for tags that compare equal.
    std::stable_sort (presetList.begin(), presetList.end(),
                      [] (const PresetListEntry& a, const PresetListEntry& b) { return a.tag.compareNatural (b.tag) < 0; });

    // The default entry is appended after the sort when no tag matches it in any case, so a built
    // list is never empty, even when no default file exists.
    const bool hasDefault = std::any_of (presetList.begin(), presetList.end(), [] (const PresetListEntry& e) { return e.tag.equalsIgnoreCase (defaultTag); });

    if (! hasDefault)
        presetList.push_back ({ defaultTag, "Default" });

    presetListBuilt = true;
}

// Tried in order: the default tag's file, a bare "Default" file, the first listed tag with a file;
// the default tag when none exists.
juce::String PresetNavigator::fallbackPresetTag()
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

bool PresetNavigator::loadPresetByTag (const juce::String& tag)
{
    if (presetStore == nullptr)
        return false;

    // Clears the record of an earlier failed step; stepPreset records the tag again only if this
    // load fails.
    wiring.closePresetMenu();
    wiring.slots.forgetTriedPreset();

    auto t = tag.trim();

    if (t.isEmpty())
        t = fallbackPresetTag();

    const auto file = t.isNotEmpty() ? presetStore->getFileForPresetTag (t) : juce::File();
    // Slot and bypass are read before loading, because the preset file may change the bypass
    // parameter.
    const int slot = wiring.slots.getCurrentSlot();
    const bool wasBypassed = wiring.views.isBypassed();

    // On failure the slot keeps its tag and views, and only the not-loaded notice is shown.
    if (! presetStore->loadPresetFile (file))
    {
        wiring.showPresetNotLoaded();
        return false;
    }

    wiring.views.restoreBypass (wasBypassed);
    wiring.slots.setPresetTag (slot, t);

    // The three texts are rewritten directly, not left to the refresh's changed-value checks.
    wiring.refreshParameterViews();
    wiring.views.updateLimiterModeText();
    wiring.views.updatePhaseAndFilterTexts();
    wiring.views.updateChannelModeText();

    wiring.layers.flashPresetDisplay();

    // The slot's baseline is taken from the state just loaded, before the display is updated.
    wiring.slots.rebaselineSlot (slot);
    wiring.slots.updatePresetDisplay();
    return true;
}

void PresetNavigator::stepPreset (int step)
{
    if (! presetListBuilt)
        refreshPresetList();

    if (presetStore == nullptr || presetList.empty())
        return;

    const int currentSlot = wiring.slots.getCurrentSlot();
    const auto slotTag = wiring.slots.getEntry (currentSlot).presetTag.trim();
    // A slot without a tag steps from the first entry.
    auto key = slotTag.isNotEmpty() ? slotTag : presetList.front().tag;
    const int n = (int) presetList.size();

    const auto indexOf = [this, n] (const juce::String& tag) {
        for (int k = 0; k < n; ++k)
            if (presetList[(size_t) k].tag == tag)
                return k;

        return -1;
    };

    // A tag not in the list gives -1, which jmax below treats as index 0.
    int i = indexOf (key);

    // After a preset that could not be loaded the arrows go on from it, so one broken file does not stop them.
    const auto& tried = wiring.slots.getTriedPreset();

    // The failed tag only counts while the same slot still holds the same tag it had when the
    // failure was recorded.
    if (tried.slot == currentSlot && tried.slotTag == slotTag)
        if (const int triedIndex = indexOf (tried.tag); triedIndex >= 0)
            i = triedIndex;

    // Adding n keeps the operand non-negative for steps down to -n; with n = 5, i = 0, step = -1
    // gives 4, and i = 4, step = 1 gives 0.
    const auto next = presetList[(size_t) ((juce::jmax (0, i) + n + step) % n)].tag;

    if (! loadPresetByTag (next))
        wiring.slots.setTriedPreset ({ next, slotTag, currentSlot });
}
