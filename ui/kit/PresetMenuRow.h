#pragma once

#include <juce_core/juce_core.h>

#include <map>

// One row of the preset menu. The editor builds the rows; the preset callout paints and handles them.
struct PresetMenuRow
{
    enum Kind
    {
        SectionHeader = 0,
        Preset = 1,
        Separator = 2,
        SavePreset = 3,
        DeleteCurrentPreset = 4
    };

    int kind = SectionHeader;
    juce::String key;   // section header: the folder name; preset: its tag; otherwise empty
    juce::String label; // section header: the folder name in upper case; preset: its display name
    bool isCurrent = false;
};

// Expanded state of the preset menu's folder sections by section key; a missing key is expanded. The
// editor and every open callout share it, so a callout never outlives the map it writes to.
using PresetSectionStates = std::map<juce::String, bool>;
