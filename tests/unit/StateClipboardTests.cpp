/*
 * Exercises copying a slot's state from one plug-in instance into a StateClipboard and pasting it
 * into another. copySlotToClipboard reads a slot's state and joins it with the editor's view of
 * the tag, dirty flag and baseline. checkClipboardContent and isClipboardUsable check the bytes,
 * the tree shape, the parameter ids and values, and the baseline. pasteClipboardToSlot applies the
 * checked content to the live parameters when the slot is active, or to the stored block when it
 * is inactive. Bypass never travels with the content, and a failed copy or an unusable paste
 * changes nothing.
 */
#include "ProcessorTestAccess.h"
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/SlotStateBlock.h"
#include "ui/editor/clipboard/StateClipboard.h"

#include <cmath>

using namespace vornaTest;
namespace ids = nolSig::ParamIds;

namespace
{
// Two instances in one process, each prepared as a host does (which fills both slots).
class StateClipboardTest : public ::testing::Test
{
protected:
    // Each instance is prepared at 48 kHz with 512-sample blocks before the baseline of its slot 0
    // is captured.
    void SetUp() override
    {
        runMessageLoop (30);

        for (auto* p : { &source, &target })
        {
            p->prepareToPlay (48000.0, 512);
            p->getSlotBank().captureSlotBaseline (0);
        }
    }

    static juce::MemoryBlock blockOf (VornaAudioProcessor& p, int slot)
    {
        // Holds the slot-state spin lock while copying the stored block, so the read does not
        // overlap a write to the slot.
        const nolSig::rt::SpinLock::ScopedLock lock (TestAccess::slotStateLock (p));
        return TestAccess::storedBlock (p, slot);
    }

    static juce::String tagOf (VornaAudioProcessor& p, int slot)
    {
        juce::String a, b;
        // getSlotPresetTags fills both tags at once. Slot 0 picks the first tag and any other slot
        // number picks the second.
        p.getSlotBank().getSlotPresetTags (a, b);
        return slot == 0 ? a : b;
    }

    static ClipboardSlotView viewWith (const juce::String& tag, bool dirty, float baselineValue)
    {
        ClipboardSlotView view;
        view.presetTag = tag;
        view.dirty = dirty;
        view.hasBaseline = true;
        // Every baseline entry gets the same value, so any index can be checked, such as
        // baseline[14] or baseline[7] below.
        view.baseline.fill (baselineValue);
        return view;
    }

    // A slot block of the source's live state with one PARAM's value attribute replaced by raw text.
    juce::MemoryBlock blockWithValueText (const char* id, const juce::String& text)
    {
        // Edits the XML form of a full copy of the live parameter state. Only the matching PARAM's
        // value attribute changes and everything else stays as it was, and toBlob turns the result
        // back into a block.
        auto xml = source.getParameterState().copyState().createXml();

        for (auto* child : xml->getChildIterator())
            if (child->getStringAttribute ("id") == id)
                child->setAttribute ("value", text);

        return toBlob (*xml);
    }

    StateClipboardContent usableContent()
    {
        // Makes content that every check accepts: slot 0's stored state, a tag and a full-length
        // baseline of 0.5. Each case then spoils it in one way.
        StateClipboardContent content;
        source.getSlotBank().getSlotState (0, content.stateBlob);
        content.presetTag = "User/Lead";
        content.hasBaseline = true;
        content.baseline.assign (VornaAudioProcessor::numSlotParameters, 0.5f);
        return content;
    }

    // source is the instance copied from and target the one pasted into, so each paste is seen to
    // work across instances.
    VornaAudioProcessor source, target;
    StateClipboard clipboard;
};
} // namespace

