// Loading, saving and deleting presets from the editor, with their dialogs, under the test's own HOME.

#include "PresetEditorTestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/presets/StaleTemporaryFiles.h"

#include <unistd.h>

using vornaTest::PresetEditorFixture;
using vornaTest::runMessageLoop;
namespace ParamIds = nolSig::ParamIds;

namespace
{
using PresetActions = PresetEditorFixture;

// The one message every failed load in this file must show, whatever made the load fail.
const juce::String tryAgainLoading ("We couldn't load this preset. Please try again.");

// The slot's mirror and the processor agree: tag, clean, and the same baseline.
void expectCleanSlot (VornaAudioProcessor& processor, VornaAudioProcessorEditor& editor, const juce::String& tag)
{
    // The mirror is looked up for the slot the editor shows now, so after a slot switch this
    // checks that slot and not slot 0.
    const auto slot = EditorAccess::currentSlot (editor);
    const auto& mirror = EditorAccess::slotMirror (editor, (size_t) slot);
    EXPECT_EQ (mirror.presetTag, tag);
    EXPECT_FALSE (mirror.dirty);
    EXPECT_TRUE (mirror.hasBaseline);
    // The processor's own snapshot of the same slot is the other side of the comparison, so a
    // mirror that reads clean while the processor still counts the slot dirty fails here.
    const auto snapshot = processor.getSlotBank().getSnapshot (slot);
    EXPECT_FALSE (snapshot.dirty);

    // Walks the length of the mirror's baseline and indexes the snapshot by the same position; the
    // streamed index tells which parameter differs.
    for (size_t i = 0; i < mirror.baseline.size(); ++i)
        EXPECT_FLOAT_EQ (mirror.baseline[i], snapshot.baseline[i]) << i;
}

TEST_F (PresetActions, LoadingNamesAndRebaselinesTheCurrentSlot)
{
    // Drive is first moved to 0.01 so that the later inequality proves the load replaced it with
    // the preset's own value.
    parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.01f);
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");

    EXPECT_EQ (processorTag (0), "Factory/Heat");
    expectCleanSlot (*processor, *editor, "Factory/Heat");
    // The display shows only the name after "Factory/", with a space on each side.
    EXPECT_EQ (EditorAccess::presetDisplay (*editor).getButtonText(), " Heat ");
    EXPECT_NE (parameter (ParamIds::vornaDrive).getValue(), 0.01f);
    EXPECT_EQ (EditorAccess::dialogCount (*editor), 0);
}

TEST_F (PresetActions, LoadingKeepsTheBypass)
{
    // Bypass is switched on before the load and must still read as on afterwards, so a preset load
    // leaves bypass as it found it.
    parameter (ParamIds::bypassOn).setValueNotifyingHost (1.0f);
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    EXPECT_GT (parameter (ParamIds::bypassOn).getValue(), 0.5f);
}

TEST_F (PresetActions, ALoadThatFailsSaysSoAndChangesNothing)
{
    // A directory named like a preset file, a truncated parameter file and a file with another
    // root element are three ways a User tag can point at something that is not a loadable preset.
    store().userDir.getChildFile ("Folder.nol").createDirectory();
    userFile ("Broken").replaceWithText ("<VORNAParamsV1><PARAM");
    userFile ("Other").replaceWithText ("<SomethingElse/>");

    // Tags may come from a project or the clipboard: none of these may reach outside the preset root.
    const char* tags[] = { "User/Missing", "User/Folder", "User/Broken", "User/Other", "../../../etc/passwd",
                           "/etc/passwd", "User/../../x", "User\\..\\Heat", "Factory/./Heat" };

    // Heat is loaded first so that every failed attempt can be checked against a known tag and a
    // known Drive value.
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    const auto drive = parameter (ParamIds::vornaDrive).getValue();

    for (const auto* tag : tags)
    {
        // After each failed tag, the shown tag, the processor's tag for slot 0 and Drive must all
        // be exactly what Heat left.
        EditorAccess::navigator (*editor).loadPresetByTag (tag);
        EXPECT_EQ (topTitle(), "Preset not loaded") << tag;
        EXPECT_EQ (topMessage(), tryAgainLoading) << tag;
        EXPECT_EQ (currentTag(), "Factory/Heat") << tag;
        EXPECT_EQ (processorTag (0), "Factory/Heat") << tag;
        EXPECT_EQ (parameter (ParamIds::vornaDrive).getValue(), drive) << tag;

        // The error dialog is answered and the loop waits until none is left, so each tag's checks
        // read the dialog its own attempt opened.
        answerTopDialog (true);
        ASSERT_TRUE (waitForDialogs (0));
    }
}

