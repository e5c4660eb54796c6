/*
 * Checks, normalises and edits parameter trees whose PARAM children hold an "id" and a "value".
 * `validateStateTree` checks outside XML without changing it; `addMissingParams` then rebuilds a
 * copy with one clamped, snapped value per known parameter and defaults for the rest, and changes
 * the tree only when every value is a number. `migrateFilterOffSentinels` rewrites the old
 * filter-off values at most once per tree, marked by a version property, and the by-id helpers
 * remove or copy single PARAMs. Every value taken from text passes `isStrictNumber` first.
 */
#include "processor/state/ParameterTree.h"

#include "processor/params/ParameterIds.h"

#include <cmath>
#include <map>

namespace nolSig::tree
{
namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

bool isParamNode (const juce::ValueTree& node)
{
    // Exact case here, unlike `validateStateTree`, which accepts the tag in any case.
    return node.getType() == juce::Identifier (paramTag);
}

bool hasStateType (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameterState)
{
    return tree.isValid() && tree.getType() == parameterState.state.getType();
}

// Sets every PARAM at any depth whose id names a known parameter; PARAMs with unknown ids keep
// their value.
void setDefaultsRecursively (juce::ValueTree node, juce::AudioProcessorValueTreeState& parameterState)
{
    if (isParamNode (node))
        if (auto* parameter = parameterState.getParameter (node.getProperty ("id").toString()))
            node.setProperty ("value", getDefaultParameterValue (*parameter), nullptr);

    for (auto child : node)
        setDefaultsRecursively (child, parameterState);
}

void migrateRecursively (juce::ValueTree node)
{
    if (isParamNode (node))
    {
        const auto id = node.getProperty ("id").toString();
        const auto value = (float) (double) node.getProperty ("value");

        // Within 0.0001 of the old off values: an HPF at 10 Hz becomes 0 and an LPF at 20000 Hz
        // becomes 20001.
        if (id == nolSig::ParamIds::hpfHz && std::abs (value - 10.0f) <= 0.0001f)
            node.setProperty ("value", 0.0, nullptr);
        else if (id == nolSig::ParamIds::lpfHz && std::abs (value - 20000.0f) <= 0.0001f)
            node.setProperty ("value", 20001.0, nullptr);
    }

    for (auto child : node)
        migrateRecursively (child);
}
} // namespace

