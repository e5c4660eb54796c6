#pragma once

#include <juce_core/juce_core.h>

// The per-user settings files the editor writes lie in the maker folder of the application-data folder, beside
// the product folders ("~/.config/nolSig/"). Named here, where the tidying after cut-off writes finds them too.
namespace nolSig::presets
{
inline constexpr const char* makerFolderName = "nolSig";

// The interface-size settings: a properties file named by this name and the suffix ("Rescale-VORNA.settings").
inline juce::String interfaceSizeSettingsName (const juce::String& productName)
{
    return "Rescale-" + productName;
}

inline constexpr const char* interfaceSizeSettingsSuffix = "settings";

// The keyboard-shortcut switch.
inline juce::String shortcutSwitchFileName (const juce::String& productName)
{
    return "Rescale-" + productName + "-Shortcuts.pref";
}

inline juce::StringArray settingsFileNames (const juce::String& productName)
{
    return { interfaceSizeSettingsName (productName) + "." + interfaceSizeSettingsSuffix, shortcutSwitchFileName (productName) };
}
} // namespace nolSig::presets
