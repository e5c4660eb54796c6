/*
 * Covers the nolSig::tree helpers that check and repair stored parameter state: strict number
 * reading, validation of parsed XML, and completing a tree by clamping, dropping and appending
 * parameters. It also covers migration of old filter-off values and the helpers that strip slot
 * properties, copy one parameter and reset to defaults. The fixture's processor supplies the
 * parameter state whose IDs and ranges the helpers check against. Trees are built from XML
 * literals, and values are read back by parameter ID.
 */
#include "processor/params/ParameterIds.h"
#include "processor/state/ParameterTree.h"
#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

using namespace nolSig::tree;

namespace
{
class ParameterTreeTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::XmlElement> parse (const juce::String& xml) { return juce::parseXML (xml); }

    // Element and attribute names carry over, so the helpers see PARAM children with id and value
    // properties.
    juce::ValueTree treeFrom (const juce::String& xml) { return juce::ValueTree::fromXml (*parse (xml)); }

    // Reads the first child whose id matches. When none matches, the invalid tree's empty property
    // converts to 0.
    double valueOf (const juce::ValueTree& tree, const char* id)
    {
        return (double) tree.getChildWithProperty ("id", id).getProperty ("value");
    }

    VornaAudioProcessor processor;
    // The reference is declared after processor, so it is initialised once the processor exists.
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
};
} // namespace

TEST (StrictNumber, Table)
{
    // Accepted: surrounding spaces, one optional sign, digits with a point on either side, and an
    // exponent with digits. Refused: a lone point, units, hex, commas, inner spaces, inf, nan,
    // empty text and exponents whose value does not fit, such as 1e400 or 1e-99999.
    const std::tuple<const char*, bool, double> cases[] = {
        { " -12.50 ", true, -12.5 },
        { "+.5e-3", true, 0.0005 },
        { "5.", true, 5.0 },
        { ".5", true, 0.5 },
        { "1E2", true, 100.0 },
        { "20001", true, 20001.0 },
        { "5e", false, 0 },
        { ".", false, 0 },
        { "0x10", false, 0 },
        { "12dB", false, 0 },
        { "1,5", false, 0 },
        { "inf", false, 0 },
        { "nan", false, 0 },
        { "1e400", false, 0 },
        { "1e00002", true, 100 },
        { "3e39500000000", false, 0 }, // found by fuzzing: the framework's reader overflowed on it
        { "1e-99999", false, 0 },
        { "", false, 0 },
        { "+-1", false, 0 },
        { "1 2", false, 0 },
        { "1e+", false, 0 },
        { "-", false, 0 },
        { "\xc2\xb2", false, 0 },
    };

    for (const auto& [text, ok, expected] : cases)
    {
        // The sentinel -999 shows whether the call wrote to the out value.
        double value = -999.0;
        EXPECT_EQ (isStrictNumber (juce::String::fromUTF8 (text), value), ok) << '"' << text << '"';

        if (ok)
            EXPECT_DOUBLE_EQ (value, expected) << text;
        else
            EXPECT_EQ (value, -999.0) << "a refused text leaves the out value alone: " << text;
    }
}

TEST_F (ParameterTreeTest, ValidationTable)
{
    // The root name matches without regard to case and may carry any attributes. Children must be
    // PARAM elements with a known, case-exact ID and a strict-number value, and no text or nested
    // children. Whitespace between elements is allowed. Duplicates pass only with numerically
    // equal values, such as 0 and 0.0.
    const std::pair<const char*, bool> cases[] = {
        { "<VORNAParamsV1/>", true },
        { "<VORNAParamsV1><PARAM id='hpfHz' value='0'/><PARAM id='hpfHz' value='0.0'/></VORNAParamsV1>", true },
        { "<VORNAParamsV1><PARAM id='hpfHz' value='0'/><PARAM id='hpfHz' value='10'/></VORNAParamsV1>", false },
        { "<vornaparamsv1><param id='vornaDrive' value='3'/></vornaparamsv1>", true },
        { "<Other><PARAM id='vornaDrive' value='3'/></Other>", false },
        { "<VORNAParamsV1><PARAM id='vornadrive' value='3'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM id='vornaDrive'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM value='1'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM id='' value='1'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM id='vornaDrive' value='loud'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM id='vornaDrive' value='3'>x</PARAM></VORNAParamsV1>", false },
        { "<VORNAParamsV1><PARAM id='vornaDrive' value='3'><PARAM id='vornaTone' value='1'/></PARAM></VORNAParamsV1>", false },
        { "<VORNAParamsV1>text<PARAM id='vornaDrive' value='3'/></VORNAParamsV1>", false },
        { "<VORNAParamsV1><OTHER/></VORNAParamsV1>", false },
        { "<VORNAParamsV1 anything='goes'>\n  <PARAM id='vornaDrive' value='3'/>\n</VORNAParamsV1>", true },
    };

    for (const auto& [xml, valid] : cases)
    {
        auto element = parse (xml);
        ASSERT_NE (element, nullptr) << xml;
        EXPECT_EQ (validateStateTree (*element, state), valid) << xml;
    }
}