TEST_F (PresetActions, AnEmptyTagLoadsTheFallback)
{
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    // A tag of nothing but spaces is treated as empty: it loads Factory/Default and opens no
    // dialog.
    EditorAccess::navigator (*editor).loadPresetByTag ("   ");
    EXPECT_EQ (currentTag(), "Factory/Default");
    EXPECT_EQ (EditorAccess::dialogCount (*editor), 0);
}

TEST_F (PresetActions, SavingANewNameSavesLoadsAndCleansTheSlot)
{
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    // Drive is changed after the load, so the save must carry 0.2 into the new preset, within the
    // tolerance of the stored value.
    parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.2f);

    EditorAccess::presetActions (*editor).showSavePresetDialog();
    ASSERT_EQ (topTitle(), "Save Preset");
    auto* name = dynamic_cast<NolDialog::PresetNameContent*> (topDialog()->getContent());
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->textEditor.getText(), "Heat") << "a factory preset's name is offered";

    // Spaces around the name are trimmed and the doubled inner space becomes one, as the file name
    // and the tag "User/My Lead" show.
    enterName ("  My  Lead  ");
    ASSERT_TRUE (userFile ("My Lead").existsAsFile());
    expectCleanSlot (*processor, *editor, "User/My Lead");
    EXPECT_EQ (processorTag (0), "User/My Lead");
    EXPECT_NEAR (parameter (ParamIds::vornaDrive).getValue(), 0.2f, 1.0e-3f);
    ASSERT_TRUE (waitForDialogs (0));

    // The saved preset is in the menu's list, and the host's project carries it.
    EXPECT_TRUE (std::any_of (EditorAccess::presetList (*editor).begin(), EditorAccess::presetList (*editor).end(),
                              [] (const PresetListEntry& e) { return e.tag == "User/My Lead"; }));

    // A round trip through the host's state: a fresh processor restored from this block must
    // report the new tag for slot A and a clean slot.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    VornaAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    juce::String a, b;
    restored.getSlotBank().getSlotPresetTags (a, b);
    EXPECT_EQ (a, "User/My Lead");
    EXPECT_FALSE (restored.getSlotBank().isSlotDirty (0));
}

// Names that look like some program's temporary files are the user's presets like any others: saved through the
// dialog, listed, loaded, and still there after an instance made minutes later tidied up after cut-off saves.
TEST_F (PresetActions, NamesThatLookTemporarySaveAndStayListed)
{
    const juce::StringArray names { "Take_temp20240101", "Mix_tempcafebabe", "Song_temp12345678" };

    for (const auto& name : names)
    {
        EditorAccess::presetActions (*editor).showSavePresetDialog();
        enterName (name);
        ASSERT_TRUE (userFile (name).existsAsFile()) << name;
        ASSERT_TRUE (waitForDialogs (0)) << name;
    }

    // Each saved file is backdated by two minutes, so a later instance that tidies up after
    // cut-off saves sees them as old enough to act on.
    for (const auto& name : names)
        ASSERT_TRUE (userFile (name).setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2)));

    nolSig::presets::staleTemporaryFilesRemoved = 0; // as in a freshly loaded module
    // The second processor stands for the instance made later; the checks below require that
    // whatever it tidied left every named preset in place.
    VornaAudioProcessor later;

    // The list is rebuilt from disk so it reflects the files as they are after the tidy-up.
    EditorAccess::navigator (*editor).refreshPresetList();
    const auto& list = EditorAccess::presetList (*editor);

    for (const auto& name : names)
    {
        EXPECT_TRUE (userFile (name).existsAsFile()) << name;
        EXPECT_TRUE (std::any_of (list.begin(), list.end(), [&] (const PresetListEntry& e) { return e.tag == "User/" + name; })) << name;

        // Each preset must also load by its tag, which sets the current tag and opens no dialog.
        EditorAccess::navigator (*editor).loadPresetByTag ("User/" + name);
        EXPECT_EQ (currentTag(), "User/" + name);
        EXPECT_EQ (topDialog(), nullptr) << "no \"Preset not loaded\" for " << name;
    }
}

