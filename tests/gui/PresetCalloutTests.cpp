/*
 * Tests for the preset callout's content: which rows it shows for a given section map, how it
 * sizes and scrolls itself, what clicks on each row kind call, how hover is found and painted, and
 * where the factory-update warning sits. The helpers build row lists and a content whose callbacks
 * append to a CallLog, so each test compares the ordered calls as one string array. A shared
 * PresetSectionStates map is read when a content is made and written when a header is clicked,
 * which is how a collapsed section carries over to the next opening. The window tests need a
 * display: they put the content, or a CallOutBox holding it, into a focused window and drive it
 * with real mouse and wheel events.
 */
#include "DialogTestSupport.h"

#include "ui/kit/PresetCalloutContent.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using NolDialog::PresetCalloutContent;

PresetMenuRow header (const juce::String& folder)
{
    // The key is the folder name and the label its upper-case form, so the section map is keyed
    // "Factory" while the row shows "FACTORY".
    return { PresetMenuRow::SectionHeader, folder, folder.toUpperCase(), false };
}

PresetMenuRow preset (const juce::String& tag, bool current = false)
{
    // The label is the text after the last slash ("User/Live/Lead" shows "Lead"); a tag with no
    // slash, such as "Orphan", shows whole.
    return { PresetMenuRow::Preset, tag, tag.fromLastOccurrenceOf ("/", false, false), current };
}

void appendActions (std::vector<PresetMenuRow>& rows)
{
    // The three action rows that end every menu, which is why the size cases count 2 headers + 3
    // actions.
    rows.push_back ({ PresetMenuRow::Separator, {}, {}, false });
    rows.push_back ({ PresetMenuRow::SavePreset, {}, {}, false });
    rows.push_back ({ PresetMenuRow::DeleteCurrentPreset, {}, {}, false });
}

// Factory and user presets, one in a nested user folder; Heat is the current preset.
std::vector<PresetMenuRow> folderRows()
{
    // Eleven rows in all; Heat is index 3 and the separator, save and delete rows are 8, 9 and 10.
    std::vector<PresetMenuRow> rows { header ("Factory"), preset ("Factory/Default"), preset ("Factory/Classic OD"), preset ("Factory/Heat", true),
                                      header ("User"), preset ("User/Alpha"), preset ("User/Live/Lead"), preset ("User/zeta") };
    appendActions (rows);
    return rows;
}

// Ten factory presets and twenty user presets: more rows than the menu shows at once.
std::vector<PresetMenuRow> manyRows (int currentUserPreset = -1)
{
    // Indices: 0 is the Factory header, 1 to 10 its presets, 11 the User header, 12 to 31 its
    // presets and 32 to 34 the actions, 35 rows in all; the default -1 marks no preset as current.
    std::vector<PresetMenuRow> rows { header ("Factory") };
    for (int i = 0; i < 10; ++i)
        rows.push_back (preset ("Factory/F" + juce::String (i)));

    rows.push_back (header ("User"));
    for (int i = 0; i < 20; ++i)
        rows.push_back (preset ("User/U" + juce::String (i), i == currentUserPreset));

    appendActions (rows);
    return rows;
}

// What the callbacks were asked, in order.
struct CallLog
{
    juce::StringArray calls;
};

std::unique_ptr<PresetCalloutContent> makeContent (std::vector<PresetMenuRow> rows, CallLog& log,
                                                   std::shared_ptr<PresetSectionStates> sections = {}, bool canDelete = true)
{
    // The callbacks capture the log by reference, so the log must outlive the content.
    auto content = std::make_unique<PresetCalloutContent> (
        std::move (rows),
        [&log] (const juce::String& tag) { log.calls.add ("select " + tag); },
        [&log] { log.calls.add ("save"); },
        [&log] { log.calls.add ("delete"); },
        canDelete,
        std::move (sections),
        [&log] { log.calls.add ("close"); });
    // Only the width is set; the height is the one the content chose from its rows, and 406 leaves
    // a 398-wide list inside 4-pixel margins.
    content->setSize (406, content->getHeight());
    return content;
}

