#pragma once

#include "processor/dsp/TptFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace nolSig::dsp
{
// What the user filters are set to, as they run: cutoffs limited for the rate; an off filter's cutoff reads as its
// outermost corner (the high-pass at 10 Hz, the low-pass at 20 kHz or just below Nyquist).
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

// The user filters' values for each sample of a piece of audio while they move: both filters' coefficients and
// wet shares. Rows of at least the piece's length, written by UserFilterGlide::fill.
struct UserFilterRows
{
    float* hpfG = nullptr;
    float* hpfH = nullptr;
    float* hpfShare = nullptr;
    float* lpfG = nullptr;
    float* lpfH = nullptr;
    float* lpfShare = nullptr;
};

// Moves the user filters to a new setting while they play. Each corner glides sample by sample, as a modulated
// filter does (the state-variable form stays meaningful while it is retuned), at a speed that scales with the
// corner: 0.6 octave per second for every hertz of it (12 octaves a second at 20 Hz), which is linear in the
// period, and never more than 50 octaves a second (from about 80 Hz up). A corner moving faster through a note
// pulls the note's phase round fast enough to shift its pitch: ahead of the drive the pedal's high-pass turns a
// low note's shift into a swell and its low-passes a high note's into a burst. At this speed a note swells less
// than 1 dB; a step of two octaves in the mids takes 40 ms, one across the whole range about a third of a second.
// Automation points glide from one to the next over the time between them (at least a sample, at most 20 ms),
// so a sweep moves on smoothly instead of stepping at every point.
// Switched on, a filter jumps unheard to two octaves short of its corner (toward its outermost one: the
// high-pass's 10 Hz, the low-pass's 20 kHz), lets its state settle there (8 time constants, 14 ms at 125 Hz),
// fades its share in (40 ms for the high-pass, 20 ms for the low-pass) and glides on; switched off, it glides
// two octaves back, fades out and stays there unheard. Measured against the corner, a share faded two octaves
// short of it dips nothing above a hundredth of it; faded at the corner itself, a note below it would cancel.
// Every move is a count of samples from where the filters are when a new setting comes: the output is the same
// whatever the host's blocks.
// Audio thread: everything; nothing allocates.
class UserFilterGlide
{
public:
    void prepare (double sampleRate, const UserFilterSetting& setting) noexcept;

    // The setting the filters head for, from the next sample on; the same setting again changes nothing.
    void setTarget (const UserFilterSetting& setting) noexcept;
    const UserFilterSetting& getTarget() const noexcept { return target; }

    // The target in place at once.
    void land() noexcept;

    bool isMoving() const noexcept { return hpf.isMoving() || lpf.isMoving(); }

    // Samples until both filters are still (0 when they are).
    int samplesUntilStill() const noexcept { return std::max (hpf.samplesUntilStill(), lpf.samplesUntilStill()); }

    // While still: the coefficients of the target in place.
    const TptFilter::Coefficients& getHpfCoefficients() const noexcept { return hpf.getCoefficients(); }
    const TptFilter::Coefficients& getLpfCoefficients() const noexcept { return lpf.getCoefficients(); }

    // The values of the next n samples, and moves on by n.
    void fill (const UserFilterRows& rows, int n) noexcept;

    // Moves on by n samples while still.
    void skipStill (int n) noexcept;

    // The settings as they run: cutoffs limited for the rate, an off filter resting at its outermost corner.
    static UserFilterSetting settingFor (float hpfHz, float lpfHz, double sampleRate) noexcept;

    // Glide speed: in octaves per second for each hertz of the corner, and at most.
    static constexpr double octavesPerSecondPerHertz = 0.6;
    static constexpr double fastestOctavesPerSecond = 50.0;
    static constexpr double shortestGlideSeconds = 0.02;
    static constexpr double hpfShareSeconds = 0.04;
    static constexpr double lpfShareSeconds = 0.02;
    static constexpr float resonance = 0.70710677f;

private:
    // One filter: its corner as 1 / g (the prewarped period) and its wet share, each moving in a counted number of
    // equal steps: the corner's along a position that is linear in the period at low corners and in its
    // logarithm above the knee where the speed stops growing (see positionOf).
    class Filter
    {
    public:
        void prepare (double sampleRate, float restingCutoff, double shareSeconds) noexcept;
        void setTarget (bool on, float cutoff) noexcept;
        void land() noexcept;

        bool isMoving() const noexcept { return cornerLeft > 0 || shareLeft > 0; }
        int samplesUntilStill() const noexcept;
        const TptFilter::Coefficients& getCoefficients() const noexcept { return on ? target : parked; }

        void fill (float* g, float* h, float* share, int n) noexcept;
        void count (int n) noexcept;

    private:
        void plan (float cutoff) noexcept;
        void glideTo (double endPeriod) noexcept;
        void fadeShareTo (float end, bool waitForCorner) noexcept;
        double positionOf (double period) const noexcept;
        double periodAt (double position) const noexcept;
        float towardRest (float cutoff, float octaves) const noexcept;
        float switchingCorner (float cutoff) const noexcept;
        float cutoffAt (double period) const noexcept;
        int settlingSamples (float cutoff) const noexcept;

        double rate = 44100.0;
        float rest = 10.0f;
        // Where it heads while on; where an off filter sits (or, leaving, goes).
        TptFilter::Coefficients target, parked;
        double targetPeriod = 1.0;
        bool on = false, leaving = false;
        // Samples until an unheard jump of the corner has died away.
        int settleLeft = 0;

        double logStepPerSample = 0.0, kneePeriod = 1.0, kneePosition = 1.0;
        double period = 1.0, periodEnd = 1.0, position = 0.0, positionStep = 0.0, logRatio = 1.0;
        bool inLogStretch = false;
        int cornerLeft = 0;

        float share = 0.0f, shareStep = 0.0f, shareEnd = 0.0f;
        int shareLeft = 0, shareLength = 1, shortestGlide = 1;
        // Samples since the setting last changed.
        int sinceLastTarget = 0;
        // Switched off, the share waits for the corner to reach rest.
        bool shareWaits = false;
    };

    UserFilterSetting target;
    Filter hpf, lpf;
};
} // namespace nolSig::dsp
