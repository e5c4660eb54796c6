// The built VORNA.vst3 loaded through JUCE's VST3 hosting, as a DAW loads it.

#include "PluginHost.h"
#include "TestSupport.h"
#include "Vst3ModuleInfo.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Fixture: every test gets its own instance of the built bundle at 48 kHz in blocks of 512, and a
// fatal failure in SetUp keeps the test body from running when loading fails.
class HostLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = vornaHost::findVornaBundle();
        juce::String error;
        // loadPlugin reports why it failed through error, which the assertion prints when no
        // instance comes back.
        loaded = vornaHost::loadPlugin (bundle, 48000.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
    }

    // Scans parameters in host order and returns the first whose full name (up to 100 characters)
    // matches; a miss is recorded as a non-fatal failure and returns null, so the test goes on and
    // the caller gets null.
    juce::AudioProcessorParameter* parameterNamed (const juce::String& name)
    {
        for (auto* p : loaded.instance->getParameters())
            if (p->getName (100) == name)
                return p;

        ADD_FAILURE() << "no parameter " << name;
        return nullptr;
    }

    // Kept so tests can load further instances, or read module info, from the very bundle the
    // fixture loaded.
    juce::File bundle;
    vornaHost::LoadedPlugin loaded;
};
} // namespace

// The host-facing description read from the module, plus the instance's own name, compared with
// fixed strings.
TEST_F (HostLevel, DescribesItselfAsVorna)
{
    const auto& d = loaded.description;
    EXPECT_EQ (d.name, "VORNA");
    EXPECT_EQ (d.manufacturerName, "nolSig");
    EXPECT_EQ (d.version, "1.5.4");
    EXPECT_EQ (d.category, "Fx|Distortion");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (loaded.instance->getName(), "VORNA");
}

// Reads the bundle's module info directly instead of asking the running instance.
TEST_F (HostLevel, FactoryClassesAndIdsFollowTheFrameworkRule)
{
    vornaHost::Vst3ModuleInfo info;
    juce::String error;
    ASSERT_TRUE (vornaHost::readVst3ModuleInfo (bundle, info, error)) << error;
    EXPECT_EQ (info.vendor, "nolSig");

    // Both class IDs share the first word and these last two words; they differ only in the second
    // word.
    const uint32_t nsig = 0x4e534947; // 'NSIG'
    const uint32_t vorn = 0x564f524e; // 'VORN'
    std::map<juce::String, std::array<uint32_t, 4>> byCategory;

    for (const auto& c : info.classes)
    {
        EXPECT_EQ (c.name, "VORNA");
        // A later class of the same category overwrites an earlier one here, so the counts below
        // show only that each category is present.
        byCategory[c.category] = c.classId;
    }

    ASSERT_EQ (byCategory.count ("Audio Module Class"), 1u);
    ASSERT_EQ (byCategory.count ("Component Controller Class"), 1u);
    EXPECT_EQ (byCategory["Audio Module Class"], (std::array<uint32_t, 4> { 0xABCDEF01, 0x9182FAEB, nsig, vorn }));
    EXPECT_EQ (byCategory["Component Controller Class"], (std::array<uint32_t, 4> { 0xABCDEF01, 0x1234ABCD, nsig, vorn }));
}

