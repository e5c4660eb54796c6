// A bare virtual X server answers the framework's window-manager requests with errors, and Xlib's default
// handler ends the process on the first one. The framework installs its own handler only inside an
// application object, so the GUI tests install one that ignores them. No framework header here: Xlib's
// macros clash with its names.

#include <gtest/gtest.h>
// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

struct XErrorEnvironment : testing::Environment
{
    void SetUp() override { XSetErrorHandler (ignoreXError); }
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new XErrorEnvironment);
} // namespace
