/*
 * Checks the preset-name rules through tables of cases. sanitisePresetName either returns a
 * cleaned name and an empty error, or returns an empty name and one of two messages.
 * fitsFileNameLimits judges a relative path by the UTF-8 bytes in each component.
 * isReservedDeviceName recognises device names. Each expectation streams its input, so a failure
 * names the row that broke.
 */
#include "processor/presets/PresetNames.h"

#include <gtest/gtest.h>

using namespace nolSig::presets;

// The rows show the rules. Separators and other forbidden characters become spaces, and whitespace
// runs collapse to one space. Leading dots and spaces, trailing dots and a trailing ".nol" in any
// case are stripped. A name over 64 characters is cut to 64 and then trimmed again.
TEST (PresetNames, SanitisingCleansOrRefuses)
{
    const juce::String invalid ("Preset name is invalid.");
    const juce::String reserved ("This preset name can't be used. Please choose another name.");
    // After the cut, 63 x's plus " yyy" becomes 63 x's and a space, and the trailing space is then
    // trimmed away.
    const juce::String seventy = juce::String::repeatedString ("x", 70);

    // Each row holds the input, the expected name and the expected error. An empty error means the
    // name was accepted.
    const std::tuple<juce::String, juce::String, juce::String> cases[] = {
        { "  My:Preset?.nol  ", "My Preset", "" },
        { "a  b", "a b", "" },
        { "a \t\n b", "a b", "" },
        { "Bass...", "Bass", "" },
        { "Lead.NOL", "Lead", "" },
        { "a/b\\c|d\"e*f<g>h", "a b c d e f g h", "" },
        // A leading dot would hide the file, and hidden files are never listed.
        { "../../etc/passwd", "etc passwd", "" },
        { "  .Hidden", "Hidden", "" },
        { ". .Hidden", "Hidden", "" },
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

    // The reserved rows show that matching ignores case and looks only at the first word: "lpt5
    // bass" is refused while "console" and "COM10" pass.
    for (const auto& [input, expected, expectedError] : cases)
    {
        // The error starts as "stale", so the empty-error rows prove that a successful call clears
        // it rather than leaving it as it was.
        juce::String error ("stale");
        EXPECT_EQ (sanitisePresetName (input, error), expected) << input;
        EXPECT_EQ (error, expectedError) << input;
    }
}

// The file name and its temporary name must both fit the 255-byte limit, counted in UTF-8 bytes: a name the
// dialog accepts has to be saveable.
TEST (PresetNames, NamesAreLimitedInBytesSoThatTheirTemporaryFileFits)
{
    // The byte cases use a four-byte character; 60 of them make 240 bytes, per the row comments
    // below.
    const juce::String invalid ("Preset name is invalid.");
    const auto emoji = [] (int n) { return juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x94\xa5"), n); };
    const auto x = [] (int n) { return juce::String::repeatedString ("x", n); };
    const auto e = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")); // two bytes

    // 237 bytes for the name leaves 18 bytes of the 255-byte limit for what the temporary name
    // adds.
    EXPECT_EQ (maxPresetNameBytes, 237);

    // A name is first cut to 64 characters and then checked in bytes. An over-long byte count is
    // refused, not shortened: emoji (70) cut to 64 still has 256 bytes and gives the invalid
    // error. e + x (63) has 64 characters and only 65 bytes, so it passes.
    const std::tuple<juce::String, juce::String, juce::String> cases[] = {
        { emoji (60), "", invalid },                // 60 characters, 240 bytes
        { emoji (59), emoji (59), "" },             // 236 bytes
        { emoji (59) + "a", emoji (59) + "a", "" }, // 237 bytes: the longest
        { emoji (59) + e, "", invalid },            // 238 bytes
        { emoji (70), "", invalid },                // cut to 64 characters, still 256 bytes
        { e + x (63), e + x (63), "" },             // 65 bytes
        { x (64), x (64), "" },
    };

    for (const auto& [input, expected, expectedError] : cases)
    {
        juce::String error ("stale");
        EXPECT_EQ (sanitisePresetName (input, error), expected) << input.getNumBytesAsUTF8();
        EXPECT_EQ (error, expectedError) << input.getNumBytesAsUTF8();
    }

    // The 237-byte cap applies only to the last component; a folder component may use the full 255
    // bytes. "Live/" + emoji (60) fails because its last part has 240 bytes.
    const std::pair<juce::String, bool> paths[] = {
        { emoji (59) + "a", true },
        { emoji (59) + "ab", false },
        { x (255) + "/" + x (237), true },
        { x (256) + "/a", false },
        { "Live/" + emoji (60), false },
    };

    for (const auto& [name, fits] : paths)
        EXPECT_EQ (fitsFileNameLimits (name), fits) << name.getNumBytesAsUTF8();
}

// CON, PRN, AUX and NUL count, and so do COM or LPT followed by 1 to 9. "COM 3" and "COM+2" match
// even with a character between the prefix and the digit. Zero, two digits, a longer word or a
// bare prefix do not match.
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
