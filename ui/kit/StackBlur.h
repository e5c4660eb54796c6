#pragma once

#include <juce_graphics/juce_graphics.h>

// Stack Blur, in place, one routine per pixel format. The radius is clamped to 2..254; an empty image is
// left alone. Sums are 32-bit (they stay below 2^24) and the scaling multiply is 64-bit, so no radius can
// overflow, even on a white image.
namespace stackBlur
{
constexpr int minRadius = 2;
constexpr int maxRadius = 254;

void blurARGB (juce::Image& image, int radius);
void blurRGB (juce::Image& image, int radius);
void blurSingleChannel (juce::Image& image, int radius);

// Picks the routine for the image's pixel format.
void blur (juce::Image& image, int radius);

// The standard multiplier and shift for a radius: (sum * multiplier) >> shift divides by (radius + 1)^2.
juce::uint32 multiplierFor (int radius);
int shiftFor (int radius);
} // namespace stackBlur
