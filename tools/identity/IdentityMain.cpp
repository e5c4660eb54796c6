// Prints hashes of everything the processor gives out (every output sample, every meter reading, every
// host-state and slot-state byte) over seeded random runs: parameter changes, block sizes, rates, channel
// counts, slot and preset operations, state round trips. Two builds that print the same lines behave the same.
// It reaches the processor only through its public operations, so one source builds against older trees;
// ProcessorAccess below is the one place that follows a change of that surface.

#include "processor/VornaAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#if __has_include("processor/state/SlotBank.h")
// Whether the SlotBank header exists picks which set of ProcessorAccess members compiles below.
#define VORNA_IDENTITY_SLOT_BANK 1
#else
#define VORNA_IDENTITY_SLOT_BANK 0
#endif

namespace
{
// A clock that always reads 1000, so any time the slot bank takes from it is the same on every run
// and in every build.
juce::uint32 fixedMilliseconds() { return 1000u; }

//==============================================================================
// The few members whose spelling changed when the processor's surface was settled.
struct ProcessorAccess
{
    // Held by reference, so the access object must not outlive the processor it wraps.
    VornaAudioProcessor& p;

#if VORNA_IDENTITY_SLOT_BANK
    float inputMeter() const
    {
        return p.getInputMeterPosition();
    }
    float outputMeter() const { return p.getOutputMeterPosition(); }
    void setBiteScale (float v) { p.setBiteSaturationScale (v); }
    void setDriveScale (float v) { p.setDriveSaturationScale (v); }
    void setShortcutsFromProject (bool on) { p.getKeyboardShortcutSwitch().setFromProject (on); }
    nolSig::presets::PresetStore& store() { return p.getPresetStore(); }
    nolSig::state::SlotBank& slots() { return p.getSlotBank(); }
#else
    float inputMeter() const
    {
        return p.inputMeterPosition.load();
    }
    float outputMeter() const { return p.outputMeterPosition.load(); }
    void setBiteScale (float v) { p.biteSaturationScale.store (v); }
    void setDriveScale (float v) { p.driveSaturationScale.store (v); }
    void setShortcutsFromProject (bool on) { p.uiShortcutsState.store (on ? 1 : 0); }
    auto& store() { return *p.presetStore; }
    // In this tree the slot operations are called on the processor itself, so slots() returns it.
    VornaAudioProcessor& slots() { return p; }
#endif
};

//==============================================================================
struct Hash
{
    // Fixed start value; add folds in one byte at a time by xor then a multiply that wraps modulo
    // 2^64, so both the bytes and their order change the result.
    std::uint64_t value = 1469598103934665603ull;

    void add (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);

        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }

    // The raw bytes are hashed, so -0.0f and 0.0f, or NaNs with different bits, hash differently.
    void add (float v) { add (&v, sizeof (v)); }
    void add (int v) { add (&v, sizeof (v)); }
    void add (const juce::MemoryBlock& b)
    {
        // The length goes in first, so blocks of 3 and 0 bytes hash differently from blocks of 0
        // and 3 bytes with the same content.
        add ((int) b.getSize());
        add (b.getData(), b.getSize());
    }
};

struct Random
{
    std::uint64_t state;

    // Shift-and-xor steps only; a state of zero would stay zero forever.
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    // n must be positive; upTo (2) gives 0 or 1.
    int upTo (int n) { return (int) (next() % (std::uint64_t) n); } // 0 .. n-1
    // The top 24 bits over 2^24, so the result lies in [0, 1): all ones give 16777215 / 16777216.
    float unit() { return (float) (next() >> 40) / (float) (1 << 24); }
    // True for draws 0 to percent - 1 out of 0 to 99, e.g. 10 of 100 for chance (10).
    bool chance (int percent) { return upTo (100) < percent; }
};

struct Hashes
{
    // Kept apart so a difference shows which kind of output changed.
    Hash audio, meters, state;
};

// Picked with upTo (6), so the count of six tags must stay in step with that draw.
const char* const presetTags[] = { "Factory/Default", "Factory/Heat", "Factory/Classic OD", "Factory/Old Radio FX",
                                   "Factory/Grind-y Bass", "User/Missing" };

