#include "processor/presets/PresetNames.h"

#include <gtest/gtest.h>

using namespace nolSig::presets;

TEST (PresetNames, SanitisingCleansOrRefuses)
{
    const juce::String invalid ("Preset name is invalid.");
    const juce::String reserved ("This preset name can't be used. Please choose another name.");
    const juce::String seventy = juce::String::repeatedString ("x", 70);

    const std::tuple<juce::String, juce::String, juce::String> cases[] = {
        { "  My:Preset?.nol  ", "My Preset", "" },
        { "a  b", "a b", "" },
        { "a \t\n b", "a b", "" },
        { "Bass...", "Bass", "" },
        { "Lead.NOL", "Lead", "" },
        { "a/b\\c|d\"e*f<g>h", "a b c d e f g h", "" },
        { "../../etc/passwd", ".. .. etc passwd", "" },
        { "  .Hidden", ".Hidden", "" },
        { "con", "", reserved },
        { "Com1", "", reserved },
        { "lpt5 bass", "", reserved },
        { "COM10", "COM10", "" },
        { "console", "console", "" },
        { "....", "", invalid },
        { " . ", "", invalid },
        { ".nol", "", invalid },
        { "", "", invalid },
        { "???", "", invalid },
        { seventy, seventy.substring (0, 64), "" },
        { juce::String::repeatedString ("x", 63) + " yyy", juce::String::repeatedString ("x", 63), "" },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 70),
          juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 64), "" },
    };

    for (const auto& [input, expected, expectedError] : cases)
    {
        juce::String error ("stale");
        EXPECT_EQ (sanitisePresetName (input, error), expected) << input;
        EXPECT_EQ (error, expectedError) << input;
    }
}

TEST (PresetNames, ReservedDeviceNames)
{
    const std::pair<const char*, bool> cases[] = {
        { "CON", true },
        { "PRN", true },
        { "AUX", true },
        { "NUL", true },
        { "COM1", true },
        { "COM9", true },
        { "LPT5 BASS", true },
        { "COM 3", true },
        { "COM+2", true },
        { "COM10", false },
        { "COM0", false },
        { "LPT0", false },
        { "CONSOLE", false },
        { "COMBO", false },
        { "COM", false },
        { "NUL1", false },
        { "", false },
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (isReservedDeviceName (name), expected) << name;
}