TEST_F (StateClipboardTest, OnlyAWellFormedStateOfThisPlugInIsUsable)
{
    // Each block below breaks one rule: another root type, the right type in lower case, a PARAM
    // nested inside the first child, and a PARAM whose id names no parameter.
    juce::MemoryBlock otherRoot, lowerCase, withChild;
    nolSig::state::encodeStateTree (juce::ValueTree ("VORNAStateV1"), otherRoot);
    nolSig::state::encodeStateTree (juce::ValueTree ("vornaparamsv1"), lowerCase);
    auto nested = source.getParameterState().copyState();
    nested.getChild (0).appendChild (juce::ValueTree ("PARAM"), nullptr);
    nolSig::state::encodeStateTree (nested, withChild);
    auto unknownXml = source.getParameterState().copyState().createXml();
    auto* unknown = unknownXml->createNewChildElement ("PARAM");
    unknown->setAttribute ("id", "notAParameter");
    unknown->setAttribute ("value", 1);
    const auto withUnknown = toBlob (*unknownXml);

    struct Case
    {
        const char* name;
        std::function<void (StateClipboardContent&)> change;
        bool usable;
    };

    // Content with no baseline at all is still usable. A baseline shorter than numSlotParameters
    // or one holding NaN is not, and neither is a text or infinite value for a known parameter.
    const std::vector<Case> cases {
        { "the copied state", [] (StateClipboardContent&) {}, true },
        { "no baseline at all", [] (StateClipboardContent& c) { c.hasBaseline = false; c.baseline.clear(); }, true },
        { "empty block", [] (StateClipboardContent& c) { c.stateBlob.reset(); }, false },
        { "oversized block", [] (StateClipboardContent& c) { c.stateBlob.setSize (nolSig::state::maxSlotBlockBytes + 1, true); }, false },
        { "unreadable block", [] (StateClipboardContent& c) { c.stateBlob = juce::MemoryBlock ("VC2!garbage", 11); }, false },
        { "another state type", [&] (StateClipboardContent& c) { c.stateBlob = otherRoot; }, false },
        { "type in other case", [&] (StateClipboardContent& c) { c.stateBlob = lowerCase; }, false },
        { "nested element", [&] (StateClipboardContent& c) { c.stateBlob = withChild; }, false },
        { "text value", [&] (StateClipboardContent& c) { c.stateBlob = blockWithValueText (ids::vornaDrive, "loud"); }, false },
        { "infinite value", [&] (StateClipboardContent& c) { c.stateBlob = blockWithValueText (ids::vornaDrive, "1e999"); }, false },
        { "unknown parameter", [&] (StateClipboardContent& c) { c.stateBlob = withUnknown; }, false },
        { "short baseline", [] (StateClipboardContent& c) { c.baseline.resize (14); }, false },
        { "baseline with NaN", [] (StateClipboardContent& c) { c.baseline[3] = std::nanf (""); }, false },
    };

    for (const auto& c : cases)
    {
        // Each case starts from fresh usable content, so only its own change is judged.
        auto content = usableContent();
        c.change (content);
        clipboard.write (content);
        EXPECT_EQ (isClipboardUsable (clipboard, target.getParameterState()), c.usable) << c.name;
    }

    // After clear() there is nothing to paste, which counts as unusable.
    clipboard.clear();
    EXPECT_FALSE (isClipboardUsable (clipboard, target.getParameterState())) << "an empty clipboard";
}

TEST_F (StateClipboardTest, ThePastingInstanceTakesACheckedCompletedState)
{
    // Builds a state that holds only the drive PARAM, set to 99, which is beyond its range. The
    // check must clamp that value and fill in every other parameter.
    auto xml = source.getParameterState().copyState().createXml();
    xml->deleteAllChildElementsWithTagName ("PARAM");
    auto* drive = xml->createNewChildElement ("PARAM");
    drive->setAttribute ("id", ids::vornaDrive);
    drive->setAttribute ("value", 99.0); // beyond the range

    StateClipboardContent content;
    content.stateBlob = toBlob (*xml);
    content.presetTag = "  User/Lead  ";
    content.dirty = true;
    content.hasBaseline = true;
    // Baseline entries of 2 and -3 go in and come out as 1 and 0, clamped into the range 0 to 1.
    content.baseline.assign (VornaAudioProcessor::numSlotParameters, 2.0f);
    content.baseline[1] = -3.0f;

    // checkClipboardContent returns the completed content on success and an empty optional when it
    // refuses.
    const auto checked = checkClipboardContent (content, target.getParameterState());
    ASSERT_TRUE (checked.has_value());
    const auto tree = treeOf (checked->stateBlob);
    // The drive value of 99 comes back as 10, the top of the drive range. The absent tone
    // parameter takes its default of 5.
    EXPECT_DOUBLE_EQ (valueIn (tree, ids::vornaDrive), 10.0) << "clamped into the range";
    EXPECT_DOUBLE_EQ (valueIn (tree, ids::vornaTone), 5.0) << "missing parameters get their defaults";
    EXPECT_FALSE (tree.getChildWithProperty ("id", ids::bypassOn).isValid()) << "bypass never travels";
    EXPECT_EQ (checked->presetTag, "User/Lead");
    EXPECT_EQ (checked->baseline[0], 1.0f);
    EXPECT_EQ (checked->baseline[1], 0.0f);
    EXPECT_TRUE (checked->dirty);

    // A blank tag falls back to "Factory/Default". Without a baseline the dirty flag is cleared,
    // even though content.dirty is still true.
    content.presetTag = " ";
    content.hasBaseline = false;
    content.baseline.clear();
    const auto unbaselined = checkClipboardContent (content, target.getParameterState());
    ASSERT_TRUE (unbaselined.has_value());
    EXPECT_EQ (unbaselined->presetTag, "Factory/Default");
    EXPECT_FALSE (unbaselined->dirty) << "no baseline, never dirty";
}

