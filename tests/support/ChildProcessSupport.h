#pragma once

#include <juce_core/juce_core.h>

// For tests of code that starts other programs: the programs it would find, and what it leaves behind.
namespace vornaTest
{
// How many children of this test program have ended without being reaped (zombies). The framework's own
// queries of the desktop's settings ("gsettings", "dconf") don't count: it stops waiting for them after
// 200 ms and never reaps them, so on a busy machine one of them is left from the first window.
int countZombieChildren();

// PATH is the given folder while this lives, then what it was.
class ScopedSearchPath
{
public:
    explicit ScopedSearchPath (const juce::File& folder);
    ~ScopedSearchPath();

private:
    juce::String previous;
    bool hadPrevious = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSearchPath)
};

// An executable /bin/sh script named `name` in the folder (created if needed), with the given body.
juce::File writeScript (const juce::File& folder, const juce::String& name, const juce::String& body);
} // namespace vornaTest
