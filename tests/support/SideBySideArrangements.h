#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Two editors side by side in one host process: how they came to be where they are, and what one wheel notch
// over an editor's Drive may change. Shared by the embedded-editor and the hosted-VST3 tests.
namespace vornaTest::sideBySide
{
// Where the editors' windows lie when a test starts, before any is resized or moved.
inline const juce::Point<int> startPositions[] = { { 20, 20 }, { 620, 20 } };

struct Arrangement
{
    const char* name;
    bool secondOpensFirst;
    int largeEditor; // the editor shown at 150 %, or -1
};

inline const Arrangement arrangements[] = {
    { "OpenedInOrder", false, -1 },
    { "OpenedInReverseOrder", true, -1 },
    { "FirstAt150Percent", false, 0 },
    { "SecondAt150Percent", false, 1 },
};

inline std::string arrangementName (const ::testing::TestParamInfo<Arrangement>& info) { return info.param.name; }

// The framework's knobs turn by 15 % of a wheel notch (50/256) of their range.
constexpr float oneNotch = 0.15f * 50.0f / 256.0f;

// Every parameter value of the instance under the pointer and of the other one, before and after a notch.
struct NotchValues
{
    std::vector<float> targetBefore, targetAfter, otherBefore, otherAfter;
    size_t driveIndex = 0;
};

// Whether the notch turned the Drive under the pointer by one notch up and changed nothing else, in that
// instance or the other one.
inline ::testing::AssertionResult turnedOnlyDriveByOneNotch (NotchValues v)
{
    const auto driveBefore = v.targetBefore[v.driveIndex], driveAfter = v.targetAfter[v.driveIndex];

    if (driveAfter == driveBefore)
        return ::testing::AssertionFailure() << "the Drive under the pointer never turned; the other instance "
                                             << (v.otherAfter != v.otherBefore ? "changed" : "did not change");

    if (std::abs (driveAfter - (driveBefore + oneNotch)) > 0.003f)
        return ::testing::AssertionFailure() << "Drive went from " << driveBefore << " to " << driveAfter << ", not one notch ("
                                             << oneNotch << ") up";

    v.targetAfter[v.driveIndex] = driveBefore;

    if (v.targetAfter != v.targetBefore)
        return ::testing::AssertionFailure() << "another parameter of the instance under the pointer changed";

    if (v.otherAfter != v.otherBefore)
        return ::testing::AssertionFailure() << "the other instance changed";

    return ::testing::AssertionSuccess();
}
} // namespace vornaTest::sideBySide
