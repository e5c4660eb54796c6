/*
 * Builds the host parameter layout in three groups and supplies the texts hosts show and parse for
 * each parameter. The two filter knobs use custom normalised maps: an off zone at one end of the
 * travel, a linear stretch from 10 Hz up to a pivot at mid-travel, then an exponential stretch
 * from the pivot to 20 kHz. Values snap to whole hertz, and out-of-range cutoffs become the off
 * values: 0 for the high-pass, 20001 for the low-pass. The same rounding thresholds decide the
 * snapped value, the "Off" text and the signal chain's view of whether a filter is active, so all
 * three agree.
 */
#include "processor/params/ParameterLayout.h"

#include "processor/params/ParameterIds.h"
#include "processor/params/SteppedBoolParameter.h"

#include <cmath>

namespace nolSig::params
{
namespace
{
// Share of normalised travel that reads as off: the bottom 0.02 of the high-pass knob and the top
// 0.02 of the low-pass knob.
constexpr float filterOffZone = 0.02f;
// Cutoff at mid-travel of the usable part of the knob; below it the map is linear from 10 Hz,
// above it exponential up to 20 kHz.
constexpr float hpfPivotHz = 200.0f;
constexpr float lpfPivotHz = 2000.0f;
constexpr float lowestCutoffHz = 10.0f;
constexpr float highestCutoffHz = 20000.0f;
// One above the highest cutoff, so it rounds above 20000 and reads as off; the high-pass marks off
// with 0 instead.
constexpr float lpfOffHz = 20001.0f;

// Halves away from zero, unlike roundToInt.
float roundHalfAway (float v)
{
    return std::round (v);
}

// Example with pivot 200 and zone 0.02: x = 0.02 gives 10 Hz, x = 0.51 gives t = 0.5 and 200 Hz, x
// = 0.755 gives e = 0.5 and 200 * sqrt(100) = 2000 Hz, x = 1 gives 20000 Hz.
float hpfFromNormalisedWith (float pivot, float zone, float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);

    if (x < zone)
        return 0.0f;

    const float t = (x - zone) / (1.0f - zone);

    if (t <= 0.5f)
        return (2.0f * t) * (pivot - lowestCutoffHz) + lowestCutoffHz;

    const float e = 2.0f * (t - 0.5f);
    return (float) ((double) pivot * std::pow ((double) highestCutoffHz / (double) pivot, (double) e));
}

// Inverse of the map above after snapping to whole hertz; 200 Hz gives (190 / 190) * 0.49 + 0.02 =
// 0.51, and anything that rounds below 10 Hz lands at 0, inside the off zone.
float hpfToNormalisedWith (float pivot, float zone, float v)
{
    const float r = roundHalfAway (v);

    if (r < lowestCutoffHz)
        return 0.0f;

    const float m = juce::jmin (r, highestCutoffHz);

    if (m <= 0.0f)
        return 0.0f;

    // The jmax guards against division by zero if the pivot were equal to the lowest cutoff.
    if (m <= pivot)
        return ((m - lowestCutoffHz) / juce::jmax (pivot - lowestCutoffHz, 0.0001f)) * ((1.0f - zone) * 0.5f) + zone;

    const auto u = (float) (std::log ((double) m / (double) pivot) / std::log ((double) highestCutoffHz / (double) pivot));
    // The clamp keeps the result in the usable travel, above the off zone.
    return juce::jlimit (zone, 1.0f, (0.5f * u + 0.5f) * (1.0f - zone) + zone);
}

// Example with pivot 2000 and zone 0.02: x = 0 gives 10 Hz, x = 0.49 gives t = 0.5 and 2000 Hz, x
// = 0.98 gives 20000 Hz, and anything above 0.98 gives the off value.
float lpfFromNormalisedWith (float pivot, float zone, float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);

    if (x > 1.0f - zone)
        return lpfOffHz;

    const float t = x / (1.0f - zone);

    if (t <= 0.5f)
        return (2.0f * t) * (pivot - lowestCutoffHz) + lowestCutoffHz;

    const float e = 2.0f * (t - 0.5f);
    return (float) ((double) pivot * std::pow ((double) highestCutoffHz / (double) pivot, (double) e));
}