TEST_F (PresetActions, OfferedNames)
{
    // Factory/Default and an empty tag both offer the default name; other tags offer their last
    // part, and a tag without a slash offers itself, e.g. "User/Live/Lead" gives "Lead".
    const std::pair<const char*, const char*> cases[] = {
        { "Factory/Default", "My Preset" },
        { "Factory/Heat", "Heat" },
        { "User/Live/Lead", "Lead" },
        { "", "My Preset" },
        { "Loose", "Loose" },
    };

    for (const auto& [tag, offered] : cases)
    {
        // The slot mirror's tag is written directly, so each case sets what the save dialog reads
        // without loading any preset.
        EditorAccess::slotMirror (*editor, 0).presetTag = tag;
        EditorAccess::presetActions (*editor).showSavePresetDialog();
        auto* name = dynamic_cast<NolDialog::PresetNameContent*> (topDialog()->getContent());
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->textEditor.getText(), offered) << tag;
        // The dialog is declined each time, so no file is written between cases.
        answerTopDialog (false);
        ASSERT_TRUE (waitForDialogs (0));
    }
}

TEST_F (PresetActions, SavingOverAnExistingPresetAsksFirst)
{
    saveUserPresetFile ("Lead");
    // The file's text before any attempt, compared after each declined overwrite.
    const auto before = userFile ("Lead").loadFileAsString();
    // Drive is changed so that the accepted overwrite at the end writes different contents, which
    // the last inequality relies on.
    parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.9f);

    // Every spelling that would write Lead.nol asks, and names it as it will be saved.
    for (const auto* typed : { "Lead", " Lead ", "Lead.", "Lead.nol", "Lead.nol.nol" })
    {
        // Surrounding spaces, a trailing dot and one or more ".nol" endings all end in the same
        // question naming "Lead", so each spelling is taken as the same file.
        EditorAccess::presetActions (*editor).showSavePresetDialog();
        enterName (typed);
        EXPECT_EQ (topTitle(), "Overwrite Preset") << typed;
        EXPECT_EQ (topMessage(), "\"Lead\" already exists. Overwrite it?") << typed;

        // Declining the overwrite must leave the existing file's text unchanged.
        answerTopDialog (false);
        ASSERT_TRUE (waitForDialogs (0));
        EXPECT_EQ (userFile ("Lead").loadFileAsString(), before) << typed;
    }

    // None of the spellings created a second file named after "Lead.nol".
    EXPECT_FALSE (userFile ("Lead.nol").exists());

    EditorAccess::presetActions (*editor).showSavePresetDialog();
    enterName ("Lead");
    // Confirming writes the changed Drive into Lead and makes User/Lead the slot's clean current
    // preset.
    answerTopDialog (true);
    EXPECT_NE (userFile ("Lead").loadFileAsString(), before);
    expectCleanSlot (*processor, *editor, "User/Lead");
    ASSERT_TRUE (waitForDialogs (0));
}

