// The preset menu: grouping and orders, the rows and height, the call-out under the preset display, sections
// kept across openings, the current preset, the factory warning and the reopen guard.

#include "PresetEditorTestSupport.h"

#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/PresetMenuModel.h"
#include "ui/editor/presets/PresetTags.h"

#include <thread>

using vornaTest::PresetEditorFixture;

namespace
{
using PresetMenu = PresetEditorFixture;

// Pairs each tag with the text after its last slash as the display name, so "User/Live/Lead"
// becomes ("User/Live/Lead", "Lead") and "User/" gets an empty name; buildRows then groups and
// sorts these entries.
std::vector<PresetListEntry> entriesFor (const juce::StringArray& tags)
{
    std::vector<PresetListEntry> list;

    for (const auto& tag : tags)
        list.push_back ({ tag, tag.fromLastOccurrenceOf ("/", false, false) });

    return list;
}

// The rows as text: "[FOLDER]", "Name", "*Name" for the current preset, "-", "save", "delete".
juce::StringArray describe (const std::vector<PresetMenuRow>& rows)
{
    juce::StringArray out;

    for (const auto& row : rows)
    {
        switch (row.kind)
        {
            case PresetMenuRow::SectionHeader:
                out.add ("[" + row.label + "]");
                break;
            case PresetMenuRow::Preset:
                out.add ((row.isCurrent ? "*" : "") + row.label);
                break;
            case PresetMenuRow::Separator:
                out.add ("-");
                break;
            case PresetMenuRow::SavePreset:
                out.add ("save");
                break;
            // Any kind not matched above prints as "delete", which is how the delete row appears
            // in the expected strings.
            default:
                out.add ("delete");
                break;
        }
    }

    return out;
}

// Clicks the first visible row that matches, as the list does; false when there is none.
bool clickRow (NolDialog::PresetCalloutContent& content, const std::function<bool (const PresetMenuRow&)>& match)
{
    const auto& rows = content.getVisibleRows();
    const auto row = std::find_if (rows.begin(), rows.end(), match);

    if (row == rows.end())
        return false;

    const auto now = juce::Time::getCurrentTime();
    // The event is a single click at (0, 0), stamped now, with the content as both the event
    // component and the originating one; listBoxItemClicked acts on the row from it.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &content, &content, now, {}, now, 1, false);
    // The index is the row's place among the visible rows, so rows of a collapsed section are not
    // counted.
    content.listBoxItemClicked ((int) (row - rows.begin()), event);
    return true;
}

TEST (PresetMenuRows, GroupAndOrderFoldersAndPresets)
{
    struct Case
    {
        const char* what;
        juce::StringArray tags;
        juce::String current;
        juce::String expected;
    };

    // Each case gives the tags, the current tag and the expected rows as one string. In the first,
    // FACTORY leads with Default, then Classic OD before Heat. USER holds Alpha, Lead and zeta:
    // Lead comes from the nested Live folder, and zeta follows Alpha despite its lower case.
    const Case cases[] = {
        { "factory and user, Default first, names ignore case, nested folders join their top folder",
          { "Factory/Heat", "Factory/Default", "Factory/Classic OD", "User/zeta", "User/Alpha", "User/Live/Lead" },
          "User/Alpha",
          "[FACTORY] Default Classic OD Heat [USER] *Alpha Lead zeta - save delete" },
        { "numbers sort by value; other folders naturally after Factory",
          { "User/Bass 10", "User/Bass 2", "Beta/One", "Factory/Default", "alpha/Two" },
          "",
          "[FACTORY] Default [ALPHA] Two [BETA] One [USER] Bass 2 Bass 10 - save delete" },
        { "the current preset is found whatever its letter case",
          { "Factory/Default", "Factory/Heat" },
          "factory/heat",
          "[FACTORY] Default *Heat - save delete" },
        { "no presets at all: only the actions", {}, "", "- save delete" },
        { "tags without a folder or a name are left out",
          { "Loose", "/Lead", "User/", "User/Kept" },
          "",
          "[USER] Kept - save delete" },
        { "a user folder without a factory one", { "User/B", "User/a" }, "", "[USER] a B - save delete" },
    };

    // Rows are joined with spaces, so a label such as "Classic OD" reads as two words in the
    // expected text; the case description is printed on failure.
    for (const auto& c : cases)
        EXPECT_EQ (describe (nolPresetMenu::buildRows (entriesFor (c.tags), c.current)).joinIntoString (" "), c.expected)
            << c.what;
}

TEST (PresetMenuRows, HeightFollowsTheVisibleRowsUpToFourteen)
{
    juce::StringArray tags;

    for (int i = 1; i <= 10; ++i)
        tags.add ("Factory/F" + juce::String (i));

    for (int i = 1; i <= 20; ++i)
        tags.add ("User/U" + juce::String (i));

    // Ten factory and twenty user presets give 35 rows: two headers, 30 presets, the separator and
    // the save and delete rows.
    const auto rows = nolPresetMenu::buildRows (entriesFor (tags), {});

    struct Case
    {
        PresetSectionStates states;
        int visible;
        int height;
    };

    // Collapsing User hides its 20 rows (35 to 15), and collapsing both leaves the two headers and
    // the three actions (5). Heights fit 28 px per row plus 8, so 5 rows give 148 and 3 give 92.
    // 15 or 35 rows are capped at 400, which is 14 rows (14 × 28 + 8).
    const Case cases[] = {
        { {}, 35, 400 },
        { { { "User", false } }, 15, 400 },
        { { { "User", false }, { "Factory", false } }, 5, 148 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (nolPresetMenu::countVisibleRows (rows, c.states), c.visible);
        EXPECT_EQ (nolPresetMenu::menuHeight (c.visible), c.height);
    }

    EXPECT_EQ (nolPresetMenu::menuHeight (3), 92);
}

TEST (PresetMenuRows, OnlyTagsOutsideUserAreFactoryTags)
{
    // Only a top folder spelled exactly "User" makes a user tag, so "user/Lead" counts as factory,
    // while "  User/Lead " with spaces around it still counts as user. A backslash separates the
    // folder as a slash does, and tags with no folder, the empty one included, are not factory.
    const std::pair<const char*, bool> cases[] = {
        { "Factory/Heat", true },
        { "Factory/Default", true },
        { "Beta/One", true },
        { "User/Lead", false },
        { "  User/Lead ", false },
        { "user/Lead", true },
        { "Lead", false },
        { "", false },
        { "Factory\\Heat", true },
    };

    for (const auto& [tag, factory] : cases)
        EXPECT_EQ (nolPresetTags::isFactoryPresetTag (tag), factory) << tag;
}

TEST_F (PresetMenu, ListsThePresetFoldersOnDisk)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File& root)> prepare;
        juce::String expected;
    };

    // The shipped factory presets as the menu shows them, Default first and the rest in name
    // order.
    const auto factory = "[FACTORY] Default Classic OD Grind-y Bass Heat Kick Attack Midnight Sauce Old Radio FX "
                         "Solo Sizzler Velvet Grind Vintage Overheads";

    const Case cases[] = {
        { "factory only", [] (const juce::File&) {}, juce::String (factory) + " - save delete" },
        { "user presets, nested folders and natural order",
          [this] (const juce::File& root) {
              // Lead is saved in a nested Live folder yet is expected under USER, after Bass 2 and
              // Bass 10, which sort by number.
              saveUserPresetFile ("Bass 10");
              saveUserPresetFile ("Bass 2");
              saveUserPresetFile ("Live/Lead");
              // A Beta folder beside Factory and User becomes its own section, placed after
              // FACTORY and before USER.
              root.getChildFile ("Beta").createDirectory();
              root.getChildFile ("Beta/One.nol").replaceWithText ("<x/>");
          },
          juce::String (factory) + " [BETA] One [USER] Bass 2 Bass 10 Lead - save delete" },
        { "a missing user folder, a file that is not a preset and a file in the root",
          [this] (const juce::File& root) {
              // With the user folder gone there is no USER section, and neither a .txt file in
              // Factory nor a .nol file straight under the root adds a row.
              store().userDir.deleteRecursively();
              root.getChildFile ("Factory/notes.txt").replaceWithText ("hi");
              root.getChildFile ("Loose.nol").replaceWithText ("<x/>");
          },
          juce::String (factory) + " - save delete" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from an empty user folder and no Beta folder, so files made by one case
        // do not show up in the next.
        store().userDir.deleteRecursively();
        store().userDir.createDirectory();
        store().rootDir.getChildFile ("Beta").deleteRecursively();
        c.prepare (store().rootDir);

        // The list is rescanned from disk before the menu opens, so the rows reflect what prepare
        // just wrote.
        EditorAccess::navigator (*editor).refreshPresetList();
        EditorAccess::presetMenu (*editor).showPresetMenu();
        auto* content = menuContent();
        ASSERT_NE (content, nullptr) << c.what;
        // Default is the current preset.
        EXPECT_EQ (describe (content->getVisibleRows()).joinIntoString (" "), c.expected.replace ("Default", "*Default"))
            << c.what;
        // Closing here lets the next case open a new menu.
        EditorAccess::presetMenu (*editor).closeOpenMenus();
    }

    // Files the third case left in the root and in Factory are removed, so other tests see only
    // the shipped presets.
    store().rootDir.getChildFile ("Loose.nol").deleteFile();
    store().rootDir.getChildFile ("Factory/notes.txt").deleteFile();
}

