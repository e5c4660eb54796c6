/*
 * Tests how the processor saves and restores its host state. The fixture builds a source processor
 * whose two slots differ, then keeps both the saved bytes and their parsed XML. The tests check
 * the attribute layout and restore into a fresh target, comparing slot snapshots, parameters and
 * the re-saved bytes. Damaged blobs must leave the target's saved bytes unchanged. blobWith edits
 * a copy of the parsed XML and re-serialises it, so each case changes one part of an otherwise
 * valid state.
 */
#include "ProcessorTestAccess.h"
#include "ProcessorStateHelpers.h"
#include "TestSupport.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/SlotStateBlock.h"

using namespace vornaTest;

namespace
{
// Every test gets a new source and target, so the saved state is rebuilt each time and cases
// cannot leak into one another.
class HostState : public ::testing::Test
{
protected:
    // The order of the steps matters. Each baseline is captured before or after its slot's edits
    // so that slot A ends up dirty and slot B clean.
    void SetUp() override
    {
        runMessageLoop (30);
        source.prepareToPlay (48000.0, 512);
        source.getSlotBank().captureSlotBaseline (0);

        // Slot A: drive 7 against its baseline, so dirty. Slot B: its own tag and state, clean.
        source.getSlotBank().setSlotPresetTag (0, "User/Edge");
        // Slot A's baseline was captured just above with drive at its normalised 0.5, which is 5
        // of 0..10. Setting 7 here therefore makes slot A differ from its baseline.
        setValue (source, nolSig::ParamIds::vornaDrive, 7.0f);
        // Values set after the switch belong to slot B. The RestoresSlotBActive test expects drive
        // 5 there, not A's 7.
        source.getSlotBank().switchToSlotB();
        setValue (source, nolSig::ParamIds::hpfHz, 80.0f);
        setValue (source, nolSig::ParamIds::globalMix, 40.0f);
        // Slot B's baseline is captured after its edits, so it matches the live values and
        // slotDirtyB is saved as 0.
        source.getSlotBank().captureSlotBaseline (1);
        source.getSlotBank().setSlotPresetTag (1, "Factory/Heat");
        source.getSlotBank().switchToSlotA();
        // Bypass is set after returning to A. It is saved as the global globalBypassOn attribute,
        // not inside a slot.
        setValue (source, nolSig::ParamIds::bypassOn, 1.0f);
        source.getKeyboardShortcutSwitch().setFromProject (false);
        // This waits until the poller has no request pending, so its callback has run before the
        // state is saved. If the wait times out, the fixture fails here.
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! TestAccess::poller (source).pending.load(); }));

        // saved and xml stay fixed for the whole test. Variants are made from copies through
        // blobWith.
        saved = saveState (source);
        xml = toXml (saved);
        ASSERT_NE (xml, nullptr);
    }

    // A processor whose state is distinct from the saved one, to see what a restore changes.
    void prepareTarget()
    {
        // Gives the target a tone of 3 and the tag User/Keep, which differ from the saved state,
        // so any change a restore makes shows up. Calling it again sets the same values, which
        // keeps the malformed cases independent.
        target.getSlotBank().captureSlotBaseline (0);
        setValue (target, nolSig::ParamIds::vornaTone, 3.0f);
        target.getSlotBank().setSlotPresetTag (0, "User/Keep");
    }

    // Returns the raw text of a slot child. The document-form test decodes STATE_A's text as
    // base64.
    juce::String slotText (const char* child) const { return xml->getChildByName (child)->getAllSubText(); }

    // Copies the parsed state, lets the lambda alter the copy and serialises it again. The
    // original xml is never modified.
    juce::MemoryBlock blobWith (const std::function<void (juce::XmlElement&)>& change) const
    {
        juce::XmlElement copy (*xml);
        change (copy);
        return toBlob (copy);
    }

    VornaAudioProcessor source;
    VornaAudioProcessor target;
    juce::MemoryBlock saved;
    std::unique_ptr<juce::XmlElement> xml;
};

// Copies the baseline into a vector so that EXPECT_EQ compares all values at once and prints both
// sides on a mismatch.
std::vector<float> baselineOf (const nolSig::state::SlotBank::Snapshot& slot)
{
    std::vector<float> values;

    for (const auto& v : slot.baseline)
        values.push_back (v);

    return values;
}
} // namespace