TEST_F (PresetActions, UnusableNamesAreRefusedWithoutTouchingAnyFile)
{
    // 60 emoji pass the 64-character limit, but the file's temporary name would not fit the 255-byte limit.
    const auto flames = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x94\xa5"), 60);

    // Empty, blank and dots-only names, the reserved device names in either case, slashes,
    // characters not allowed in file names and the over-long emoji name all get the same refusal.
    for (const juce::String typed : { juce::String(), juce::String ("   "), juce::String ("..."), juce::String ("CON"),
                                      juce::String ("lpt1"), juce::String ("///"), juce::String ("\"*?"), flames })
    {
        EditorAccess::presetActions (*editor).showSavePresetDialog();
        enterName (typed);
        EXPECT_EQ (topTitle(), "Invalid Name") << typed;
        EXPECT_EQ (topMessage(), "This preset name can't be used. Please choose another name.");
        answerTopDialog (true);
        ASSERT_TRUE (waitForDialogs (0));
    }

    // After every refusal the user folder holds nothing at all, not even a partly written file.
    EXPECT_EQ (store().userDir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // The longest name that fits (237 bytes) saves and becomes the current preset.
    const auto longest = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x94\xa5"), 59) + "a";
    EditorAccess::presetActions (*editor).showSavePresetDialog();
    enterName (longest);
    // The whole emoji name, behind "User/", becomes the slot's tag.
    expectCleanSlot (*processor, *editor, "User/" + longest);
    EXPECT_TRUE (userFile (longest).existsAsFile());
    ASSERT_TRUE (waitForDialogs (0));
}

TEST_F (PresetActions, AFailedSaveIsReported)
{
    // A file where the user folder should be: nothing can be written below it.
    store().userDir.deleteRecursively();
    // With the folder deleted, a plain file is written at its path, so the save cannot create
    // anything under it.
    store().userDir.replaceWithText ("in the way");

    EditorAccess::presetActions (*editor).showSavePresetDialog();
    enterName ("Lead");
    EXPECT_EQ (topTitle(), "Preset not saved");
    EXPECT_EQ (topMessage(), "We couldn't save your preset. Please try again.");
    answerTopDialog (true);
    ASSERT_TRUE (waitForDialogs (0));

    // The blocking file is removed, so the path no longer holds a plain file after the test.
    store().userDir.deleteFile();
}

TEST_F (PresetActions, CancellingTheNameDialogSavesNothing)
{
    // The name dialog is declined right away, and the folder must stay empty.
    EditorAccess::presetActions (*editor).showSavePresetDialog();
    answerTopDialog (false);
    ASSERT_TRUE (waitForDialogs (0));
    EXPECT_EQ (store().userDir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetActions, DeletingAUserPresetAfterConfirmation)
{
    saveUserPresetFile ("Lead");
    // The list is refreshed so the file saved just now is known before it is loaded by tag.
    EditorAccess::navigator (*editor).refreshPresetList();
    EditorAccess::navigator (*editor).loadPresetByTag ("User/Lead");

    EditorAccess::presetActions (*editor).showDeletePresetDialog();
    EXPECT_EQ (topTitle(), "Delete Preset");
    EXPECT_EQ (topMessage(), "Are you sure you want to permanently delete\n\"Lead\"?");
    // The first question is declined and the file must remain; only the second, confirmed question
    // deletes it.
    answerTopDialog (false);
    ASSERT_TRUE (waitForDialogs (0));
    EXPECT_TRUE (userFile ("Lead").existsAsFile());

    EditorAccess::presetActions (*editor).showDeletePresetDialog();
    answerTopDialog (true);
    EXPECT_FALSE (userFile ("Lead").exists());
    // After the deletion the slot falls back to Factory/Default, clean and matching the processor.
    expectCleanSlot (*processor, *editor, "Factory/Default");
    EXPECT_FALSE (std::any_of (EditorAccess::presetList (*editor).begin(), EditorAccess::presetList (*editor).end(),
                               [] (const PresetListEntry& e) { return e.tag == "User/Lead"; }));
    ASSERT_TRUE (waitForDialogs (0));
}

TEST_F (PresetActions, DeleteGuards)
{
    struct Case
    {
        juce::String tag;
        juce::String message;
    };

    // An empty tag gets its own message; Factory tags and a tag from another group such as
    // Beta/One all get the factory refusal.
    for (const auto& c : { Case { "", "No preset selected. Select a preset to delete." },
                           Case { "Factory/Heat", "Factory presets cannot be deleted." },
                           Case { "Factory/Default", "Factory presets cannot be deleted." },
                           Case { "Beta/One", "Factory presets cannot be deleted." } })
    {
        EditorAccess::slotMirror (*editor, 0).presetTag = c.tag;
        EditorAccess::presetActions (*editor).showDeletePresetDialog();
        EXPECT_EQ (topTitle(), "Delete Preset") << c.tag;
        EXPECT_EQ (topMessage(), c.message) << c.tag;
        // Each refusal is a message only, acknowledged before the next case.
        answerTopDialog (true);
        ASSERT_TRUE (waitForDialogs (0));
    }

    // None of the refused deletions removed the factory Heat file.
    EXPECT_TRUE (store().factoryDir.getChildFile ("Heat.nol").existsAsFile());
}

TEST_F (PresetActions, APresetAlreadyGoneCountsAsDeleted)
{
    saveUserPresetFile ("Lead");
    EditorAccess::navigator (*editor).loadPresetByTag ("User/Lead");
    // The file disappears after the load, without the editor knowing.
    userFile ("Lead").deleteFile();

    EditorAccess::presetActions (*editor).showDeletePresetDialog();
    EXPECT_EQ (topTitle(), "Delete Preset");
    answerTopDialog (true);
    // Deleting a file that is already gone still counts as success: the slot falls back to
    // Factory/Default.
    EXPECT_EQ (currentTag(), "Factory/Default");
    EXPECT_TRUE (waitForDialogs (0)) << "no failure report";
}

TEST_F (PresetActions, DeleteRemovesThePresetTheDialogNamedEvenAfterASlotSwitch)
{
    saveUserPresetFile ("On A");
    saveUserPresetFile ("On B");
    EditorAccess::navigator (*editor).loadPresetByTag ("User/On A");
    // Slot B is selected and loaded with On B and Drive 0.33; pumpUntil waits each time for the
    // editor to show the new slot.
    EditorAccess::slotBButton (*editor).triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::currentSlot (*editor) == 1; }));
    EditorAccess::navigator (*editor).loadPresetByTag ("User/On B");
    parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.33f);
    EditorAccess::slotAButton (*editor).triggerClick();
    // Back on slot A, whose preset On A is the one the delete question will name.
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::currentSlot (*editor) == 0; }));

    EditorAccess::presetActions (*editor).showDeletePresetDialog();
    EXPECT_EQ (topMessage(), "Are you sure you want to permanently delete\n\"On A\"?");

    // A shortcut or a click switches the slot while the question is open.
    editor->buttonClicked (&EditorAccess::slotBButton (*editor));
    // The switch must already hold before the answer, so the confirmation arrives while slot B is
    // shown.
    ASSERT_EQ (EditorAccess::currentSlot (*editor), 1);
    answerTopDialog (true);

    // The confirmed delete removes On A, the preset the question named, and leaves slot B's On B
    // on disk.
    EXPECT_FALSE (userFile ("On A").exists());
    EXPECT_TRUE (userFile ("On B").existsAsFile());
    EXPECT_EQ (currentTag(), "User/On B") << "slot B keeps its preset and its sound";
    EXPECT_NEAR (parameter (ParamIds::vornaDrive).getValue(), 0.33f, 1.0e-3f);
}

