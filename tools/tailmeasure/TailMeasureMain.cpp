// Measures how long VORNA's output goes on after its input stops: for each setting and excitation, the time
// from the last non-zero input sample until the output stays below -100 dBFS (1e-5) for good. It searches the
// settings that can ring longest at 44.1, 48, 96 and 192 kHz (a coarse grid over every excitation, then a
// coordinate search from the worst grid setting of each filter family) and prints the worst cases with their
// settings. A measuring tool: it asserts nothing.
//
//   build/tools/tailmeasure/vorna_tailmeasure [--threads N] [--rate R] [--seconds S] [--grid-seconds S] [--top N]
//                                              [--families N]
//
// The grid runs each case with --grid-seconds of silence (default 2), the search with --seconds (default 5); a
// case whose output was not quiet over the last second of its run is marked NOT SETTLED.

#include "processor/dsp/SignalChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr float threshold = 1.0e-5f;
constexpr int blockSize = 512;
constexpr double excitationSeconds = 0.5;
constexpr float hpfOff = 0.0f;
constexpr float lpfOff = 20001.0f;

//==============================================================================
// The settings searched, in the parameters' own units (plus the editor's two saturation scales).
enum Dimension
{
    dimHpf,
    dimLpf,
    dimPlacement,
    dimInput,
    dimOutput,
    dimLevel,
    dimDrive,
    dimDriveScale,
    dimBite,
    dimBiteScale,
    dimTone,
    dimMode,
    dimLimiter,
    dimDelay,
    dimPolarity,
    dimMix,
    numDimensions
};

using Point = std::array<float, numDimensions>;

nolSig::dsp::ChainSettings toChainSettings (const Point& p)
{
    nolSig::dsp::ChainSettings s;
    s.hpfHz = p[dimHpf];
    s.lpfHz = p[dimLpf];
    s.filterPlacement = p[dimPlacement];
    s.inputGainDb = p[dimInput];
    s.outputGainDb = p[dimOutput];
    s.levelDb = p[dimLevel];
    s.drive = p[dimDrive];
    s.driveSaturationScale = p[dimDriveScale];
    s.bite = p[dimBite];
    s.biteSaturationScale = p[dimBiteScale];
    s.tone = p[dimTone];
    s.vintageMode = p[dimMode];
    s.limiterMode = p[dimLimiter];
    s.delayMs = p[dimDelay];
    s.wetPolarity = p[dimPolarity];
    s.mixPercent = p[dimMix];
    return s;
}

std::string describe (const Point& p)
{
    auto filter = [] (float hz, float off) { return hz == off ? std::string ("off") : juce::String (hz, 0).toStdString(); };
    const char* limiters[] = { "Off", "Safe", "Aggro" };
    char text[400];
    std::snprintf (text, sizeof (text),
                   "HPF %s, LPF %s, %s; In %+.0f, Out %+.0f, Level %+.0f dB; Drive %.1f (scale %.1f), Bite %.1f "
                   "(scale %.1f), Tone %.1f, %s; limiter %s; Delay %.1f ms, polarity %s, Mix %.0f",
                   filter (p[dimHpf], hpfOff).c_str(), filter (p[dimLpf], lpfOff).c_str(), p[dimPlacement] > 0.5f ? "Post" : "Pre",
                   p[dimInput], p[dimOutput], p[dimLevel], p[dimDrive], p[dimDriveScale], p[dimBite], p[dimBiteScale],
                   p[dimTone], p[dimMode] > 0.5f ? "Vintage" : "Modern", limiters[(int) p[dimLimiter]], p[dimDelay],
                   p[dimPolarity] > 0.5f ? "flipped" : "normal", p[dimMix]);
    return text;
}

//==============================================================================
// Excitations that end abruptly, full scale (every sample within +-1). Each ends with its last non-zero sample.
struct Excitation
{
    const char* name;
    std::function<std::vector<float> (double rate)> make;
};

std::vector<float> sineStoppedAt (double rate, double hz, bool atPeak)
{
    const int periods = std::max (1, (int) std::floor (excitationSeconds * hz));
    // A sine that starts at a zero crossing and ends a quarter period later (its peak) or on a whole period.
    const double endPhase = periods * 1.0 + (atPeak ? 0.25 : 0.0);
    const int length = (int) std::lround (endPhase * rate / hz);
    std::vector<float> x ((size_t) length);

    for (int i = 0; i < length; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (i + 1) / rate);

    // The last sample is the one nearest the end phase: the peak itself, or the last one before the crossing.
    while (! x.empty() && x.back() == 0.0f)
        x.pop_back();

    return x;
}