juce::StringArray visibleLabels (const PresetCalloutContent& content)
{
    juce::StringArray labels;

    // Action rows have no label, so they are written as "-", "save" and "delete" to make the row
    // order readable in one joined string.
    for (const auto& row : content.getVisibleRows())
        labels.add (row.kind == PresetMenuRow::Separator ? "-" : (row.kind == PresetMenuRow::SavePreset ? "save" : (row.kind == PresetMenuRow::DeleteCurrentPreset ? "delete" : row.label)));

    return labels;
}

int viewY (PresetCalloutContent& content)
{
    // The list's scroll offset in pixels; rows are 28 high, so row n at the top gives n * 28.
    return content.getList().getViewport()->getViewPositionY();
}

TEST (PresetCallout, ShowsEveryRowOfExpandedSectionsAndSizesItself)
{
    CallLog log;
    auto sections = std::make_shared<PresetSectionStates>();
    auto content = makeContent (folderRows(), log, sections);

    EXPECT_EQ (visibleLabels (*content).joinIntoString ("|"), "FACTORY|Default|Classic OD|Heat|USER|Alpha|Lead|zeta|-|save|delete");
    // Eleven rows of 28 plus a 4-pixel margin above and below: 316.
    EXPECT_EQ (content->getHeight(), 11 * 28 + 8);
    EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, 398, 11 * 28));
    EXPECT_EQ (content->getList().getSelectedRow(), 3) << "the current preset is selected";

    // Sections the map did not know are added to it as expanded.
    EXPECT_EQ (*sections, (PresetSectionStates { { "Factory", true }, { "User", true } }));
}

TEST (PresetCallout, SizeFollowsTheVisibleRowsUpToFourteen)
{
    struct Case
    {
        bool factoryOpen, userOpen;
        int visibleRows, height;
    };

    // 2 headers + 3 actions + the presets of the open sections; a 3-row menu is 92 high, 14 rows and more 400.
    const Case cases[] = { { false, false, 5, 148 }, { true, false, 15, 400 }, { true, true, 35, 400 } };

    // Height is min (rows, 14) * 28 + 8: 5 rows give 148, while 15 and 35 rows both stop at 14 *
    // 28 + 8 = 400.
    for (const auto& c : cases)
    {
        CallLog log;
        auto sections = std::make_shared<PresetSectionStates> (PresetSectionStates { { "Factory", c.factoryOpen }, { "User", c.userOpen } });
        auto content = makeContent (manyRows(), log, sections);

        EXPECT_EQ ((int) content->getVisibleRows().size(), c.visibleRows);
        EXPECT_EQ (content->getHeight(), c.height);
    }

    CallLog log;
    std::vector<PresetMenuRow> actionsOnly;
    appendActions (actionsOnly);
    // Three action rows give 3 * 28 + 8 = 92, so there is no height floor beyond the rows
    // themselves.
    EXPECT_EQ (makeContent (actionsOnly, log)->getHeight(), 92);
}

TEST (PresetCallout, RowsBeforeAnyHeaderAndKeylessHeadersAreHandled)
{
    CallLog log;
    auto sections = std::make_shared<PresetSectionStates> (PresetSectionStates { { "LOOSE", false } });
    // The keyless header is looked up by its label "LOOSE", which the map holds as collapsed, so
    // "Loose/Hidden" below it is hidden.
    std::vector<PresetMenuRow> rows { preset ("Orphan"), { PresetMenuRow::SectionHeader, {}, "LOOSE", false }, preset ("Loose/Hidden") };
    auto content = makeContent (rows, log, sections);

    // A row before any header counts as under an open section; a header without a key is known by its label.
    EXPECT_EQ (visibleLabels (*content).joinIntoString ("|"), "Orphan|LOOSE");
}

