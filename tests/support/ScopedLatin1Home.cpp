/*
 * Makes a uniquely named folder under HOME with mkdtemp, points HOME at it and unsets
 * XDG_CONFIG_HOME through scoped variables, lists the folder with nftw, and removes it depth-first
 * on destruction. contents() passes the list and the prefix length to the nftw callback through
 * file-scope globals, which are set only while it runs.
 */
#include "ScopedLatin1Home.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace vornaTest
{
namespace
{
std::vector<std::string>* collected = nullptr;
size_t collectedPrefix = 0;

int collect (const char* entry, const struct stat*, int, struct FTW*)
{
    const std::string p (entry);

    if (p.size() <= collectedPrefix)
        return 0;

    const auto relative = p.substr (collectedPrefix);

    if (relative != ".cache" && relative.rfind (".cache/", 0) != 0)
        collected->push_back (relative);

    return 0;
}

int removeEntry (const char* entry, const struct stat*, int, struct FTW*)
{
    return std::remove (entry) == 0 ? 0 : -1;
}
} // namespace

ScopedLatin1Home::ScopedLatin1Home()
{
    const auto* testHome = std::getenv ("HOME");
    std::string pattern = std::string (testHome != nullptr ? testHome : "/tmp") + "/h-\xe9t\xe9-XXXXXX";

    // On failure path stays empty, wasCreated() is false, and HOME and XDG_CONFIG_HOME stay as
    // they were.
    if (::mkdtemp (pattern.data()) == nullptr)
        return;

    path = pattern;
    home = std::make_unique<ScopedEnvironmentVariable> ("HOME", path.c_str());
    configHome = std::make_unique<ScopedEnvironmentVariable> ("XDG_CONFIG_HOME", nullptr);
}

ScopedLatin1Home::~ScopedLatin1Home()
{
    // The environment is restored before the folder is removed, in the reverse order of setting.
    configHome.reset();
    home.reset();

    // FTW_DEPTH visits each folder's contents before the folder, so remove finds it empty;
    // FTW_PHYS removes links without following them.
    if (wasCreated())
        ::nftw (path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> ScopedLatin1Home::contents() const
{
    std::vector<std::string> found;

    if (! wasCreated())
        return found;

    collected = &found;
    // The +1 drops the separating slash: below "/t/h-x" the entry "/t/h-x/a" becomes "a", and the
    // folder itself is no longer than the prefix and is skipped.
    collectedPrefix = path.size() + 1;
    ::nftw (path.c_str(), collect, 16, FTW_PHYS);
    collected = nullptr;
    return found;
}
} // namespace vornaTest
