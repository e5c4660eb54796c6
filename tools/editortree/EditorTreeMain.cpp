// editortree: builds VORNA's editor (as the processor makes it for a host, scaling host included) in a real
// window and prints its component tree: for every component its place among its parent's children (the
// z-order), class, name, bounds, visibility, a button's or label's text and its properties. It prints the tree at rest, with each panel
// open, with the preset menu, the A/B state menu and each preset dialog open. Run it under a virtual
// display (`xvfb-run -a -s "-screen 0 1920x1200x24"`). It drives the editor only as a user does (clicks
// and keys sent through the window), so one source builds against any version of the editor: the
// comparison script (compare.sh) builds it against an older commit too. With --pictures it also writes, for
// every state, the whole editor painted in-process (the outermost component, which holds the panels, the
// call-out menus and the dialogs) at scales 1 and 2 as "<state>-1x.png" and "<state>-2x.png": unlike a grab
// of the screen, a full paint does not depend on which parts repainted themselves last.
//
// Usage: vorna_editortree [--pictures <folder>] [scenario...]   (all scenarios when none is named)
//        vorna_editortree --pixels <png>    (writes the picture's size and decoded ARGB pixels to standard
//                                           output, to be hashed: PNG bytes may differ where pixels do not)

#include "processor/VornaAudioProcessor.h"
#include "processor/params/ParameterIds.h"
#include "ui/editor/rescale/InterfaceSizeSettings.h"
#include "ui/kit/PresetCalloutContent.h"

#include <cxxabi.h>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int settleMs = 700;

