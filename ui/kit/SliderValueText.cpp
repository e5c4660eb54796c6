/*
 * Removes the leading minus from a value text whose digits are all zeros and leaves any other text
 * untouched.
 */
#include "SliderValueText.h"

juce::String formatSliderValueText (const juce::String& text)
{
    if (! text.startsWithChar ('-'))
        return text;

    bool sawZero = false;

    for (int i = 1; i < text.length(); ++i)
    {
        const auto c = text[i];

        if (c == '0')
            sawZero = true;
        else if (c == ',' || c == '.')
            continue;
        else if (juce::CharacterFunctions::isDigit (c))
            return text;
        else
            break;
    }

    // '-0.5' has already returned at the 5, and '-.0' keeps its sign because its second character
    // is not '0'.
    if (sawZero && text[1] == '0')
        return text.substring (1);

    return text;
}
