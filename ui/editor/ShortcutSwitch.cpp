/*
 * Keeps the shortcut switch in memory. The registry is one function-local static, and file lookup
 * and reading return nothing. A write only stores the encoded value into the atomic, and the key
 * listener handles no key.
 */
#include "ShortcutSwitch.h"

namespace nolUiShortcuts
{
Registry& getShortcutsRegistry()
{
    static Registry registry;
    return registry;
}

juce::File getShortcutsSettingsFile (const juce::String&) { return {}; }

bool readShortcutsEnabled (std::atomic<int>*, const juce::String&) { return false; }

bool writeShortcutsEnabled (std::atomic<int>* state, const juce::File&, bool enabled)
{
    // The +2 offset stores disabled as 2 and enabled as 3. Returning false reports that no file
    // was replaced.
    if (state != nullptr)
        state->store ((enabled ? 1 : 0) + 2);

    return false;
}

void subscribeShortcuts (Subscription& s, std::atomic<int>* state, const juce::String& productName, int wrapperType,
                         std::function<void()> onChanged)
{
    // A standalone wrapper leaves the subscription as it was, so its state stays null.
    if (wrapperType == (int) juce::AudioProcessor::wrapperType_Standalone)
        return;

    s.productName = productName;
    s.wrapperType = wrapperType;
    s.onChanged = std::move (onChanged);
    s.state = state;
}

void unsubscribeShortcuts (Subscription& s)
{
    s.state = nullptr;
    s.onChanged = nullptr;
}

void notifyShortcutsChanged (Registry&, std::atomic<int>*, const juce::String&, int, bool) {}

InfoKeyListener::InfoKeyListener (juce::Component& editorComponent)
    : editor (&editorComponent)
{
}

// Returning false passes the key on to the next listener and the component.
bool InfoKeyListener::keyPressed (const juce::KeyPress&, juce::Component*) { return false; }
} // namespace nolUiShortcuts