TEST_F (HostState, IsWrittenInTheDocumentedForm)
{
    EXPECT_EQ (xml->getTagName(), "VORNAStateV1");

    // The attribute order is checked by index, so inserting or moving an attribute when saving
    // breaks this test even if the values are right.
    const char* order[] = { "isStateA", "globalBypassOn", "uiShortcutsEnabled", "slotPresetA", "slotPresetB",
                            "slotDirtyA", "slotDirtyB", "slotHasBaselineA", "slotHasBaselineB", "slotBaselineA01",
                            "slotBaselineB01", "pluginVersion" };
    ASSERT_EQ (xml->getNumAttributes(), 12);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]) << i;

    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "1");
    EXPECT_EQ (xml->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (xml->getStringAttribute ("uiShortcutsEnabled"), "0");
    EXPECT_EQ (xml->getStringAttribute ("slotPresetA"), "User/Edge");
    EXPECT_EQ (xml->getStringAttribute ("slotPresetB"), "Factory/Heat");
    EXPECT_EQ (xml->getStringAttribute ("slotDirtyA"), "1");
    EXPECT_EQ (xml->getStringAttribute ("slotDirtyB"), "0");
    EXPECT_EQ (xml->getStringAttribute ("slotHasBaselineB"), "1");
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.5.4");

    const auto baseline = juce::StringArray::fromTokens (xml->getStringAttribute ("slotBaselineA01"), ",", "");
    // The baseline is written as 15 comma-separated values with nine decimals. Index 2 is drive,
    // 0.5 being its baseline of 5.
    ASSERT_EQ (baseline.size(), 15);
    EXPECT_EQ (baseline[2], "0.500000000") << "drive's baseline: 5 of 0..10";
    EXPECT_EQ (baseline[13], "1.000000000");

    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "STATE_A");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "STATE_B");

    juce::MemoryBlock a;
    ASSERT_TRUE (a.fromBase64Encoding (slotText ("STATE_A")));
    EXPECT_DOUBLE_EQ (valueIn (treeOf (a), nolSig::ParamIds::vornaDrive), 7.0) << "saving refreshes the active slot's block";
}

TEST_F (HostState, RestoresIntoAFreshProcessorAndSavesTheSameBytes)
{
    // target has had no setup of its own, so everything checked below comes from the blob.
    restoreState (target, saved);

    EXPECT_TRUE (target.getSlotBank().isStateA());
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::vornaDrive), 7.0f);
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::bypassOn), 1.0f);
    EXPECT_FALSE (target.getKeyboardShortcutSwitch().isEnabled());

    juce::String tagA, tagB;
    target.getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "User/Edge");
    EXPECT_EQ (tagB, "Factory/Heat");

    for (size_t s = 0; s < 2; ++s)
    {
        // dirty and diffMask are compared with the source's rather than fixed values, so the
        // restore must reproduce exactly what the source computed.
        EXPECT_EQ (target.getSlotBank().getSnapshot (s).dirty, source.getSlotBank().getSnapshot (s).dirty) << s;
        EXPECT_EQ (target.getSlotBank().getSnapshot (s).diffMask, source.getSlotBank().getSnapshot (s).diffMask) << s;
        EXPECT_TRUE (target.getSlotBank().getSnapshot (s).hasBaseline) << s;
        EXPECT_EQ (baselineOf (target.getSlotBank().getSnapshot (s)), baselineOf (source.getSlotBank().getSnapshot (s))) << s;
    }

    // Parameters are paired by index across the two processors and compared as normalised values.
    for (auto* p : source.getParameters())
        EXPECT_EQ (p->getValue(), target.getParameters()[p->getParameterIndex()]->getValue()) << p->getName (100);

    // A byte-identical re-save shows that nothing read from the state is dropped or rewritten.
    EXPECT_EQ (saveState (target), saved);

    // And the inactive slot is the one that was stored.
    target.getSlotBank().switchToSlotB();
    // After switching, slot B's stored values are live again: mix 40, high-pass 80, and still
    // clean.
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::globalMix), 40.0f);
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::hpfHz), 80.0f);
    EXPECT_FALSE (target.getSlotBank().getSnapshot (1).dirty);
}

TEST_F (HostState, RestoresSlotBActive)
{
    // Saving with B active writes isStateA as 0. The restore must then make B live with its own
    // drive of 5, not A's 7.
    source.getSlotBank().switchToSlotB();
    restoreState (target, saveState (source));
    EXPECT_FALSE (target.getSlotBank().isStateA());
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::globalMix), 40.0f);
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::vornaDrive), 5.0f);
}