TEST_F (PresetMenu, OpensUnderThePresetDisplayWithTheTopBarLocked)
{
    show(); // a box in a process without the focus dismisses itself
    EditorAccess::presetMenu (*editor).showPresetMenu();
    // The SafePointer becomes null once the box is deleted, which lets the test follow the box's
    // lifetime after closing.
    juce::Component::SafePointer<juce::CallOutBox> box (dynamic_cast<juce::CallOutBox*> (EditorAccess::presetCallout (*editor).getComponent()));
    ASSERT_NE (box, nullptr);
    vornaTest::runTimersDueWithin (60); // the box has been put back at its anchor
    ASSERT_NE (box, nullptr);

    // The box sits 80 px left of the previous-preset button and 6 px below the preset display, 406
    // px wide, drawn with the editor's call-out look and feel, and the display keeps menuHoverLock
    // set while it is open.
    EXPECT_EQ (box->getBounds().getTopLeft(), juce::Point<int> (EditorAccess::prevPresetButton (*editor).getX() - 80, EditorAccess::presetDisplay (*editor).getBottom() + 6));
    EXPECT_EQ (box->getWidth(), 406);
    EXPECT_EQ (&box->getLookAndFeel(), EditorAccess::calloutLookAndFeel (*editor).get());
    EXPECT_TRUE ((bool) EditorAccess::presetDisplay (*editor).getProperties()["menuHoverLock"]);

    // Closing clears the editor's reference and the hover lock at once, but the box itself is
    // deleted later by a posted message. Before that it already uses a look and feel other than
    // the editor's, and pumping the message loop lets the deletion through.
    EditorAccess::presetMenu (*editor).closeOpenMenus();
    EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EXPECT_FALSE ((bool) EditorAccess::presetDisplay (*editor).getProperties()["menuHoverLock"]);
    ASSERT_NE (box, nullptr) << "dismissed through a posted message";
    EXPECT_NE (&box->getLookAndFeel(), EditorAccess::calloutLookAndFeel (*editor).get()) << "the box lets go of the editor's look";
    EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }));
}

