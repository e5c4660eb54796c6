/*
 * Finds a parameter's value in a saved slot tree with a recursive depth-first search for its PARAM
 * node, and clamps normalised values for the editor's baseline mirror. The two functions share no
 * state.
 */
#include "SlotTreeValues.h"

#include <cmath>

namespace
{
// Gives an invalid tree when nothing matches. A PARAM node whose id differs is still searched
// below.
juce::ValueTree findParam (const juce::ValueTree& node, const juce::String& parameterId)
{
    if (node.getType().toString() == "PARAM" && node.getProperty ("id").toString() == parameterId)
        return node;

    for (const auto& child : node)
        if (auto found = findParam (child, parameterId); found.isValid())
            return found;

    return {};
}
} // namespace

bool findParamValueInTree (const juce::ValueTree& tree, const juce::String& parameterId, float& out)
{
    const auto node = findParam (tree, parameterId);

    if (! node.isValid())
        return false;

    const auto& value = node.getProperty ("value");
    double number = 0.0;

    // For example, "  0.5 " trims to "0.5" and reads 0.5, while a text such as "abc" reads 0.0
    // through getDoubleValue and is accepted.
    if (value.isString())
    {
        const auto text = value.toString().trim();

        if (text.isEmpty())
            return false;

        number = text.getDoubleValue();
    }
    else
    {
        number = (double) value;
    }

    // The check comes after the narrowing to float, so a double beyond float range that becomes
    // infinite is refused.
    const auto result = (float) number;

    if (! std::isfinite (result))
        return false;

    out = result;
    return true;
}

float toBaselineValue (float normalised)
{
    if (! std::isfinite (normalised) || normalised < 0.0f)
        return 0.0f;

    if (normalised > 1.0f)
        return 1.0f;

    // After the clamps this only flushes tiny positives, such as 1e-13, to exactly 0.
    return std::abs (normalised) < 1.0e-12f ? 0.0f : normalised;
}