TEST_F (ParameterTreeTest, AddMissingParamsClampsDropsAndCompletes)
{
    // The input mixes an out-of-range drive, an unknown ID, a duplicate drive and an HPF value
    // below 10 Hz.
    auto tree = treeFrom ("<VORNAParamsV1><PARAM id='vornaDrive' value='99'/><PARAM id='nope' value='1'/>"
                          "<PARAM id='vornaDrive' value='2'/><PARAM id='hpfHz' value='9.4'/></VORNAParamsV1>");
    // An empty third list means no ID is excluded.
    ASSERT_TRUE (addMissingParams (tree, state, {}));

    // Sixteen means each layout parameter appears once, after the unknown ID and the duplicate are
    // dropped.
    EXPECT_EQ (tree.getNumChildren(), 16);
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::vornaDrive), 10.0) << "clamped to the range end; the first occurrence wins";
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::hpfHz), 0.0) << "snapped into the off value";
    EXPECT_EQ (tree.getChild (0).getProperty ("id").toString(), "vornaDrive");
    EXPECT_EQ (tree.getChild (1).getProperty ("id").toString(), "hpfHz");
    EXPECT_EQ (tree.getChild (2).getProperty ("id").toString(), "bypassOn") << "missing ones follow in layout order";
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::lpfHz), 20001.0);
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::globalMix), 100.0);

    auto withoutBypass = treeFrom ("<VORNAParamsV1><PARAM id='bypassOn' value='1'/></VORNAParamsV1>");
    // IDs in the exclusion list are removed and not added back, which leaves 15 children.
    ASSERT_TRUE (addMissingParams (withoutBypass, state, { nolSig::ParamIds::bypassOn }));
    EXPECT_EQ (withoutBypass.getNumChildren(), 15);
    EXPECT_FALSE (withoutBypass.getChildWithProperty ("id", nolSig::ParamIds::bypassOn).isValid());
}

TEST_F (ParameterTreeTest, AddMissingParamsRefusesWithoutTouchingTheTree)
{
    // One non-numeric value makes the whole call fail, and the tree stays unchanged.
    auto letters = treeFrom ("<VORNAParamsV1><PARAM id='nope' value='1'/><PARAM id='vornaDrive' value='abc'/></VORNAParamsV1>");
    const auto before = letters.toXmlString();
    EXPECT_FALSE (addMissingParams (letters, state, {}));
    EXPECT_EQ (letters.toXmlString(), before);

    // validateStateTree accepts the lowercase root, but addMissingParams refuses it.
    auto lowerCase = treeFrom ("<vornaparamsv1><PARAM id='vornaDrive' value='3'/></vornaparamsv1>");
    EXPECT_FALSE (addMissingParams (lowerCase, state, {}));

    juce::ValueTree invalid;
    EXPECT_FALSE (addMissingParams (invalid, state, {}));
}

TEST_F (ParameterTreeTest, FilterOffMigration)
{
    // This tree lacks the version property. An HPF value of 10.00005 counts as the old off value
    // and becomes 0, LPF 20000 becomes 20001, and the drive stays as it was.
    auto tree = treeFrom ("<VORNAParamsV1><PARAM id='hpfHz' value='10.00005'/><PARAM id='lpfHz' value='20000'/>"
                          "<PARAM id='vornaDrive' value='10'/></VORNAParamsV1>");
    migrateFilterOffSentinels (tree);
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::hpfHz), 0.0);
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::lpfHz), 20001.0);
    EXPECT_EQ (valueOf (tree, nolSig::ParamIds::vornaDrive), 10.0);
    EXPECT_EQ ((int) tree.getProperty (sentinelsVersionProperty), 1);

    // With the version property already at 1, values are left as they are.
    auto modern = treeFrom ("<VORNAParamsV1 filterOffSentinelsVersion='1'><PARAM id='hpfHz' value='10'/></VORNAParamsV1>");
    migrateFilterOffSentinels (modern);
    EXPECT_EQ (valueOf (modern, nolSig::ParamIds::hpfHz), 10.0) << "already migrated trees keep 10 Hz";

    // 10.01 is not treated as the old off value and stays as stored.
    auto near = treeFrom ("<VORNAParamsV1><PARAM id='hpfHz' value='10.01'/></VORNAParamsV1>");
    migrateFilterOffSentinels (near);
    EXPECT_DOUBLE_EQ (valueOf (near, nolSig::ParamIds::hpfHz), 10.01);
}

TEST_F (ParameterTreeTest, StripCopyAndDefaults)
{
    // Stripping removes isStateA and presetName but keeps other attributes. It also removes every
    // bypassOn child, duplicates included, which leaves only vornaTone.
    auto stored = treeFrom ("<VORNAParamsV1 isStateA='1' presetName='x' keep='y'><PARAM id='bypassOn' value='1'/>"
                            "<PARAM id='bypassOn' value='0'/><PARAM id='vornaTone' value='2'/></VORNAParamsV1>");
    stripSlotProperties (stored);
    EXPECT_FALSE (stored.hasProperty ("isStateA"));
    EXPECT_FALSE (stored.hasProperty ("presetName"));
    EXPECT_TRUE (stored.hasProperty ("keep"));
    EXPECT_EQ (stored.getNumChildren(), 1);

    auto live = treeFrom ("<VORNAParamsV1><PARAM id='bypassOn' value='1'/></VORNAParamsV1>");
    // The copy returns true when the source holds the ID, adding the value to the destination.
    EXPECT_TRUE (copyParamById (live, stored, nolSig::ParamIds::bypassOn));
    EXPECT_EQ (valueOf (stored, nolSig::ParamIds::bypassOn), 1.0);
    EXPECT_EQ (stored.getNumChildren(), 2);

    juce::ValueTree empty ("VORNAParamsV1");
    EXPECT_FALSE (copyParamById (empty, stored, nolSig::ParamIds::bypassOn));
    EXPECT_EQ (stored.getNumChildren(), 1) << "the destination's copy is removed even when the source has none";

    // Values go back to the layout defaults, so vornaTone moves from 2 to 5.
    setAllParamsToDefaults (stored, state);
    EXPECT_EQ (valueOf (stored, nolSig::ParamIds::vornaTone), 5.0);
}