// A square wave from +1, ending after its last half period at -1.
std::vector<float> squareWave (double rate, double hz)
{
    const int half = (int) std::lround (rate / (2.0 * hz));
    const int halves = 2 * std::max (1, (int) std::floor (excitationSeconds * hz));
    std::vector<float> x ((size_t) (halves * half));

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (i / (size_t) half) % 2 == 0 ? 1.0f : -1.0f;

    return x;
}

std::vector<Excitation> excitations()
{
    return {
        { "DC step", [] (double r) { return std::vector<float> ((size_t) (excitationSeconds * r), 1.0f); } },
        { "sine 10 Hz at peak", [] (double r) { return sineStoppedAt (r, 10.0, true); } },
        { "sine 10 Hz at zero", [] (double r) { return sineStoppedAt (r, 10.0, false); } },
        { "sine 40 Hz at peak", [] (double r) { return sineStoppedAt (r, 40.0, true); } },
        { "sine 40 Hz at zero", [] (double r) { return sineStoppedAt (r, 40.0, false); } },
        { "sine 1 kHz at peak", [] (double r) { return sineStoppedAt (r, 1000.0, true); } },
        { "sine 1 kHz at zero", [] (double r) { return sineStoppedAt (r, 1000.0, false); } },
        { "white noise",
          [] (double r) {
              std::vector<float> x ((size_t) (excitationSeconds * r));
              juce::Random random (0x7a11);
              for (auto& v : x)
                  v = random.nextFloat() * 2.0f - 1.0f;
              x.back() = 1.0f;
              return x;
          } },
        { "impulse", [] (double r) { auto x = std::vector<float> ((size_t) (0.1 * r), 0.0f); x.back() = 1.0f; return x; } },
        { "square 10 Hz", [] (double r) { return squareWave (r, 10.0); } },
        { "square 100 Hz", [] (double r) { return squareWave (r, 100.0); } },
    };
}

//==============================================================================
struct Job
{
    Point point;
    int excitation = 0;
    double rate = 44100.0;
};

struct Result
{
    Job job;
    double tailSeconds = 0.0;
    bool settled = true; // the output stayed below the threshold over the last second of the run
    float peakAfterStop = 0.0f;
};

struct Measurer
{
    // The excitations at each rate, made once.
    std::map<double, std::vector<std::vector<float>>> signals;

    void makeSignals (const std::vector<double>& rates)
    {
        const auto all = excitations();

        for (double r : rates)
            for (const auto& e : all)
                signals[r].push_back (e.make (r));
    }

    Result measure (const Job& job, double silenceSeconds) const
    {
        const juce::ScopedNoDenormals noDenormals; // as processBlock runs the chain
        const auto& input = signals.at (job.rate)[(size_t) job.excitation];
        const int inputLength = (int) input.size();
        const int total = inputLength + (int) std::lround (silenceSeconds * job.rate);

        nolSig::dsp::SignalChain chain;
        const auto settings = toChainSettings (job.point);
        chain.prepare (job.rate, blockSize, settings);
        chain.setSettings (settings);

        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
        long lastLoud = -1;
        float peakAfterStop = 0.0f;

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);

            for (int i = 0; i < n; ++i)
                left[(size_t) i] = right[(size_t) i] = start + i < inputLength ? input[(size_t) (start + i)] : 0.0f;

            float* channels[2] = { left.data(), right.data() };
            chain.process (channels, 2, n, job.rate);

            for (int i = 0; i < n; ++i)
            {
                const float a = std::max (std::abs (left[(size_t) i]), std::abs (right[(size_t) i]));

                if (! (a < threshold))
                    lastLoud = start + i;

                if (start + i >= inputLength)
                    peakAfterStop = std::max (peakAfterStop, a);
            }
        }

        Result r;
        r.job = job;
        // From the last non-zero input sample to the first sample from which the output stays quiet.
        r.tailSeconds = std::max (0.0, (double) (lastLoud + 1 - (inputLength - 1)) / job.rate);
        r.settled = lastLoud < total - (long) job.rate;
        r.peakAfterStop = peakAfterStop;
        return r;
    }
};

std::vector<Result> runAll (const Measurer& m, const std::vector<Job>& jobs, double silenceSeconds, int threads)
{
    std::vector<Result> results (jobs.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&] {
            for (size_t i; (i = next++) < jobs.size();)
                results[i] = m.measure (jobs[i], silenceSeconds);
        });

    for (auto& w : workers)
        w.join();

    return results;
}