TEST (PresetCallout, CollapsingASectionIsRememberedAcrossOpenings)
{
    auto sections = std::make_shared<PresetSectionStates>();

    {
        CallLog log;
        auto content = makeContent (manyRows(), log, sections);
        ASSERT_EQ (content->getHeight(), 400);
        // One Factory header plus its ten presets puts the User header at index 11.
        const auto userHeader = 11;
        ASSERT_EQ (content->getVisibleRows()[userHeader].label, "USER");

        // A click on a header row toggles that section in the shared map instead of choosing
        // anything.
        content->listBoxItemClicked (userHeader, vornaTest::makeMouseEventAt (content->getList(), {}));

        EXPECT_FALSE ((*sections)["User"]);
        // Hiding the twenty user presets leaves 35 - 20 = 15 rows.
        EXPECT_EQ ((int) content->getVisibleRows().size(), 15);
        EXPECT_EQ (content->getList().getNumSelectedRows(), 0);
        EXPECT_TRUE (log.calls.isEmpty()) << "a header click is no choice and keeps the menu open";

        // The clicked header comes to the top of the list (as far as the list can scroll).
        const auto maxY = 15 * 28 - content->getList().getViewport()->getViewHeight();
        // jmin caps the expected offset at the furthest scroll: 15 rows are only 420 high, so the
        // header at 308 reaches the top only if the view is at most 112 high.
        EXPECT_EQ (viewY (*content), juce::jmin (userHeader * 28, maxY));
    }

    {
        CallLog log;
        auto content = makeContent (manyRows(), log, sections);
        EXPECT_EQ ((int) content->getVisibleRows().size(), 15) << "the next opening shows it collapsed";

        // The same header again expands the section and writes true back to the map.
        content->listBoxItemClicked (11, vornaTest::makeMouseEventAt (content->getList(), {}));
        EXPECT_TRUE ((*sections)["User"]);
        EXPECT_EQ ((int) content->getVisibleRows().size(), 35);
        // With 35 rows the list is tall enough for 11 * 28 = 308 to be a reachable offset.
        EXPECT_EQ (viewY (*content), 11 * 28) << "the header of the reopened section is at the top";
    }
}

TEST (PresetCallout, OpensWithTheRowAboveTheCurrentPresetAtTheTop)
{
    CallLog log;
    // manyRows (5) marks U5 current.
    auto content = makeContent (manyRows (5), log);
    content->resized();

    // Factory header, ten factory presets and the User header come before U0, so U5 is row 17 and
    // the expected top row is 16, offset 448.
    const auto current = 1 + 10 + 1 + 5;
    EXPECT_EQ (content->getList().getSelectedRow(), current);
    EXPECT_EQ (viewY (*content), (current - 1) * 28);
    EXPECT_TRUE (content->getList().getVerticalScrollBar().isVisible());
}

TEST (PresetCallout, ClicksOnEachRowKindBecomeTheirCallbacks)
{
    struct Case
    {
        const char* name;
        int row;
        bool canDelete;
        juce::StringArray calls;
    };

    // Rows: FACTORY, Default, Classic OD, Heat, USER, Alpha, Lead, zeta, separator, save, delete.
    const Case cases[] = {
        { "preset", 6, true, { "select User/Live/Lead", "close" } },
        { "current preset", 3, true, { "select Factory/Heat", "close" } },
        { "save", 9, true, { "save", "close" } },
        { "delete", 10, true, { "delete", "close" } },
        { "delete a factory preset", 10, false, { "close" } },
        { "separator", 8, true, {} },
        { "header", 0, true, {} },
        { "past the end", 11, true, {} },
        { "before the start", -1, true, {} },
    };

    // Choosing a preset, save or delete calls its callback and then close; delete without
    // canDelete only closes; separators, headers and rows outside 0 to 10 call nothing.
    for (const auto& c : cases)
    {
        CallLog log;
        // A fresh content and log for each case, so no state from an earlier click carries over.
        auto content = makeContent (folderRows(), log, {}, c.canDelete);
        content->listBoxItemClicked (c.row, vornaTest::makeMouseEventAt (content->getList(), {}));
        EXPECT_EQ (log.calls, c.calls) << c.name;
    }
}

