#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Maps every font the framework draws with to one of the embedded typefaces.
//
// The framework asks only the default look-and-feel for typefaces (and caches its answers process-wide),
// so a NolGlobalLNF set on a component does not change that component's fonts; hold a
// DefaultLookAndFeelScope to make one the default.
class NolGlobalLNF : public juce::LookAndFeel_V4
{
public:
    NolGlobalLNF() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolGlobalLNF)
};
