#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace nolSig::presets
{
enum class TemporaryWriteResult
{
    ok,
    openFailed,
    writeFailed,
    replaceFailed
};

// Writes through a temporary file next to the target and only then replaces the target, so that a
// failure never leaves a half-written file in its place. temporaryFileFlags are juce::TemporaryFile's.
TemporaryWriteResult writeViaTemporaryFile (const juce::File& target, int temporaryFileFlags,
                                            const std::function<void (juce::OutputStream&)>& write);

// The target's parent folder, created when missing, must be writable.
bool prepareParentFolder (const juce::File& target);
} // namespace nolSig::presets