// Any value that rounds above 20000 maps to 1, the top of the off zone; everything else is clamped
// into 10 to 20000 Hz and lands in 0 to 0.98.
float lpfToNormalisedWith (float pivot, float zone, float v)
{
    const float r = roundHalfAway (v);

    if (r > highestCutoffHz)
        return 1.0f;

    const float m = juce::jlimit (lowestCutoffHz, highestCutoffHz, r);

    if (m <= pivot)
        return ((m - lowestCutoffHz) / juce::jmax (pivot - lowestCutoffHz, 0.0001f)) * ((1.0f - zone) * 0.5f);

    const auto u = (float) (std::log ((double) m / (double) pivot) / std::log ((double) highestCutoffHz / (double) pivot));
    return juce::jlimit (0.0f, 1.0f - zone, (0.5f * u + 0.5f) * (1.0f - zone));
}

juce::String twoDecimalsWithUnit (float value, const char* unit)
{
    // Small negatives such as -0.004 format as "-0.00", which is then shown without the sign.
    auto text = juce::String ((double) value, 2);

    if (text == "-0.00")
        text = "0.00";

    return text + unit;
}

bool equalsOff (const juce::String& text)
{
    return text.trim().equalsIgnoreCase ("off");
}

template <typename Param, typename... Args>
std::unique_ptr<Param> makeParam (const char* id, Args&&... args)
{
    // Every parameter is registered with version hint 0.
    return std::make_unique<Param> (juce::ParameterID { id, 0 }, std::forward<Args> (args)...);
}
} // namespace

juce::NormalisableRange<float> makeHpfRange()
{
    const float pivot = hpfPivotHz;
    const float zone = filterOffZone;

    // The three lambdas are the range's from-normalised, to-normalised and snap functions; each
    // ignores the start and end the range passes in.
    return { 0.0f,
             highestCutoffHz,
             [pivot, zone] (float, float, float x) { return hpfFromNormalisedWith (pivot, zone, x); },
             [pivot, zone] (float, float, float v) { return hpfToNormalisedWith (pivot, zone, v); },
             [] (float s, float e, float v) { return snapHpfValue (s, e, v); } };
}

juce::NormalisableRange<float> makeLpfRange()
{
    const float pivot = lpfPivotHz;
    const float zone = filterOffZone;

    // The end is the off value, so the whole low-pass range covers 10 Hz to off.
    return { lowestCutoffHz,
             lpfOffHz,
             [pivot, zone] (float, float, float x) { return lpfFromNormalisedWith (pivot, zone, x); },
             [pivot, zone] (float, float, float v) { return lpfToNormalisedWith (pivot, zone, v); },
             [] (float s, float e, float v) { return snapLpfValue (s, e, v); } };
}

float hpfFromNormalised (float, float, float x) { return hpfFromNormalisedWith (hpfPivotHz, filterOffZone, x); }
float hpfToNormalised (float, float, float v) { return hpfToNormalisedWith (hpfPivotHz, filterOffZone, v); }
float lpfFromNormalised (float, float, float x) { return lpfFromNormalisedWith (lpfPivotHz, filterOffZone, x); }
float lpfToNormalised (float, float, float v) { return lpfToNormalisedWith (lpfPivotHz, filterOffZone, v); }

// Example: 9.4 rounds to 9 and turns off (0), 9.5 rounds to 10 and stays, 25000 clamps to 20000.
float snapHpfValue (float, float, float v)
{
    const float r = roundHalfAway (v);
    return r < lowestCutoffHz ? 0.0f : juce::jmin (r, highestCutoffHz);
}

// Example: 20000.4 rounds to 20000 and stays, 20000.5 rounds to 20001 and becomes off, 3 clamps up
// to 10.
float snapLpfValue (float, float, float v)
{
    const float r = roundHalfAway (v);
    return r > highestCutoffHz ? lpfOffHz : juce::jlimit (lowestCutoffHz, highestCutoffHz, r);
}

juce::String switchStringFromValue (bool value, int) { return value ? "On" : "Off"; }
juce::String modeStringFromValue (bool value, int) { return value ? "Vintage" : "Modern"; }
juce::String gainStringFromValue (float value, int) { return twoDecimalsWithUnit (value, " dB"); }
juce::String delayStringFromValue (float value, int) { return twoDecimalsWithUnit (value, " ms"); }

juce::String mixStringFromValue (float value, int)
{
    // The value is clamped to 0 to 100 and shown as a whole percent.
    return juce::String (juce::roundToInt (juce::jlimit (0.0f, 100.0f, value))) + "%";
}