TEST_F (StateClipboardTest, CopyTakesTheLiveStateWithTheEditorsViewOfTheSlot)
{
    // The value is set on the live parameters only, so the copy shows whether it reads the live
    // state or the stored block.
    setValue (source, ids::vornaDrive, 7.0f); // an unsaved change on the active slot
    // The slot's own tag differs from the view's tag, so the assertion below shows that the view's
    // tag is the one copied.
    source.getSlotBank().setSlotPresetTag (0, "Factory/Crunch");

    ASSERT_TRUE (copySlotToClipboard (source, 0, viewWith ("  User/Shown  ", true, 0.25f), clipboard));
    const auto content = clipboard.read();
    EXPECT_DOUBLE_EQ (valueIn (treeOf (content.stateBlob), ids::vornaDrive), 7.0);
    EXPECT_EQ (content.presetTag, "User/Shown") << "the tag the editor shows, trimmed";
    EXPECT_TRUE (content.dirty);
    EXPECT_TRUE (content.hasBaseline);
    ASSERT_EQ (content.baseline.size(), (size_t) VornaAudioProcessor::numSlotParameters);
    EXPECT_EQ (content.baseline[14], 0.25f);

    // Slot 1 is inactive, so its stored block is copied, with drive at its default of 5. The empty
    // view tag becomes "Factory/Default".
    ASSERT_TRUE (copySlotToClipboard (source, 1, viewWith ("", false, 0.0f), clipboard));
    EXPECT_EQ (clipboard.read().presetTag, "Factory/Default");
    EXPECT_DOUBLE_EQ (valueIn (treeOf (clipboard.read().stateBlob), ids::vornaDrive), 5.0) << "slot B's stored state";
}

TEST_F (StateClipboardTest, AFailedCopyLeavesTheClipboardAlone)
{
    // Copying a slot that holds no stored state fails. The earlier successful copy must survive,
    // which the kept tag shows.
    VornaAudioProcessor unprepared; // its inactive slot holds no state yet
    ASSERT_TRUE (copySlotToClipboard (source, 0, viewWith ("User/Kept", false, 0.5f), clipboard));

    EXPECT_FALSE (copySlotToClipboard (unprepared, 1, viewWith ("User/Lost", false, 0.5f), clipboard));
    EXPECT_EQ (clipboard.read().presetTag, "User/Kept");
}

TEST_F (StateClipboardTest, PasteIntoTheActiveSlotOfAnotherInstanceChangesTheSoundButNotTheBypass)
{
    // Bypass is switched on in the source so the paste can show that it does not carry over.
    setValue (source, ids::vornaDrive, 8.5f);
    setValue (source, ids::bypassOn, 1.0f);
    ASSERT_TRUE (copySlotToClipboard (source, 0, viewWith ("User/Lead", true, 0.3f), clipboard));
    const auto copied = clipboard.read();

    // Pasting into the active slot applies the values live and leaves no state swap running. It
    // also takes the tag, dirty flag and baseline from the clipboard.
    ASSERT_TRUE (pasteClipboardToSlot (target, 0, clipboard));
    EXPECT_FLOAT_EQ (getValue (target, ids::vornaDrive), 8.5f);
    EXPECT_FLOAT_EQ (getValue (target, ids::bypassOn), 0.0f) << "bypass belongs to the instance";
    EXPECT_FALSE (target.getSlotBank().isStateSwapActive());
    EXPECT_EQ (tagOf (target, 0), "User/Lead");
    EXPECT_TRUE (target.getSlotBank().getSnapshot (0).hasBaseline);
    EXPECT_TRUE (target.getSlotBank().getSnapshot (0).dirty);
    EXPECT_FLOAT_EQ (target.getSlotBank().getSnapshot (0).baseline[7], 0.3f);

    const auto after = clipboard.read();
    EXPECT_EQ (after.stateBlob, copied.stateBlob) << "a paste leaves the clipboard as it was";
    EXPECT_EQ (after.presetTag, copied.presetTag);
}

TEST_F (StateClipboardTest, PasteIntoTheInactiveSlotStoresItWithoutChangingTheSound)
{
    // Tone is changed only in the source's live state, and the paste goes to the target's inactive
    // slot 1.
    setValue (source, ids::vornaTone, 1.5f);
    ASSERT_TRUE (copySlotToClipboard (source, 0, viewWith ("Factory/Dark", false, 0.1f), clipboard));

    ASSERT_TRUE (pasteClipboardToSlot (target, 1, clipboard));
    // The target keeps its default tone of 5 until slot B is switched in, and then the stored 1.5
    // becomes live.
    EXPECT_FLOAT_EQ (getValue (target, ids::vornaTone), 5.0f);
    EXPECT_DOUBLE_EQ (valueIn (treeOf (blockOf (target, 1)), ids::vornaTone), 1.5);
    EXPECT_EQ (tagOf (target, 1), "Factory/Dark");
    EXPECT_FALSE (target.getSlotBank().getSnapshot (1).dirty);

    target.getSlotBank().switchToSlotB();
    EXPECT_FLOAT_EQ (getValue (target, ids::vornaTone), 1.5f);
}

