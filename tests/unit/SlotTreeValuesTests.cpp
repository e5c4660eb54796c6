/*
 * Tests two helpers that read slot parameter values. findParamValueInTree searches a state tree
 * depth first for the first PARAM node with a given id and reads its value as a finite number,
 * from either a number or trimmed text. It writes the output only when it finds such a value.
 * toBaselineValue folds any float into the range 0 to 1 and turns non-finite input into 0.
 */
#include "ui/editor/clipboard/SlotTreeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Builds a PARAM node with id and value properties, the shape the search looks for.
juce::ValueTree param (const juce::String& id, const juce::var& value)
{
    return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
}
} // namespace

TEST (SlotTreeValues, FindsTheFirstParamDepthFirstAndReadsNumbersAndTexts)
{
    juce::ValueTree tree ("VORNAParamsV1");
    auto group = juce::ValueTree ("GROUP");
    group.appendChild (param ("nested", 1.0), nullptr);
    tree.appendChild (group, nullptr);
    tree.appendChild (param ("nested", 2.0), nullptr); // a later sibling of the group: found second
    tree.appendChild (param ("number", 3.5), nullptr);
    tree.appendChild (param ("text", " 4.25 "), nullptr);
    tree.appendChild (param ("empty", "  "), nullptr);
    tree.appendChild (param ("infinite", "1e999"), nullptr);
    tree.appendChild (param ("nan", std::numeric_limits<double>::quiet_NaN()), nullptr);
    // Has the same id and value properties but a different type name, so only PARAM nodes are seen
    // to match.
    tree.appendChild (juce::ValueTree ("OTHER", { { "id", "other" }, { "value", 9.0 } }), nullptr);

    struct Case
    {
        const char* id;
        bool found;
        float value;
    };

    const Case cases[] = {
        { "nested", true, 1.0f },
        { "number", true, 3.5f },
        { "text", true, 4.25f },
        { "empty", false, 0.0f },
        { "infinite", false, 0.0f },
        { "nan", false, 0.0f },
        { "other", false, 0.0f },
        { "missing", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Starts at a sentinel so that a miss is seen to leave the output untouched.
        float out = -7.0f;
        EXPECT_EQ (findParamValueInTree (tree, c.id, out), c.found) << c.id;
        EXPECT_EQ (out, c.found ? c.value : -7.0f) << c.id << ": untouched when not found";
    }
}

TEST (SlotTreeValues, BaselineValuesStayInTheUnitRange)
{
    // Values out of range clamp to 0 or 1, 1e-13 comes out as exactly 0, and NaN and both
    // infinities become 0.
    const std::pair<float, float> cases[] = {
        { 0.5f, 0.5f },
        { 1.0f, 1.0f },
        { 1.5f, 1.0f },
        { -0.1f, 0.0f },
        { 1e-13f, 0.0f },
        { std::nanf (""), 0.0f },
        { INFINITY, 0.0f },
        { -INFINITY, 0.0f },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (toBaselineValue (in), out) << in;
}
