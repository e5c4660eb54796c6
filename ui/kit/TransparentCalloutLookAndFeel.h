#pragma once

#include "NolGlobalLNF.h"

#include <memory>

// A call-out box that shows only its content: no arrow, no background, no border.
class TransparentCalloutLookAndFeel : public NolGlobalLNF
{
public:
    TransparentCalloutLookAndFeel() = default;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLookAndFeel)
};

// The one instance shared while any holder keeps it; a new one once all holders let go. Any thread.
std::shared_ptr<TransparentCalloutLookAndFeel> getSharedCalloutLookAndFeel();
