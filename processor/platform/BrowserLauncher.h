#pragma once

#include <juce_core/juce_core.h>

namespace nolSig::platform
{
// Opens an address in the user's default browser without waiting for it and without leaving anything
// behind in the host: on Linux the opener (xdg-open, searched on PATH) is started detached, so the system
// reaps it, gets the address as its one argument (never through a shell) and prints nothing into the host's
// terminal. Returns false, starting nothing, when there is no opener. Elsewhere it is the framework's launch.
bool openInDefaultBrowser (const juce::String& address);

// The opener's full path found on the PATH given (the process's own when empty); empty when there is none.
juce::String findBrowserOpener (const juce::String& searchPath = {});
} // namespace nolSig::platform
