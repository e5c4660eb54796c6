// editorshot: opens the built VORNA.vst3's editor in a real window (run it under a virtual display, for
// example `xvfb-run -a -s "-screen 0 1920x1200x24"`) and writes PNG files of it at every interface size,
// with the info panel and the settings panel open, and at 100 % with the preset menu, the save dialog
// refusing a name and the delete question.
//
// Usage: editorshot --out <folder> [--plugin <VORNA.vst3>]
//
// It runs under a temporary HOME, so the interface size it sets never reaches the user's own settings.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "XScreen.h"
#include "processor/platform/Platform.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int designWidth = 512;
constexpr int designHeight = 528;

juce::String argumentAfter (const juce::StringArray& args, const juce::String& flag, const juce::String& fallback)
{
    const int index = args.indexOf (flag);
    return (index >= 0 && index + 1 < args.size()) ? args[index + 1] : fallback;
}

// The interface-size file a new editor reads its size from.
bool saveInterfaceSize (int percent)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Rescale-VORNA";
    options.filenameSuffix = "settings";
    options.folderName = "nolSig";
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    const auto appData = nolSig::platform::getUserApplicationDataDirectory();

    if (! appData.has_value())
        return false;

    const auto file = appData->getChildFile ("nolSig/Rescale-VORNA.settings");
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile properties (file, options);
    properties.setValue ("percent", percent);
    return properties.saveIfNeeded();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! image.isValid())
        return false;

    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

// A point of the 512 x 528 design, on the screen at the given size.
juce::Point<int> onScreen (juce::Rectangle<int> editorBounds, int percent, int x, int y)
{
    return editorBounds.getPosition() + juce::Point<int> (x * percent / 100, y * percent / 100);
}

// Menu rows are 28 pixels high below a 4-pixel margin, in a box whose top is 6 pixels below the preset
// display (y 55 in the design).
int menuRowY (int visibleRow)
{
    return 55 + 4 + 28 * visibleRow + 14;
}

void pressKeys (const juce::StringArray& keys)
{
    vornaHost::xscreen::pressKeys (keys);
    vornaHost::pumpMessages (300);
}

// The preset menu, the save dialog refusing a name and the delete question, starting from the default
// preset with the ten factory presets and no user preset.
void shootPresetDialogs (const std::function<void (int, int)>& clickAt, const std::function<void (const juce::String&)>& shoot)
{
    const int presetDisplayX = 256, presetDisplayY = 32;

    // Header, ten presets, separator, "Save Preset" (row 12), "Delete Current Preset".
    clickAt (presetDisplayX, presetDisplayY);
    vornaHost::pumpMessages (600);
    shoot ("-presets");

    clickAt (presetDisplayX, menuRowY (12));
    vornaHost::pumpMessages (600);
    shoot ("-save");

    // "con" is a reserved device name: the name is refused.
    pressKeys ({ "c", "o", "n", "Return" });
    vornaHost::pumpMessages (600);
    shoot ("-save-error");
    pressKeys ({ "Escape" });

    // Saved as a user preset, it becomes current and can be deleted. With the user section the 16 rows
    // scroll to bring the current one into view, which puts "Delete Current Preset" at the bottom (row 13
    // of the 14 visible).
    clickAt (presetDisplayX, presetDisplayY);
    vornaHost::pumpMessages (600);
    clickAt (presetDisplayX, menuRowY (12));
    vornaHost::pumpMessages (600);
    pressKeys ({ "l", "e", "a", "d", "Return" });
    vornaHost::pumpMessages (600);

    clickAt (presetDisplayX, presetDisplayY);
    vornaHost::pumpMessages (600);
    shoot ("-presets-user");
    clickAt (presetDisplayX, menuRowY (13));
    vornaHost::pumpMessages (600);
    shoot ("-delete");
    pressKeys ({ "Escape" });
}

int run (const juce::StringArray& args)
{
    const juce::File outFolder (argumentAfter (args, "--out", juce::File::getCurrentWorkingDirectory().getFullPathName()));
    const auto pluginPath = argumentAfter (args, "--plugin", {});
    const auto bundle = pluginPath.isNotEmpty() ? juce::File (pluginPath) : vornaHost::findVornaBundle();

    vornaHost::xscreen::ignoreXErrors();
    outFolder.createDirectory();

    juce::String error;
    auto loaded = vornaHost::loadPlugin (bundle, 48000.0, 512, error);

    if (loaded.instance == nullptr)
    {
        std::cerr << "editorshot: " << error << "\n";
        return 1;
    }

    int failures = 0;

    for (int percent : { 75, 100, 150, 200 })
    {
        saveInterfaceSize (percent);
        const int w = designWidth * percent / 100, h = designHeight * percent / 100;

        vornaHost::HostedEditorWindow window (*loaded.instance, { 16, 16 });

        if (! window.waitForEditorSize (w, h))
        {
            std::cerr << "editorshot: the editor did not reach " << w << " x " << h << " (it is "
                      << window.getEditorScreenBounds().toString() << ")\n";
            ++failures;
            continue;
        }

        // The pointer away from the editor, so no control shows its hover.
        const auto bounds = window.getEditorScreenBounds();
        vornaHost::xscreen::moveMouse (bounds.getBottomRight() + juce::Point<int> (40, 40));
        vornaHost::pumpMessages (600);
        const auto prefix = "editor-" + juce::String (percent);

        auto shoot = [&] (const juce::String& name) {
            const auto file = outFolder.getChildFile (name + ".png");

            if (writePng (vornaHost::xscreen::grab (bounds), file))
                std::cout << file.getFullPathName() << "\n";
            else
                ++failures;
        };

        shoot (prefix);

        // The logo opens the info panel; a second click closes it.
        vornaHost::xscreen::click (onScreen (bounds, percent, 80, 32));
        vornaHost::pumpMessages (600);
        shoot (prefix + "-info");
        vornaHost::xscreen::click (onScreen (bounds, percent, 80, 32));
        vornaHost::pumpMessages (400);

        // "+" opens the settings panel.
        vornaHost::xscreen::click (onScreen (bounds, percent, 479, 32));
        vornaHost::pumpMessages (600);
        shoot (prefix + "-settings");
        vornaHost::xscreen::click (onScreen (bounds, percent, 479, 32));
        vornaHost::pumpMessages (400);

        if (percent == 100)
            shootPresetDialogs ([&] (int x, int y) { vornaHost::xscreen::click (onScreen (bounds, percent, x, y)); },
                                [&] (const juce::String& name) { shoot (prefix + name); });
    }

    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    std::string home = "/tmp/vorna-editorshot-XXXXXX";

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0 || unsetenv ("XDG_CONFIG_HOME") != 0)
        return 1;

    int result = 1;

    {
        juce::ScopedJuceInitialiser_GUI gui;
        juce::StringArray args;

        for (int i = 1; i < argc; ++i)
            args.add (argv[i]);

        result = run (args);
    }

    juce::File (home).deleteRecursively();
    return result;
}