bool worse (const Result& a, const Result& b) { return a.tailSeconds > b.tailSeconds; }

// Which user filters are on and where: off, high-pass, low-pass or both, before or after the pedal.
int filterFamily (const Point& p)
{
    const int hpf = p[dimHpf] != hpfOff ? 1 : 0;
    const int lpf = p[dimLpf] != lpfOff ? 2 : 0;
    return hpf + lpf == 0 ? 0 : hpf + lpf + (p[dimPlacement] > 0.5f ? 3 : 0);
}

void print (const Result& r)
{
    const auto names = excitations();
    std::printf ("  %8.1f ms  %6.0f Hz  %-20s %s%s (peak after stop %.3g)\n", r.tailSeconds * 1000.0, r.job.rate,
                 names[(size_t) r.job.excitation].name, describe (r.job.point).c_str(), r.settled ? "" : "  NOT SETTLED",
                 (double) r.peakAfterStop);
}

//==============================================================================
// The values each dimension takes: a coarse grid, then finer lists for the coordinate search. Cutoffs are whole
// hertz, as the parameters snap them.
struct Values
{
    std::vector<float> coarse, fine;
};

std::array<Values, numDimensions> searchValues()
{
    std::array<Values, numDimensions> v;
    v[dimHpf] = { { hpfOff, 10.0f }, { hpfOff, 10.0f, 11.0f, 12.0f, 13.0f, 15.0f, 20.0f, 30.0f, 50.0f } };
    v[dimLpf] = { { lpfOff, 10.0f }, { 10.0f, 11.0f, 12.0f, 13.0f, 15.0f, 20.0f, 30.0f, 50.0f, lpfOff } };
    v[dimPlacement] = { { 0.0f, 1.0f }, { 0.0f, 1.0f } };
    v[dimInput] = { { 0.0f, 30.0f }, { 0.0f, 10.0f, 20.0f, 30.0f } };
    v[dimOutput] = { { 0.0f, 30.0f }, { 0.0f, 10.0f, 20.0f, 30.0f } };
    v[dimLevel] = { { 0.0f, 12.0f }, { 0.0f, 6.0f, 12.0f } };
    v[dimDrive] = { { 0.0f, 5.0f, 10.0f }, { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f } };
    v[dimDriveScale] = { { 7.5f, 20.0f }, { 0.25f, 7.5f, 10.0f, 15.0f, 20.0f } };
    v[dimBite] = { { 0.0f, 10.0f }, { 0.0f, 2.5f, 5.0f, 7.5f, 10.0f } };
    v[dimBiteScale] = { { 2.5f, 20.0f }, { 0.0f, 2.5f, 5.0f, 10.0f, 20.0f } };
    v[dimTone] = { { 5.0f }, { 0.0f, 2.5f, 5.0f, 7.5f, 10.0f } };
    v[dimMode] = { { 0.0f, 1.0f }, { 0.0f, 1.0f } };
    v[dimLimiter] = { { 0.0f }, { 0.0f, 1.0f, 2.0f } };
    v[dimDelay] = { { 6.0f }, { 0.0f, 3.0f, 6.0f } };
    v[dimPolarity] = { { 0.0f }, { 0.0f, 1.0f } };
    v[dimMix] = { { 100.0f }, { 50.0f, 100.0f } };
    return v;
}

std::vector<Point> grid (const std::array<Values, numDimensions>& values)
{
    std::vector<Point> points (1);

    for (int d = 0; d < numDimensions; ++d)
    {
        std::vector<Point> next;

        for (const auto& p : points)
            for (float v : values[(size_t) d].coarse)
            {
                auto q = p;
                q[(size_t) d] = v;
                next.push_back (q);
            }

        points = std::move (next);
    }

    // Settings that differ only in a filter that is off are the same sound; keep one of each.
    std::vector<Point> distinct;
    for (const auto& p : points)
        if (! (p[dimHpf] == hpfOff && p[dimLpf] == lpfOff && p[dimPlacement] > 0.5f))
            distinct.push_back (p);

    return distinct;
}

