#include "processor/dsp/UserFilterMorph.h"

#include "processor/params/ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace nolSig::dsp
{
namespace
{
constexpr float userFilterResonance = 0.70710677f;
constexpr float restingHpfCutoff = 10.0f;

float belowNyquist (float cutoff, double rate) noexcept { return std::fmin (cutoff, 0.49f * (float) rate); }

float restingLpfCutoff (double rate) noexcept { return belowNyquist (params::clampLpfCutoff (20001.0f, (float) rate), rate); }

// One filter's way from one setting to the next. Switched on, it comes in two octaves short of its new corner
// (at the resting corner when that is nearer, straight at the new corner when that is within an octave of rest):
// measured against the new corner, the switch then dips nothing above a hundredth of it. Switched off, it leaves
// the same way, from two octaves nearer rest than the corner it had (see switchOffPoint). Its corner moves in
// stages of at most two octaves: between two corners that far apart no tone is turned by much more than a quarter
// turn, and ahead of the drive the turn is slow enough not to spread a low note into the range the pedal brings
// up.
struct Way
{
    bool switchOn = false, switchOff = false;
    float switchCutoff = 0.0f;                // where the switch happens
    float fromCutoff = 0.0f, toCutoff = 0.0f; // the corner's move, apart from the switch
    float octaves = 0.0f;
    int cornerStages = 0;

    int stages() const noexcept { return (switchOn ? 1 : 0) + (switchOff ? 1 : 0) + cornerStages; }
};

// The corner `octaves` from `cutoff` toward `resting`, not past it.
float towardRest (float cutoff, float resting, float octaves) noexcept
{
    const float moved = resting < cutoff ? cutoff * std::exp2 (-octaves) : cutoff * std::exp2 (octaves);
    return resting < cutoff ? std::fmax (moved, resting) : std::fmin (moved, resting);
}

Way wayOf (bool onA, float cutoffA, bool onB, float cutoffB, float resting, float switchOffAt) noexcept
{
    Way w;

    if (! onA && ! onB)
        return w;

    w.switchOn = ! onA;
    w.switchOff = ! onB;
    w.fromCutoff = onA ? cutoffA : cutoffB;
    w.toCutoff = onB ? cutoffB : resting;

    if (w.switchOn)
    {
        const bool straight = std::abs (std::log2 (cutoffB / resting)) <= 1.0f;
        w.switchCutoff = straight ? cutoffB : towardRest (cutoffB, resting, UserFilterMorph::octavesPerStage);
        w.fromCutoff = w.switchCutoff;
    }
    else if (w.switchOff)
    {
        w.switchCutoff = resting;
        w.toCutoff = switchOffAt > 0.0f ? switchOffAt : UserFilterMorph::switchOffPoint (cutoffA, resting);
    }

    w.octaves = std::log2 (w.toCutoff / w.fromCutoff);
    w.cornerStages = w.octaves == 0.0f ? 0 : (int) std::ceil (std::abs (w.octaves) / UserFilterMorph::octavesPerStage - 1.0e-3f);
    return w;
}

// The filter after this stage, with `stages` still to go.
void stepAlong (const Way& w, int stages, bool onB, float cutoffB, bool& on, float& cutoff) noexcept
{
    if (w.stages() == 0)
    {
        on = onB;
        cutoff = cutoffB;
        return;
    }

    if (w.switchOn)
    {
        on = true;
        cutoff = w.switchCutoff;
        return;
    }

    if (w.cornerStages > 0)
    {
        const int left = stages - (w.switchOff ? 1 : 0);
        on = true;
        cutoff = left <= 1 ? w.toCutoff : w.fromCutoff * std::exp2 (w.octaves / (float) left);
        return;
    }

    on = false;
    cutoff = w.switchCutoff;
}
} // namespace

UserFilterSetting UserFilterMorph::settingFor (float hpfHz, float lpfHz, double sampleRate) noexcept
{
    UserFilterSetting s;
    s.hpfOn = params::isHpfActive (hpfHz);
    s.lpfOn = params::isLpfActive (lpfHz);
    s.hpfCutoff = s.hpfOn ? belowNyquist (params::clampHpfCutoff (hpfHz), sampleRate) : restingHpfCutoff;
    s.lpfCutoff = s.lpfOn ? belowNyquist (params::clampLpfCutoff (lpfHz, (float) sampleRate), sampleRate) : restingLpfCutoff (sampleRate);
    return s;
}

float UserFilterMorph::switchOffPoint (float cutoff, float resting) noexcept
{
    return std::abs (std::log2 (cutoff / resting)) <= 1.0f ? cutoff : towardRest (cutoff, resting, octavesPerStage);
}

UserFilterSetting UserFilterMorph::nextStage (const UserFilterSetting& from, const UserFilterSetting& to, double sampleRate,
                                              SwitchOffPoints points) noexcept
{
    const auto hpf = wayOf (from.hpfOn, from.hpfCutoff, to.hpfOn, to.hpfCutoff, restingHpfCutoff, points.hpf);
    const auto lpf = wayOf (from.lpfOn, from.lpfCutoff, to.lpfOn, to.lpfCutoff, restingLpfCutoff (sampleRate), points.lpf);
    const int stages = std::max (hpf.stages(), lpf.stages());

    UserFilterSetting next;
    stepAlong (hpf, stages, to.hpfOn, to.hpfCutoff, next.hpfOn, next.hpfCutoff);
    stepAlong (lpf, stages, to.lpfOn, to.lpfCutoff, next.lpfOn, next.lpfCutoff);
    return next;
}

void UserFilterMorph::prepare (double sampleRate, const UserFilterSetting& setting) noexcept
{
    rate = sampleRate;
    fadeLength = std::max (1, (int) std::floor (sampleRate * fadeSeconds));
    target = setting;
    playing = 0;
    sets[1] = designed (setting);
    land();
}

void UserFilterMorph::land() noexcept
{
    sets[playing] = designed (target);
    headingFor = target;
    switchOffPoints = {};
    phase = Phase::resting;
    position = phaseLength = 0;
}

UserFilterMorph::Set UserFilterMorph::designed (const UserFilterSetting& s) const noexcept
{
    return { s, TptFilter::design (rate, s.hpfCutoff, userFilterResonance), TptFilter::design (rate, s.lpfCutoff, userFilterResonance) };
}

// A filter taking a new corner starts from silence and first runs through what the section heard last
// (UserFilterSection::beginStage). It rings out with its own poles (time constant 0.225 / cutoff at this
// resonance); eight of those leave a tenth of a percent. A corner low enough to ring longer than the 20 ms
// remembered settles on the live signal, unheard, for the rest; an off filter is not heard, so it needs no
// settling, only the replay.
void UserFilterMorph::planSettling (const Set& from, const Set& to) noexcept
{
    double heard = 0.0, ringing = 0.0;

    for (const auto [on, cutoff, before] : { std::tuple { to.setting.hpfOn, to.setting.hpfCutoff, from.setting.hpfCutoff },
                                             std::tuple { to.setting.lpfOn, to.setting.lpfCutoff, from.setting.lpfCutoff } })
    {
        if (cutoff == before)
            continue;

        const double rings = 8.0 * 0.225 / cutoff;
        heard = std::max (heard, rings);
        ringing = on ? std::max (ringing, rings) : ringing;
    }

    replayLength = std::min (historyLength (rate), (int) std::ceil (rate * heard));
    settleLength = (int) std::ceil (rate * std::clamp (ringing - historySeconds, 0.0, longestSettleSeconds));
}

bool UserFilterMorph::startStageIfDue() noexcept
{
    // A stage not heard yet gives way to a newer target at once.
    if (phase == Phase::settling && target != headingFor)
        phase = Phase::resting;

    if (phase != Phase::resting || target == sets[playing].setting)
        return false;

    headingFor = target;

    // Where a filter being switched off leaves, fixed when its way out begins.
    const auto& now = sets[playing].setting;
    switchOffPoints.hpf = now.hpfOn && ! target.hpfOn ? (switchOffPoints.hpf > 0.0f ? switchOffPoints.hpf : switchOffPoint (now.hpfCutoff, restingHpfCutoff)) : 0.0f;
    switchOffPoints.lpf = now.lpfOn && ! target.lpfOn ? (switchOffPoints.lpf > 0.0f ? switchOffPoints.lpf : switchOffPoint (now.lpfCutoff, restingLpfCutoff (rate))) : 0.0f;

    const auto next = nextStage (now, target, rate, switchOffPoints);

    // A plan that would move nothing audible takes the target over at once instead of fading forever.
    if (next == sets[playing].setting)
    {
        sets[playing] = designed (target);
        return false;
    }

    sets[getIncomingSet()] = designed (next);
    planSettling (sets[playing], sets[getIncomingSet()]);
    phase = settleLength > 0 ? Phase::settling : Phase::fading;
    phaseLength = settleLength > 0 ? settleLength : fadeLength;
    position = 0;
    return true;
}

int UserFilterMorph::historyLength (double sampleRate) noexcept { return (int) std::ceil (sampleRate * historySeconds); }

int UserFilterMorph::samplesLeftInPhase() const noexcept
{
    return phase == Phase::resting ? std::numeric_limits<int>::max() : phaseLength - position;
}

// Smoothstep: the shape of a raised cosine (never more than 1 % apart) without a cosine per sample.
void UserFilterMorph::fillFade (float* shares, int n) const noexcept
{
    const float step = 1.0f / (float) fadeLength;

    for (int i = 0; i < n; ++i)
    {
        const float t = std::fmin (1.0f, (float) (position + i + 1) * step);
        shares[i] = (3.0f - 2.0f * t) * t * t;
    }
}

void UserFilterMorph::advance (int n) noexcept
{
    if (phase == Phase::resting)
        return;

    position += n;

    if (position < phaseLength)
        return;

    position = 0;

    if (phase == Phase::settling)
    {
        phase = Phase::fading;
        phaseLength = fadeLength;
        return;
    }

    playing = getIncomingSet();
    phase = Phase::resting;
    phaseLength = 0;
}
} // namespace nolSig::dsp
