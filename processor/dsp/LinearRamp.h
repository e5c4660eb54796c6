#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace nolSig::dsp
{
// Linear parameter ramp with the behaviour of juce::SmoothedValue<float, Linear> (a new target restarts the full
// ramp length from the current value; the last step lands exactly on the target), plus a block fill that
// computes start + step * k instead of summing step by step, so a whole block of values costs a few vector ops.
class LinearRamp
{
public:
    LinearRamp() = default;

    void reset (int numSteps) noexcept
    {
        stepsToTarget = std::max (0, numSteps);
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float v) noexcept
    {
        target = current = v;
        countdown = 0;
    }

    void setTargetValue (float v) noexcept
    {
        if (v == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (v);
            return;
        }

        target = v;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    int getRampLength() const noexcept { return stepsToTarget; }
    int getRemainingSteps() const noexcept { return countdown; }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    void skip (int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue (target);
            return;
        }

        current += step * (float) numSamples;
        countdown -= numSamples;
    }

    // The next numSamples values, as numSamples calls of getNextValue would give them (up to rounding).
    void fill (float* values, int numSamples) noexcept
    {
        const int moving = std::min (numSamples, countdown);
        const float start = current;
        const float s = step;

        for (int i = 0; i < moving; ++i)
            values[i] = start + s * (float) (i + 1);

        // Still moving after this block (the usual case for short blocks): no landing on the target, no tail.
        if (countdown > numSamples)
        {
            current += s * (float) numSamples;
            countdown -= numSamples;
            return;
        }

        if (moving == countdown && moving > 0)
            values[moving - 1] = target;

        std::fill (values + moving, values + numSamples, target);
        skip (numSamples);
    }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearRamp)
};
} // namespace nolSig::dsp