TEST_F (PresetActions, ADeleteThatFailsIsReported)
{
    // A folder that refuses changes keeps its file; root may change anything.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can delete from a read-only folder";

    saveUserPresetFile ("Lead");
    EditorAccess::navigator (*editor).loadPresetByTag ("User/Lead");
    const auto lead = userFile ("Lead");
    // A read-only folder makes the delete fail while the file stays.
    ASSERT_TRUE (store().userDir.setReadOnly (true));

    EditorAccess::presetActions (*editor).showDeletePresetDialog();
    answerTopDialog (true);

    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (topTitle(), "Delete Preset");
    EXPECT_EQ (topMessage(), "We couldn't delete this preset. Please try again.");
    // After a failed delete the slot keeps its User tag.
    EXPECT_EQ (currentTag(), "User/Lead");

    // Write permission is restored so the folder can be removed afterwards.
    store().userDir.setReadOnly (false);
}
} // namespace

//==============================================================================
// "<" and ">" past a preset that cannot be loaded: the slot keeps its tag and sound, and the next step goes
// on from the preset that was tried.
namespace
{
class PresetArrows : public PresetEditorFixture
{
protected:
    // User/A, User/B and User/C, each with a drive of its own; `broken` is then damaged on disk.
    void makePresets (const juce::String& broken)
    {
        for (const auto* name : { "A", "B", "C" })
        {
            // name[0] - 'A' is 0, 1 and 2, so A, B and C save Drive 0.1, 0.3 and 0.5.
            parameter (ParamIds::vornaDrive).setValueNotifyingHost (0.1f + 0.2f * (float) (name[0] - 'A'));
            saveUserPresetFile (name);
        }

        // The damaged file keeps its name, so the refreshed list still holds it and a step onto it
        // fails.
        userFile (broken).replaceWithText ("<VORNAParamsV1><PARAM");
        EditorAccess::navigator (*editor).refreshPresetList();
    }

