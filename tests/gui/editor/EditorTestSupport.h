#pragma once

#include "TestSupport.h"
#include "processor/VornaAudioProcessor.h"
#include "EditorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace vornaTest
{
// A processor with its editor. show() puts the editor in a window of its own on the (virtual) display, in
// front with the focus: the editor follows the processor only while it is showing.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void show();
    void closeEditor();

    // Pumps the message loop until the condition holds (at most a generous while).
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = patientWaitMs);

    // Mouse events sent straight to a component, at a point in its own coordinates.
    static juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                        int clicks = 1);
    static void click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    static void drag (juce::Component& c, float dy, juce::ModifierKeys mods = {});

    juce::RangedAudioParameter& parameter (const char* id) const;

    std::unique_ptr<VornaAudioProcessor> processor;
    std::unique_ptr<VornaAudioProcessorEditor> editor;
};

// Counts a parameter's gesture starts and ends.
class GestureCounter final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& p);
    ~GestureCounter() override;

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    int begins = 0, ends = 0, changes = 0;

private:
    juce::AudioProcessorParameter& parameter;
};
} // namespace vornaTest
