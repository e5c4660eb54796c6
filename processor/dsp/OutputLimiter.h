#pragma once

#include "processor/dsp/GainCurves.h"

#include <juce_core/juce_core.h>

#include <cfloat>
#include <cmath>

namespace nolSig::dsp
{
// Sample-by-sample peak limiter without look-ahead: instant attack, one-pole release, a hard ceiling behind the
// gain. Three gains run side by side (left, right, linked) so that a channel-mode crossfade blends two live
// limiters; the on weight crossfades between the unlimited and the limited sample. A threshold scale above 1
// lifts threshold and ceiling together: the limiter fades in by lowering them from the level the output had.
class OutputLimiter
{
public:
    OutputLimiter() = default;

    struct Gains
    {
        float left = 1.0f, right = 1.0f, linked = 1.0f;
    };

    void prepare (int newMode, bool dualMono) noexcept
    {
        reset();
        mode = newMode;
        dualMonoActive = dualMono;
        active = false;
    }

    void reset() noexcept
    {
        gainLeft = gainRight = gainLinked = 1.0f;
        recentPeak = 0.0f;
    }

    // The mode (0 off, 1 safe, 2 aggro) the release ramp was last aimed for; true when it changed.
    bool setMode (int newMode) noexcept
    {
        const bool changed = newMode != mode;
        mode = newMode;
        return changed;
    }

    int getMode() const noexcept { return mode; }

    // Inactive, the limiter leaves samples and gains alone (its on weight has faded out).
    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }
    bool isActive() const noexcept { return active; }

    bool isDualMono() const noexcept { return dualMonoActive; }

    Gains getGains() const noexcept { return { gainLeft, gainRight, gainLinked }; }
    void setGains (Gains g) noexcept
    {
        gainLeft = g.left;
        gainRight = g.right;
        gainLinked = g.linked;
    }

    // Stereo channel-mode switch: the linked gain takes the smaller per-channel gain, the per-channel gains take
    // the linked one; a non-finite gain restarts from 1.
    void handOver (bool dualMono) noexcept
    {
        if (dualMono == dualMonoActive)
            return;

        for (auto* g : { &gainLeft, &gainRight, &gainLinked })
            if (! std::isfinite (*g))
                *g = 1.0f;

        if (dualMono)
            gainLeft = gainRight = gainLinked;
        else
            gainLinked = std::fmin (gainLeft, gainRight);

        dualMonoActive = dualMono;
    }

    // After a block in which the limiter was inactive it restarts from unity.
    void endBlock() noexcept
    {
        if (! active)
            gainLeft = gainRight = gainLinked = 1.0f;
    }

    static float targetGain (float x, float threshold) noexcept
    {
        const float a = std::abs (x);
        return a > threshold ? threshold / a : 1.0f;
    }

    static float step (float g, float target, float c) noexcept
    {
        return g > target ? target : (1.0f - c) * target + c * g;
    }

    static float clampToCeiling (float v, float ceiling) noexcept
    {
        return v < -ceiling ? -ceiling : (v > ceiling ? ceiling : v);
    }

    // s: threshold scale (1 at rest).
    void processSample (float& left, float& right, bool stereo, float c, float w, float m, float s) noexcept
    {
        if (! active)
            return;

        const float threshold = limiterThreshold * s;
        const float ceiling = limiterCeiling * s;

        if (! stereo)
        {
            gainLeft = step (gainLeft, targetGain (left, threshold), c);
            left = (clampToCeiling (left * gainLeft, ceiling) - left) * m + left;
            return;
        }

        const float tL = targetGain (left, threshold);
        const float tR = targetGain (right, threshold);
        gainLeft = step (gainLeft, tL, c);
        gainRight = step (gainRight, tR, c);
        gainLinked = step (gainLinked, std::abs (left) > std::abs (right) ? tL : tR, c);

        const float limitedL = clampToCeiling (left * gainLeft, ceiling);
        const float limitedR = clampToCeiling (right * gainRight, ceiling);
        left = (clampToCeiling (left * gainLinked, ceiling) * (1.0f - w) + limitedL * w - left) * m + left;
        right = (clampToCeiling (right * gainLinked, ceiling) * (1.0f - w) + limitedR * w - right) * m + right;
    }

    template <int NumChannels, typename Release, typename Link, typename On, typename Scale>
    void process (float* const* data, int numSamples, Release release, Link link, On on, Scale scale) noexcept
    {
        if (! active)
            return;

        float dummy = 0.0f;

        for (int i = 0; i < numSamples; ++i)
        {
            float w = NumChannels == 2 ? link (i) : 1.0f;
            w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
            processSample (data[0][i], NumChannels == 2 ? data[1][i] : dummy, NumChannels == 2, release (i), w, on (i), scale (i));
        }
    }

    // The peak level of the limiter's output over the last blocks, falling by `decay` over this one; where a
    // fade-in starts from.
    template <int NumChannels>
    void trackRecentPeak (const float* const* data, int numSamples, float decay) noexcept
    {
        float peak = recentPeak * decay;

        for (int c = 0; c < NumChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                const float a = std::abs (data[c][i]);
                peak = (a > peak && a <= FLT_MAX) ? a : peak;
            }

        recentPeak = peak;
    }

    float getRecentPeak() const noexcept { return recentPeak; }

private:
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    float gainLinked = 1.0f;
    float recentPeak = 0.0f;
    int mode = 0;
    bool dualMonoActive = false;
    bool active = false;

    JUCE_LEAK_DETECTOR (OutputLimiter)
};
} // namespace nolSig::dsp
