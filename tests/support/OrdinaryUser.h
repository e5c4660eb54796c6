#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>
#include <sys/types.h>

// For tests of permission checks: as root (CI) every check passes, so the part under test runs as an ordinary
// user instead.
namespace vornaTest
{
struct OrdinaryUser
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user the body of runAsOrdinaryUser runs as: "nobody" when this program runs as root, else the current
// user. Nothing when running as root and there is no "nobody".
std::optional<OrdinaryUser> ordinaryUser();

// Runs body as ordinaryUser and gives what it returns: as root in a child process that drops to that user first
// (the child ends with body's result as its exit status; -1 when it could not drop or did not exit), else here.
// As root the user is a member of the given groups besides its own and of no other; when this program runs as
// that user already, it keeps its groups, and the result is -1 unless they include the given ones.
int runAsOrdinaryUser (const std::function<int()>& body, const std::vector<gid_t>& supplementaryGroups = {});

// A group to give ordinaryUser besides its own (for files shared through a group): "audio" when running as
// root, else one the current user belongs to. Nothing when there is none.
std::optional<gid_t> groupBesidesOrdinaryUsers();

// Lets other users pass through the test HOME (not list or change it) while this lives: the folders a test
// makes below it are theirs to reach.
class ScopedPassableHome
{
public:
    ScopedPassableHome();
    ~ScopedPassableHome();

private:
    juce::File home;
    mode_t previous = 0700;

    JUCE_DECLARE_NON_COPYABLE (ScopedPassableHome)
};
} // namespace vornaTest
