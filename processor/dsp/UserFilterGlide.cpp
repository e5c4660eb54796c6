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
    resting = TptFilter::design (sampleRate, restingCutoff, resonance);
    restingPeriod = 1.0 / (double) resting.g;
    shareLength = std::max (1, (int) std::floor (sampleRate * shareSeconds));
    shortestGlide = std::max (1, (int) std::floor (sampleRate * shortestGlideSeconds));
    on = false;
    target = resting;
    targetPeriod = restingPeriod;
    land();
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

    plan();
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

void UserFilterGlide::Filter::land() noexcept
{
    period = periodEnd = on ? targetPeriod : restingPeriod;
    position = positionOf (period);
    share = shareEnd = on ? 1.0f : 0.0f;
    cornerLeft = shareLeft = 0;
    shareWaits = false;
    sinceLastTarget = std::numeric_limits<int>::max();
}

// From where the filter is now: the corner heads for its new place in equal steps of at most the glide's speed,
// the share for 1 (on) or 0 (off, once the corner is at rest).
void UserFilterGlide::Filter::plan() noexcept
{
    periodEnd = on ? targetPeriod : restingPeriod;
    const double distance = positionOf (periodEnd) - position;
    // Automation arriving in points glides from one to the next over the time between them (up to 20 ms), so the
    // corner moves on smoothly instead of stepping at every point.
    const int spread = std::min (sinceLastTarget, shortestGlide);
    cornerLeft = periodEnd == period ? 0 : std::max ({ 1, spread, (int) std::ceil (std::abs (distance) - 1.0e-9) });
    positionStep = cornerLeft > 0 ? distance / cornerLeft : 0.0;
    logRatio = std::exp (positionStep * logStepPerSample);
    inLogStretch = false;

    shareEnd = on ? 1.0f : 0.0f;
    shareLeft = share == shareEnd ? 0 : std::max (1, (int) std::ceil (std::abs (shareEnd - share) * (float) shareLength - 1.0e-4f));
    shareStep = shareLeft > 0 ? (shareEnd - share) / (float) shareLeft : 0.0f;
    shareWaits = ! on && shareLeft > 0;
}

int UserFilterGlide::Filter::samplesUntilStill() const noexcept
{
    return shareWaits ? cornerLeft + shareLeft : std::max (cornerLeft, shareLeft);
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

        if (shareLeft > 0 && ! (shareWaits && cornerMoved))
            share = --shareLeft == 0 ? shareEnd : share + shareStep;

        shares[i] = share;
    }

    if (shareLeft == 0)
        shareWaits = false;
}
} // namespace nolSig::dsp