TEST_F (HostState, MalformedStatesNeverHarmTheCurrentState)
{
    // The hostile cases treat slot text as a count, a dot, then a base64 body. bodyA keeps only
    // the body so it can be paired with a false count.
    const auto bodyA = slotText ("STATE_A").fromFirstOccurrenceOf (".", false, false);
    // Builds an edit that replaces a slot child's content with the given text.
    const auto setSlotText = [] (const char* child, const juce::String& text) {
        return [=] (juce::XmlElement& x) {
            auto* c = x.getChildByName (child);
            c->deleteAllChildElements();
            c->addTextElement (text);
        };
    };

    std::vector<std::pair<juce::MemoryBlock, const char*>> cases;
    // The first cases break the blob itself, before any XML is read: it is cut short, oversized,
    // not binary XML, or has the wrong root tag.
    cases.push_back ({ juce::MemoryBlock (saved.getData(), saved.getSize() / 2), "truncated" });
    cases.push_back ({ juce::MemoryBlock (saved.getData(), 8), "header only" });
    // 4 MiB plus one zero byte, just past a size limit.
    cases.push_back ({ juce::MemoryBlock (4 * 1024 * 1024 + 1, true), "over 4 MiB" });
    cases.push_back ({ juce::MemoryBlock ("hello world", 11), "not binary XML" });
    cases.push_back ({ blobWith ([] (juce::XmlElement& x) { x.setTagName ("VORNAParamsV1"); }),
                       "wrong root" });

    // Each text is written into both slots, so neither can stand in for the other. The texts cover
    // negative, huge, over 32-bit and zero counts, a count far larger than its body, empty text
    // and text with no count.
    for (const auto* text : { "-1.", "2000000000.", "-1.AAAA", "2000000000.AAAA", "4294967296.AAAA", "0.", "1048577.AA", "", "garbage" })
    {
        juce::XmlElement copy (*xml);
        setSlotText ("STATE_A", text) (copy);
        setSlotText ("STATE_B", text) (copy);
        cases.push_back ({ toBlob (copy), "hostile slot text in both slots" });
    }

    // A count of 999 against a real body, with STATE_B removed so there is no other slot to fall
    // back on.
    cases.push_back ({ blobWith ([&] (juce::XmlElement& x) {
                           setSlotText ("STATE_A", "999." + bodyA) (x);
                           x.removeChildElement (x.getChildByName ("STATE_B"), true); }),
                       "count inconsistent with the text, other slot missing" });
    cases.push_back ({ blobWith ([] (juce::XmlElement& x) { x.deleteAllChildElements(); }),
                       "no slots" });

    // The target is reset before every case and its saved bytes are taken as the reference. A
    // refused restore must leave them byte-identical and must not leave a slot swap in progress.
    for (const auto& [blob, why] : cases)
    {
        prepareTarget();
        const auto before = saveState (target);
        restoreState (target, blob);
        EXPECT_EQ (saveState (target), before) << why;
        EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::vornaTone), 3.0f) << why;
        EXPECT_FALSE (target.getSlotBank().isStateSwapActive()) << why;
    }

    // Raw calls with a null pointer, a zero size and a negative size must also leave tone at 3.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (saved.getData(), 0);
    target.setStateInformation (saved.getData(), -5);
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::vornaTone), 3.0f);
}

TEST_F (HostState, OneUsableSlotFillsBoth)
{
    // Each blob is restored into a fresh processor. When only one slot is usable, both slots must
    // end up with the same tag and baseline.
    const auto check = [this] (const juce::MemoryBlock& blob, bool expectA, float expectedDrive, const char* why) {
        VornaAudioProcessor fresh;
        restoreState (fresh, blob);
        EXPECT_EQ (fresh.getSlotBank().isStateA(), expectA) << why;
        EXPECT_FLOAT_EQ (getValue (fresh, nolSig::ParamIds::vornaDrive), expectedDrive) << why;

        juce::String tagA, tagB;
        fresh.getSlotBank().getSlotPresetTags (tagA, tagB);
        EXPECT_EQ (tagA, tagB) << why;
        EXPECT_EQ (baselineOf (fresh.getSlotBank().getSnapshot (0)), baselineOf (fresh.getSlotBank().getSnapshot (1))) << why;
    };

    // STATE_B is removed and isStateA says B. Slot A must still become the active slot, with drive
    // 7.
    check (blobWith ([] (juce::XmlElement& x) {
               x.removeChildElement (x.getChildByName ("STATE_B"), true);
               x.setAttribute ("isStateA", "0"); }),
           true, 7.0f, "STATE_B missing");

    check (blobWith ([] (juce::XmlElement& x) { x.getChildByName ("STATE_A")->deleteAllChildElements(); }),
           false, 5.0f, "STATE_A empty");

    // A slot whose tree fails validation: a value that is no number.
    juce::MemoryBlock a;
    // Decodes STATE_A's tree, sets the first child's value to a non-number, then re-encodes it
    // into a. Only validation of the tree can reject it.
    ASSERT_TRUE (a.fromBase64Encoding (xml->getChildByName ("STATE_A")->getAllSubText()));
    auto tree = treeOf (a);
    tree.getChild (0).setProperty ("value", "loud", nullptr);
    nolSig::state::encodeStateTree (tree, a);
    check (blobWith ([&] (juce::XmlElement& x) {
               auto* c = x.getChildByName ("STATE_A");
               c->deleteAllChildElements();
               c->addTextElement (a.toBase64Encoding()); }),
           false, 5.0f, "STATE_A not a valid tree");

    // Over the text limit even though the count would be fine.
    check (blobWith ([&] (juce::XmlElement& x) {
               auto* c = x.getChildByName ("STATE_B");
               c->deleteAllChildElements();
               // 2,097,153 characters exceeds a 2 MiB text limit, so STATE_B is refused and A
               // fills both slots.
               c->addTextElement (juce::String::repeatedString ("A", 2 * 1024 * 1024 + 1)); }),
           true, 7.0f, "STATE_B text of 2,097,153 characters");
}

