#pragma once

#include <juce_core/juce_core.h>

namespace nolSig::presets
{
inline constexpr int maxPresetNameLength = 64;

// Turns what a user typed into a name that is a valid file name everywhere the plug-in runs; returns
// an empty string and sets error when nothing usable is left.
juce::String sanitisePresetName (const juce::String& name, juce::String& error);

// Windows device names (CON, COM1, LPT5 BASS, ...); the name must already be upper case. Refused on
// every platform so that presets can move between systems.
bool isReservedDeviceName (const juce::String& upperCaseName);
} // namespace nolSig::presets