juce::String className (const juce::Component& c)
{
    const char* mangled = typeid (c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle (mangled, nullptr, nullptr, &status);
    juce::String name (status == 0 && demangled != nullptr ? demangled : mangled);
    std::free (demangled);
    return name;
}

juce::String propertiesText (const juce::NamedValueSet& properties)
{
    juce::StringArray entries;

    for (const auto& p : properties)
        entries.add (p.name.toString() + "=" + p.value.toString());

    entries.sort (false);
    return entries.joinIntoString (";");
}

// What a button or label shows: texts change with the state the editor follows.
juce::String shownText (const juce::Component& c)
{
    if (auto* button = dynamic_cast<const juce::Button*> (&c))
        return " text=\"" + button->getButtonText() + "\" on=" + juce::String (button->getToggleState() ? 1 : 0);

    if (auto* label = dynamic_cast<const juce::Label*> (&c))
        return " text=\"" + label->getText() + "\"";

    return {};
}

void dump (const juce::Component& c, const juce::String& path, int depth, std::ostream& out)
{
    out << juce::String::repeatedString ("  ", depth) << path << " " << className (c) << " name=\""
        << c.getName() << "\" id=\"" << c.getComponentID() << "\" bounds=" << c.getBounds().toString()
        << " visible=" << (c.isVisible() ? 1 : 0) << shownText (c) << " props={" << propertiesText (c.getProperties()) << "}\n";

    for (int i = 0; i < c.getNumChildComponents(); ++i)
        dump (*c.getChildComponent (i), path + "/" + juce::String (i), depth + 1, out);
}

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

template <typename Predicate>
juce::Component* findDescendant (juce::Component& root, Predicate&& matches)
{
    if (matches (root))
        return &root;

    for (auto* child : root.getChildren())
        if (auto* found = findDescendant (*child, matches))
            return found;

    return nullptr;
}

// One editor in a window of its own, driven through its window as a user would.
class Session
{
public:
    // percent: the interface size the editor opens at (saved where every new editor reads it).
    explicit Session (int percent)
    {
        nolRescale::InterfaceSizeSettings ("Rescale-VORNA").writePercent (percent);

        // The pointer to a corner of the screen, outside the window: a virtual display starts it in the
        // middle, over the controls of the larger sizes, which would then show their hover.
        const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
        juce::Desktop::setMousePosition (screen.getBottomRight() - juce::Point<int> (1, 1));
        processor.prepareToPlay (48000.0, 512);
        window.reset (processor.createEditor());
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        pump (100);
        window->toFront (true);
        pump (300);

        // The plug-in's own editor: the 512 x 528 design inside the scaling host.
        editor = findDescendant (*window, [] (juce::Component& c) {
            return className (c) == "VornaAudioProcessorEditor";
        });

        if (editor != nullptr)
            editor->grabKeyboardFocus();

        pump (settleMs);
    }

    ~Session()
    {
        if (window != nullptr && window->isOnDesktop())
            window->removeFromDesktop();

        window.reset();
        pump (300);
    }

    bool isValid() const { return editor != nullptr && window->getPeer() != nullptr; }

    void printTree (const juce::String& scenario, std::ostream& out)
    {
        pump (settleMs);
        showCaretsInOnePhase();
        out << "== " << scenario << "\n";
        dump (*window, "0", 0, out);
    }

    // The whole window painted into a picture at the given scale (what the editor shows, without the screen).
    juce::Image paint (float scale)
    {
        showCaretsInOnePhase();
        return window->createComponentSnapshot (window->getLocalBounds(), true, scale);
    }

    // A click at a point of the design (left, or right button).
    void clickAt (juce::Point<int> designPoint, bool right = false)
    {
        clickAtWindow (window->getLocalPoint (editor, designPoint), right);
    }

    void clickOn (juce::Component& c)
    {
        clickAtWindow (window->getLocalPoint (&c, c.getLocalBounds().getCentre()), false);
    }

    void key (const juce::KeyPress& k)
    {
        if (auto* peer = window->getPeer())
            peer->handleKeyPress (k);

        pump (50);
    }

    void type (const juce::String& text)
    {
        for (auto ch : text)
            key (juce::KeyPress ((int) ch, {}, ch));
    }

    // The row of the open preset menu of the given kind (and label, when given), or null.
    bool clickMenuRow (int kind, const juce::String& label = {})
    {
        auto* content = dynamic_cast<NolDialog::PresetCalloutContent*> (findDescendant (*window, [] (juce::Component& c) {
            return dynamic_cast<NolDialog::PresetCalloutContent*> (&c) != nullptr;
        }));

        if (content == nullptr)
            return false;

        const auto& rows = content->getVisibleRows();

        for (int i = 0; i < (int) rows.size(); ++i)
            if (rows[(size_t) i].kind == kind && (label.isEmpty() || rows[(size_t) i].label == label))
            {
                auto& list = content->getList();
                list.scrollToEnsureRowIsOnscreen (i);
                pump (100);
                const auto area = list.getRowPosition (i, true);
                clickAtWindow (window->getLocalPoint (&list, area.getCentre()), false);
                return true;
            }

        return false;
    }

    void setParameter (const char* id, float value)
    {
        if (auto* p = processor.getParameterState().getParameter (id))
            p->setValueNotifyingHost (value);
    }

private:
    // A text field's caret blinks on a timer: it is shown while its field has the focus, whatever the phase
    // of the blink, so that two runs print and paint the same.
    void showCaretsInOnePhase()
    {
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
            if (dynamic_cast<juce::CaretComponent*> (&c) != nullptr)
                if (auto* field = c.findParentComponentOfClass<juce::TextEditor>())
                    c.setVisible (field->hasKeyboardFocus (true));

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (*window);
    }

    void clickAtWindow (juce::Point<int> p, bool right)
    {
        auto* peer = window->getPeer();

        if (peer == nullptr)
            return;

        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        const auto send = [peer, p] (juce::ModifierKeys mods) {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };

        send ({});
        pump (20);
        send (juce::ModifierKeys (button));
        pump (20);
        send ({});
        pump (20);
        // The pointer leaves, so no control keeps a hover that depends on where it rests.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -50.0f, -50.0f }, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pump (50);
    }

    VornaAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    juce::Component* editor = nullptr;
};

// Points of the 512 x 528 design.
const juce::Point<int> logo { 80, 32 }, settingsToggle { 479, 32 }, presetDisplay { 256, 32 }, slotA { 403, 32 },
    slotB { 437, 32 };

struct Scenario
{
    juce::String name;
    std::function<void (Session&)> act;
    int percent = 100;
};

void savePresetNamed (Session& s, const juce::String& name)
{
    s.clickAt (presetDisplay);
    pump (400);
    s.clickMenuRow (PresetMenuRow::SavePreset);
    pump (400);
    s.type (name);
    s.key (juce::KeyPress (juce::KeyPress::returnKey));
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all {
        { "rest", [] (Session&) {} },
        { "info", [] (Session& s) { s.clickAt (logo); } },
        { "settings", [] (Session& s) { s.clickAt (settingsToggle); } },
        { "saturation", [] (Session& s) { s.type ("g"); } },
        { "settings-info",
          [] (Session& s) {
              s.clickAt (settingsToggle);
              pump (300);
              s.clickAt (logo);
          } },
        { "settings-saturation",
          [] (Session& s) {
              s.clickAt (settingsToggle);
              pump (300);
              s.type ("g");
          } },
        { "info-closed",
          [] (Session& s) {
              s.clickAt (logo);
              pump (400);
              s.clickAt (logo);
          } },
        { "bypassed", [] (Session& s) { s.setParameter (nolSig::ParamIds::bypassOn, 1.0f); } },
        { "slot-b", [] (Session& s) { s.clickAt (slotB); } },
        { "preset-menu", [] (Session& s) { s.clickAt (presetDisplay); } },
        { "preset-menu-key", [] (Session& s) { s.type ("p"); } },
        { "state-menu-a", [] (Session& s) { s.clickAt (slotA, true); } },
        { "state-menu-b", [] (Session& s) { s.clickAt (slotB, true); } },
        { "save-dialog",
          [] (Session& s) {
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::SavePreset);
          } },
        { "save-invalid-name", [] (Session& s) { savePresetNamed (s, "con"); } },
        { "saved-user-preset", [] (Session& s) { savePresetNamed (s, "lead"); } },
        { "overwrite-question", [] (Session& s) { savePresetNamed (s, "lead"); } },
        { "preset-menu-user",
          [] (Session& s) {
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::Preset, "lead");
              pump (400);
              s.clickAt (presetDisplay);
          } },
        { "delete-question",
          [] (Session& s) {
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::Preset, "lead");
              pump (400);
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::DeleteCurrentPreset);
          } },
        { "deleted",
          [] (Session& s) {
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::Preset, "lead");
              pump (400);
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::DeleteCurrentPreset);
              pump (400);
              s.key (juce::KeyPress (juce::KeyPress::returnKey));
          } },
        { "factory-delete-refused",
          [] (Session& s) {
              s.clickAt (presetDisplay);
              pump (400);
              s.clickMenuRow (PresetMenuRow::DeleteCurrentPreset);
          } },
    };

    // The other interface sizes, at rest and with each panel open.
    for (int percent : { 75, 150, 200 })
        for (size_t i = 0; i < 4; ++i)
            all.push_back ({ all[i].name + "-" + juce::String (percent), all[i].act, percent });

    return all;
}

