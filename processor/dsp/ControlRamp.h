#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace nolSig::dsp
{
// Parameter ramp with the behaviour of juce::SmoothedValue<float> (a new target restarts the full ramp length
// from the current value; the last step lands exactly on the target), linear or multiplicative, plus a block
// fill.
//
// Gains ramp multiplicatively, i.e. linearly in decibels: two gains moving in opposite directions then cancel at
// every step, where linear ramps would multiply to a bump of up to +13 dB half-way through.
class ControlRamp
{
public:
    enum class Shape
    {
        linear,
        multiplicative
    };

    ControlRamp() = default;

    void setShape (Shape newShape) noexcept { shape = newShape; }
    Shape getShape() const noexcept { return shape; }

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
        // A multiplicative step needs both ends above zero; a gain never is zero or negative.
        stepsGeometrically = shape == Shape::multiplicative && current > 0.0f && target > 0.0f && std::isfinite (current) && std::isfinite (target);
        step = (target - current) / (float) countdown;
        ratio = stepsGeometrically ? std::exp (std::log ((double) target / (double) current) / (double) countdown) : 1.0;
        exact = current;
        begin = current;
        taken = 0;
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

        if (countdown == 0)
            current = target;
        else if (stepsGeometrically)
            current = (float) (exact *= ratio);
        else
            current = begin + step * (float) ++taken;

        return current;
    }

    void skip (int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue (target);
            return;
        }

        // Step by step, so that the values are the same however the samples are split into blocks.
        if (stepsGeometrically)
        {
            for (int i = 0; i < numSamples; ++i)
                exact *= ratio;

            current = (float) exact;
        }
        else
        {
            taken += numSamples;
            current = begin + step * (float) taken;
        }

        countdown -= numSamples;
    }

    // The next numSamples values, as numSamples calls of getNextValue would give them.
    void fill (float* values, int numSamples) noexcept
    {
        const int moving = std::min (numSamples, countdown);

        if (stepsGeometrically)
        {
            double v = exact;

            for (int i = 0; i < moving; ++i)
                values[i] = (float) (v *= ratio);

            exact = v;
        }
        else
        {
            // Counted from the ramp's start: the same values however the samples are split into blocks.
            const float from = begin;
            const float s = step;

            for (int i = 0; i < moving; ++i)
                values[i] = from + s * (float) (taken + i + 1);
        }

        // Still moving after this block (the usual case for short blocks): no landing on the target, no tail.
        if (countdown > numSamples)
        {
            taken += numSamples;
            current = stepsGeometrically ? (float) exact : begin + step * (float) taken;
            countdown -= numSamples;
            return;
        }

        if (moving == countdown && moving > 0)
            values[moving - 1] = target;

        std::fill (values + moving, values + numSamples, target);
        setCurrentAndTargetValue (target);
    }

private:
    Shape shape = Shape::linear;
    float current = 0.0f, target = 0.0f, step = 0.0f;
    double exact = 0.0, ratio = 1.0; // multiplicative steps run in double so that 20 ms of them stay exact
    float begin = 0.0f;              // where a linear ramp started, and the steps it has taken since
    int taken = 0;
    bool stepsGeometrically = false;
    int countdown = 0;
    int stepsToTarget = 0;

    JUCE_LEAK_DETECTOR (ControlRamp)
};
} // namespace nolSig::dsp
