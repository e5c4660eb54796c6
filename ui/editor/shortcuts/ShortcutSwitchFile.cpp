#include "ShortcutSwitchFile.h"

#include "processor/platform/Platform.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/SettingsFileNames.h"

namespace nolUiShortcuts
{
namespace
{
// One more than a valid file, so that a longer one is told apart without reading it all.
constexpr size_t maxSwitchBytes = 3;

int stateFor (bool enabled) noexcept
{
    return (enabled ? 1 : 0) + 2;
}
} // namespace

juce::File getShortcutsSettingsFile (const juce::String& productName)
{
    // Beside the interface-size settings; the framework's own default location differs per platform.
    const auto appData = nolSig::platform::getUserApplicationDataDirectory();

    if (! appData.has_value())
        return {};

    return appData->getChildFile (nolSig::presets::makerFolderName).getChildFile (nolSig::presets::shortcutSwitchFileName (productName));
}

std::optional<bool> parseShortcutsSwitch (const void* data, size_t size)
{
    if (data == nullptr || size != 2)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if (bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return std::nullopt;

    return bytes[0] == '1';
}

bool readShortcutsEnabled (std::atomic<int>* state, const juce::File& switchFile)
{
    juce::MemoryBlock bytes;

    // Never blocks on a FIFO or reads a whole large file: anything beyond three bytes is invalid anyway.
    if (state == nullptr || ! nolSig::platform::readRegularFile (switchFile, maxSwitchBytes, bytes))
        return false;

    const auto enabled = parseShortcutsSwitch (bytes.getData(), bytes.getSize());

    if (! enabled.has_value())
        return false;

    state->store (stateFor (*enabled));
    return true;
}

bool readShortcutsEnabled (std::atomic<int>* state, const juce::String& productName)
{
    return readShortcutsEnabled (state, getShortcutsSettingsFile (productName));
}

bool writeShortcutsEnabled (std::atomic<int>* state, const juce::File& switchFile, bool enabled)
{
    if (state != nullptr)
        state->store (stateFor (enabled));

    // A switch file the user made read-only keeps its value; links and the like are never replaced.
    if (switchFile.getFullPathName().isEmpty() || ! nolSig::presets::isReplaceableByUser (switchFile) || ! switchFile.getParentDirectory().createDirectory().wasOk())
        return false;

    const char bytes[] = { enabled ? '1' : '0', '\n' };
    const auto result = nolSig::presets::writeViaTemporaryFile (switchFile, [&] (juce::OutputStream& out) {
        out.write (bytes, sizeof (bytes));
    });

    return result == nolSig::presets::TemporaryWriteResult::ok;
}
} // namespace nolUiShortcuts
