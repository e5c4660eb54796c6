/*
 * Counts live scopes in one static record. The first scope installs a new NolGlobalLNF as the
 * framework default, and the last one removes it and frees it.
 */
#include "DefaultLookAndFeelScope.h"

namespace
{
struct Installed
{
    int holders = 0;
    std::unique_ptr<NolGlobalLNF> lookAndFeel;
};

Installed& getInstalled()
{
    static Installed installed;
    return installed;
}
} // namespace

DefaultLookAndFeelScope::DefaultLookAndFeelScope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& installed = getInstalled();

    // Only the first holder creates and installs the look-and-feel.
    if (installed.holders++ == 0)
    {
        installed.lookAndFeel = std::make_unique<NolGlobalLNF>();
        juce::LookAndFeel::setDefaultLookAndFeel (installed.lookAndFeel.get());
        juce::Typeface::clearTypefaceCache();
    }
}

DefaultLookAndFeelScope::~DefaultLookAndFeelScope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& installed = getInstalled();

    if (--installed.holders == 0)
    {
        // The default is cleared only if it is still this one, since other code may have installed
        // another.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == installed.lookAndFeel.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
        // The look-and-feel is freed last, after it is no longer the default and the cached
        // typefaces are gone.
        installed.lookAndFeel.reset();
    }
}

bool DefaultLookAndFeelScope::isInstalled() { return getInstalled().holders > 0; }