int writePixels (const juce::File& file)
{
    const auto image = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);

    if (! image.isValid())
    {
        std::cerr << "editortree: not a picture: " << file.getFullPathName() << "\n";
        return 1;
    }

    std::cout << image.getWidth() << "x" << image.getHeight() << "\n";
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto argb = data.getPixelColour (x, y).getARGB();
            const char bytes[] = { (char) (argb >> 24), (char) (argb >> 16), (char) (argb >> 8), (char) argb };
            std::cout.write (bytes, sizeof (bytes));
        }

    return std::cout.good() ? 0 : 1;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return image.isValid() && stream.openedOk() && png.writeImageToStream (image, stream);
}

int run (juce::StringArray wanted)
{
    int failures = 0;
    juce::File pictures;

    if (const int flag = wanted.indexOf ("--pictures"); flag >= 0 && flag + 1 < wanted.size())
    {
        pictures = juce::File::getCurrentWorkingDirectory().getChildFile (wanted[flag + 1]);
        wanted.removeRange (flag, 2);

        if (! pictures.createDirectory())
        {
            std::cerr << "editortree: cannot make " << pictures.getFullPathName() << "\n";
            return 1;
        }
    }

    for (auto& [name, act, percent] : scenarios())
    {
        if (! wanted.isEmpty() && ! wanted.contains (name))
            continue;

        Session session (percent);

        if (! session.isValid())
        {
            std::cerr << "editortree: no editor in a window for " << name << " (is there a display?)\n";
            ++failures;
            continue;
        }

        act (session);
        session.printTree (name, std::cout);

        if (pictures != juce::File())
            for (int scale : { 1, 2 })
                if (! writePng (session.paint ((float) scale), pictures.getChildFile (name + "-" + juce::String (scale) + "x.png")))
                {
                    std::cerr << "editortree: cannot write the picture of " << name << " at scale " << scale << "\n";
                    ++failures;
                }
    }

    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    std::string home = "/tmp/vorna-editortree-XXXXXX";

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0)
        return 1;

    int result = 1;

    {
        juce::ScopedJuceInitialiser_GUI gui;
        juce::StringArray wanted;

        for (int i = 1; i < argc; ++i)
            wanted.add (argv[i]);

        if (wanted[0] == "--pixels" && wanted.size() == 2)
        {
            result = writePixels (juce::File (wanted[1]));
        }
        else
        {
            result = run (wanted);
        }
    }

    juce::File (home).deleteRecursively();
    return result;
}
