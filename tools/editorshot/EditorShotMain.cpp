// editorshot: opens the built VORNA.vst3's editor in a real window (run it under a virtual display, for
// example `xvfb-run -a -s "-screen 0 1920x1200x24"`) and writes PNG files of it at every interface size,
// with the info panel and the settings panel open, and at 100 % with the preset menu, the save dialog
// refusing a name and the delete question.
//
// Usage: editorshot --out <folder> [--plugin <VORNA.vst3>]
//
// Without --plugin it opens $VORNA_VST3_PATH when set, else the VORNA.vst3 built beside it, else
// ~/.vst3/VORNA.vst3. It runs under a temporary HOME, so the interface size it sets never reaches the user's
// own settings; the module and the output folder are found before HOME changes.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "XScreen.h"
#include "processor/platform/Platform.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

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

// Compares two pictures of one size by their pixel bytes: 0 when equal, else the sign of the first difference.
int comparePixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (const int c = std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)))
            return c;

    return 0;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    return a.isValid() && b.isValid() && a.getBounds() == b.getBounds() && a.getFormat() == b.getFormat() && comparePixels (a, b) == 0;
}

// The area's pixels once every animation is at rest, watched for restMs: fades, hovers and menus that slide
// in show a new picture every frame until they end. A text field's caret never rests; it blinks between
// two pictures, of which the one with the lower pixel bytes is taken, so that two runs agree whatever the
// blink's phase. A null image when the area still moves after timeoutMs.
juce::Image grabAtRest (juce::Rectangle<int> area, int restMs = 1200, int timeoutMs = 15000)
{
    struct Shown
    {
        juce::uint32 since;
        juce::Image picture;
    };

    const auto start = juce::Time::getMillisecondCounter();
    std::vector<Shown> shown { { start, vornaHost::xscreen::grab (area) } };

    for (;;)
    {
        vornaHost::pumpMessages (30);
        auto picture = vornaHost::xscreen::grab (area);
        const auto now = juce::Time::getMillisecondCounter();

        if (! picture.isValid())
            return {};

        if (! samePixels (picture, shown.back().picture))
            shown.push_back ({ now, picture });

        // What was shown during the last restMs.
        size_t first = shown.size() - 1;

        while (first > 0 && shown[first].since > now - (juce::uint32) restMs)
            --first;

        std::vector<juce::Image> distinct;

        for (size_t i = first; i < shown.size(); ++i)
            if (std::none_of (distinct.begin(), distinct.end(), [&] (const juce::Image& d) { return samePixels (d, shown[i].picture); }))
                distinct.push_back (shown[i].picture);

        const size_t changes = shown.size() - 1 - first;
        const bool waitedLongEnough = now - start >= (juce::uint32) restMs;

        if (waitedLongEnough && changes == 0)
            return picture;

        if (waitedLongEnough && changes >= 2 && distinct.size() == 2)
            return comparePixels (distinct[0], distinct[1]) < 0 ? distinct[0] : distinct[1];

        if (now - start >= (juce::uint32) timeoutMs)
            return {};
    }
}

// The editor's picture at rest: the pointer away from it (no hover), every animation finished, then the
// whole area exposed, drawn anew and left to rest again. Some pictures still differ between runs in single
// columns of pixels at the edges of parts that repainted themselves (the meters, the top bar's arrows);
// compare.sh therefore records each build twice.
juce::Image restingPicture (juce::Rectangle<int> area)
{
    vornaHost::xscreen::moveMouse (area.getBottomRight() + juce::Point<int> (40, 40));

    if (! grabAtRest (area).isValid())
        return {};

    vornaHost::xscreen::exposeArea (area);
    return grabAtRest (area);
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

// A path given on the command line, relative to the current folder unless absolute.
juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The module to open; an empty file, after saying where it looked, when there is none. Uses HOME, so it
// runs before HOME is replaced.
juce::File findPlugin (const juce::StringArray& args)
{
    if (const auto given = argumentAfter (args, "--plugin", {}); given.isNotEmpty())
        return fileFromArgument (given);

    if (juce::SystemStats::getEnvironmentVariable ("VORNA_VST3_PATH", {}).isNotEmpty())
        return vornaHost::findVornaBundle();

    const juce::File built (VORNA_BUILT_VST3);
    const auto installed = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/VORNA.vst3");

    for (const auto& candidate : { built, installed })
        if (candidate.isDirectory())
            return candidate;

    std::cerr << "editorshot: no VORNA.vst3 at " << built.getFullPathName() << " (build the target VORNA_VST3) nor at "
              << installed.getFullPathName() << "; pass --plugin <path to VORNA.vst3>\n";
    return {};
}

int run (const juce::File& outFolder, const juce::File& bundle)
{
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

            const auto picture = restingPicture (bounds);

            if (! picture.isValid())
                std::cerr << "editorshot: " << name << " did not come to rest\n";

            if (writePng (picture, file))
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
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto outFolder = fileFromArgument (argumentAfter (args, "--out", "."));
    const auto bundle = findPlugin (args);

    if (bundle == juce::File())
        return 1;

    std::string home = "/tmp/vorna-editorshot-XXXXXX";

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0 || unsetenv ("XDG_CONFIG_HOME") != 0)
        return 1;

    int result = 1;

    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = run (outFolder, bundle);
    }

    juce::File (home).deleteRecursively();
    return result;
}
