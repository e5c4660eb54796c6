#pragma once

#include <atomic>

namespace nolSig::state
{
// Whether the editor's keyboard shortcuts are on, and who decided: the user (the per-user switch file or a toggle
// in an editor), whose choice every project then leaves alone, or a restored project. Any thread.
class KeyboardShortcutSwitch
{
public:
    bool isEnabled() const noexcept { return (bits.load() & enabledBit) != 0; }
    bool isDecidedByUser() const noexcept { return (bits.load() & userDecidedBit) != 0; }

    void setByUser (bool enabled) noexcept { bits.store ((enabled ? enabledBit : 0) | userDecidedBit); }

    // Ignored once the user has decided.
    void setFromProject (bool enabled) noexcept
    {
        auto current = bits.load();

        while ((current & userDecidedBit) == 0 && ! bits.compare_exchange_weak (current, enabled ? enabledBit : 0))
        {
        }
    }

    // The switch as one word (bit 0 enabled, bit 1 decided by the user), the form the per-user switch file and the
    // registry that carries a toggle to the other open editors read and write.
    std::atomic<int>& word() noexcept { return bits; }

private:
    static constexpr int enabledBit = 1;
    static constexpr int userDecidedBit = 2;
    std::atomic<int> bits { enabledBit };
};
} // namespace nolSig::state