// Parameters are checked by position, so a reordering fails at the moved index.
TEST_F (HostLevel, ShowsSixteenParametersWithTheirNamesDefaultsAndTexts)
{
    const auto& params = loaded.instance->getParameters();
    // VORNA's own Bypass is the host's bypass switch: no second one is added.
    ASSERT_EQ (params.size(), 16);
    EXPECT_EQ (loaded.instance->getBypassParameter(), params[0]);
    EXPECT_EQ (vornaHost::countPluginParameters (*loaded.instance), 16) << "what the set-up command reports";

    // name, group, default text
    const std::tuple<const char*, const char*, const char*> expected[] = {
        { "Bypass", "General", "Off" },
        { "Input", "General", "0.00 dB" },
        { "Output", "General", "0.00 dB" },
        { "Drive", "Pedal", nullptr },
        { "Tone", "Pedal", nullptr },
        { "Level", "Pedal", nullptr },
        { "Bite", "Pedal", nullptr },
        { "Mode", "Pedal", "Modern" },
        { "Limiter Mode", "Advanced", "Off" },
        { "Channel Mode (ignored in mono)", "Advanced", "Stereo" },
        { "HPF", "Advanced", "Off" },
        { "LPF", "Advanced", "Off" },
        { "Filters Placement", "Advanced", "Pre Pedal" },
        { "Phase Flip", "Advanced", "Off" },
        { "Delay (ms)", "Advanced", "0.00 ms" },
        { "Global Mix", "Advanced", "100%" },
    };

    const auto& tree = loaded.instance->getParameterTree();

    for (int i = 0; i < 16; ++i)
    {
        // A null default text skips the text check for that row; Drive's default is checked
        // numerically below.
        const auto& [name, group, text] = expected[i];
        auto* p = params[i];
        EXPECT_EQ (p->getName (100), name) << i;

        // Only the first group that holds the parameter is compared.
        if (auto* g = tree.getGroupsForParameter (p).getFirst())
            EXPECT_EQ (g->getName(), group) << name;
        else
            ADD_FAILURE() << name << " has no group";

        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << name;

        if (text != nullptr)
            EXPECT_EQ (p->getCurrentValueAsText(), text) << name;

        EXPECT_TRUE (p->isAutomatable()) << name;
    }

    // getFloatValue reads the leading number and drops any unit after it.
    EXPECT_EQ (parameterNamed ("Drive")->getCurrentValueAsText().getFloatValue(), 5.0f);
    EXPECT_EQ (parameterNamed ("Global Mix")->getDefaultValue(), 1.0f);
    // LPF defaults to the top of its normalised range and HPF to the bottom, and the table expects
    // both to show Off, so Off sits at opposite ends of the two filters.
    EXPECT_EQ (parameterNamed ("LPF")->getDefaultValue(), 1.0f);
    EXPECT_EQ (parameterNamed ("HPF")->getDefaultValue(), 0.0f);
}

// Each row types text into a normalised value and reads back what the host would show; the table
// expects "150%" to come back as "100%", and "off" and "OFF" both to read as Off.
TEST_F (HostLevel, TextToValueRoundTrips)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Input", "-3.5 dB", "-3.50 dB" },
        { "Output", "12", "12.00 dB" },
        { "HPF", "250", "250 Hz" },
        { "HPF", "off", "Off" },
        { "LPF", "1000", "1000 Hz" },
        { "LPF", "OFF", "Off" },
        { "Delay (ms)", "1.25 ms", "1.25 ms" },
        { "Global Mix", "150%", "100%" },
        { "Phase Flip", "on", "On" },
        { "Bypass", "true", "On" },
        { "Limiter Mode", "Aggro", "Aggro" },
        { "Filters Placement", "Post Pedal", "Post Pedal" },
    };

    for (const auto& [name, text, shown] : cases)
    {
        auto* p = parameterNamed (name);
        ASSERT_NE (p, nullptr);
        const float normalised = p->getValueForText (text);
        EXPECT_EQ (p->getText (normalised, 100), shown) << name << " <- " << text;
    }
}

