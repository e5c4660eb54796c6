#pragma once

#include "ui/kit/ClosableCallOutBox.h"
#include "ui/kit/MenuGuard.h"

#include <functional>
#include <memory>

namespace nolSig::ui
{
namespace detail
{
// The first base of the box, so the content is made before the box and outlives it.
struct MenuCallOutBoxContent
{
    std::unique_ptr<juce::Component> ownedContent;
};
} // namespace detail

// The call-out box of a menu inside an editor (the preset menu, the A/B state menu). It is modal within that
// editor only (MenuGuard): the framework's own launch would put it in the modal state every editor of the
// process shares. It owns its content and deletes itself once it has been hidden (as dismiss() does) or its
// editor has gone.
class MenuCallOutBox final : private detail::MenuCallOutBoxContent,
                             public ClosableCallOutBox,
                             private juce::ComponentListener
{
public:
    // Opens the box over the editor, pointing at area (in the editor's coordinates), and gives it the
    // keyboard when the editor's window has it. onDismiss is asked to close the menu: a press outside it,
    // Escape, or the keyboard going to another window.
    static MenuCallOutBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                   juce::Component& editor, std::function<void()> onDismiss);

    ~MenuCallOutBox() override;

    // The editor's clicks and keys are its own again; the box is closing. Call before hiding the box.
    void releaseEditor (bool handBackKeyboard = true);
    bool holdsEditor() const noexcept { return guard != nullptr && guard->isHolding(); }

    void handleCommandMessage (int commandId) override;
    void visibilityChanged() override;

private:
    MenuCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& editor);

    void componentBeingDeleted (juce::Component&) override;
    void deleteSoon();

    juce::Component::SafePointer<juce::Component> editor;
    std::unique_ptr<MenuGuard> guard;
    bool deletionPosted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuCallOutBox)
};
} // namespace nolSig::ui