juce::String hpfStringFromValue (float value, int)
{
    // Uses the same rounding threshold as snapHpfValue, so every value that snaps to off reads
    // "Off".
    if (roundHalfAway (value) < lowestCutoffHz)
        return "Off";

    return juce::String (juce::roundToInt (value)) + " Hz";
}

juce::String lpfStringFromValue (float value, int)
{
    if (roundHalfAway (value) > highestCutoffHz)
        return "Off";

    return juce::String (juce::roundToInt (value)) + " Hz";
}

bool switchValueFromString (const juce::String& text)
{
    const auto t = text.trim();
    // Only "on", "true" and "1" read as on, ignoring case and surrounding spaces; any other text
    // reads as off.
    return t.equalsIgnoreCase ("on") || t.equalsIgnoreCase ("true") || t == "1";
}

// Gain and delay text is not clamped here; mix text is clamped to 0 to 100.
float gainValueFromString (const juce::String& text) { return parseParameterText (text); }
float delayValueFromString (const juce::String& text) { return parseParameterText (text); }
float mixValueFromString (const juce::String& text) { return juce::jlimit (0.0f, 100.0f, parseParameterText (text)); }

float hpfValueFromString (const juce::String& text)
{
    if (equalsOff (text))
        return 0.0f;

    // Unreadable text parses to 0, which is below 10 Hz and turns the high-pass off.
    const float r = roundHalfAway (parseParameterText (text));
    return r < lowestCutoffHz ? 0.0f : juce::jmin (r, highestCutoffHz);
}

float lpfValueFromString (const juce::String& text)
{
    if (equalsOff (text))
        return lpfOffHz;

    // Unreadable text parses to 0, which clamps up to 10 Hz rather than turning the low-pass off.
    const float r = roundHalfAway (parseParameterText (text));
    return r > highestCutoffHz ? lpfOffHz : juce::jlimit (lowestCutoffHz, highestCutoffHz, r);
}

float parseParameterText (const juce::String& text)
{
    auto t = text.trim();

    // Removes at most one trailing unit: a percent sign, or the first of the listed suffixes that
    // matches, ignoring case. "sec" is checked before "s", so "2 sec" loses the whole word; the
    // trim then drops the space before the unit.
    if (t.endsWithChar ('%'))
    {
        t = t.dropLastCharacters (1).trim();
    }
    else
    {
        for (const char* suffix : { "db", "ms", "sec", "s", "x" })
        {
            if (t.endsWithIgnoreCase (suffix))
            {
                t = t.dropLastCharacters ((int) std::strlen (suffix)).trim();
                break;
            }
        }
    }

    if (t.isEmpty())
        return 0.0f;

    // Accepts only digits, an optional sign as the first character and at most one decimal point.
    // Anything else, such as inner spaces, exponents or commas, gives 0 before any number is read.
    bool sawDigit = false;
    bool sawPoint = false;
    int index = 0;

    for (auto p = t.getCharPointer(); ! p.isEmpty(); ++p, ++index)
    {
        const auto c = *p;

        if (c >= '0' && c <= '9')
            sawDigit = true;
        else if ((c == '+' || c == '-') && index == 0)
            continue;
        else if (c == '.' && ! sawPoint)
            sawPoint = true;
        else
            return 0.0f;
    }

    const double value = t.getDoubleValue();

    // Text with a sign or point but no digit, such as "-" or ".", gives 0, as does a digit string
    // too long to fit in a finite double.
    if (! sawDigit || ! std::isfinite (value))
        return 0.0f;

    return (float) value;
}

// Same rounding thresholds as the snap functions: 9.5 Hz counts as active, 20000.5 Hz does not.
bool isHpfActive (float hpfHz) { return roundHalfAway (hpfHz) >= lowestCutoffHz; }
bool isLpfActive (float lpfHz) { return roundHalfAway (lpfHz) <= highestCutoffHz; }

float clampHpfCutoff (float hpfHz)
{
    const float snapped = snapHpfValue (0.0f, 0.0f, hpfHz);
    // An off high-pass (0) is given the 10 Hz resting corner.
    return snapped >= lowestCutoffHz ? snapped : lowestCutoffHz;
}

