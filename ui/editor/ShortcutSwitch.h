#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The per-user keyboard-shortcut switch, its live sync between open editors and the editor's key listener.
// Only what the editor's construction, teardown and SHORTCUTS button call exists so far: the switch lives in
// the processor's state, nothing is read from or written to disk, no other editor is told, no key is handled.
namespace nolUiShortcuts
{
struct Subscription
{
    std::atomic<int>* state = nullptr;
    juce::String productName;
    int wrapperType = 0;
    std::function<void()> onChanged;
};

using Registry = juce::ListenerList<Subscription>;

Registry& getShortcutsRegistry();
juce::File getShortcutsSettingsFile (const juce::String& productName);

// True when the switch file was valid; the state is then (file value) + 2.
bool readShortcutsEnabled (std::atomic<int>* state, const juce::String& productName);

// Stores (enabled) + 2 into the state; true when the file was replaced.
bool writeShortcutsEnabled (std::atomic<int>* state, const juce::File& switchFile, bool enabled);

void subscribeShortcuts (Subscription&, std::atomic<int>* state, const juce::String& productName, int wrapperType,
                         std::function<void()> onChanged);
void unsubscribeShortcuts (Subscription&);
void notifyShortcutsChanged (Registry&, std::atomic<int>* sourceState, const juce::String& productName,
                             int wrapperType, bool enabled);

class InfoKeyListener final : public juce::KeyListener
{
public:
    explicit InfoKeyListener (juce::Component& editorComponent);
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

private:
    juce::Component::SafePointer<juce::Component> editor;
};
} // namespace nolUiShortcuts