TEST (PresetCallout, ACallbackThatDeletesTheMenuIsNotFollowedByAClose)
{
    bool closeCalled = false;
    std::unique_ptr<PresetCalloutContent> content;
    // The select callback destroys the content from inside its own click handling, so the content
    // must not touch itself or call close afterwards.
    content = std::make_unique<PresetCalloutContent> (
        folderRows(), [&] (const juce::String&) { content.reset(); }, nullptr, nullptr, true, nullptr, [&] { closeCalled = true; });

    content->listBoxItemClicked (1, vornaTest::makeMouseEventAt (content->getList(), {}));
    EXPECT_EQ (content, nullptr);
    EXPECT_FALSE (closeCalled);

    // Callbacks that are not set are not called.
    PresetCalloutContent bare (folderRows(), nullptr, nullptr, nullptr, true, nullptr, nullptr);
    // Rows 1, 9 and 10 are a preset, save and delete; with every callback null these clicks must
    // simply do nothing.
    bare.listBoxItemClicked (1, vornaTest::makeMouseEventAt (bare.getList(), {}));
    bare.listBoxItemClicked (9, vornaTest::makeMouseEventAt (bare.getList(), {}));
    bare.listBoxItemClicked (10, vornaTest::makeMouseEventAt (bare.getList(), {}));
}

TEST (PresetCallout, WarningLineSitsAboveTheListAndTakesAtMostHalf)
{
    // The narrow width makes the warning wrap onto more lines, so the cap at half the inner height
    // can come into play.
    for (const auto width : { 406, 120 })
    {
        CallLog log;
        auto content = makeContent (folderRows(), log);
        content->setSize (width, content->getHeight());
        content->setFactoryUpdateWarning (true);

        auto& label = content->getWarningLabel();
        const auto iw = width - 8, ih = content->getHeight() - 8;
        // The label takes its measured height for the inner width, at most half the inner height;
        // at width 406 and height 316 the inner box is 398 by 308, so the cap is 154.
        const auto lh = juce::jmin (label.measureHeight (iw), ih / 2);

        EXPECT_EQ (label.getParentComponent(), content.get());
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.getText(), "Some factory presets couldn't be updated. If this continues, contact support.");
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 4, iw, lh));
        EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4 + lh, iw, ih - lh));
        EXPECT_LE (lh, ih / 2);

        content->setFactoryUpdateWarning (false);
        EXPECT_FALSE (label.isVisible());
        EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, iw, ih));
    }
}

TEST (PresetCallout, HoveredRowIsOnlyARealRow)
{
    CallLog log;
    auto content = makeContent (manyRows(), log);
    auto& list = content->getList();

    struct Case
    {
        float x, y;
        int scrolledBy;
        int row;
    };

    const Case cases[] = {
        { 10, -1, 0, -1 }, // just above the first row (truncation would say row 0)
        { 10, -27, 0, -1 },
        { 10, 0, 0, 0 },
        { 10, 27, 0, 0 },
        { 10, 28, 0, 1 },
        { -1, 10, 0, -1 },
        { 397, 10, 0, 0 },
        { 398, 10, 0, -1 },
        { 10, 0, 56, 2 },
        { 10, 391, 56, 15 },
    };

    for (const auto& c : cases)
    {
        // Hover points are in the list's own coordinates, so scrolling by 56 shifts every row
        // index by 2: y 391 gives (391 + 56) / 28 = 15.
        list.getViewport()->setViewPosition (0, c.scrolledBy);
        list.updateHoverRow (vornaTest::makeMouseEventAt (list, { c.x, c.y }));
        EXPECT_EQ (list.hoveredRow, c.row) << c.x << "," << c.y << " scrolled by " << c.scrolledBy;
    }

    // Below the last row of a list shorter than its box.
    auto shortContent = makeContent (folderRows(), log);
    // 400 high but only 11 rows, so the rows end at 308 inside a list box 392 high, and y 313 is
    // below the last row.
    shortContent->setSize (406, 400);
    shortContent->getList().updateHoverRow (vornaTest::makeMouseEventAt (shortContent->getList(), { 10.0f, 11 * 28 + 5.0f }));
    EXPECT_EQ (shortContent->getList().hoveredRow, -1);

    // Leaving the list must clear the hover whatever row was last found.
    list.mouseExit (vornaTest::makeMouseEventAt (list, {}));
    EXPECT_EQ (list.hoveredRow, -1);
}

