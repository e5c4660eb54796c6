// firstopen: how long the first editor of a process takes to show, VORNA's beside the floor plug-in's (a
// do-nothing JUCE plug-in with the generic editor, tools/floorplugin/). Run it under a display, for example
// `xvfb-run -a -s "-screen 0 1920x1200x24"`.
//
// Usage: firstopen [--rounds 9] [--opens 3] [--plugin <VORNA.vst3>] [--floor <VornaFloor.vst3>]
//        firstopen --child --plugin <bundle> [--opens 3]
//
// Every measurement is a fresh process (the first open of a process is the one that counts), under a
// temporary HOME; the two plug-ins alternate, and which goes first alternates by round. In each process the
// bundle is loaded and one instance made (not timed as an open), then the editor is opened --opens times.
// An open is timed from createEditorIfNeeded through adding it to a desktop window and showing that window,
// until the editor's pixels at twelve points of its area show their settled colours (the first complete
// paint, read back from the screen between message-loop turns, about every millisecond). Printed: each
// round's figures, then the medians of the first open, of the later opens, and of their phases.

#include "HostedEditorWindow.h"
#include "PixelProbe.h"
#include "PluginHost.h"
#include "XScreen.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
constexpr int settleMs = 400;  // the pixels count as settled when they stayed the same this long
constexpr int giveUpMs = 3000; // an open that shows nothing by then is reported as not painted
constexpr int betweenOpensMs = 300;

juce::String argumentAfter (const juce::StringArray& args, const juce::String& flag, const juce::String& fallback)
{
    const int index = args.indexOf (flag);
    return (index >= 0 && index + 1 < args.size()) ? args[index + 1] : fallback;
}

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

struct OpenTiming
{
    double createMs = 0.0; // createEditorIfNeeded
    double showMs = 0.0;   // the editor in a desktop window, made visible
    double totalMs = 0.0;  // from the start until the settled pixels first showed
    bool painted = false;
};

// Twelve points inside the editor's area, away from its edges.
std::vector<juce::Point<int>> probePoints (juce::Rectangle<int> area)
{
    std::vector<juce::Point<int>> points;

    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            points.push_back (area.getPosition() + juce::Point<int> (area.getWidth() * column / 5, area.getHeight() * row / 4));

    return points;
}

OpenTiming openOnce (juce::AudioPluginInstance& plugin, const PixelProbe& probe)
{
    OpenTiming timing;
    juce::Component window;

    const double start = nowMs();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    timing.createMs = nowMs() - start;

    if (editor == nullptr)
        return timing;

    window.addAndMakeVisible (*editor);
    window.setBounds (16, 16, juce::jmax (1, editor->getWidth()), juce::jmax (1, editor->getHeight()));
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    timing.showMs = nowMs() - start;

    const auto points = probePoints (window.getScreenBounds());
    const auto before = probe.read (points);
    std::vector<std::pair<double, std::vector<juce::uint32>>> samples;
    double lastChange = nowMs();

    while (nowMs() - start < giveUpMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        auto values = probe.read (points);

        if (samples.empty() || values != samples.back().second)
            lastChange = nowMs();

        samples.emplace_back (nowMs() - start, std::move (values));

        if (samples.back().second != before && nowMs() - lastChange >= settleMs)
            break;
    }

    const auto& settled = samples.back().second;
    timing.painted = settled != before;

    for (const auto& [at, values] : samples)
    {
        if (values == settled)
        {
            timing.totalMs = at;
            break;
        }
    }

    window.removeChildComponent (editor.get());
    editor.reset();
    window.removeFromDesktop();
    return timing;
}

