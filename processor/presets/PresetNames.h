#pragma once

#include "processor/presets/SafeFileWrite.h"

#include <juce_core/juce_core.h>

namespace nolSig::presets
{
inline constexpr int maxPresetNameLength = 64;

// The longest name, in UTF-8 bytes, whose file (name + ".nol") and that file's temporary name both fit a file
// name: 237 bytes.
inline constexpr int maxPresetNameBytes = maxFileNameBytes - 4 - temporaryNameExtraBytes;

// True when every '/'-separated part of name fits: the last as a preset name, the others as folder names.
bool fitsFileNameLimits (const juce::String& name);

// Turns what a user typed into a name that is a valid file name everywhere the plug-in runs, never hidden
// (leading dots go) and never longer than maxPresetNameBytes; returns an empty string and sets error when
// nothing usable is left or the name is too long.
juce::String sanitisePresetName (const juce::String& name, juce::String& error);

// Windows device names (CON, COM1, LPT5 BASS, ...); the name must already be upper case. Refused on
// every platform so that presets can move between systems.
bool isReservedDeviceName (const juce::String& upperCaseName);
} // namespace nolSig::presets
