// Damaged project data handed to the built VORNA.vst3 through a host: nothing crashes, the audio stays
// finite, and a good project still restores exactly afterwards.

#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr const char* trailerIdentifier = "JUCEPrivateData";
constexpr size_t trailerSizeField = 8;

// The framework's host keeps the plug-in's own state bytes in "IComponent" inside its "VST3PluginState".
juce::MemoryBlock componentBytesOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());

    return bytes;
}

juce::MemoryBlock withComponentBytes (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (bytes.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

void writeTrailerSize (juce::MemoryBlock& bytes, juce::uint64 size)
{
    const auto at = bytes.getSize() - std::strlen (trailerIdentifier) - trailerSizeField;
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
    bytes.copyFrom (&littleEndian, (int) at, trailerSizeField);
}

class DamagedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
        plugin().prepareToPlay (48000.0, 512);

        // A project worth keeping: edited values, so that a fall-back to defaults would show.
        for (const auto& [name, value] : { std::pair { "Drive", 0.8f }, { "Global Mix", 0.3f }, { "Limiter Mode", 1.0f } })
            parameterNamed (name)->setValueNotifyingHost (value);

        processABlock();

        // Saved once and reloaded, a project is at its fixed point: both slots carry baselines from then on.
        plugin().getStateInformation (good);
        plugin().setStateInformation (good.getData(), (int) good.getSize());
        plugin().getStateInformation (good);
        goodComponent = componentBytesOf (good);
        ASSERT_GT (goodComponent.getSize(), std::strlen (trailerIdentifier) + 2 * trailerSizeField);
        ASSERT_EQ (juce::String (static_cast<const char*> (goodComponent.getData()) + goodComponent.getSize() - 15, 15), trailerIdentifier);
    }

    void TearDown() override
    {
        if (loaded.instance != nullptr)
            plugin().releaseResources();
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name)
    {
        for (auto* p : plugin().getParameters())
            if (p->getName (100) == name)
                return p;

        ADD_FAILURE() << "no parameter " << name;
        return nullptr;
    }

    bool processABlock()
    {
        auto signal = vornaHost::makeTestSignal (2, 48000.0, 0.011);
        vornaHost::processInBlocks (plugin(), signal, 512);
        return vornaHost::measure (signal).allFinite;
    }

    void load (const juce::MemoryBlock& componentBytes)
    {
        const auto hostState = withComponentBytes (good, componentBytes);
        plugin().setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    juce::MemoryBlock currentComponentBytes()
    {
        juce::MemoryBlock state;
        plugin().getStateInformation (state);
        return componentBytesOf (state);
    }

    // After any damage the good project restores to the very same bytes.
    void expectGoodStateRestores (const juce::String& context)
    {
        load (goodComponent);
        EXPECT_EQ (currentComponentBytes(), goodComponent) << context;
    }

    vornaHost::LoadedPlugin loaded;
    juce::MemoryBlock good, goodComponent;
};
} // namespace

TEST_F (DamagedState, ATrailerWhoseSizeDoesNotFitLeavesTheStateUntouched)
{
    const auto payload = goodComponent.getSize() - std::strlen (trailerIdentifier) - 2 * trailerSizeField;
    const juce::uint64 sizes[] = { payload + 1, goodComponent.getSize(), 0x7fffffffull, 0x8000000000000000ull, ~0ull };

    for (const auto size : sizes)
    {
        // Another state is live when the damaged one arrives; it must stay.
        parameterNamed ("Drive")->setValueNotifyingHost (0.1f);
        processABlock();
        const auto before = currentComponentBytes();

        auto damaged = goodComponent;
        writeTrailerSize (damaged, size);
        load (damaged);

        EXPECT_TRUE (processABlock()) << size;
        EXPECT_EQ (currentComponentBytes(), before) << "trailer size " << size;
    }

    // Only the identifier, with no room for a size: also refused.
    load (juce::MemoryBlock (trailerIdentifier, std::strlen (trailerIdentifier)));
    EXPECT_TRUE (processABlock());
    expectGoodStateRestores ("after damaged trailers");
}

TEST_F (DamagedState, RandomByteChangesAndTruncationsNeverCrashOrCorruptTheAudio)
{
    juce::Random random (20261214);
    const auto size = (int) goodComponent.getSize();

    for (int round = 0; round < 300; ++round)
    {
        auto damaged = goodComponent;
        auto* bytes = static_cast<juce::uint8*> (damaged.getData());
        const int changes = 1 + random.nextInt (4);

        for (int i = 0; i < changes; ++i)
            bytes[random.nextInt (size)] = (juce::uint8) random.nextInt (256);

        // Invalid UTF-8 inside the XML text, where a baseline list or a tag is.
        if (round % 3 == 0)
            bytes[8 + random.nextInt (size / 2)] = (juce::uint8) (0x80 + random.nextInt (128));

        load (damaged);
        ASSERT_TRUE (processABlock()) << "round " << round;
    }

    for (int length = size - 1; length > 0; length -= 1 + length / 40)
    {
        load (juce::MemoryBlock (goodComponent.getData(), (size_t) length));
        ASSERT_TRUE (processABlock()) << "truncated to " << length;
    }

    expectGoodStateRestores ("after random damage");
}
