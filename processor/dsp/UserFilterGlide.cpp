#include "processor/dsp/UserFilterGlide.h"

#include "processor/params/ParameterLayout.h"

#include <cmath>
#include <limits>

namespace nolSig::dsp
{
namespace
{
constexpr float restingHpfCutoff = 10.0f;

float belowNyquist (float cutoff, double rate) noexcept { return std::fmin (cutoff, 0.49f * (float) rate); }

float restingLpfCutoff (double rate) noexcept { return belowNyquist (params::clampLpfCutoff (20001.0f, (float) rate), rate); }

constexpr double ln2 = 0.69314718055994531;

// How far 1 / g moves in one sample at low corners. Below Nyquist g = tan (pi f / rate) is close to pi f / rate,
// so a corner moving k f octaves a second moves 1 / g by k ln 2 / pi a sample at any rate.
constexpr double periodStepPerSample = UserFilterGlide::octavesPerSecondPerHertz * ln2 / 3.14159265358979324;

// The coefficients of a corner given as 1 / g.
void coefficientsAt (double period, float& g, float& h) noexcept
{
    const auto r2 = (float) (1.0 / UserFilterGlide::resonance);
    g = (float) (1.0 / period);
    h = 1.0f / (1.0f + r2 * g + g * g);
}
} // namespace

UserFilterSetting UserFilterGlide::settingFor (float hpfHz, float lpfHz, double sampleRate) noexcept
{
    UserFilterSetting s;
    s.hpfOn = params::isHpfActive (hpfHz);
    s.lpfOn = params::isLpfActive (lpfHz);
    s.hpfCutoff = s.hpfOn ? belowNyquist (params::clampHpfCutoff (hpfHz), sampleRate) : restingHpfCutoff;
    s.lpfCutoff = s.lpfOn ? belowNyquist (params::clampLpfCutoff (lpfHz, (float) sampleRate), sampleRate) : restingLpfCutoff (sampleRate);
    return s;
}

void UserFilterGlide::prepare (double sampleRate, const UserFilterSetting& setting) noexcept
{
    hpf.prepare (sampleRate, restingHpfCutoff, hpfShareSeconds);
    lpf.prepare (sampleRate, restingLpfCutoff (sampleRate), lpfShareSeconds);
    hpf.setTarget (setting.hpfOn, setting.hpfCutoff);
    lpf.setTarget (setting.lpfOn, setting.lpfCutoff);
    target = setting;
    land();
}

void UserFilterGlide::setTarget (const UserFilterSetting& setting) noexcept
{
    if (setting == target)
        return;

    if (setting.hpfOn != target.hpfOn || setting.hpfCutoff != target.hpfCutoff)
        hpf.setTarget (setting.hpfOn, setting.hpfCutoff);

    if (setting.lpfOn != target.lpfOn || setting.lpfCutoff != target.lpfCutoff)
        lpf.setTarget (setting.lpfOn, setting.lpfCutoff);

    target = setting;
}

void UserFilterGlide::land() noexcept
{
    hpf.land();
    lpf.land();
}

void UserFilterGlide::skipStill (int n) noexcept
{
    hpf.count (n);
    lpf.count (n);
}

void UserFilterGlide::fill (const UserFilterRows& rows, int n) noexcept
{
    hpf.fill (rows.hpfG, rows.hpfH, rows.hpfShare, n);
    lpf.fill (rows.lpfG, rows.lpfH, rows.lpfShare, n);
}

//==============================================================================
void UserFilterGlide::Filter::prepare (double sampleRate, float restingCutoff, double shareSeconds) noexcept
{
    rate = sampleRate;
    logStepPerSample = ln2 * fastestOctavesPerSecond / sampleRate;
    kneePeriod = periodStepPerSample / logStepPerSample;
    kneePosition = kneePeriod / periodStepPerSample;
    rest = restingCutoff;
    shareLength = std::max (1, (int) std::floor (sampleRate * shareSeconds));
    shortestGlide = std::max (1, (int) std::floor (sampleRate * shortestGlideSeconds));
    on = false;
    target = parked = TptFilter::design (sampleRate, rest, resonance);
    targetPeriod = 1.0 / (double) target.g;
    period = targetPeriod;
    settleLeft = 0;
    land();
}

// The corner `octaves` from `cutoff` toward rest, not past it.
float UserFilterGlide::Filter::towardRest (float cutoff, float octaves) const noexcept
{
    const float moved = rest < cutoff ? cutoff * std::exp2 (-octaves) : cutoff * std::exp2 (octaves);
    return rest < cutoff ? std::fmax (moved, rest) : std::fmin (moved, rest);
}

// Where a filter switched on comes in, and one switched off leaves: two octaves short of its corner, toward
// rest (measured against the corner, fading its share there dips nothing above a hundredth of it), or straight
// at the corner when that is within an octave of rest.
float UserFilterGlide::Filter::switchingCorner (float cutoff) const noexcept
{
    return std::abs (std::log2 (cutoff / rest)) <= 1.0f ? cutoff : towardRest (cutoff, 2.0f);
}

float UserFilterGlide::Filter::cutoffAt (double p) const noexcept
{
    return (float) (std::atan (1.0 / p) * rate / 3.14159265358979324);
}

void UserFilterGlide::Filter::setTarget (bool shouldBeOn, float cutoff) noexcept
{
    on = shouldBeOn;
    sinceLastTarget = std::max (1, sinceLastTarget);

    if (on)
    {
        target = TptFilter::design (rate, cutoff, resonance);
        targetPeriod = 1.0 / (double) target.g;
    }

    plan (cutoff);
    sinceLastTarget = 0;
}

// Where a corner given as 1 / g lies on the glide's way, in samples of the fastest glide: linear in 1 / g at low
// corners, logarithmic above the knee, where the speed in octaves stops growing with the corner.
double UserFilterGlide::Filter::positionOf (double p) const noexcept
{
    return p >= kneePeriod ? p / periodStepPerSample : kneePosition + std::log (p / kneePeriod) / logStepPerSample;
}

double UserFilterGlide::Filter::periodAt (double w) const noexcept
{
    return w >= kneePosition ? w * periodStepPerSample : kneePeriod * std::exp ((w - kneePosition) * logStepPerSample);
}

// In place at once: on at its corner, or off where it is going to or sits. An off filter moved this way has its
// state disturbed, so it settles before it is heard again.
void UserFilterGlide::Filter::land() noexcept
{
    if (on)
    {
        period = targetPeriod;
        settleLeft = 0;
    }
    else if (cornerLeft > 0)
    {
        if (! leaving)
            parked = TptFilter::design (rate, cutoffAt (periodEnd), resonance);

        period = 1.0 / (double) parked.g;
        settleLeft = settlingSamples (cutoffAt (period));
    }

    periodEnd = period;
    position = positionOf (period);
    share = shareEnd = on ? 1.0f : 0.0f;
    cornerLeft = shareLeft = 0;
    shareWaits = leaving = false;
    sinceLastTarget = std::numeric_limits<int>::max();
}

// Eight time constants of a corner (0.225 / f at this resonance) leave a tenth of a percent of what a jump there
// disturbed.
int UserFilterGlide::Filter::settlingSamples (float cutoff) const noexcept { return (int) std::ceil (rate * 8.0 * 0.225 / cutoff); }

void UserFilterGlide::Filter::glideTo (double end) noexcept
{
    periodEnd = end;
    const double distance = positionOf (periodEnd) - position;
    // Automation arriving in points glides from one to the next over the time between them (up to 20 ms), so the
    // corner moves on smoothly instead of stepping at every point.
    const int spread = std::min (sinceLastTarget, shortestGlide);
    cornerLeft = periodEnd == period ? 0 : std::max ({ 1, spread, (int) std::ceil (std::abs (distance) - 1.0e-9) });
    positionStep = cornerLeft > 0 ? distance / cornerLeft : 0.0;
    logRatio = std::exp (positionStep * logStepPerSample);
    inLogStretch = false;
}

void UserFilterGlide::Filter::fadeShareTo (float end, bool waitForCorner) noexcept
{
    shareEnd = end;
    shareLeft = share == shareEnd ? 0 : std::max (1, (int) std::ceil (std::abs (shareEnd - share) * (float) shareLength - 1.0e-4f));
    shareStep = shareLeft > 0 ? (shareEnd - share) / (float) shareLeft : 0.0f;
    shareWaits = waitForCorner && shareLeft > 0;
}

// From where the filter is now. Switched on from silence, it jumps unheard to where it comes in and lets its
// state settle there before its share fades in; the corner glides on to the new one meanwhile. Heard, the corner
// glides; switched off, it glides to where it leaves, then the share fades out and the filter stays there,
// unheard.
void UserFilterGlide::Filter::plan (float cutoff) noexcept
{
    if (on)
    {
        if (share == 0.0f && shareLeft == 0)
        {
            const float entry = switchingCorner (cutoff);
            const double entryPeriod = 1.0 / (double) TptFilter::design (rate, entry, resonance).g;

            if (period != entryPeriod)
            {
                period = entryPeriod;
                position = positionOf (period);
                settleLeft = settlingSamples (entry);
            }
        }

        leaving = false;
        glideTo (targetPeriod);
        fadeShareTo (1.0f, false);
        return;
    }

    if (share == 0.0f)
    {
        // Never heard: it stays where it is.
        if (cornerLeft > 0)
        {
            parked = TptFilter::design (rate, cutoffAt (period), resonance);
            period = 1.0 / (double) parked.g;
        }

        periodEnd = period;
        position = positionOf (period);
        cornerLeft = shareLeft = 0;
        shareWaits = leaving = false;
        return;
    }

    // Where it leaves is fixed when its way out begins.
    if (! leaving)
    {
        leaving = true;
        parked = TptFilter::design (rate, switchingCorner (cutoffAt (period)), resonance);
    }

    glideTo (1.0 / (double) parked.g);
    fadeShareTo (0.0f, true);
}

int UserFilterGlide::Filter::samplesUntilStill() const noexcept
{
    const int shareFrom = shareWaits ? cornerLeft : (on ? settleLeft : 0);
    return std::max (cornerLeft, shareLeft > 0 ? shareFrom + shareLeft : 0);
}

void UserFilterGlide::Filter::count (int n) noexcept
{
    sinceLastTarget = n < std::numeric_limits<int>::max() - sinceLastTarget ? sinceLastTarget + n : std::numeric_limits<int>::max();
}

void UserFilterGlide::Filter::fill (float* g, float* h, float* shares, int n) noexcept
{
    count (n);

    for (int i = 0; i < n; ++i)
    {
        const bool cornerMoved = cornerLeft > 0;
        const bool settling = settleLeft > 0;

        if (settling)
            --settleLeft;

        if (cornerMoved)
        {
            position += positionStep;

            // Above the knee's corner every step multiplies the period by the same ratio: one exp a glide, not one
            // a sample.
            if (--cornerLeft == 0)
                period = periodEnd;
            else if (position >= kneePosition)
                period = position * periodStepPerSample;
            else
                period = inLogStretch ? period * logRatio : periodAt (position);

            inLogStretch = position < kneePosition;

            if (cornerLeft == 0)
                position = positionOf (period);

            if (cornerLeft > 0)
                coefficientsAt (period, g[i], h[i]);
        }

        if (cornerLeft == 0)
        {
            g[i] = getCoefficients().g;
            h[i] = getCoefficients().h;
        }

        if (shareLeft > 0 && ! (shareWaits ? cornerMoved : (on && settling)))
            share = --shareLeft == 0 ? shareEnd : share + shareStep;

        // Smoothstep: a linear fade's corners would splash a low note over the range the pedal brings up.
        shares[i] = (3.0f - 2.0f * share) * share * share;
    }

    if (shareLeft == 0)
        shareWaits = false;

    if (! on && shareLeft == 0 && cornerLeft == 0)
        leaving = false;
}
} // namespace nolSig::dsp
