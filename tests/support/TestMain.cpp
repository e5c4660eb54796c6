// Runs every test under a fresh temporary HOME, so that nothing reads or writes the real user folders,
// with the framework's GUI runtime up for the whole run. XDG_CONFIG_HOME would take the app-data folder
// elsewhere: it is unset, so that folder is the temporary HOME's ".config".

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    std::string homeTemplate = "/tmp/vorna-test-home-XXXXXX";

    if (mkdtemp (homeTemplate.data()) == nullptr || setenv ("HOME", homeTemplate.c_str(), 1) != 0 || unsetenv ("XDG_CONFIG_HOME") != 0)
    {
        std::fprintf (stderr, "cannot make a temporary HOME\n");
        return 1;
    }

    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        result = RUN_ALL_TESTS();
    }

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