float signalSample (Random& r, int i, int c)
{
    // About one sample in a hundred is one of the seven values below: NaN, infinities, huge, over
    // full scale, or subnormal; upTo (7) must match their count.
    if (r.chance (1))
    {
        const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), 3.0e38f, 4.0f, -2.5f, 1.0e-40f };
        return specials[r.upTo (7)];
    }

    // Otherwise a sine whose rate rises with the channel, plus noise within ±0.15.
    return 0.6f * std::sin (0.01f * (float) i * (float) (c + 1)) + 0.3f * (r.unit() - 0.5f);
}

void runScenario (int seed, Hashes& h)
{
    // seed + 1 keeps seed 0 from starting at zero, which the generator could never leave.
    Random r { 0x9e3779b97f4a7c15ull * (std::uint64_t) (seed + 1) };
    // Eight of each, drawn with upTo (8); the rates include 0 and 8000 Hz.
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 22050.0, 8000.0, 0.0 };
    const int blockSizes[] = { 1, 16, 32, 64, 100, 256, 512, 1024 };

    VornaAudioProcessor p;
    ProcessorAccess access { p };
    // Set before any state is taken, so time-stamped state bytes come from the fixed clock.
    access.slots().setMillisecondClock (&fixedMilliseconds);
    auto& parameters = p.getParameters();

    double rate = rates[r.upTo (8)];
    int channels = 1 + r.upTo (2);
    int prepared = blockSizes[r.upTo (8)];
    p.setPlayConfigDetails (channels, channels, rate, prepared);
    p.prepareToPlay (rate, prepared);

    juce::MemoryBlock savedState;
    juce::MidiBuffer midi;
    std::vector<float> storage (2 * 4096);

    for (int step = 0; step < 300; ++step)
    {
        // The thresholds give the shares: 35 in 100 parameter changes and 40 in 100 processed
        // blocks, the rest slot, preset, state and preparation operations.
        const int action = r.upTo (100);

        if (action < 35)
        {
            for (int k = 1 + r.upTo (4); k > 0; --k)
            {
                auto* parameter = parameters[r.upTo (parameters.size())];
                // One time in ten the value is exactly 0 or 1, to reach the ends of the range.
                parameter->setValueNotifyingHost (r.chance (10) ? (float) r.upTo (2) : r.unit());
            }
        }
        else if (action < 38)
        {
            // Values outside the usual range, -1 and 50, come one time in ten.
            access.setBiteScale (r.chance (10) ? -1.0f : 20.0f * r.unit());
            access.setDriveScale (r.chance (10) ? 50.0f : 0.25f + 19.0f * r.unit());
        }
        else if (action < 42)
        {
            r.chance (50) ? access.slots().switchToSlotA() : access.slots().switchToSlotB();
        }
        else if (action < 44)
        {
            // Source runs from -1 to 1 and target from 0 to 2, so indexes beyond the two slots are
            // passed too.
            access.slots().copySlot (r.upTo (3) - 1, r.upTo (3));
        }
        else if (action < 45)
        {
            access.slots().resetSlotToDefaults (r.upTo (2));
        }
        else if (action < 47)
        {
            juce::MemoryBlock block;
            // Both the success flag and the block go into the state hash; the block is then
            // written to a slot drawn anew, which may be the other one.
            const bool ok = access.slots().getSlotState (r.upTo (2), block);
            h.state.add (ok ? 1 : 0);
            h.state.add (block);
            access.slots().setSlotState (r.upTo (2), block);
        }
        else if (action < 49)
        {
            const auto tag = juce::String (presetTags[r.upTo (6)]);
            auto& store = access.store();
            h.state.add (store.loadPresetFile (store.getFileForPresetTag (tag)) ? 1 : 0);
        }
        else if (action < 51)
        {
            access.slots().captureSlotBaseline (r.upTo (2));
            // One time in five the tag is only spaces.
            access.slots().setSlotPresetTag (r.upTo (2), r.chance (20) ? juce::String ("  ") : juce::String ("User/T") + juce::String (step));
        }
        else if (action < 54)
        {
            juce::MemoryBlock state;
            p.getStateInformation (state);
            h.state.add (state);

            // The first snapshot is always kept and later ones half the time, so a restore can go
            // back more than one snapshot.
            if (savedState.isEmpty() || r.chance (50))
                savedState = state;
        }
        else if (action < 56 && ! savedState.isEmpty())
        {
            // Reached only once a snapshot exists; with none, actions 54 and 55 fall through to
            // the shortcut branch.
            p.setStateInformation (savedState.getData(), (int) savedState.getSize());
        }
        else if (action < 57)
        {
            access.setShortcutsFromProject (r.chance (50));
        }
        else if (action < 59)
        {
            p.handleAsyncUpdate();
        }
        else if (action < 60)
        {
            // Half the time the processor is prepared again with a new rate, channel count and
            // size, otherwise with the same ones.
            p.releaseResources();

            if (r.chance (50))
            {
                rate = rates[r.upTo (8)];
                channels = 1 + r.upTo (2);
                prepared = blockSizes[r.upTo (8)];
                p.setPlayConfigDetails (channels, channels, rate, prepared);
            }

            p.prepareToPlay (rate, prepared);
        }
        else
        {
            // Blocks up to twice the prepared size: longer ones run as pieces.
            const int n = 1 + r.upTo (std::min (2 * prepared, 2048));
            // The two channels sit 4096 floats apart in storage, so blocks of up to 2048 samples
            // fit without overlap.
            float* pointers[2] = { storage.data(), storage.data() + 4096 };

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    pointers[c][i] = signalSample (r, step * 4096 + i, c);

            juce::AudioBuffer<float> buffer (pointers, channels, n);
            p.processBlock (buffer, midi);

            // Processing runs in place, so the output is hashed from the same storage; only the
            // first n samples of each used channel count.
            for (int c = 0; c < channels; ++c)
                h.audio.add (pointers[c], sizeof (float) * (size_t) n);

            // Meters are read after every processed block.
            h.meters.add (access.inputMeter());
            h.meters.add (access.outputMeter());
        }
    }

    juce::MemoryBlock finalState;
    p.getStateInformation (finalState);
    // The state after the last step goes in too, so a difference left by any step shows up.
    h.state.add (finalState);
}
} // namespace

