#pragma once

#include "NolGlobalLNF.h"

// While at least one of these lives, one process-wide NolGlobalLNF is the framework's default
// look-and-feel, so text the framework draws with its default fonts (labels, text editors, menus) uses
// the embedded typefaces. The typeface cache is cleared on the way in and out, since the framework keeps
// the typefaces it has resolved. Message thread only; editors hold one for their lifetime.
class DefaultLookAndFeelScope
{
public:
    DefaultLookAndFeelScope();
    ~DefaultLookAndFeelScope();

    static bool isInstalled();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeelScope)
};
