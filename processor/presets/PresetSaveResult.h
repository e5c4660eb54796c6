#pragma once

#include <juce_core/juce_core.h>

namespace nolSig::presets
{
// Outcome of saving a preset: code 0 with an empty message on success, otherwise a code and a text the
// editor shows as it stands.
struct PresetSaveResult
{
    enum Code
    {
        saved = 0,
        invalidName = 1,
        parentFolderNotCreated = 2,
        writeAccessDenied = 3,
        temporaryNotOpened = 4,
        temporaryWriteFailed = 5,
        replaceFailed = 6,
        notSerialised = 7
    };

    int code = saved;
    juce::String message;

    bool wasSaved() const noexcept { return code == saved; }
};
} // namespace nolSig::presets