int main (int argc, char** argv)
{
    // The first argument sets the scenario count, at least 1; text that atoi can't read gives 0
    // and so 1.
    const int scenarios = argc > 1 ? std::max (1, std::atoi (argv[1])) : 200;

    // Presets install into the home folder: never the real one.
    std::string home = "/tmp/vorna-identity-home-XXXXXX";

    // mkdtemp fills in the X's inside the string's own buffer; XDG_CONFIG_HOME is unset so no
    // setting from the environment can lead files outside the new HOME.
    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0 || unsetenv ("XDG_CONFIG_HOME") != 0)
    {
        std::fprintf (stderr, "cannot make a temporary HOME\n");
        return 1;
    }

    int result = 0;

    {
        // Scoped in a block so JUCE shuts down before the temporary folder is deleted.
        juce::ScopedJuceInitialiser_GUI runtime;
        Hashes total;

        for (int seed = 0; seed < scenarios; ++seed)
        {
            Hashes h;
            runScenario (seed, h);
            std::printf ("scenario %3d  audio %016" PRIx64 "  meters %016" PRIx64 "  state %016" PRIx64 "\n", seed,
                         h.audio.value, h.meters.value, h.state.value);

            // Each scenario's hash value is folded in order, so the total changes when any
            // scenario's line does or when the scenario count differs.
            total.audio.add (&h.audio.value, sizeof (h.audio.value));
            total.meters.add (&h.meters.value, sizeof (h.meters.value));
            total.state.add (&h.state.value, sizeof (h.state.value));
        }

        std::printf ("total         audio %016" PRIx64 "  meters %016" PRIx64 "  state %016" PRIx64 "\n",
                     total.audio.value, total.meters.value, total.state.value);
    }

    // The temporary HOME is removed on every run that got this far; result is returned unchanged
    // as 0.
    juce::File (home).deleteRecursively();
    return result;
}
