#pragma once

#include <array>
#include <vector>

// An independent model of VORNA's signal chain, written straight from the chain's formulas in double precision
// and sample by sample, sharing no code with the plug-in. The unit tests compare the plug-in against it.
namespace reference
{
// Raw parameter values in the plug-in's raw order: input, drive, tone, level, bite, mode, output, bypass,
// limiter, channel mode, placement, hpf, lpf, polarity, delay, mix.
struct Settings
{
    std::array<float, 16> raw { 0.0f, 5.0f, 5.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20001.0f, 0.0f, 0.0f, 100.0f };
    float driveScale = 7.5f;
    float biteScale = 2.5f;
};

class ReferenceChain
{
public:
    void prepare (double sampleRate, int blockSize, const Settings& settings);

    // One host block; blocks longer than the prepared size are split.
    void process (std::vector<std::vector<float>>& channels, int start, int numSamples, const Settings& settings);

private:
    // A ramp of `length` steps from the value it had when its target last changed; the last step lands on the
    // target. A multiplicative ramp moves in equal ratios (linearly in dB) when both ends are finite and above 0.
    struct Ramp
    {
        double current = 0.0, target = 0.0, start = 0.0, step = 0.0;
        int length = 0, remaining = 0;
        bool multiplicative = false, geometric = false;
        void setLength (int steps)
        {
            length = steps;
            snap (target);
        }
        void snap (double v)
        {
            current = target = v;
            remaining = 0;
        }
        void aim (double v);
        double next();
        void skip (int n)
        {
            for (int i = 0; i < n; ++i)
                next();
        }
        bool moving() const { return remaining > 0; }
    };

    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1[2] {}, z2[2] {};
        void set (double nb0, double nb1, double nb2, double na0, double na1, double na2);
        void clear();
        double run (int ch, double x);
    };

    // The topology-preserving state-variable form: the user filters, and the Tone low-pass and Mode high-pass,
    // whose corners move along ramps.
    struct Svf
    {
        double g = 0, r2 = 0, h = 0;
        double s1[2] {}, s2[2] {};
        void design (double rate, double cutoff, double q = 0.70710677);
        void clear();
        double run (int ch, double x, bool highPass);
    };

    void processPiece (std::vector<std::vector<float>>& channels, int start, int n, const Settings& s);
    void blockTargets (int numChannels, const Settings& s);
    void voicing (const Settings& s, bool force);
    void setVoicing (double tone, double corner, bool force);
    void setUserCoefficients (double hpf, double lpf, bool force);
    void limiterTargets (const Settings& s);
    int takeHold (int n);
    std::array<const Ramp*, 16> aheadOfLimiter() const;

    double rate = 44100.0;
    int prepared = 0;
    Ramp inGain, outGain, mix, bypass, level, driveGain, driveComp, biteAmount, biteDrive, biteNorm, biteMix;
    Ramp hpfCut, lpfCut, hpfOn, lpfOn, placement, limOn, release, link, delay, polarity, thresholdScale;
    Ramp toneRamp, cornerRamp; // Tone, and the Mode high-pass corner in Hz
    Svf hpfPre, lpfPre, hpfPost, lpfPost;
    double lastHpf = -1, lastLpf = -1;
    int countdown = 0;
    Svf modeHp, toneLp;
    Biquad mid, top, presence;
    double lastTone = -1, lastCorner = -1;
    double vRate = -1, vTone = -1;
    bool vVintage = false, vValid = false;
    double gainL = 1, gainR = 1, gainLink = 1;
    int limMode = 0;
    bool dual = false, limActive = false;
    double recentPeak = 0; // the limiter's output level, decaying over 0.05 s
    int holdBudget = 0;    // samples the fade-out may still wait for the controls ahead of the limiter
    int maxDelay = 0;
    std::vector<double> history[2];
    int writeIndex = 0;
};
} // namespace reference
