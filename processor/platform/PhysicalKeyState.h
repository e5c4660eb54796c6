#pragma once

// The keys and mouse buttons held down right now, read from the device state rather than from an event.
namespace nolSig::platform
{
struct PhysicalKeyState
{
    bool ctrl = false;
    bool windowsKey = false; // the Windows key; never set where the platform does not report it
    bool shift = false;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
    bool middleButton = false;
};

// Message thread only.
PhysicalKeyState readPhysicalKeyState();
} // namespace nolSig::platform
