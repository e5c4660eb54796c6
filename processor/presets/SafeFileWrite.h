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

// Longest file name, in UTF-8 bytes, that the file systems we run on take.
inline constexpr int maxFileNameBytes = 255;

// A temporary file is named "." + the target's name + "-tmp-" + 8 hex digits (".Song.nol-tmp-1a2b3c4d"): hidden,
// and never with a preset's extension, so that no listing ever shows one as a preset.
inline constexpr int temporaryNameExtraBytes = 1 + 5 + 8;

juce::File temporaryFileFor (const juce::File& target);

// The target's name when name is one temporaryFileFor gives ("Song.nol" for ".Song.nol-tmp-1a2b3c4d"); else empty.
juce::String targetOfTemporaryFileName (const juce::String& name);

// Writes through a new temporary file next to the target and only then renames it over the target, so that a
// failure never leaves a half-written file in its place. A target that exists but is not a regular file (a
// folder, a link, a device) fails at once with replaceFailed and is left as it is. A replaced file's permission
// bits, group and access-control list carry over to the new one (see platform::writeNewFile); a new file gets
// what the umask or the folder's default access-control list give one (see platform::getNewFileAccess). The
// folder is flushed after the rename, so that a write reported done survives a power cut.
TemporaryWriteResult writeViaTemporaryFile (const juce::File& target, const std::function<void (juce::OutputStream&)>& write);

// True when the target is missing, or a regular file (not a link) that this process may write: a file the user
// made read-only is theirs to keep, and is not replaced.
bool isReplaceableByUser (const juce::File& target);

// The target's parent folder, created when missing, must be writable.
bool prepareParentFolder (const juce::File& target);
} // namespace nolSig::presets