// Only matching mono/mono or stereo/stereo layouts are expected to pass; mixed or surround layouts
// must be refused.
TEST_F (HostLevel, AcceptsMonoAndStereoOnly)
{
    auto& plugin = *loaded.instance;
    using Set = juce::AudioChannelSet;

    EXPECT_TRUE (plugin.checkBusesLayoutSupported (vornaTest::makeLayout (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (plugin.checkBusesLayoutSupported (vornaTest::makeLayout (Set::mono(), Set::mono())));
    EXPECT_FALSE (plugin.checkBusesLayoutSupported (vornaTest::makeLayout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (plugin.checkBusesLayoutSupported (vornaTest::makeLayout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (plugin.checkBusesLayoutSupported (vornaTest::makeLayout (Set::create5point1(), Set::create5point1())));

    // Applying a layout must change the reported output channel count, checked for both accepted
    // layouts.
    EXPECT_TRUE (plugin.setBusesLayout (vornaTest::makeLayout (Set::mono(), Set::mono())));
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 1);
    EXPECT_TRUE (plugin.setBusesLayout (vornaTest::makeLayout (Set::stereo(), Set::stereo())));
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
}

TEST_F (HostLevel, ProcessesEveryRateAndBlockSizeCleanly)
{
    auto& plugin = *loaded.instance;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int block : { 1, 17, 64, 512, 4096 })
        {
            // Release, then set the 2-in 2-out configuration, then prepare, so every rate and
            // block pair starts from its own prepare call.
            plugin.releaseResources();
            plugin.setPlayConfigDetails (2, 2, rate, block);
            plugin.prepareToPlay (rate, block);

            // One-sample blocks get 0.05 s of signal instead of 0.3 s: at 96 kHz that is 4800
            // processBlock calls rather than 28800.
            auto signal = vornaHost::makeTestSignal (2, rate, block == 1 ? 0.05 : 0.3);
            vornaHost::processInBlocks (plugin, signal, block);
            const auto stats = vornaHost::measure (signal);

            // Every sample finite, none subnormal, and something other than silence came out.
            EXPECT_TRUE (stats.allFinite) << rate << " Hz, block " << block;
            EXPECT_FALSE (stats.anySubnormal) << rate << " Hz, block " << block;
            EXPECT_GT (stats.peak, 0.0f) << rate << " Hz, block " << block;
        }
    }

    plugin.releaseResources();
}

// A plain test, not the fixture: the preset folder is removed before any instance exists, so
// whatever is found afterwards was written by this load.
TEST (HostLevelPresets, AFreshInstanceInstallsTheFactoryPresets)
{
    const auto root = vornaTest::getTestHome().getChildFile (".config/nolSig/VORNA/Presets");
    ASSERT_TRUE (root.deleteRecursively());

    juce::String error;
    auto loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, 512, error);
    ASSERT_NE (loaded.instance, nullptr) << error;

    // The shipped presets are read from the source tree, top level only, and compared byte for
    // byte with the installed copies.
    const auto shipped = juce::File (VORNA_SOURCE_DIR).getChildFile ("resources/presets");
    const auto sources = shipped.findChildFiles (juce::File::findFiles, false, "*.nol");
    ASSERT_EQ (sources.size(), 10);

    for (const auto& source : sources)
    {
        juce::MemoryBlock expected, installed;
        ASSERT_TRUE (source.loadFileAsData (expected));
        EXPECT_TRUE (root.getChildFile ("Factory").getChildFile (source.getFileName()).loadFileAsData (installed))
            << source.getFileName();
        EXPECT_EQ (installed, expected) << source.getFileName();
    }

    // Counting files and directories proves the Factory folder holds nothing beyond the ten
    // copies.
    EXPECT_EQ (root.getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 10);
    EXPECT_EQ (root.getChildFile (".nolSig-shipped-presets-v1.txt").getSize(), 241);
    // The user folder must exist after a fresh install as well.
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
}

TEST_F (HostLevel, ProjectStateSavedFromOneInstanceRestoresAnother)
{
    auto& first = *loaded.instance;
    // Prepared before the block below is processed.
    first.prepareToPlay (48000.0, 512);

    // HPF is set through its text so it lands on 250 Hz whatever the normalised mapping is.
    const std::pair<const char*, float> edits[] = {
        { "Drive", 0.8f },
        { "Global Mix", 0.3f },
        { "HPF", parameterNamed ("HPF")->getValueForText ("250") },
        { "Limiter Mode", 1.0f },
        { "Bypass", 1.0f },
    };

    for (const auto& [name, value] : edits)
        parameterNamed (name)->setValueNotifyingHost (value);

    // Parameter changes reach the plug-in's processor with the next block, as in a DAW.
    auto signal = vornaHost::makeTestSignal (2, 48000.0, 0.02);
    // Without this block the edits would not yet have reached the processor whose state is saved.
    vornaHost::processInBlocks (first, signal, 512);

    juce::MemoryBlock saved;
    first.getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    juce::String error;
    auto second = vornaHost::loadPlugin (bundle, 48000.0, 512, error);
    ASSERT_NE (second.instance, nullptr) << error;
    // The saved bytes restore into a separately loaded second instance.
    second.instance->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& before = first.getParameters();
    const auto& after = second.instance->getParameters();
    ASSERT_EQ (before.size(), after.size());

    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (after[i]->getValue(), before[i]->getValue(), 1e-6f) << before[i]->getName (100);

    // parameterNamed looks at the first instance, so this checks it still holds the requested
    // values, within 0.01.
    for (const auto& [name, value] : edits)
        EXPECT_NEAR (parameterNamed (name)->getValue(), value, 0.01f) << name;

    // A restored instance has baselines for both slots (a slot saved without one comes back with its own
    // values as baseline), so from the first reload on, saving and reloading gives the same bytes.
    juce::MemoryBlock reloaded;
    second.instance->getStateInformation (reloaded);

    // A third instance loads the second's save; saving it again must give identical bytes.
    auto third = vornaHost::loadPlugin (bundle, 48000.0, 512, error);
    ASSERT_NE (third.instance, nullptr) << error;
    third.instance->setStateInformation (reloaded.getData(), (int) reloaded.getSize());

    juce::MemoryBlock reloadedAgain;
    third.instance->getStateInformation (reloadedAgain);
    EXPECT_EQ (reloadedAgain, reloaded);

    // The third instance also matches the first parameter by parameter.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (third.instance->getParameters()[i]->getValue(), before[i]->getValue(), 1e-6f) << before[i]->getName (100);

    first.releaseResources();
}

namespace
{
// Root mean square over every channel from sample from to the end; from must be below the sample
// count, or the divisor is zero.
double rmsOf (const juce::AudioBuffer<float>& b, int from)
{
    double sum = 0.0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (c, i) * b.getSample (c, i);
    return std::sqrt (sum / (b.getNumChannels() * (b.getNumSamples() - from)));
}

// Sets a parameter from its text, as a host's automation would, and lets one short block carry it in.
void setFromText (juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& p, const juce::String& text)
{
    // A 16-sample block of silence follows the change, so it is carried in before the next
    // measured pass.
    p.setValueNotifyingHost (p.getValueForText (text));
    juce::AudioBuffer<float> silence (plugin.getTotalNumOutputChannels(), 16);
    silence.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (silence, midi);
}

// Works on a copy, leaving the input untouched so one signal serves every pass.
juce::AudioBuffer<float> runThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<float> out (input);
    vornaHost::processInBlocks (plugin, out, 512);
    return out;
}
} // namespace

TEST_F (HostLevel, SineAndNoiseComeOutAtTheLevelsTheControlsSet)
{
    auto& plugin = *loaded.instance;
    plugin.setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    const auto input = vornaHost::makeTestSignal (2, 48000.0, 0.5);
    // 4800 samples is 0.1 s at 48 kHz; measurements start there, after each change has ramped in.
    const int settled = 4800;

    // The pedal at its defaults: driven, finite, below full scale and well above silence.
    const auto driven = runThrough (plugin, input);
    const auto stats = vornaHost::measure (driven);
    EXPECT_TRUE (stats.allFinite);
    EXPECT_LT (stats.peak, 1.0f);
    EXPECT_GT (rmsOf (driven, settled), 0.05);

    // Output -6 dB halves the level exactly (the chain after the output gain is linear with the limiter off).
    setFromText (plugin, *parameterNamed ("Output"), "-6.0206");
    const auto quieter = runThrough (plugin, input);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (rmsOf (quieter, settled) / rmsOf (driven, settled)), -6.0206, 0.05);

    // The limiter holds a +24 dB output below its ceiling.
    setFromText (plugin, *parameterNamed ("Output"), "24");
    // Output +24 dB is set first, each change with its own carrier block, then the limiter turned
    // on.
    setFromText (plugin, *parameterNamed ("Limiter Mode"), "Safe");
    const auto limited = runThrough (plugin, input);
    float peakAfterFade = 0.0f;
    for (int c = 0; c < 2; ++c)
        peakAfterFade = std::max (peakAfterFade, limited.getMagnitude (c, settled, limited.getNumSamples() - settled));
    // The peak after 0.1 s must lie between 0.99 and a fixed ceiling just under full scale.
    EXPECT_LE (peakAfterFade, 0.99965466f);
    EXPECT_GT (peakAfterFade, 0.99f);

    // Global Mix 0 gives the input back untouched.
    setFromText (plugin, *parameterNamed ("Global Mix"), "0");
    const auto dry = runThrough (plugin, input);
    for (int c = 0; c < 2; ++c)
        for (int i = settled; i < input.getNumSamples(); ++i)
            ASSERT_EQ (dry.getSample (c, i), input.getSample (c, i));

    plugin.releaseResources();
}

TEST_F (HostLevel, BypassGivesTheInputBackAfterItsFade)
{
    auto& plugin = *loaded.instance;
    plugin.setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    // Drive 9 makes the processed sound clearly differ from the input.
    setFromText (plugin, *parameterNamed ("Drive"), "9");
    const auto input = vornaHost::makeTestSignal (2, 48000.0, 0.3);

    // VORNA's own Bypass fades over 0.02 s; after it, the output is the input.
    setFromText (plugin, *parameterNamed ("Bypass"), "On");
    auto out = runThrough (plugin, input);
    // 960 samples is the 0.02 s fade at 48 kHz; from there on, the output must equal the input
    // exactly.
    for (int c = 0; c < 2; ++c)
        for (int i = 960; i < input.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), input.getSample (c, i)) << c << " " << i;

    // The host's bypass switch is the same parameter, and fades the same way.
    setFromText (plugin, *parameterNamed ("Bypass"), "Off");
    // One full pass with bypass off lets the fade back to processing finish before the host switch
    // is tried.
    out = runThrough (plugin, input);
    auto* hostBypass = plugin.getBypassParameter();
    ASSERT_EQ (hostBypass, parameterNamed ("Bypass"));
    // Set directly, with no carrier block, so the fade starts in the first block of the next pass
    // and sample 10 is still inside it.
    hostBypass->setValueNotifyingHost (1.0f);
    out = runThrough (plugin, input);
    EXPECT_NE (out.getSample (0, 10), input.getSample (0, 10)); // still fading
    for (int c = 0; c < 2; ++c)
        for (int i = 960; i < input.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), input.getSample (c, i)) << c << " " << i;

    // Put back to off before releasing.
    hostBypass->setValueNotifyingHost (0.0f);
    plugin.releaseResources();
}

TEST_F (HostLevel, ReportsNoLatencyAndAnswersAnImpulseAtOnce)
{
    auto& plugin = *loaded.instance;
    plugin.setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin.getLatencySamples(), 0);
    // The check is made with the Aggro limiter on, and latency must still be reported as zero.
    setFromText (plugin, *parameterNamed ("Limiter Mode"), "Aggro");

    juce::AudioBuffer<float> impulse (2, 2048);
    impulse.clear();
    // The impulse sits at sample 700, inside the second 512-sample block.
    impulse.setSample (0, 700, 0.5f);
    impulse.setSample (1, 700, 0.5f);
    vornaHost::processInBlocks (plugin, impulse, 512);

    for (int c = 0; c < 2; ++c)
    {
        // Nothing may come out before sample 700 on either channel, and sample 700 itself must
        // answer, so there is no delay.
        EXPECT_EQ (impulse.getMagnitude (c, 0, 700), 0.0f);
        EXPECT_GT (std::abs (impulse.getSample (c, 700)), 1.0e-4f);
    }

    plugin.releaseResources();
}