TEST_F (StateClipboardTest, AnUnusablePasteChangesNothing)
{
    // A live value and both tags are set first, so any partial paste would show up as a change.
    setValue (target, ids::vornaLevel, 3.0f);
    target.getSlotBank().setSlotPresetTags ("User/A", "User/B");
    const std::array<juce::MemoryBlock, 2> blocks { blockOf (target, 0), blockOf (target, 1) };

    // Each spoiler breaks one thing: an empty block, an oversized block, an unreadable block, a
    // wrong root type, or a baseline one entry short.
    for (auto spoil : std::vector<std::function<void (StateClipboardContent&)>> {
             [] (StateClipboardContent& c) { c.stateBlob.reset(); },
             [] (StateClipboardContent& c) { c.stateBlob.setSize (nolSig::state::maxSlotBlockBytes + 1, true); },
             [] (StateClipboardContent& c) { c.stateBlob = juce::MemoryBlock ("not a state", 11); },
             [] (StateClipboardContent& c) { nolSig::state::encodeStateTree (juce::ValueTree ("OtherParamsV1"), c.stateBlob); },
             [] (StateClipboardContent& c) { c.baseline.pop_back(); } })
    {
        auto content = usableContent();
        spoil (content);
        clipboard.write (content);

        // Each spoiled content is refused for both the active and the inactive slot.
        for (int slot : { 0, 1 })
            EXPECT_FALSE (pasteClipboardToSlot (target, slot, clipboard));
    }

    // The inactive slot's stored block and the live level must equal their values from before the
    // pastes.
    EXPECT_EQ (blockOf (target, 1), blocks[1]);
    EXPECT_FLOAT_EQ (getValue (target, ids::vornaLevel), 3.0f);
    EXPECT_EQ (tagOf (target, 0), "User/A");
    EXPECT_EQ (tagOf (target, 1), "User/B");
}

TEST_F (StateClipboardTest, APastedTagNeverReachesOutsideThePresetFolder)
{
    auto content = usableContent();
    // A tag with parent-folder steps is accepted as text.
    content.presetTag = "../../../../etc/passwd";
    clipboard.write (content);

    ASSERT_TRUE (pasteClipboardToSlot (target, 1, clipboard));
    EXPECT_EQ (tagOf (target, 1), "../../../../etc/passwd") << "kept as the slot's label";
    // The preset store maps this tag to an empty File, so the slot's label names no file on disk.
    EXPECT_EQ (target.getPresetStore().getFileForPresetTag (tagOf (target, 1)), juce::File()) << "but resolves to no file";
}

// Found by fuzzing: the parameter tag is accepted in any case, but a parameter spelled "PArAM" was neither
// completed nor de-duplicated, so its first entry was reset to the default while a second kept its value.
// The slot then held two values for one parameter and the paste failed although the content was usable.
TEST_F (StateClipboardTest, AParameterTagInAnyCaseIsTakenOnceWithItsValue)
{
    auto xml = source.getParameterState().copyState().createXml();

    // The limiter button's entry gets a mixed-case tag and the value 2. A second entry, with the
    // tag in yet another case, repeats the same id and value.
    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == ids::limiterButton)
        {
            child->setTagName ("PArAM");
            child->setAttribute ("value", 2.0);
        }

    auto* again = xml->createNewChildElement ("pArAm");
    again->setAttribute ("id", ids::limiterButton);
    again->setAttribute ("value", 2.0);

    auto content = usableContent();
    content.stateBlob = toBlob (*xml);
    clipboard.write (content);

    ASSERT_TRUE (isClipboardUsable (clipboard, target.getParameterState()));
    ASSERT_TRUE (pasteClipboardToSlot (target, 0, clipboard));
    // The value comes through as 2, so neither entry was reset to the default.
    EXPECT_FLOAT_EQ (target.getParameterState().getRawParameterValue (ids::limiterButton)->load(), 2.0f);

    // Counts the entries for the limiter button in slot 0's stored block, which must hold exactly
    // one.
    int entries = 0;

    for (const auto& child : treeOf (blockOf (target, 0)))
        entries += child.getProperty ("id").toString() == ids::limiterButton ? 1 : 0;

    EXPECT_EQ (entries, 1);
}