TEST_F (HostState, LenientPartsOfTheFormat)
{
    // Tags compared with case ignored, for the root and the children.
    auto blob = blobWith ([] (juce::XmlElement& x) {
        // Root and child tags are changed in case only. The restore must still succeed and keep A
        // dirty.
        x.setTagName ("vornastatev1");
        x.getChildByName ("STATE_A")->setTagName ("state_a");
        x.getChildByName ("STATE_B")->setTagName ("State_B"); });
    restoreState (target, blob);
    EXPECT_FLOAT_EQ (getValue (target, nolSig::ParamIds::vornaDrive), 7.0f);
    EXPECT_TRUE (target.getSlotBank().getSnapshot (0).dirty);

    // Flags written as words are not integers: false.
    VornaAudioProcessor words;
    // "true" does not parse as an integer, so it reads as false. Because isStateA is 0, slot A is
    // inactive and keeps that false dirty flag.
    restoreState (words, blobWith ([] (juce::XmlElement& x) {
                      x.setAttribute ("slotDirtyA", "true");
                      x.setAttribute ("isStateA", "0"); }));
    EXPECT_FALSE (words.getSlotBank().isStateA());
    EXPECT_FALSE (words.getSlotBank().getSnapshot (0).dirty) << "the inactive slot keeps the stored flag as read";

    // A baseline of 14 values: slot A comes back clean against its own values.
    VornaAudioProcessor shortBaseline;
    // Dropping the last baseline value leaves 14. The baseline is then taken from A's live values,
    // drive 0.7, so A comes back clean with an empty diffMask.
    restoreState (shortBaseline, blobWith ([] (juce::XmlElement& x) { x.setAttribute ("slotBaselineA01", x.getStringAttribute ("slotBaselineA01").upToLastOccurrenceOf (",", false, false)); }));
    EXPECT_FALSE (shortBaseline.getSlotBank().getSnapshot (0).dirty);
    EXPECT_EQ (shortBaseline.getSlotBank().getSnapshot (0).diffMask, 0u);
    EXPECT_FLOAT_EQ (shortBaseline.getSlotBank().getSnapshot (0).baseline[2], 0.7f);

    // Without the optional attributes: shortcuts on, bypass left alone, default tags.
    VornaAudioProcessor bare;
    setValue (bare, nolSig::ParamIds::bypassOn, 1.0f);
    bare.getKeyboardShortcutSwitch().setFromProject (false);
    // Bypass and the shortcut choice are set beforehand so the test can show what a restore
    // without those attributes keeps and what it resets.
    restoreState (bare, blobWith ([] (juce::XmlElement& x) {
                      for (auto* name : { "uiShortcutsEnabled", "globalBypassOn", "slotPresetA", "slotPresetB", "isStateA" })
                          x.removeAttribute (name); }));
    EXPECT_TRUE (bare.getKeyboardShortcutSwitch().isEnabled());
    EXPECT_FALSE (bare.getKeyboardShortcutSwitch().isDecidedByUser());
    EXPECT_FLOAT_EQ (getValue (bare, nolSig::ParamIds::bypassOn), 1.0f);
    juce::String tagA, tagB;
    bare.getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, "Factory/Default");
    EXPECT_TRUE (bare.getSlotBank().isStateA());

    // A shortcut choice made by the user's switch file is not overridden by a project.
    VornaAudioProcessor decided;
    // A choice made with setByUser outranks the project's uiShortcutsEnabled of 1.
    decided.getKeyboardShortcutSwitch().setByUser (false);
    restoreState (decided, blobWith ([] (juce::XmlElement& x) { x.setAttribute ("uiShortcutsEnabled", "1"); }));
    EXPECT_FALSE (decided.getKeyboardShortcutSwitch().isEnabled());
    EXPECT_TRUE (decided.getKeyboardShortcutSwitch().isDecidedByUser());
}
