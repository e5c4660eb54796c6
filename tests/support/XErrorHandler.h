#pragma once

namespace vornaTest
{
// Replaces Xlib's default error handler (which ends the process) with one that ignores errors. A bare
// virtual display without a window manager answers some of the framework's requests with errors.
void ignoreXErrors();
} // namespace vornaTest
