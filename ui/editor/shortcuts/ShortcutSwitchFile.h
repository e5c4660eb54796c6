#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

// The per-user keyboard-shortcut switch: a file of exactly two bytes, "1\n" (on) or "0\n" (off), beside the
// interface-size settings, shared by every instance and both plug-in formats.
//
// The state it feeds is the processor's: bit 0 on/off, bit 1 "decided by this file or a toggle", which keeps
// a project's own value from overriding it.
namespace nolUiShortcuts
{
// "<app-data>/nolSig/Rescale-<product>-Shortcuts.pref"; unset when there is no usable application-data folder,
// which no read or write accepts.
juce::File getShortcutsSettingsFile (const juce::String& productName);

// The switch value held by the file's bytes; nothing unless they are exactly "0\n" or "1\n".
std::optional<bool> parseShortcutsSwitch (const void* data, size_t size);

// True when the file was valid; the state is then (file value) + 2. Otherwise the state is untouched.
bool readShortcutsEnabled (std::atomic<int>* state, const juce::File& switchFile);
bool readShortcutsEnabled (std::atomic<int>* state, const juce::String& productName);

// Stores (enabled) + 2 into the state first, then replaces the file whole; true when it was replaced.
// A failure leaves the old file and no temporary file behind; a file the user may not write is left alone.
bool writeShortcutsEnabled (std::atomic<int>* state, const juce::File& switchFile, bool enabled);
} // namespace nolUiShortcuts
