// The dialog kit's gallery sheets: dialogs as the editor shows them (over the pedal, dimmed) and the preset
// menu's list.

#include "GallerySheet.h"

#include "BinaryData.h"
#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/PresetCalloutContent.h"
#include "ui/kit/PresetNameContent.h"

namespace
{
// The editor window's size. Each scene is made this size and fills one cell of it.
constexpr int editorWidth = 512;
constexpr int editorHeight = 528;

// The editor's artwork with something shown over it.
class EditorScene : public juce::Component
{
public:
    EditorScene() { setSize (editorWidth, editorHeight); }

    void paint (juce::Graphics& g) override
    {
        // Stretches the whole pedal background over the scene. The image cache hands back the
        // decoded image, so painting again doesn't decode it again.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (juce::ImageCache::getFromMemory (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize),
                     getLocalBounds().toFloat());
    }
};

// A dialog fully faded in over the editor, with the dialog look on its host as the editor installs it.
class DialogScene : public EditorScene
{
public:
    // The host takes the content with a null second argument. Its look-and-feel is then pointed at
    // the content's own, which the content owns, so it lives as long as the host's content.
    explicit DialogScene (std::unique_ptr<NolDialog::NolModalContent> content)
        : host (std::move (content), nullptr)
    {
        host.setLookAndFeel (&host.getContent()->lookAndFeel);
        // Full content alpha and dim level put the fade-in at its end, so a snapshot shows the
        // settled dialog rather than a first frame.
        host.contentHolder->setAlpha (1.0f);
        host.dimLevel = 1.0f;
        addAndMakeVisible (host);
        // The host covers the whole scene, so the dim lies over all of the artwork.
        host.setBounds (getLocalBounds());
    }

    NolDialog::EmbeddedDialogHost host;
};

// The preset menu where the editor opens it, under the preset bar.
class PresetMenuScene : public EditorScene
{
public:
    // Only the rows, the delete flag and the section states are passed; every other argument is
    // null.
    PresetMenuScene (std::vector<PresetMenuRow> rows, bool canDelete, std::shared_ptr<PresetSectionStates> sections)
        : content (std::move (rows), nullptr, nullptr, nullptr, canDelete, std::move (sections), nullptr)
    {
        // The width is forced to 406 and the content's own height is kept, then the content is
        // placed at 54, 55 in the scene.
        content.setSize (406, content.getHeight());
        addAndMakeVisible (content);
        content.setTopLeftPosition (54, 55);
    }

    NolDialog::PresetCalloutContent content;
};

std::unique_ptr<GallerySheet> dialogs()
{
    // Each 512-pixel scene is centred in a 522-pixel cell, leaving 5 pixels on each side, with
    // three scenes to a row.
    auto sheet = std::make_unique<GallerySheet> (editorWidth + 10, editorHeight, 3);

    sheet->add (std::make_unique<DialogScene> (std::make_unique<NolDialog::ConfirmContent> (
                    "Overwrite Preset", "\"Velvet Lead\" already exists. Overwrite it?", "OVERWRITE", "CANCEL")),
                "confirm", editorWidth, editorHeight);

    sheet->add (std::make_unique<DialogScene> (std::make_unique<NolDialog::PresetNameContent> (
                    "Save Preset", "This preset name can't be used. Please choose another name.", "con")),
                "preset name with an error", editorWidth, editorHeight);

    // The sentence is repeated 16 times so the message is longer than the dialog can show at once,
    // which the caption names as scrolling.
    sheet->add (std::make_unique<DialogScene> (std::make_unique<NolDialog::ConfirmContent> (
                    "Delete Preset",
                    "We couldn't delete this preset. Please try again. " + juce::String::repeatedString ("The folder may be read-only or in use by another program. ", 16),
                    "OK", "")),
                "report that scrolls", editorWidth, editorHeight);

    return sheet;
}

// Builds a row in the aggregate order kind, key, label, current. Headers, separators and action
// rows leave key and label empty, except that headers carry a section key.
PresetMenuRow row (int kind, const juce::String& key = {}, const juce::String& label = {}, bool current = false)
{
    return { kind, key, label, current };
}

std::vector<PresetMenuRow> menuRows()
{
    // Positions in this list matter, because presetList picks rows by index: 3 is Heat, the
    // current row, and 9 is User/Live/Lead.
    return { row (PresetMenuRow::SectionHeader, "Factory", "FACTORY"),
             row (PresetMenuRow::Preset, "Factory/Default", "Default"),
             row (PresetMenuRow::Preset, "Factory/Classic OD", "Classic OD"),
             row (PresetMenuRow::Preset, "Factory/Heat", "Heat", true),
             row (PresetMenuRow::Preset, "Factory/Midnight Sauce", "Midnight Sauce"),
             row (PresetMenuRow::SectionHeader, "Live", "LIVE"),
             row (PresetMenuRow::Preset, "Live/Crunch", "Crunch"),
             row (PresetMenuRow::SectionHeader, "User", "USER"),
             row (PresetMenuRow::Preset, "User/Alpha", "Alpha"),
             row (PresetMenuRow::Preset, "User/Live/Lead", "Lead"),
             row (PresetMenuRow::Preset, "User/A long name typed by someone who likes long names", "A long name typed by someone who likes long names"),
             row (PresetMenuRow::Separator),
             row (PresetMenuRow::SavePreset),
             row (PresetMenuRow::DeleteCurrentPreset) };
}

std::unique_ptr<GallerySheet> presetList()
{
    auto sheet = std::make_unique<GallerySheet> (editorWidth + 10, editorHeight, 3);
    // A lambda rather than one shared object, so each scene gets its own state map, with Live set
    // to false.
    const auto liveFolded = [] { return std::make_shared<PresetSectionStates> (PresetSectionStates { { "Live", false } }); };

    auto& hovered = sheet->add (std::make_unique<PresetMenuScene> (menuRows(), false, liveFolded()),
                                "sections, current, hovered Alpha", editorWidth, editorHeight);
    // The caption names Alpha. With Live's single Crunch row folded away, the visible rows count
    // from the Factory header at 0 to the User header at 6, which puts Alpha at 7.
    hovered.content.getList().hoveredRow = 7;

    auto& warned = sheet->add (std::make_unique<PresetMenuScene> (menuRows(), false, liveFolded()),
                               "factory update warning", editorWidth, editorHeight);
    warned.content.setFactoryUpdateWarning (true);

    auto userCurrent = menuRows();
    // These indices count the full, unfolded list: the current mark moves from Heat at 3 to Lead
    // at 9.
    userCurrent[3].isCurrent = false;
    userCurrent[9].isCurrent = true;
    // Delete is enabled here, and an empty state map leaves every section open.
    sheet->add (std::make_unique<PresetMenuScene> (userCurrent, true, std::make_shared<PresetSectionStates>()),
                "user preset current, all open", editorWidth, editorHeight);

    return sheet;
}
} // namespace

std::vector<GalleryEntry> getDialogGalleryEntries()
{
    // Each name becomes a file stem, and make builds a fresh sheet each time it is called.
    return {
        { "dialogs", dialogs },
        { "preset-list", presetList },
    };
}