float clampLpfCutoff (float lpfHz, float sampleRate)
{
    const float cutoff = isLpfActive (lpfHz) ? snapLpfValue (0.0f, 0.0f, lpfHz) : highestCutoffHz;
    // An off low-pass rests at 20000 Hz, capped at 0.49 times the rate. At 44100 Hz the cap is
    // 21609, so 20000 stays; at 32000 Hz the cutoff is 15680.
    return juce::jmin (0.49f * sampleRate, cutoff);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Bool = SteppedBoolParameter;
    using Choice = juce::AudioParameterChoice;
    using FloatAttributes = juce::AudioParameterFloatAttributes;
    using BoolAttributes = juce::AudioParameterBoolAttributes;

    const auto switchAttributes = BoolAttributes().withStringFromValueFunction (switchStringFromValue).withValueFromStringFunction (switchValueFromString);
    const auto gainAttributes = FloatAttributes().withLabel ("dB").withStringFromValueFunction (gainStringFromValue).withValueFromStringFunction (gainValueFromString);
    const juce::NormalisableRange<float> gainRange { -30.0f, 30.0f };

    // Parameters are added in the same order as parameterTable lists them: general, then pedal,
    // then advanced.
    auto general = std::make_unique<juce::AudioProcessorParameterGroup> (
        "general", "General", "/",
        makeParam<Bool> (nolSig::ParamIds::bypassOn, "Bypass", false, switchAttributes),
        makeParam<Float> (nolSig::ParamIds::inputGain, "Input", gainRange, 0.0f, gainAttributes),
        makeParam<Float> (nolSig::ParamIds::outputGain, "Output", gainRange, 0.0f, gainAttributes));

    auto pedal = std::make_unique<juce::AudioProcessorParameterGroup> (
        "pedal", "Pedal", "/",
        makeParam<Float> (nolSig::ParamIds::vornaDrive, "Drive", juce::NormalisableRange<float> { 0.0f, 10.0f }, 5.0f),
        makeParam<Float> (nolSig::ParamIds::vornaTone, "Tone", juce::NormalisableRange<float> { 0.0f, 10.0f }, 5.0f),
        makeParam<Float> (nolSig::ParamIds::vornaLevel, "Level", juce::NormalisableRange<float> { -12.0f, 12.0f }, 0.0f),
        makeParam<Float> (nolSig::ParamIds::vornaBite, "Bite", juce::NormalisableRange<float> { 0.0f, 10.0f }, 5.0f),
        makeParam<Bool> (nolSig::ParamIds::vornaMode, "Mode", false, juce::String(), modeStringFromValue));

    auto advanced = std::make_unique<juce::AudioProcessorParameterGroup> (
        "advanced", "Advanced", "/",
        makeParam<Choice> (nolSig::ParamIds::limiterButton, "Limiter Mode", juce::StringArray { "Off", "Safe", "Aggro" }, 0),
        makeParam<Choice> (nolSig::ParamIds::channelMode, "Channel Mode (ignored in mono)", juce::StringArray { "Stereo", "Dual Mono" }, 0),
        makeParam<Float> (nolSig::ParamIds::hpfHz, "HPF", makeHpfRange(), 0.0f,
                          FloatAttributes().withLabel ("Hz").withStringFromValueFunction (hpfStringFromValue).withValueFromStringFunction (hpfValueFromString)),
        makeParam<Float> (nolSig::ParamIds::lpfHz, "LPF", makeLpfRange(), lpfOffHz,
                          FloatAttributes().withLabel ("Hz").withStringFromValueFunction (lpfStringFromValue).withValueFromStringFunction (lpfValueFromString)),
        makeParam<Choice> (nolSig::ParamIds::filterButton, "Filters Placement", juce::StringArray { "Pre Pedal", "Post Pedal" }, 0),
        makeParam<Bool> (nolSig::ParamIds::wetPolarity, "Phase Flip", false, switchAttributes),
        makeParam<Float> (nolSig::ParamIds::msDelayForPhase, "Delay (ms)", juce::NormalisableRange<float> { 0.0f, 6.0f, 0.01f, 1.0f }, 0.0f,
                          FloatAttributes().withLabel ("ms").withStringFromValueFunction (delayStringFromValue).withValueFromStringFunction (delayValueFromString)),
        makeParam<Float> (nolSig::ParamIds::globalMix, "Global Mix", juce::NormalisableRange<float> { 0.0f, 100.0f }, 100.0f,
                          FloatAttributes().withLabel ("%").withStringFromValueFunction (mixStringFromValue).withValueFromStringFunction (mixValueFromString)));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (general), std::move (pedal), std::move (advanced));
    return layout;
}
} // namespace nolSig::params