TEST (PresetCallout, GlassStyleIsDerivedFromTheBaseColour)
{
    // The base's own alpha plays no part.
    for (const auto base : { juce::Colour (0xFF4C4C4C), juce::Colour (0x204C4C4C) })
    {
        // Both bases share their colour and differ only in alpha, and each must give the same
        // values below.
        const auto style = NolDialog::makeCalloutGlassStyle (base);
        EXPECT_EQ (style.shadow1.colour.getARGB(), 0x4C000000u);
        EXPECT_EQ (style.shadow1.blurRadius, 36);
        EXPECT_EQ (style.shadow1.spread, 5.0f);
        EXPECT_EQ (style.shadow1.offsetY, 10.0f);
        EXPECT_EQ (style.shadow2.colour.getARGB(), 0x246E6E6Eu);
        EXPECT_EQ (style.shadow2.blurRadius, 24);
        EXPECT_EQ (style.fillTopColour.getARGB(), 0xE6646464u);
        EXPECT_EQ (style.fillBottomColour.getARGB(), 0xD63D3D3Du);
        EXPECT_EQ (style.borderColour.getARGB(), 0x2EFFFFFFu);
        EXPECT_EQ (style.highlightColour.getARGB(), 0x08FFFFFFu);
        EXPECT_EQ (style.shadeColour.getARGB(), 0x2E000000u);
        EXPECT_EQ (style.cornerRadius, 18.0f);
        EXPECT_EQ (style.borderWidth, 1.0f);
    }
}

// Paints the content and returns its picture.
juce::Image paintContent (PresetCalloutContent& content)
{
    // A transparent image of the content's size, painted with its children so the list's rows
    // appear in it.
    juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    juce::Graphics g (image);
    content.paintEntireComponent (g, true);
    return image;
}

TEST (PresetCallout, CurrentPresetAndHoveredRowsHaveTheirBackgrounds)
{
    CallLog log;
    auto content = makeContent (folderRows(), log, {}, false);
    auto& list = content->getList();

    // A point inside a row's rounded background, right of any text.
    const auto rowPixel = [&] (const juce::Image& image, int row) { return image.getPixelAt (4 + 398 - 20, 4 + row * 28 + 14); };

    // Row 5 is a plain preset; the pixel checked sits at x 382, near the row's right end, and at
    // the row's vertical centre.
    list.hoveredRow = 5;
    auto image = paintContent (*content);

    EXPECT_EQ (rowPixel (image, 3).getARGB(), 0xFF1C1C1Cu) << "current preset";
    const auto hovered = rowPixel (image, 5);
    EXPECT_NEAR (hovered.getRed(), 0x8E, 20) << "hovered preset";
    const auto plain = rowPixel (image, 6);
    EXPECT_LT (plain.getRed(), 0x70) << "other presets show the panel";

    // Headers and the separator never light up.
    for (const auto row : { 0, 8 })
    {
        // Each of these pictures is compared with the first one, in which row 5 was hovered and
        // these rows were not.
        list.hoveredRow = row;
        const auto lit = paintContent (*content);
        EXPECT_EQ (rowPixel (lit, row).getARGB(), rowPixel (image, row).getARGB()) << row;
    }

    // The current preset keeps its look under the mouse.
    list.hoveredRow = 3;
    // The current preset's fixed colour wins over the hover colour.
    EXPECT_EQ (rowPixel (paintContent (*content), 3).getARGB(), 0xFF1C1C1Cu);
}
} // namespace

