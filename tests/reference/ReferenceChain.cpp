/*
 * Models a processing chain sample by sample in double precision, as a reference for comparison.
 * Settings are read by parameter index, with a default wherever a slot is not finite. prepare must
 * run first: it fixes the rate, the ramp lengths, the filter designs and the delay history, then
 * snaps every control to its target. process splits any span into pieces of the prepared block
 * size. For each piece, blockTargets re-reads the settings and aims the ramps; processPiece then
 * steps the ramps per sample, refreshes filter coefficients, runs the chain and limiter, and
 * writes the delayed, mixed result back in place.
 */
#include "ReferenceChain.h"

#include <algorithm>
#include <cmath>

namespace reference
{
namespace
{
const double pi = 3.14159265358979323846;

// Indices into Settings::raw, in this order; every reader below names its slot by one of these.
enum
{
    pIn,
    pDrive,
    pTone,
    pLevel,
    pBite,
    pMode,
    pOut,
    pBypass,
    pLimiter,
    pChannel,
    pPlace,
    pHpf,
    pLpf,
    pPolarity,
    pDelay,
    pMix
};

// A NaN or infinite slot yields the caller's fallback, so each control has its own default for
// unusable input.
double value (const Settings& s, int index, double fallback)
{
    const float v = s.raw[(size_t) index];
    return std::isfinite (v) ? (double) v : fallback;
}

double clamp (double v, double lo, double hi) { return std::min (hi, std::max (lo, v)); }
// Rounds, then clamps to 0..last: 1.6 with last 2 gives 2, and NaN falls back to 0.
int choice (const Settings& s, int index, int last) { return (int) clamp (std::round (value (s, index, 0.0)), 0.0, last); }
bool on (const Settings& s, int index) { return value (s, index, 0.0) > 0.5; }
// -100 dB and below give exact silence; 6 dB gives about 1.995.
double dbToGain (double dB) { return dB > -100.0 ? std::pow (10.0, dB / 20.0) : 0.0; }
// Rates below 8000 Hz, or rates that are not finite, are replaced by 44100.
double usable (double r) { return std::isfinite (r) && r >= 8000.0 ? r : 44100.0; }

bool hpfActive (const Settings& s) { return std::round (value (s, pHpf, 0.0)) >= 10.0; }
// The fallback of 20001 makes an unusable LPF slot read as off, just as 0 does for the HPF.
bool lpfActive (const Settings& s) { return std::round (value (s, pLpf, 20001.0)) <= 20000.0; }

// User cutoffs as the chain uses them; both kept below 0.49 x rate.
double hpfCutoff (const Settings& s, double rate)
{
    // An inactive filter still gets a cutoff (10 Hz or 20 kHz), so its filters stay designed while
    // they fade. Example: an LPF at 18000 Hz at a rate of 32000 gives min(18000, 15680) = 15680.
    const double hz = hpfActive (s) ? std::min (20000.0, std::round (value (s, pHpf, 0.0))) : 10.0;
    return std::min (hz, 0.49 * rate);
}

double lpfCutoff (const Settings& s, double rate)
{
    const double hz = lpfActive (s) ? std::max (10.0, std::round (value (s, pLpf, 20001.0))) : 20000.0;
    return std::min (hz, 0.49 * rate);
}

double driveGainOf (double drive, double scale)
{
    const double c = clamp (drive, 0, 10);
    // base climbs 0.8 per step to 6.5 at drive 5, then 2.3 per step to 18 at 10. The scale term is
    // weighted by roughly 0.0308 at drive 0 and by exactly 1 at drive 10. Example: drive 5 with
    // scale 7.5 gives 6.5 × (1 + 0.2731 × 6.5) ≈ 18.04.
    const double base = c <= 5 ? 2.5 + 0.8 * c : 6.5 + (c - 5) * 2.3;
    const double t = c / 10;
    return base * (1 + (0.96923077 * t * t + 0.030769238) * (clamp (scale, 0.25, 20) - 1));
}

double clipShape (double x)
{
    const double z = clamp (x, -3, 3);
    // Soft clip with slope 1 at zero that reaches exactly ±1 at ±3 (3 × 36 / 108); the clamp holds
    // it flat beyond that.
    return z * (z * z + 27) / (9 * z * z + 27);
}

// One-pole coefficient with a time constant of 10 ms in mode 2 and 150 ms otherwise; mode 1 at
// 48000 Hz gives exp(-1/7200) ≈ 0.99986.
double releaseOf (int mode, double rate) { return std::exp (-1.0 / (std::max (1.0, rate) * (mode == 2 ? 0.01 : 0.15))); }
double delayOf (const Settings& s, double rate, int maxDelay)
{
    // Milliseconds, clamped to 0..6, become samples: 6 ms at 48000 Hz is 288, capped at maxDelay.
    return std::min ((double) maxDelay, clamp (value (s, pDelay, 0.0), 0, 6) * 0.001 * rate);
}

// -0.01 dB and -0.003 dB as linear gains; the limiter aims for the threshold and hard-bounds at
// the ceiling.
const double threshold = std::pow (10.0, -0.0005);
const double ceiling = std::pow (10.0, -0.00015);

// Threshold and ceiling are scaled together while the limiter comes down from a level above them.
double bound (double v, double scale) { return clamp (v, -ceiling * scale, ceiling * scale); }
double gainTarget (double x, double scale)
{
    const double t = threshold * scale;
    // The gain that brings |x| down to the scaled threshold, or 1 below it: x = 2 at scale 1 gives
    // about 0.4994.
    return std::abs (x) > t ? t / std::abs (x) : 1.0;
}
// A lower target is taken at once; a higher one is approached by a one-pole with coefficient c.
double follow (double g, double t, double c) { return g > t ? t : (1 - c) * t + c * g; }

// Ramp lengths; "single" constants are the float values widened to double.
int steps (double rate, double seconds) { return (int) std::floor (rate * seconds); }
} // namespace

// Aiming at the same target again does nothing, so re-aiming every piece never restarts a running
// ramp. A length of 0 snaps straight to v. A geometric path is used only when it is multiplicative
// and both ends are positive and finite; otherwise the ramp steps linearly.
void ReferenceChain::Ramp::aim (double v)
{
    if (v == target)
        return;

    target = v;

    if (length <= 0)
    {
        snap (v);
        return;
    }

    remaining = length;
    start = current;
    geometric = multiplicative && std::isfinite (current) && std::isfinite (v) && current > 0 && v > 0;
    step = (target - current) / length;
}

double ReferenceChain::Ramp::next()
{
    if (remaining > 0)
    {
        --remaining;

        // The last step lands exactly on target, so no rounding error is left behind. On a
        // geometric path, going from 1 to 4 over 2 steps yields 2, then 4.
        if (remaining == 0)
            current = target;
        else if (geometric)
            current = start * std::pow (target / start, (double) (length - remaining) / length);
        else
            current += step;
    }

    return current;
}

void ReferenceChain::Biquad::set (double nb0, double nb1, double nb2, double na0, double na1, double na2)
{
    // Normalises by a0, rounding each input through float first.
    const float inv = 1.0f / (float) na0;
    b0 = (float) nb0 * inv;
    b1 = (float) nb1 * inv;
    b2 = (float) nb2 * inv;
    a1 = (float) na1 * inv;
    a2 = (float) na2 * inv;
}

void ReferenceChain::Biquad::clear()
{
    for (int c = 0; c < 2; ++c)
        z1[c] = z2[c] = 0;
}

double ReferenceChain::Biquad::run (int ch, double x)
{
    // Transposed direct form II, like the framework's filter; these never change coefficients while they play.
    const double y = b0 * x + z1[ch];
    z1[ch] = b1 * x - a1 * y + z2[ch];
    z2[ch] = b2 * x - a2 * y;
    return y;
}

void ReferenceChain::Svf::design (double rate, double cutoff, double q)
{
    // A trapezoidal state-variable design: g comes from the prewarped cutoff, r2 is the damping
    // 1/q, and h normalises the high-pass solve.
    g = std::tan (pi * cutoff / rate);
    r2 = 1.0 / q;
    h = 1.0 / (1.0 + r2 * g + g * g);
}

void ReferenceChain::Svf::clear()
{
    for (int c = 0; c < 2; ++c)
        s1[c] = s2[c] = 0;
}

double ReferenceChain::Svf::run (int ch, double x, bool highPass)
{
    // Each call yields high-, band- and low-pass outputs from the two states and updates both;
    // only one output is returned, but the states move either way.
    const double hp = (x - (r2 + g) * s1[ch] - s2[ch]) * h;
    const double bp = g * hp + s1[ch];
    const double lp = g * bp + s2[ch];
    s1[ch] = g * hp + bp;
    s2[ch] = g * bp + lp;
    return highPass ? hp : lp;
}

namespace
{
// The fixed voicing biquads are designed in single precision; the model computes them in float too, since at
// high rates the rounding of poles near 1 is audible in the comparison.
using F = float;
const F piF = 3.14159265f;

void lowPass (double rate, double f, double q, double* c)
{
    // Bilinear low-pass with n = cot(πf/fs); the six values come in the order b0, b1, b2, a0
    // (already 1), a1, a2.
    const F n = 1 / std::tan (piF * (F) f / (F) rate);
    const F k = 1 / (1 + n / (F) q + n * n);
    const F v[6] = { k, 2 * k, k, 1, 2 * k * (1 - n * n), k * (1 - n / (F) q + n * n) };
    std::copy (v, v + 6, c);
}

void peak (double rate, double f, double q, double gain, double* c)
{
    // A peaking section whose gain is linear, with A = √gain: 10^0.075 is a 1.5 dB boost and
    // 10^0.45 a 9 dB boost.
    const F a = std::sqrt ((F) gain);
    const F w = 2 * piF * (F) f / (F) rate;
    const F alpha = std::sin (w) / (2 * (F) q);
    const F v[6] = { 1 + alpha * a, -2 * std::cos (w), 1 - alpha * a, 1 + alpha / a, -2 * std::cos (w), 1 - alpha / a };
    std::copy (v, v + 6, c);
}
} // namespace

void ReferenceChain::voicing (const Settings& s, bool force)
{
    const bool vintage = on (s, pMode);
    const double tone = clamp (value (s, pTone, 5.0), 0, 10);
    // rateChanged needs more than 1 Hz of difference, while rateDiffers reacts to any difference
    // at all. A rate that moves by 1 Hz or less, with Tone and Mode unchanged, returns below
    // without any redesign.
    const bool rateChanged = ! vValid || std::abs (vRate - rate) > 1;
    const bool toneChanged = ! vValid || std::abs (vTone - tone) > 1e-4;
    const bool rateDiffers = ! vValid || rate != vRate;
    double c[6];

    if (force || rateChanged)
    {
        peak (rate, 1200, 0.8f, std::pow (10.0f, 0.075f), c);
        mid.set (c[0], c[1], c[2], c[3], c[4], c[5]);
        lowPass (rate, std::min (0.49f * (float) rate, 5000.0f), 0.7f, c);
        top.set (c[0], c[1], c[2], c[3], c[4], c[5]);
    }
    else if (vintage == vVintage && ! toneChanged)
    {
        return;
    }

    // Tone and Mode ramp; a change restarts the coefficient countdown, as a user cutoff's does.
    const double corner = vintage ? 80 : 300;
    // Clearing countdown makes the next ramped sample recompute coefficients at once, instead of
    // waiting up to 31 samples.
    if (tone != toneRamp.target || corner != cornerRamp.target)
        countdown = 0;
    toneRamp.aim (tone);
    cornerRamp.aim (corner);

    if (force || rateDiffers)
    {
        peak (rate, 2300, 0.7f, std::pow (10.0f, 0.45f), c);
        presence.set (c[0], c[1], c[2], c[3], c[4], c[5]);
    }

    if (force || rateChanged)
    {
        // On a forced or real rate change, the ramps jump to their targets and every fixed and
        // voicing filter forgets its state.
        toneRamp.snap (tone);
        cornerRamp.snap (corner);
        for (auto* b : { &mid, &top, &presence })
            b->clear();
        modeHp.clear();
        toneLp.clear();
    }

    if (force || rateDiffers)
        setVoicing (toneRamp.current, cornerRamp.current, true);

    // Record what the voicing was last built from; the next call compares against these values.
    vRate = rate;
    vTone = tone;
    vVintage = vintage;
    vValid = true;
}

// Tone 0..10 sets the low-pass corner from 300 Hz to 9 kHz (below 0.49 x rate) and its Q from 0.7 to 1.2.
void ReferenceChain::setVoicing (double tone, double corner, bool force)
{
    if (force || tone != lastTone)
    {
        // Tone 5 gives 4650 Hz with Q 0.95. At a rate of 16000 Hz, Tone 10 is capped at 7840 Hz.
        toneLp.design (rate, std::min (300 + 870 * tone, 0.49 * rate), 0.7 + 0.05 * tone);
        lastTone = tone;
    }

    if (force || corner != lastCorner)
    {
        modeHp.design (rate, corner, 0.7);
        lastCorner = corner;
    }
}

void ReferenceChain::setUserCoefficients (double hpf, double lpf, bool force)
{
    // The pre and post filters share a design; the last* values skip redesigns when nothing has
    // changed.
    if (force || hpf != lastHpf)
    {
        hpfPre.design (rate, hpf);
        hpfPost.design (rate, hpf);
        lastHpf = hpf;
    }

    if (force || lpf != lastLpf)
    {
        lpfPre.design (rate, lpf);
        lpfPost.design (rate, lpf);
        lastLpf = lpf;
    }
}

void ReferenceChain::prepare (double sampleRate, int blockSize, const Settings& s)
{
    rate = usable (sampleRate);
    // Block sizes below 1 become 64; this size splits every call to process.
    prepared = blockSize < 1 ? 64 : blockSize;

    // The ramp lengths follow from fixed times: 0.02 s (some as float), 0.04 s for the HPF switch,
    // 0.023 s for the limiter and delay, and 0.05 s for polarity.
    for (auto* r : { &inGain, &outGain, &mix, &bypass, &level, &driveGain, &driveComp, &biteAmount, &biteDrive, &biteNorm, &biteMix })
        r->setLength (steps (rate, (double) 0.02f));
    for (auto* r : { &hpfCut, &lpfCut, &lpfOn, &placement, &toneRamp, &cornerRamp })
        r->setLength (steps (rate, 0.02));
    hpfOn.setLength (steps (rate, 0.04));
    for (auto* r : { &limOn, &release, &link, &delay, &thresholdScale })
        r->setLength (steps (rate, (double) 0.023f));
    for (auto* r : { &inGain, &outGain, &level, &driveGain, &driveComp, &biteDrive, &biteNorm, &thresholdScale, &cornerRamp })
        r->multiplicative = true;
    polarity.setLength (steps (rate, (double) 0.05f));

    hpfPre = hpfPost = lpfPre = lpfPost = Svf {};
    setUserCoefficients (hpfCutoff (s, rate), lpfCutoff (s, rate), true);
    hpfCut.snap (lastHpf);
    lpfCut.snap (lastLpf);
    countdown = 0;

    limMode = choice (s, pLimiter, 2);
    limOn.snap (limMode != 0 ? 1 : 0);
    thresholdScale.snap (1);
    recentPeak = 0;
    holdBudget = 0;
    dual = choice (s, pChannel, 1) == 1;
    link.snap (dual ? 1 : 0);
    release.snap (releaseOf (limMode, rate));
    gainL = gainR = gainLink = 1;
    // The delay is capped at 8192 samples, well under the 16384-sample history, so a read one
    // sample past maxDelay still stays inside the buffer.
    maxDelay = std::min (8192, (int) std::ceil ((float) rate * 0.006f));
    history[0].assign (16384, 0.0);
    history[1].assign (16384, 0.0);
    writeIndex = 0;

    // With zero channels, blockTargets aims every ramp but leaves link, the dual/linked switch and
    // the voicing alone; the snap below then starts every control settled.
    blockTargets (0, s);
    for (auto* r : { &inGain, &outGain, &mix, &bypass, &level, &driveGain, &driveComp, &biteAmount, &biteDrive, &biteNorm,
                     &biteMix, &hpfCut, &lpfCut, &hpfOn, &lpfOn, &placement, &limOn, &delay, &polarity, &thresholdScale })
        r->snap (r->target);

    // Marks the voicing as unbuilt, so the forced call below rebuilds and clears everything.
    vValid = false;
    vVintage = false;
    voicing (s, true);
}

void ReferenceChain::blockTargets (int numChannels, const Settings& s)
{
    bypass.aim (on (s, pBypass) ? 0 : 1);
    inGain.aim (dbToGain (clamp (value (s, pIn, 0), -30, 30)));
    outGain.aim (dbToGain (clamp (value (s, pOut, 0), -30, 30)));
    mix.aim (clamp (value (s, pMix, 100), 0, 100) / 100);

    limiterTargets (s);

    const bool wantDual = numChannels == 2 && choice (s, pChannel, 1) == 1;
    // On a switch to dual, both channel gains start from the linked gain; on a switch back, the
    // linked gain starts from the lower of the two. Either way the gain reduction does not jump,
    // and non-finite gains are reset to 1 first.
    if (numChannels == 2 && wantDual != dual)
    {
        for (auto* g : { &gainL, &gainR, &gainLink })
            if (! std::isfinite (*g))
                *g = 1;
        if (wantDual)
            gainL = gainR = gainLink;
        else
            gainLink = std::min (gainL, gainR);
        dual = wantDual;
    }
    if (numChannels > 0)
        link.aim (wantDual ? 1 : 0);

    const double drive = clamp (value (s, pDrive, 5), 0, 10);
    const double amount = clamp (clamp (value (s, pBite, 5), 0, 10) / 10, 0, 1);
    const double biteScale = std::isfinite (s.biteScale) ? clamp (s.biteScale, 0, 20) : 2.5;
    const double driveScale = std::isfinite (s.driveScale) ? clamp (s.driveScale, 0.25, 20) : 7.5;
    // With Bite 5 and the default scale of 2.5: bd is 1.4375, norm is about 0.834 and biteMix is
    // 0.25.
    const double bd = amount * 0.35 * biteScale + 1;
    level.aim (dbToGain (clamp (value (s, pLevel, 0), -12, 12)));
    driveGain.aim (driveGainOf (drive, driveScale));
    // Drive is undone in decibels: drive 5 scales by 10^-0.25 ≈ 0.562.
    driveComp.aim (std::pow (10.0, -drive / 20));
    biteAmount.aim (amount);
    biteDrive.aim (bd);
    biteNorm.aim (1 / std::sqrt (std::max (bd, 1.0)));
    biteMix.aim (clamp (amount * 0.2 * biteScale, 0, 1));

    if (numChannels > 0)
        voicing (s, false);

    placement.aim (choice (s, pPlace, 1) != 0 ? 1 : 0);
    polarity.aim (on (s, pPolarity) ? -1 : 1);

    // A cutoff is re-aimed only while its filter is on, so switching a filter off fades it at its
    // last cutoff.
    if (hpfActive (s))
    {
        if (hpfCutoff (s, rate) != hpfCut.target)
            countdown = 0;
        hpfCut.aim (hpfCutoff (s, rate));
    }
    if (lpfActive (s))
    {
        if (lpfCutoff (s, rate) != lpfCut.target)
            countdown = 0;
        lpfCut.aim (lpfCutoff (s, rate));
    }
    hpfOn.aim (hpfActive (s) ? 1 : 0);
    lpfOn.aim (lpfActive (s) ? 1 : 0);

    delay.aim (delayOf (s, rate, maxDelay));
    // The limiter stage runs while it has any weight now, or is being aimed at one.
    limActive = limOn.current > 1e-6 || limOn.target > 1e-6;
}

// The controls ahead of the limiter, whose ramps a fade-out of the limiter waits for.
std::array<const ReferenceChain::Ramp*, 16> ReferenceChain::aheadOfLimiter() const
{
    return { &inGain, &outGain, &level, &driveGain, &driveComp, &biteAmount, &biteDrive, &biteNorm, &biteMix,
             &hpfOn, &lpfOn, &placement, &hpfCut, &lpfCut, &toneRamp, &cornerRamp };
}

void ReferenceChain::limiterTargets (const Settings& s)
{
    const int mode = choice (s, pLimiter, 2);

    // Switching on takes effect at once. The threshold starts at the recent output peak (2.0 gives
    // a scale of about 2.0023) and eases down to 1, so output that is already loud is not clamped
    // abruptly.
    if (mode != 0 && limOn.target < 0.5)
    {
        // On at once, from a threshold at the level the output has had lately, coming down to the real one.
        limOn.snap (1);
        const double from = recentPeak / threshold;
        thresholdScale.snap (std::isfinite (from) ? clamp (from, 1, 1e4) : 1);
        thresholdScale.aim (1);
        holdBudget = 0;
    }
    else if (mode == 0 && limOn.target > 0.5)
    {
        // Switching off fades the weight. holdBudget is set to the longest ramp ahead of the
        // limiter, which bounds how long that fade may be held back.
        limOn.aim (0);
        holdBudget = 0;
        for (const auto* r : aheadOfLimiter())
            holdBudget = std::max (holdBudget, r->length);
    }

    if (mode != limMode)
    {
        limMode = mode;
        release.aim (releaseOf (mode, rate));
    }
}

// Samples at the start of this piece for which a fading-out limiter keeps its weight.
int ReferenceChain::takeHold (int n)
{
    // Only a limiter that is fading out can be held. With 900 samples still moving, a budget of
    // 960 and a piece of 512, the hold is 512 and the budget drops to 448; on the next piece 388
    // samples are moving, so the hold is 388 and the budget becomes 0.
    if (holdBudget <= 0 || ! limOn.moving() || limOn.target >= limOn.current)
        return 0;

    int moving = 0;
    for (const auto* r : aheadOfLimiter())
        moving = std::max (moving, r->remaining);

    const int hold = std::min ({ moving, holdBudget, n });
    holdBudget = moving > hold ? holdBudget - hold : 0;
    return hold;
}

void ReferenceChain::process (std::vector<std::vector<float>>& channels, int start, int numSamples, const Settings& s)
{
    // A block of any length runs as consecutive pieces of the prepared size, each reading the
    // settings anew: 1723 samples at 500 run as 500, 500, 500 and 223.
    for (int done = 0; done < numSamples; done += prepared)
        processPiece (channels, start + done, std::min (prepared, numSamples - done), s);
}

void ReferenceChain::processPiece (std::vector<std::vector<float>>& channels, int start, int n, const Settings& s)
{
    // Only the first two channels are processed; any others are left as they are.
    const int numChannels = (int) std::min<size_t> (2, channels.size());
    blockTargets (numChannels, s);

    bool anyMoving = false;
    for (auto* r : { &inGain, &outGain, &mix, &bypass, &level, &driveGain, &driveComp, &biteAmount, &biteDrive, &biteNorm,
                     &biteMix, &hpfCut, &lpfCut, &hpfOn, &lpfOn, &placement, &limOn, &release, &link, &delay, &polarity,
                     &thresholdScale, &toneRamp, &cornerRamp })
        anyMoving = anyMoving || r->moving();

    // With no ramp moving, the per-sample branch never runs, so the coefficients are brought in
    // line with the settled cutoffs once here.
    if (! anyMoving)
    {
        setUserCoefficients (hpfCut.current, lpfCut.current, false);
        setVoicing (toneRamp.current, cornerRamp.current, false);
    }

    const int hold = anyMoving ? takeHold (n) : 0;
    double piecePeak = 0;

    for (int i = 0; i < n; ++i)
    {
        double ig = inGain.current, og = outGain.current, mx = mix.current, bp = bypass.current, lv = level.current;
        double dg = driveGain.current, dc = driveComp.current, ba = biteAmount.current, bdr = biteDrive.current;
        double bn = biteNorm.current, bm = biteMix.current, ho = hpfOn.current, lo = lpfOn.current, pl = placement.current;
        double lon = limOn.current, rc = release.current, lk = numChannels == 2 ? link.current : 1.0;
        double dl = delay.current, pol = polarity.current, ts = thresholdScale.current;

        if (anyMoving)
        {
            ig = inGain.next();
            og = outGain.next();
            mx = mix.next();
            bp = bypass.next();
            lv = level.next();
            dg = driveGain.next();
            dc = driveComp.next();
            ba = biteAmount.next();
            bdr = biteDrive.next();
            bn = biteNorm.next();
            bm = biteMix.next();
            ho = hpfOn.next();
            lo = lpfOn.next();
            pl = placement.next();
            // During the hold, the limiter keeps its current weight and its fade does not advance.
            lon = i < hold ? limOn.current : limOn.next();
            rc = release.next();
            ts = thresholdScale.next();
            dl = delay.next();
            pol = polarity.next();
            if (numChannels == 2)
                lk = link.next();

            // Coefficients follow the cutoffs, Tone and the Mode corner every 32 samples and when one of them lands.
            bool finished = false;
            for (auto* r : { &hpfCut, &lpfCut, &toneRamp, &cornerRamp })
            {
                const bool was = r->moving();
                r->next();
                finished = finished || (was && ! r->moving());
            }

            // Coefficients are recomputed at samples 0, 32, 64 and so on of a ramp, and
            // immediately, with force, when one of the four lands, so the final value is applied
            // exactly.
            if (countdown > 0 && ! finished)
                --countdown;
            else
            {
                setUserCoefficients (hpfCut.current, lpfCut.current, finished);
                setVoicing (toneRamp.current, cornerRamp.current, finished);
                countdown = 31;
            }
        }

        double dry[2] {}, wet[2] {};

        for (int c = 0; c < numChannels; ++c)
        {
            const float in = channels[(size_t) c][(size_t) (start + i)];
            const double x = std::isfinite (in) ? in : 0.0;
            dry[c] = x;
            double v = x;

            auto userFilters = [&] (Svf& hpf, Svf& lpf, double weight) {
                if (weight <= 1e-6)
                    return;
                // The filters run even while switched off, so their state is current when ho or lo
                // fades them in.
                const double a = v + (hpf.run (c, v, true) - v) * ho;
                const double b = a + (lpf.run (c, a, false) - a) * lo;
                v = v + (b - v) * weight;
            };

            userFilters (hpfPre, lpfPre, 1 - pl);
            // The order of the chain is: mode high-pass, gain and drive into tanh, the fixed mid
            // and top sections, tone low-pass, presence weighted by Bite, then the clip weighted
            // by biteMix.
            v = std::tanh (modeHp.run (c, v, true) * ig * dg);
            v = toneLp.run (c, top.run (c, mid.run (c, v)), false);
            v = v + (presence.run (c, v) - v) * clamp (ba, 0, 1);
            if (clamp (bm, 0, 1) > 1e-6)
                v = v + (clipShape (v * bdr) * bn - v) * clamp (bm, 0, 1);
            // 0.63095737 is a fixed -4 dB.
            v = v * lv * dc * 0.63095737;
            userFilters (hpfPost, lpfPost, pl);
            wet[c] = v * og;
        }

        if (limActive)
        {
            // Link weight 0 uses the linked gain, which follows the louder channel's target;
            // weight 1 uses each channel's own gain. limOn then blends the limited signal against
            // the unlimited one.
            const double w = clamp (lk, 0, 1);
            if (numChannels == 1)
            {
                gainL = follow (gainL, gainTarget (wet[0], ts), rc);
                wet[0] += (bound (wet[0] * gainL, ts) - wet[0]) * lon;
            }
            else
            {
                const double tl = gainTarget (wet[0], ts), tr = gainTarget (wet[1], ts);
                gainL = follow (gainL, tl, rc);
                gainR = follow (gainR, tr, rc);
                gainLink = follow (gainLink, std::abs (wet[0]) > std::abs (wet[1]) ? tl : tr, rc);
                const double l = bound (wet[0] * gainLink, ts) * (1 - w) + bound (wet[0] * gainL, ts) * w;
                const double r = bound (wet[1] * gainLink, ts) * (1 - w) + bound (wet[1] * gainR, ts) * w;
                wet[0] += (l - wet[0]) * lon;
                wet[1] += (r - wet[1]) * lon;
            }
        }

        // The peak after the limiter feeds recentPeak, from which the next switch-on starts its
        // threshold.
        for (int c = 0; c < numChannels; ++c)
            if (std::isfinite (wet[c]))
                piecePeak = std::max (piecePeak, std::abs (wet[c]));

        // Linear interpolation between whole and whole + 1 samples back: d = 2.25 gives the sample
        // 2 back, moved a quarter of the way toward the one 3 back. The write comes before the
        // read, so a delay of 0 returns the current sample.
        const double d = std::isfinite (dl) ? clamp (dl, 0, maxDelay) : 0.0;
        const int whole = (int) std::floor (d);
        const double frac = d - whole;

        for (int c = 0; c < numChannels; ++c)
        {
            auto& h = history[c];
            const int size = (int) h.size();
            h[(size_t) writeIndex] = wet[c];
            const double newer = h[(size_t) ((writeIndex - whole + size) % size)];
            const double older = h[(size_t) ((writeIndex - whole - 1 + size) % size)];
            const double delayed = (newer + (older - newer) * frac) * pol;
            // With bypass at 0, the output is the dry input; squaring it bends the bypass fade.
            channels[(size_t) c][(size_t) (start + i)] = (float) (dry[c] + (delayed - dry[c]) * mx * bp * bp);
        }

        writeIndex = (writeIndex + 1) % (int) history[0].size();
    }

    // The recent peak decays with a time constant of 50 ms: a piece of 512 samples at 48000 Hz
    // multiplies it by about 0.808.
    recentPeak = std::max (recentPeak * std::exp (-n / (rate * 0.05)), piecePeak);

    // While the limiter is inactive, its gains stay at 1 and its ramps are skipped ahead by n
    // samples, keeping their timing without stepping them per sample.
    if (! limActive)
    {
        gainL = gainR = gainLink = 1;
        for (auto* r : { &limOn, &release, &thresholdScale })
            r->skip (n);
    }
}
} // namespace reference