// Coordinate search within the start's filter family: each dimension in turn (and the excitation) takes the
// value that rings longest; repeated until a pass changes nothing or `passes` run out.
Result climb (const Measurer& m, const Job& start, const std::array<Values, numDimensions>& values,
              double silenceSeconds, int threads, int passes)
{
    Result best = m.measure (start, silenceSeconds);
    const int family = filterFamily (start.point);
    const int numExcitations = (int) excitations().size();

    for (int pass = 0; pass < passes; ++pass)
    {
        bool changed = false;

        for (int d = 0; d <= numDimensions; ++d)
        {
            std::vector<Job> jobs;

            if (d == numDimensions)
            {
                for (int e = 0; e < numExcitations; ++e)
                    if (e != best.job.excitation)
                        jobs.push_back ({ best.job.point, e, best.job.rate });
            }
            else
            {
                for (float v : values[(size_t) d].fine)
                {
                    auto job = best.job;
                    job.point[(size_t) d] = v;

                    if (v != best.job.point[(size_t) d] && filterFamily (job.point) == family)
                        jobs.push_back (job);
                }
            }

            for (const auto& r : runAll (m, jobs, silenceSeconds, threads))
                if (r.tailSeconds > best.tailSeconds)
                {
                    best = r;
                    changed = true;
                }
        }

        if (! changed)
            break;
    }

    return best;
}

int argument (int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], name) == 0)
            return std::atoi (argv[i + 1]);

    return fallback;
}
} // namespace

int main (int argc, char** argv)
{
    const int threads = std::max (1, argument (argc, argv, "--threads", 4));
    const int top = std::max (1, argument (argc, argv, "--top", 8));
    const int maxFamilies = std::max (1, argument (argc, argv, "--families", 7));
    const int onlyRate = argument (argc, argv, "--rate", 0);
    const std::vector<double> rates = onlyRate > 0 ? std::vector<double> { (double) onlyRate }
                                                   : std::vector<double> { 44100.0, 48000.0, 96000.0, 192000.0 };

    const double seconds = std::max (2, argument (argc, argv, "--seconds", 5));
    const double gridSeconds = std::max (2, argument (argc, argv, "--grid-seconds", 2));
    Measurer measurer;
    measurer.makeSignals (rates);

    const auto values = searchValues();
    const auto names = excitations();
    const auto points = grid (values);
    std::vector<Result> overall;

    std::printf ("Tail until the output stays below %g (-100 dBFS) for good, %.0f s (grid) and %.0f s (search) of "
                 "silence after each excitation; stereo, the same full-scale signal on both channels, blocks of %d.\n",
                 (double) threshold, gridSeconds, seconds, blockSize);

    for (double rate : rates)
    {
        // For orientation: the defaults, and the defaults with the longest phase delay, over every excitation.
        for (float delay : { 0.0f, 6.0f })
        {
            Point p { hpfOff, lpfOff, 0, 0, 0, 0, 5, 7.5f, 5, 2.5f, 5, 0, 0, delay, 0, 100 };
            std::vector<Job> jobs;
            for (int e = 0; e < (int) names.size(); ++e)
                jobs.push_back ({ p, e, rate });

            auto results = runAll (measurer, jobs, seconds, threads);
            std::sort (results.begin(), results.end(), worse);
            std::printf ("\n%.0f Hz, defaults%s, worst excitation:\n", rate, delay > 0.0f ? " with Delay 6 ms" : "");
            print (results.front());
        }

        // The coarse grid: every setting with every excitation.
        std::vector<Job> jobs;
        for (const auto& p : points)
            for (int e = 0; e < (int) names.size(); ++e)
                jobs.push_back ({ p, e, rate });

        std::fprintf (stderr, "%.0f Hz: %zu grid runs\n", rate, jobs.size());
        auto results = runAll (measurer, jobs, gridSeconds, threads);
        std::sort (results.begin(), results.end(), worse);

        std::printf ("\n%.0f Hz, coarse grid (%zu runs), worst %d:\n", rate, results.size(), top);
        for (int i = 0; i < top && i < (int) results.size(); ++i)
            print (results[(size_t) i]);

        // The coordinate search from the worst grid setting of each filter family (which user filters are on,
        // and where), so that each family's own worst case shows.
        std::vector<Result> found;
        std::vector<int> families;

        for (const auto& r : results)
        {
            if ((int) families.size() >= maxFamilies)
                break;

            const int family = filterFamily (r.job.point);

            if (std::find (families.begin(), families.end(), family) != families.end())
                continue;

            families.push_back (family);
            std::fprintf (stderr, "%.0f Hz: search from start %zu\n", rate, families.size());
            found.push_back (climb (measurer, r.job, values, seconds, threads, 3));
        }

        std::sort (found.begin(), found.end(), worse);
        std::printf ("%.0f Hz, after the search within each filter family, from its worst grid setting:\n", rate);
        for (const auto& r : found)
            print (r);

        overall.push_back (found.front());
    }

    std::sort (overall.begin(), overall.end(), worse);
    std::printf ("\nWorst overall:\n");
    print (overall.front());
    return 0;
}
