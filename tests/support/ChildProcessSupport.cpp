/*
 * Gives process-level helpers for tests on Linux: a count of this program's unreaped children read
 * from /proc, a scope that points PATH at one folder and then restores it, and a writer of
 * executable shell scripts, so a test can make PATH find its own scripts and check that none were
 * left as zombies.
 */
#include "ChildProcessSupport.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vornaTest
{
int countZombieChildren()
{
    const auto self = (int) ::getpid();
    int zombies = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        if (! entry.getFile().getFileName().containsOnly ("0123456789"))
            continue;

        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last ')'.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // After the last ')' the state comes first and then the parent's pid, so "12 (a) b) Z 34
        // ..." gives fields[0] "Z" and fields[1] "34".
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});

        const auto name = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);

        if (fields.size() >= 2 && fields[0] == "Z" && fields[1].getIntValue() == self && name != "gsettings" && name != "dconf")
            ++zombies;
    }

    return zombies;
}

ScopedSearchPath::ScopedSearchPath (const juce::File& folder)
{
    if (const auto* value = std::getenv ("PATH"))
    {
        previous = juce::String (value);
        hadPrevious = true;
    }

    ::setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
}

ScopedSearchPath::~ScopedSearchPath()
{
    // With no earlier PATH the variable is removed rather than set to an empty string, so the
    // process sees the same absence it started with.
    if (hadPrevious)
        ::setenv ("PATH", previous.toRawUTF8(), 1);
    else
        ::unsetenv ("PATH");
}

juce::File writeScript (const juce::File& folder, const juce::String& name, const juce::String& body)
{
    folder.createDirectory();
    const auto script = folder.getChildFile (name);
    script.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
    ::chmod (script.getFullPathName().toRawUTF8(), 0755);
    return script;
}
} // namespace vornaTest
