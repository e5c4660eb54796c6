#pragma once

#include "SizeMenuRow.h"

#include <memory>
#include <vector>

namespace nolRescale
{
// The size menu's panel: a dark rounded rectangle holding one row per size.
class SizeMenu final : public juce::Component
{
public:
    SizeMenu() = default;

    void paint (juce::Graphics& g) override;

    std::vector<std::unique_ptr<SizeMenuRow>> rows;

    static constexpr int width = 80;
    static constexpr int rowHeight = 32;
    static constexpr int padding = 4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeMenu)
};
} // namespace nolRescale
