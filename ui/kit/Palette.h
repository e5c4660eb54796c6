#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours that several widgets paint with, as ARGB values. Each painting class makes its own
// juce::Colour constants from these; there is no shared theme object.
namespace palette
{
constexpr juce::uint32 ink = 0xFF1C1C1C;
constexpr juce::uint32 charcoal = 0xFF2D2D2D;
constexpr juce::uint32 graphite = 0xFF383838;
constexpr juce::uint32 slate = 0xFF4C4C4C;
constexpr juce::uint32 silver = 0xFF8E8E8E;
constexpr juce::uint32 paleGrey = 0xFFE6E7E8;
constexpr juce::uint32 cream = 0xFFF2F0E9;
constexpr juce::uint32 accent = 0xFFD368AC;
} // namespace palette