namespace
{
// A component standing in for the editor: it owns the section map and opens the menu over itself.
struct MenuOwner : public juce::Component
{
    // Owned through shared pointers so the content can keep the map and look-and-feel alive after
    // the owner is gone.
    std::shared_ptr<PresetSectionStates> sections = std::make_shared<PresetSectionStates>();
    std::shared_ptr<TransparentCalloutLookAndFeel> lookAndFeel = getSharedCalloutLookAndFeel();
    // SafePointers, because the box deletes itself and its content when dismissed; these then read
    // as null.
    juce::Component::SafePointer<juce::CallOutBox> box;
    juce::Component::SafePointer<PresetCalloutContent> content;

    void open (std::vector<PresetMenuRow> rows, CallLog& log, juce::Point<int> anchor)
    {
        // The box takes ownership of the content; only a SafePointer to it is kept here.
        auto made = makeContent (std::move (rows), log, sections);
        content = made.get();
        // A 406-by-1 target area at the anchor, with this component as the box's parent.
        auto& opened = juce::CallOutBox::launchAsynchronously (std::move (made), { anchor.x, anchor.y, 406, 1 }, this);
        opened.setLookAndFeel (lookAndFeel.get());
        // No arrow, and the box is sized to the content and moved so its top-left corner is the
        // anchor.
        opened.setArrowSize (0.0f);
        opened.setSize (406, content->getHeight());
        box = &opened;
        // The content is told the anchor so that a later change of its height keeps the box at
        // this corner, as the fold test checks.
        content->anchorPosition = anchor;
        content->hasAnchor = true;
        box->setTopLeftPosition (anchor);
    }
};

// A content shown at (20, 20) in a focused window.
struct ContentInWindow
{
    // log is declared before content, so it is built first and destroyed after the content whose
    // callbacks refer to it.
    explicit ContentInWindow (std::vector<PresetMenuRow> rows)
        : content (makeContent (std::move (rows), log))
    {
        window.getComponent().addAndMakeVisible (*content);
        content->setTopLeftPosition (20, 20);
        // Lets calls posted while the content was added and shown run before the test acts.
        vornaTest::runPostedCalls();
    }

    ~ContentInWindow() { window.getComponent().removeChildComponent (content.get()); }