bool isStrictNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    // Counts digits on both sides of the point, so ".5" and "5." pass while "." or "-" alone fail.
    int mantissaDigits = 0;

    while (isDigit (*p))
    {
        ++p;
        ++mantissaDigits;
    }

    if (*p == '.')
    {
        ++p;

        while (isDigit (*p))
        {
            ++p;
            ++mantissaDigits;
        }
    }

    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        // An exponent needs at least one digit: "1e" and "1e+" fail.
        if (! isDigit (*p))
            return false;

        // Leading zeros are skipped, so "1e00005" counts as a single exponent digit.
        while (*p == '0')
            ++p;

        // The framework's reader overflows an int on longer exponents; no value of ours needs one.
        int exponentDigits = 0;

        while (isDigit (*p))
        {
            ++p;

            if (++exponentDigits > 4)
                return false;
        }
    }

    // Any character left over fails the number, as in "1.0f" or "1,5".
    if (! p.isEmpty())
        return false;

    const double parsed = trimmed.getDoubleValue();

    // A value too large to be finite is refused here.
    if (! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

bool validateStateTree (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& parameterState)
{
    if (! root.getTagName().equalsIgnoreCase (parameterState.state.getType().toString()))
        return false;

    std::map<juce::String, double> seen;

    for (auto* child : root.getChildIterator())
    {
        // A text child or any child that is not a PARAM rejects the whole element.
        if (child->isTextElement() || ! child->getTagName().equalsIgnoreCase (paramTag))
            return false;

        if (child->getNumChildElements() > 0 || ! child->hasAttribute ("id") || ! child->hasAttribute ("value"))
            return false;

        const auto id = child->getStringAttribute ("id");

        if (id.isEmpty() || parameterState.getParameter (id) == nullptr)
            return false;

        double value = 0.0;

        if (! isStrictNumber (child->getStringAttribute ("value"), value))
            return false;

        // A repeated id passes only with an equal value: "1" and "1.0" pass, "1" and "2" fail.
        const auto [it, inserted] = seen.emplace (id, value);

        if (! inserted && it->second != value)
            return false;
    }

    return true;
}

void setParamValue (juce::ValueTree& tree, const juce::String& id, double value)
{
    auto child = tree.getChildWithProperty ("id", id);

    if (! child.isValid())
    {
        child = juce::ValueTree (paramTag);
        child.setProperty ("id", id, nullptr);
        tree.appendChild (child, nullptr);
    }

    child.setProperty ("value", value, nullptr);
}

bool addMissingParams (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameterState, const juce::StringArray& excludedIds)
{
    if (! hasStateType (tree, parameterState))
        return false;

    // Working on a copy keeps the tree untouched when a value turns out not to be a number.
    auto copy = tree.createCopy();
    juce::StringArray accepted;

    // `i` advances only when a child is kept; a removal moves the next child into slot `i`.
    for (int i = 0; i < copy.getNumChildren();)
    {
        auto child = copy.getChild (i);

        if (! isParamNode (child))
        {
            ++i;
            continue;
        }

        const auto id = child.getProperty ("id").toString();
        auto* parameter = parameterState.getParameter (id);

        // The first PARAM with an id is kept and later repeats are dropped, whatever their values.
        if (parameter == nullptr || excludedIds.contains (id) || accepted.contains (id))
        {
            copy.removeChild (i, nullptr);
            continue;
        }

        double value = 0.0;

        if (! isStrictNumber (child.getProperty ("value").toString(), value))
            return false;

        const auto& range = parameter->getNormalisableRange();
        // Clamped to the range, then snapped: a value of 12 in a 0 to 10 range becomes 10 before
        // snapping.
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);
        child.setProperty ("value", (double) range.snapToLegalValue ((float) clamped), nullptr);
        accepted.add (id);
        ++i;
    }

    // Each ranged parameter that is neither excluded nor already present gets its default;
    // parameters that are not ranged are skipped.
    for (auto* p : parameterState.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();

        if (excludedIds.contains (id) || accepted.contains (id))
            continue;

        setParamValue (copy, id, getDefaultParameterValue (*ranged));
    }

    // The handle now refers to the copy; other ValueTree handles to the old tree keep seeing the
    // old data.
    tree = copy;
    return true;
}

void migrateFilterOffSentinels (juce::ValueTree& tree)
{
    if (! tree.isValid() || tree.hasProperty (sentinelsVersionProperty))
        return;

    migrateRecursively (tree);
    // Marked even when nothing matched, so a later call does nothing.
    tree.setProperty (sentinelsVersionProperty, 1, nullptr);
}

void stripSlotProperties (juce::ValueTree& tree)
{
    tree.removeProperty ("isStateA", nullptr);
    tree.removeProperty ("presetName", nullptr);
    removeParamById (tree, nolSig::ParamIds::bypassOn);
}

void removeParamById (juce::ValueTree& tree, const juce::String& id)
{
    // Walking backwards keeps removals from shifting children not yet visited; every direct child
    // with the id is removed.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);

        if (isParamNode (child) && child.getProperty ("id").toString() == id)
            tree.removeChild (i, nullptr);
    }
}

bool copyParamById (const juce::ValueTree& source, juce::ValueTree& destination, const juce::String& id)
{
    // The destination loses its PARAMs with this id even when the source has none, and then the
    // call returns false.
    removeParamById (destination, id);

    for (const auto& child : source)
    {
        if (isParamNode (child) && child.getProperty ("id").toString() == id)
        {
            // Only the first matching direct child of the source is copied.
            destination.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void setAllParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameterState)
{
    setDefaultsRecursively (tree, parameterState);
}

double getDefaultParameterValue (const juce::RangedAudioParameter& parameter)
{
    // The normalised default is clamped to 0 to 1, converted to the parameter's own units and
    // snapped to a legal value.
    const float normalised = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
    return (double) parameter.getNormalisableRange().snapToLegalValue (parameter.convertFrom0to1 (normalised));
}
} // namespace nolSig::tree
