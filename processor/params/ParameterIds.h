/*
 * Sixteen string constants, each spelled the same as its variable; the parameter layout registers
 * each host parameter under one of them and the parameter table finds its entries by comparing
 * against these same strings, so changing a string's text changes the key everywhere it is read.
 */
#pragma once

// Parameter identifiers: the keys of the parameter tree, preset files, slot baselines and editor bindings.
namespace nolSig::ParamIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* outputGain = "outputGain";
// The four pedal ids share the vorna prefix; the raw index names in the parameter table drop it
// (drive, tone, level, bite, mode).
inline constexpr const char* vornaDrive = "vornaDrive";
inline constexpr const char* vornaTone = "vornaTone";
inline constexpr const char* vornaLevel = "vornaLevel";
inline constexpr const char* vornaBite = "vornaBite";
inline constexpr const char* vornaMode = "vornaMode";
inline constexpr const char* limiterButton = "limiterButton";
inline constexpr const char* channelMode = "channelMode";
inline constexpr const char* hpfHz = "hpfHz";
inline constexpr const char* lpfHz = "lpfHz";
inline constexpr const char* filterButton = "filterButton";
inline constexpr const char* wetPolarity = "wetPolarity";
inline constexpr const char* msDelayForPhase = "msDelayForPhase";
inline constexpr const char* globalMix = "globalMix";
} // namespace nolSig::ParamIds
