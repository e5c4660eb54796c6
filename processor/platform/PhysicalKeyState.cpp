/*
 * Samples the modifier keys and mouse buttons at the moment of the call rather than from an event.
 * Windows polls each key directly. Elsewhere the framework's real-time modifier snapshot fills the
 * same struct, and windowsKey stays false.
 */
#include "PhysicalKeyState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace nolSig::platform
{
PhysicalKeyState readPhysicalKeyState()
{
    PhysicalKeyState state;

#if JUCE_WINDOWS
    // GetAsyncKeyState sets its high bit (0x8000) while the key is held down; the mask ignores the
    // other bits.
    const auto down = [] (int key) { return (GetAsyncKeyState (key) & 0x8000) != 0; };
    state.ctrl = down (VK_CONTROL);
    state.windowsKey = down (VK_LWIN) || down (VK_RWIN);
    state.shift = down (VK_SHIFT);
    state.alt = down (VK_MENU);
    state.leftButton = down (VK_LBUTTON);
    state.rightButton = down (VK_RBUTTON);
    state.middleButton = down (VK_MBUTTON);
#else
    // The framework's real-time modifiers carry no Windows (Super) key here.
    const auto mods = juce::ComponentPeer::getCurrentModifiersRealtime();
    state.ctrl = mods.isCtrlDown();
    state.shift = mods.isShiftDown();
    state.alt = mods.isAltDown();
    state.leftButton = mods.isLeftButtonDown();
    state.rightButton = mods.isRightButtonDown();
    state.middleButton = mods.isMiddleButtonDown();
#endif

    return state;
}
} // namespace nolSig::platform
