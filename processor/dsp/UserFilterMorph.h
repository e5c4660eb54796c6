#pragma once

#include "processor/dsp/TptFilter.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace nolSig::dsp
{
// What the user filters are set to, as they run: an off filter rests at its outermost corner (the high-pass at
// 10 Hz, the low-pass at 20 kHz or just below Nyquist) and keeps running there, so switching it on starts from
// a settled filter.
struct UserFilterSetting
{
    bool hpfOn = false, lpfOn = false;
    float hpfCutoff = 10.0f, lpfCutoff = 20000.0f;

    bool operator== (const UserFilterSetting& o) const noexcept
    {
        return hpfOn == o.hpfOn && lpfOn == o.lpfOn && hpfCutoff == o.hpfCutoff && lpfCutoff == o.lpfCutoff;
    }

    bool operator!= (const UserFilterSetting& o) const noexcept { return ! (*this == o); }
};

// Moves the user filters from one setting to another while they play, without gliding a corner through the
// signal (ahead of the drive a gliding corner turns into a pop): a second set of filters takes the new setting,
// runs unheard on the same input until it has settled, and the section's output crossfades to it over 35 ms.
// What follows the filters (the pedal, the limiter, the mix) hears one continuous signal.
// A crossfade between two filters whose phases differ by much more than a quarter turn cancels half-way, so a
// long move goes in stages (see nextStage). A new setting that comes while a stage is heard waits for it; the next
// stage then heads for the newest setting. A stage still settling unheard gives way at once.
// Audio thread: everything but prepare; nothing allocates.
class UserFilterMorph
{
public:
    enum class Phase
    {
        resting,  // one set plays
        settling, // the incoming set runs unheard
        fading    // the output crossfades to the incoming set
    };

    struct Set
    {
        UserFilterSetting setting;
        TptFilter::Coefficients hpf, lpf;
    };

    void prepare (double sampleRate, const UserFilterSetting& setting) noexcept;

    // The setting the filters head for.
    void setTarget (const UserFilterSetting& setting) noexcept { target = setting; }

    // The target in place at once, nothing settling or fading.
    void land() noexcept;

    // When resting away from the target, plans the next stage and returns true: the caller then hands the playing
    // set's filter state to the incoming set.
    bool startStageIfDue() noexcept;

    Phase getPhase() const noexcept { return phase; }
    int getPlayingSet() const noexcept { return playing; }
    int getIncomingSet() const noexcept { return 1 - playing; }
    const Set& getSet (int index) const noexcept { return sets[index]; }

    // How many of the samples the section heard last the incoming set's new filters run through first.
    int getReplayLength() const noexcept { return replayLength; }

    // Samples until the phase changes (a piece of audio never spans two phases).
    int samplesLeftInPhase() const noexcept;

    // The incoming set's share of the output for the next n samples of a fading phase (smoothstep).
    void fillFade (float* shares, int n) const noexcept;

    // Moves on by n samples; a finished crossfade makes the incoming set the playing one.
    void advance (int n) noexcept;

    // Whether the filters are moving, or will once the current stage ends.
    bool isMoving() const noexcept { return phase != Phase::resting || target != sets[playing].setting; }

    // The settings as they run: cutoffs limited for the rate, an off filter resting at its outermost corner.
    static UserFilterSetting settingFor (float hpfHz, float lpfHz, double sampleRate) noexcept;

    // The corners at which filters on their way off switch off (0: not decided yet, the way starts from `from`).
    struct SwitchOffPoints
    {
        float hpf = 0.0f, lpf = 0.0f;
    };

    // The next stage on the way from one setting to another.
    static UserFilterSetting nextStage (const UserFilterSetting& from, const UserFilterSetting& to, double sampleRate,
                                        SwitchOffPoints points) noexcept;

    // Where a filter at `cutoff` leaves when switched off: two octaves toward rest, or straight when it is within an
    // octave of rest.
    static float switchOffPoint (float cutoff, float resting) noexcept;

    // How much of what they heard the filters remember, in samples (see UserFilterSection).
    static int historyLength (double sampleRate) noexcept;

    static constexpr double fadeSeconds = 0.035;
    static constexpr double historySeconds = 0.02;
    static constexpr double longestSettleSeconds = 0.02;
    static constexpr float octavesPerStage = 2.0f;

private:
    Set designed (const UserFilterSetting& s) const noexcept;
    void planSettling (const Set& from, const Set& to) noexcept;

    double rate = 44100.0;
    Set sets[2];
    int playing = 0;
    UserFilterSetting target, headingFor;
    SwitchOffPoints switchOffPoints;
    Phase phase = Phase::resting;
    int position = 0, phaseLength = 0, fadeLength = 1;
    int replayLength = 0, settleLength = 0;
};
} // namespace nolSig::dsp