TEST_F (PresetMenu, CollapsedSectionsStayCollapsedAtTheNextOpening)
{
    saveUserPresetFile ("Lead");
    EditorAccess::navigator (*editor).refreshPresetList();
    EditorAccess::presetMenu (*editor).showPresetMenu();
    auto* content = menuContent();
    ASSERT_NE (content, nullptr);

    const auto& rows = content->getVisibleRows();
    // The first header is FACTORY, since that section comes first; the next opening must remember
    // that it is collapsed.
    const auto factoryHeader = *std::find_if (rows.begin(), rows.end(), [] (const PresetMenuRow& r) { return r.kind == PresetMenuRow::SectionHeader; });
    content->toggleSection (factoryHeader);
    // The test waits until the first box is deleted, so the second opening does not run while it
    // still exists.
    juce::Component::SafePointer<juce::Component> firstBox (EditorAccess::presetCallout (*editor).getComponent());
    EditorAccess::presetMenu (*editor).closeOpenMenus();
    ASSERT_TRUE (pumpUntil ([&] { return firstBox == nullptr; }));

    EditorAccess::presetMenu (*editor).showPresetMenu();
    content = menuContent();
    ASSERT_NE (content, nullptr);
    // FACTORY stays collapsed and USER open, giving six visible rows: two headers, Lead, the
    // separator, save and delete. That makes the height 6 × 28 + 8 = 176.
    EXPECT_EQ (describe (content->getVisibleRows()).joinIntoString (" "), "[FACTORY] [USER] Lead - save delete");
    EXPECT_EQ (content->getHeight(), 6 * 28 + 8);
}

