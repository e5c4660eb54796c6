#pragma once

#include "processor/params/ParameterIds.h"

#include <array>
#include <string_view>

namespace nolSig::params
{
// The 16 host parameters in host order: id, display name, group, index among the raw values the audio thread
// reads, index among the 15 slot values (-1: bypass travels with no slot), default in the parameter's own units.
// The orders the rest of the code uses are derived from this one table.
struct ParameterInfo
{
    const char* id;
    const char* name;
    const char* group;
    int rawIndex;
    int slotIndex;
    float defaultValue;
};

inline constexpr int numParameters = 16;
inline constexpr int numSlotParameters = 15;

inline constexpr std::array<ParameterInfo, numParameters> parameterTable { {
    { ParamIds::bypassOn, "Bypass", "general", 7, -1, 0.0f },
    { ParamIds::inputGain, "Input", "general", 0, 0, 0.0f },
    { ParamIds::outputGain, "Output", "general", 6, 1, 0.0f },
    { ParamIds::vornaDrive, "Drive", "pedal", 1, 2, 5.0f },
    { ParamIds::vornaTone, "Tone", "pedal", 2, 4, 5.0f },
    { ParamIds::vornaLevel, "Level", "pedal", 3, 3, 0.0f },
    { ParamIds::vornaBite, "Bite", "pedal", 4, 5, 5.0f },
    { ParamIds::vornaMode, "Mode", "pedal", 5, 6, 0.0f },
    { ParamIds::limiterButton, "Limiter Mode", "advanced", 8, 7, 0.0f },
    { ParamIds::channelMode, "Channel Mode (ignored in mono)", "advanced", 9, 14, 0.0f },
    { ParamIds::hpfHz, "HPF", "advanced", 11, 9, 0.0f },
    { ParamIds::lpfHz, "LPF", "advanced", 12, 10, 20001.0f },
    { ParamIds::filterButton, "Filters Placement", "advanced", 10, 8, 0.0f },
    { ParamIds::wetPolarity, "Phase Flip", "advanced", 13, 11, 0.0f },
    { ParamIds::msDelayForPhase, "Delay (ms)", "advanced", 14, 12, 0.0f },
    { ParamIds::globalMix, "Global Mix", "advanced", 15, 13, 100.0f },
} };

constexpr const ParameterInfo& parameterInfo (std::string_view id)
{
    for (const auto& p : parameterTable)
        if (id == p.id)
            return p;

    return parameterTable[0]; // not reached for a known id; a constant expression fails to compile instead
}

constexpr int rawIndexOf (std::string_view id) { return parameterInfo (id).rawIndex; }
constexpr int slotIndexOf (std::string_view id) { return parameterInfo (id).slotIndex; }

// Ids in the order of the raw values the audio thread reads.
inline constexpr std::array<const char*, numParameters> rawParameterOrder = [] {
    std::array<const char*, numParameters> order {};
    for (const auto& p : parameterTable)
        order[(size_t) p.rawIndex] = p.id;
    return order;
}();

// Ids in the order of slot baselines: every parameter but bypass.
inline constexpr std::array<const char*, numSlotParameters> slotParameterOrder = [] {
    std::array<const char*, numSlotParameters> order {};
    for (const auto& p : parameterTable)
        if (p.slotIndex >= 0)
            order[(size_t) p.slotIndex] = p.id;
    return order;
}();

// Raw indexes by name, for the audio thread's reads.
namespace raw
{
inline constexpr int inputGain = rawIndexOf (ParamIds::inputGain);
inline constexpr int drive = rawIndexOf (ParamIds::vornaDrive);
inline constexpr int tone = rawIndexOf (ParamIds::vornaTone);
inline constexpr int level = rawIndexOf (ParamIds::vornaLevel);
inline constexpr int bite = rawIndexOf (ParamIds::vornaBite);
inline constexpr int mode = rawIndexOf (ParamIds::vornaMode);
inline constexpr int outputGain = rawIndexOf (ParamIds::outputGain);
inline constexpr int bypass = rawIndexOf (ParamIds::bypassOn);
inline constexpr int limiter = rawIndexOf (ParamIds::limiterButton);
inline constexpr int channelMode = rawIndexOf (ParamIds::channelMode);
inline constexpr int placement = rawIndexOf (ParamIds::filterButton);
inline constexpr int hpfHz = rawIndexOf (ParamIds::hpfHz);
inline constexpr int lpfHz = rawIndexOf (ParamIds::lpfHz);
inline constexpr int polarity = rawIndexOf (ParamIds::wetPolarity);
inline constexpr int delayMs = rawIndexOf (ParamIds::msDelayForPhase);
inline constexpr int globalMix = rawIndexOf (ParamIds::globalMix);
} // namespace raw
} // namespace nolSig::params
