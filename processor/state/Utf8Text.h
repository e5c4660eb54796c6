#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Bytes from outside (project state, preset and settings files, the manifest, the clipboard) become text
// only through these checks: the framework's strings assume valid UTF-8, and invalid sequences lead to
// reads and writes past the ends of heap blocks in later string operations.
namespace nolSig::text
{
// Strict UTF-8: no stray continuation bytes, no truncated or overlong sequences, no surrogates, nothing
// above U+10FFFF (so no 0xC0, 0xC1 or 0xF5-0xFF bytes) and no NUL.
bool isValidUtf8 (const void* data, std::size_t numBytes) noexcept;

// The bytes as text when they are valid UTF-8 (a leading byte-order mark is dropped); otherwise false
// with `text` empty.
bool textFromUtf8 (const void* data, std::size_t numBytes, juce::String& text);
} // namespace nolSig::text
