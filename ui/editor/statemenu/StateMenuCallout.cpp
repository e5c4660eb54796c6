/*
 * Opens a state menu inside a menu call-out box over its parent, fading it in, and closes it
 * either at once or behind a fade with a dismissal that runs fadeMs later. The menu holds the
 * box's look-and-feel, so both paths take that look-and-feel off the box before dismissing it.
 */
#include "StateMenuCallout.h"

#include "ui/kit/MenuCallOutBox.h"

namespace nolStateMenu
{
namespace
{
void dismissNow (juce::CallOutBox& box)
{
    // The look-and-feel comes off before the dismissal because the menu inside the box is what
    // keeps it alive.
    box.setLookAndFeel (nullptr);
    box.dismiss();
}
} // namespace

juce::CallOutBox& launch (std::unique_ptr<NolStateMenu> menu, juce::Rectangle<int> targetArea, juce::Component& parent,
                          std::shared_ptr<juce::LookAndFeel> look, juce::ComponentListener* listener,
                          std::function<void()> onDismiss)
{
    menu->setSize (NolStateMenu::width, NolStateMenu::height);
    // The menu holds a share of the look-and-feel, so it outlives the box's use of it.
    menu->holdBoxLookAndFeel (look);

    auto& box = nolSig::ui::MenuCallOutBox::launch (std::move (menu), targetArea, parent, std::move (onDismiss));

    // The look-and-feel is set only when the launched box does not already use this one.
    if (look != nullptr && &box.getLookAndFeel() != look.get())
        box.setLookAndFeel (look.get());

    box.setArrowSize (0.0f);

    if (listener != nullptr)
        box.addComponentListener (listener);

    // The box starts transparent, so the fade-in runs from 0 to 1 over fadeMs.
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeMs);
    return box;
}

void close (juce::CallOutBox& box, juce::ComponentListener* listener, bool atOnce)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // A running fade-in is cancelled first, so it cannot fight the closing fade or outlast the
    // dismissal.
    animator.cancelAnimation (&box, false);

    if (listener != nullptr)
        box.removeComponentListener (listener);

    box.setInterceptsMouseClicks (false, false);

    if (auto* menuBox = dynamic_cast<nolSig::ui::MenuCallOutBox*> (&box))
        menuBox->releaseEditor (! atOnce);

    if (atOnce)
    {
        dismissNow (box);
        return;
    }

    // With the proxy flag set, the animator fades an image of the box, which lets the real box
    // hide on the next line.
    if (box.isShowing())
        animator.animateComponent (&box, box.getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);

    box.setVisible (false);

    // If the box is deleted during the delay, the safe pointer is null and the callback does
    // nothing.
    juce::Timer::callAfterDelay (fadeMs, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box)] {
        if (safeBox != nullptr)
            dismissNow (*safeBox);
    });
}
} // namespace nolStateMenu