    vornaTest::FocusedWindow window { 500, 500 };
    CallLog log;
    std::unique_ptr<PresetCalloutContent> content;
};

TEST (PresetCalloutWindow, OneWheelNotchScrollsOnce)
{
    VORNA_REQUIRE_DISPLAY();

    ContentInWindow shown (manyRows());
    auto& window = shown.window;
    auto& content = shown.content;
    ASSERT_EQ (viewY (*content), 0);

    // What the viewport moves for one notch of a plain wheel (50/256 on this platform), one step of 28.
    const auto notch = 50.0f / 256.0f;
    // Fourteen rows of 28 make a 392-pixel wheel span: one notch moves round (0.1953125 * 392) =
    // 77 pixels, and the 0.05 smooth step moves 20 more.
    const auto oneStep = juce::roundToInt (notch * 14.0f * 28.0f);

    // A negative delta scrolls down; the last argument marks the wheel as smooth or not.
    window.wheel ({ 100.0f, 120.0f }, -notch, false);
    EXPECT_EQ (viewY (*content), oneStep) << "a plain notch over the rows";

    window.wheel ({ 100.0f, 120.0f }, -0.05f, true);
    EXPECT_EQ (viewY (*content), oneStep + juce::roundToInt (0.05f * 14.0f * 28.0f)) << "a smooth wheel over the rows";
}

TEST (PresetCalloutWindow, HoverFollowsTheRealMouseOverTheRows)
{
    VORNA_REQUIRE_DISPLAY();

    ContentInWindow shown (folderRows());
    auto& window = shown.window;
    auto& content = shown.content;

    auto& list = content->getList();
    // The content sits at (20, 20) with a 4-pixel margin, so row n starts at y 24 + n * 28 and its
    // centre is 14 lower.
    const auto rowCentre = [] (int row) { return juce::Point<float> (100.0f, 24.0f + (float) row * 28.0f + 14.0f); };

    window.moveMouse (rowCentre (2));
    EXPECT_EQ (list.hoveredRow, 2);
    window.moveMouse (rowCentre (5));
    EXPECT_EQ (list.hoveredRow, 5);
    window.moveMouse ({ 100.0f, 22.0f }); // inside the content's margin, above the first row
    EXPECT_EQ (list.hoveredRow, -1);
    window.moveMouse (rowCentre (1));
    // Outside the content, which ends at x 426.
    window.moveMouse ({ 480.0f, 480.0f });
    EXPECT_EQ (list.hoveredRow, -1) << "leaving the list clears the hover";

    // Row 9 is the save row.
    window.click (rowCentre (9));
    EXPECT_EQ (shown.log.calls, juce::StringArray ({ "save", "close" }));
}

TEST (PresetCalloutWindow, StaysAtItsAnchorWhenASectionFoldsAndOutlivesItsOwner)
{
    VORNA_REQUIRE_DISPLAY();

    const auto lookAndFeel = getSharedCalloutLookAndFeel(); // outlives the box, as the editor's does
    vornaTest::FocusedWindow window (600, 600);
    auto owner = std::make_unique<MenuOwner>();
    window.getComponent().addAndMakeVisible (*owner);
    owner->setBounds (0, 0, 600, 600);

    CallLog log;
    const juce::Point<int> anchor (54, 55);
    // manyRows with both sections open fills the box to its 14-row cap.
    owner->open (manyRows(), log, anchor);

    // The box checks every 200 ms whether the process has the focus and goes if not: past the first check.
    vornaTest::runTimersDueWithin (250);
    ASSERT_NE (owner->box, nullptr) << "the box stays open while the window has the focus";
    // 406 by 400, the full height for 14 rows, placed with its top-left at the anchor.
    EXPECT_EQ (owner->box->getBounds(), juce::Rectangle<int> (anchor.x, anchor.y, 406, 400));

    // Folding both sections leaves 5 rows: the box shrinks but keeps its top-left corner.
    owner->content->listBoxItemClicked (0, vornaTest::makeMouseEventAt (owner->content->getList(), {}));
    // Folding Factory hid its ten presets, so the User header is now row 1.
    owner->content->listBoxItemClicked (1, vornaTest::makeMouseEventAt (owner->content->getList(), {}));
    // The two headers and three actions are left: 5 * 28 + 8 = 148 high.
    const juce::Rectangle<int> folded (anchor.x, anchor.y, 406, 5 * 28 + 8);
    // The box's new bounds may only show after the message loop runs, so this waits for them or
    // for the box to vanish.
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return owner->box == nullptr || owner->box->getBounds() == folded; }));
    ASSERT_NE (owner->box, nullptr);
    EXPECT_EQ (owner->box->getBounds(), folded);
    EXPECT_EQ (*owner->sections, (PresetSectionStates { { "Factory", false }, { "User", false } }));

    // The owner goes while the menu is showing: the menu still has a live map to read and write.
    std::weak_ptr<PresetSectionStates> sections = owner->sections;
    juce::Component::SafePointer<juce::CallOutBox> box = owner->box;
    juce::Component::SafePointer<PresetCalloutContent> content = owner->content;
    // Drops the owner and its reference to the map; the content now holds the only one left.
    owner.reset();

    ASSERT_NE (content, nullptr);
    // Row 0 is still the Factory header, so this reopens it and writes true into the map the
    // content kept.
    content->listBoxItemClicked (0, vornaTest::makeMouseEventAt (content->getList(), {}));
    ASSERT_FALSE (sections.expired());
    EXPECT_TRUE ((*sections.lock())["Factory"]);

    // The framework dismisses a box whose parent went; the map goes with the last menu.
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return box == nullptr; }));
    // Once the box is gone and its content deleted with it, nothing holds the map.
    EXPECT_TRUE (sections.expired());
}
} // namespace