int runChild (const juce::StringArray& args)
{
    const juce::File bundle (argumentAfter (args, "--plugin", {}));
    const int opens = juce::jmax (1, argumentAfter (args, "--opens", "3").getIntValue());

    vornaHost::xscreen::ignoreXErrors();
    PixelProbe probe;

    if (! probe.isOpen())
    {
        std::cerr << "firstopen: no display (run it under xvfb-run)\n";
        return 1;
    }

    juce::String error;
    auto loaded = vornaHost::loadPlugin (bundle, 48000.0, 512, error);

    if (loaded.instance == nullptr)
    {
        std::cerr << "firstopen: " << error << "\n";
        return 1;
    }

    for (int i = 0; i < opens; ++i)
    {
        const auto timing = openOnce (*loaded.instance, probe);

        if (! timing.painted)
        {
            std::cerr << "firstopen: the editor of " << bundle.getFileName() << " showed nothing\n";
            return 1;
        }

        std::cout << "open " << i << " " << timing.createMs << " " << timing.showMs << " " << timing.totalMs << "\n";
        vornaHost::pumpMessages (betweenOpensMs);
    }

    loaded.instance.reset();
    return 0;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

struct Figures
{
    std::vector<double> firstCreate, firstShow, firstTotal, laterCreate, laterTotal;
};

// One fresh process; false when it failed. Adds its opens to `figures`.
bool measureInChild (const juce::File& bundle, int opens, Figures& figures, double& firstTotal)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;

    if (! child.start (juce::StringArray { self.getFullPathName(), "--child", "--plugin", bundle.getFullPathName(),
                                           "--opens", juce::String (opens) }))
        return false;

    const auto output = child.readAllProcessOutput();

    if (child.waitForProcessToFinish (60000) && child.getExitCode() != 0)
    {
        std::cerr << output;
        return false;
    }

    int seen = 0;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", {});

        if (fields.size() != 5 || fields[0] != "open")
            continue;

        const int index = fields[1].getIntValue();
        const double create = fields[2].getDoubleValue(), show = fields[3].getDoubleValue(), total = fields[4].getDoubleValue();

        if (index == 0)
        {
            figures.firstCreate.push_back (create);
            figures.firstShow.push_back (show);
            figures.firstTotal.push_back (total);
            firstTotal = total;
        }
        else
        {
            figures.laterCreate.push_back (create);
            figures.laterTotal.push_back (total);
        }

        ++seen;
    }

    return seen == opens;
}

void printSummary (const juce::String& name, const Figures& f)
{
    std::cout << name << ": first open " << median (f.firstTotal) << " ms (createEditor " << median (f.firstCreate)
              << ", shown " << median (f.firstShow) << "), later opens " << median (f.laterTotal) << " ms (createEditor "
              << median (f.laterCreate) << ")\n";
}

int runRounds (const juce::StringArray& args)
{
    const auto buildFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory().getParentDirectory();
    const juce::File vorna (argumentAfter (args, "--plugin", buildFolder.getChildFile ("VORNA_artefacts/Release/VST3/VORNA.vst3").getFullPathName()));
    const juce::File floor (argumentAfter (args, "--floor", buildFolder.getChildFile ("tools/floorplugin/VornaFloor_artefacts/Release/VST3/VornaFloor.vst3").getFullPathName()));
    const int rounds = juce::jmax (1, argumentAfter (args, "--rounds", "9").getIntValue());
    const int opens = juce::jmax (1, argumentAfter (args, "--opens", "3").getIntValue());

    std::map<juce::String, Figures> figures;
    const std::vector<std::pair<juce::String, juce::File>> plugins { { "VORNA", vorna }, { "floor", floor } };

    std::cout << "first open, ms (" << rounds << " rounds, " << opens << " opens per process)\n";

    for (int round = 0; round < rounds; ++round)
    {
        std::cout << "round " << round + 1 << ":";

        for (int i = 0; i < 2; ++i)
        {
            const auto& [name, bundle] = plugins[(size_t) ((i + round) % 2)];
            double first = 0.0;

            if (! measureInChild (bundle, opens, figures[name], first))
            {
                std::cerr << "\nfirstopen: measuring " << bundle.getFullPathName() << " failed\n";
                return 1;
            }

            std::cout << " " << name << " " << first;
        }

        std::cout << "\n";
    }

    printSummary ("VORNA", figures["VORNA"]);
    printSummary ("floor", figures["floor"]);
    const double floorFirst = median (figures["floor"].firstTotal);
    std::cout << "VORNA / floor, first open: " << (floorFirst > 0.0 ? median (figures["VORNA"].firstTotal) / floorFirst : 0.0) << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (! args.contains ("--child"))
        return runRounds (args);

    // A temporary HOME, so neither plug-in reads or writes the user's own settings.
    std::string home = "/tmp/vorna-firstopen-XXXXXX";

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0)
        return 1;

    int result = 1;

    {
        const juce::ScopedJuceInitialiser_GUI gui;
        result = runChild (args);
    }

    juce::File (home).deleteRecursively();
    return result;
}
