// The keyboard-shortcut switch file: only "0\n" and "1\n" change the switch, anything else leaves it.

#include "FuzzSupport.h"

#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = nolUiShortcuts::getShortcutsSettingsFile ("VORNA");
    file.getParentDirectory().createDirectory();
    vornaFuzz::writeFile (file, data, size);

    const bool isOn = size == 2 && std::memcmp (data, "1\n", 2) == 0;
    const bool isOff = size == 2 && std::memcmp (data, "0\n", 2) == 0;

    // A state no read can give, so that an untouched state shows.
    constexpr int untouched = 7;
    std::atomic<int> state { untouched };
    const bool valid = nolUiShortcuts::readShortcutsEnabled (&state, "VORNA");
    const int expected = isOn ? 3 : (isOff ? 2 : untouched);

    if (valid != (isOn || isOff) || state.load() != expected)
    {
        std::fprintf (stderr, "read %d (valid %d) from %zu bytes\n", state.load(), (int) valid, size);
        std::abort();
    }

    return 0;
}