TEST_F (PresetMenu, ShowsTheWarningWhenTheFactoryUpdateFailed)
{
    for (const bool failed : { true, false })
    {
        // The flag is set before each opening, and the loop ends on false, which leaves it cleared
        // for the tests that follow.
        nolSig::presets::factoryPresetsUpdateFailed.store (failed);
        EditorAccess::presetMenu (*editor).showPresetMenu();
        auto* content = menuContent();
        ASSERT_NE (content, nullptr);
        // The label's visibility is checked after a layout pass run by hand.
        content->resized();
        EXPECT_EQ (content->getWarningLabel().isVisible(), failed);
        EditorAccess::presetMenu (*editor).closeOpenMenus();
    }
}

TEST_F (PresetMenu, ClosingByTheToggleBlocksReopeningForAMoment)
{
    // The menu is opened and then closed with the same toggle. The close starts a short block, and
    // a third toggle during it opens nothing. Once the block has run out while the message loop
    // turns, the toggle opens the menu again.
    EditorAccess::presetMenu (*editor).togglePresetMenu();
    EXPECT_NE (EditorAccess::presetCallout (*editor).getComponent(), nullptr);

    EditorAccess::presetMenu (*editor).togglePresetMenu();
    EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EXPECT_TRUE (EditorAccess::presetMenu (*editor).isPresetMenuReopenBlocked());

    EditorAccess::presetMenu (*editor).togglePresetMenu();
    EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);

    ASSERT_TRUE (pumpUntil ([this] { return ! EditorAccess::presetMenu (*editor).isPresetMenuReopenBlocked(); }));
    EditorAccess::presetMenu (*editor).togglePresetMenu();
    EXPECT_NE (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
}

TEST_F (PresetMenu, ClickingARowLoadsItsPresetAndClosesTheMenu)
{
    EditorAccess::presetMenu (*editor).showPresetMenu();
    auto* content = menuContent();
    ASSERT_NE (content, nullptr);
    // Clicking Heat loads Factory/Heat into both the editor's current tag and the processor's
    // first slot, closes the menu and shows the name with a space on each side.
    ASSERT_TRUE (clickRow (*content, [] (const PresetMenuRow& r) { return r.label == "Heat"; }));

    EXPECT_EQ (currentTag(), "Factory/Heat");
    EXPECT_EQ (processorTag (0), "Factory/Heat");
    EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EXPECT_EQ (EditorAccess::presetDisplay (*editor).getButtonText(), " Heat ");
}

TEST_F (PresetMenu, SaveAndDeleteRowsOpenTheirDialogs)
{
    struct Case
    {
        int kind;
        juce::String tag;
        juce::String title;
    };

    // Saving Lead gives the delete case a user preset it can load.
    saveUserPresetFile ("Lead");
    EditorAccess::navigator (*editor).refreshPresetList();

    // With the factory Default loaded the save row opens "Save Preset", and with the user Lead
    // loaded the delete row opens "Delete Preset". Each click closes the menu before the dialog
    // shows.
    for (const auto& c : { Case { PresetMenuRow::SavePreset, "Factory/Default", "Save Preset" },
                           Case { PresetMenuRow::DeleteCurrentPreset, "User/Lead", "Delete Preset" } })
    {
        EditorAccess::navigator (*editor).loadPresetByTag (c.tag);
        EditorAccess::presetMenu (*editor).showPresetMenu();
        auto* content = menuContent();
        ASSERT_NE (content, nullptr);
        ASSERT_TRUE (clickRow (*content, [&] (const PresetMenuRow& r) { return r.kind == c.kind; }));

        EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
        EXPECT_EQ (topTitle(), c.title);
        // The dialog is declined and the test waits until no dialog is left, so the next case
        // starts with none open.
        answerTopDialog (false);
        ASSERT_TRUE (waitForDialogs (0));
    }
}
} // namespace
