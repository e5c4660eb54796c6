#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vornaHost
{
// What a VST3 module's factory says about itself, read straight from the module as a host's scanner does.
struct Vst3ClassInfo
{
    std::array<uint32_t, 4> classId {};
    juce::String category;
    juce::String name;
};

struct Vst3ModuleInfo
{
    juce::String vendor;
    std::vector<Vst3ClassInfo> classes;
};

bool readVst3ModuleInfo (const juce::File& bundle, Vst3ModuleInfo& info, juce::String& error);
} // namespace vornaHost