    // One arrow; returns the tag the slot shows afterwards, with " (not loaded)" when the load failed.
    juce::String arrow (int step)
    {
        // Drive before the step, to prove a failed step leaves the sound alone.
        const auto drive = parameter (ParamIds::vornaDrive).getValue();
        EditorAccess::navigator (*editor).stepPreset (step);

        // No dialog means the step loaded, and the tag is returned as it stands.
        if (EditorAccess::dialogCount (*editor) == 0)
            return currentTag();

        EXPECT_EQ (topTitle(), "Preset not loaded");
        EXPECT_EQ (parameter (ParamIds::vornaDrive).getValue(), drive) << "the sound stays";
        // The processor's tag for the current slot must match the shown tag, so a failed step does
        // not move the slot's tag to the preset it tried.
        EXPECT_EQ (processorTag (EditorAccess::currentSlot (*editor)), currentTag()) << "the slot keeps its tag";
        answerTopDialog (true);
        EXPECT_TRUE (waitForDialogs (0));
        // The suffix lets the cases tell a failed step apart from a load that happened to land on
        // the same tag.
        return currentTag() + " (not loaded)";
    }
};

TEST_F (PresetArrows, StepOnFromAPresetThatCouldNotBeLoaded)
{
    struct Case
    {
        const char* broken;
        const char* start;
        std::vector<std::pair<int, juce::String>> steps; // arrow, then what the slot shows
    };

    // The list's first tag is read rather than written out, since other entries may come before
    // User/A.
    const auto first = [this] { return EditorAccess::presetList (*editor).front().tag; };
    // Presets are made once here only to read that first tag; each case rebuilds them.
    makePresets ("B");
    const auto firstTag = first();

    // First case traced: from A, ">" tries broken B and shows "User/A (not loaded)"; the next ">"
    // steps on from B to C; "<" tries B again and fails; "<" from B lands on A.
    const Case cases[] = {
        { "B", "User/A", { { 1, "User/A (not loaded)" }, { 1, "User/C" }, { -1, "User/C (not loaded)" }, { -1, "User/A" } } },
        { "B", "User/A", { { 1, "User/A (not loaded)" }, { -1, "User/A" }, { 1, "User/A (not loaded)" } } },
        { "B", "User/C", { { -1, "User/C (not loaded)" }, { -1, "User/A" } } },
        // Wrap-around at both ends of the list.
        { "C", "User/B", { { 1, "User/B (not loaded)" }, { 1, firstTag }, { -1, firstTag + " (not loaded)" }, { -1, "User/B" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("broken ") + c.broken + ", from " + c.start);
        // The folder is emptied so each case starts from freshly saved presets with only its own
        // file damaged.
        store().userDir.deleteRecursively();
        store().userDir.createDirectory();
        makePresets (c.broken);
        ASSERT_TRUE (EditorAccess::navigator (*editor).loadPresetByTag (c.start));

        for (const auto& [step, shows] : c.steps)
            EXPECT_EQ (arrow (step), shows) << (step > 0 ? ">" : "<");
    }
}

TEST_F (PresetArrows, TheTriedPresetIsForgottenWhenTheSlotChangesOtherwise)
{
    makePresets ("B");
    auto& bank = processor->getSlotBank();

    // Three changes to the slot other than an arrow; after each, the next ">" must start from
    // User/A again rather than from the B tried before.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a successful load", [this] { EditorAccess::navigator (*editor).loadPresetByTag ("User/A"); } },
        { "a slot switch and back",
          [this, &bank] {
              bank.switchToSlotB();
              // The bank is switched directly, so the editor is told to show the active slot after
              // each switch.
              EditorAccess::slots (*editor).showActiveSlot();
              bank.switchToSlotA();
              EditorAccess::slots (*editor).showActiveSlot();
          } },
        { "a reset of the slot",
          [this, &bank] {
              // Slot 0 is reset and its view refreshed, then User/A is loaded again so the next
              // arrow starts from a known preset.
              bank.resetSlotToDefaults (0);
              EditorAccess::slots (*editor).refreshSlotView (0);
              EditorAccess::navigator (*editor).loadPresetByTag ("User/A");
          } },
    };

    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (EditorAccess::navigator (*editor).loadPresetByTag ("User/A"));
        // This arrow tries B and fails, so B is the preset the next step would go on from.
        EXPECT_EQ (arrow (1), "User/A (not loaded)");
        change();
        // Had the tried B been kept, this arrow would step on to C and load it.
        EXPECT_EQ (arrow (1), "User/A (not loaded)") << "tried from the slot's own preset again";
    }
}
} // namespace
