#include "ui/kit/NolModalContent.h"

#include "ui/kit/GlassPanel.h"
#include "ui/kit/WindowKeyboard.h"

namespace NolDialog
{
namespace
{
constexpr float panelCornerRadius = 12.0f;

// A click on the panel itself focuses the remembered item, never the first button: with none remembered
// the focus goes on to the host, where Return confirms and space does nothing.
class RememberedItemTraverser final : public juce::KeyboardFocusTraverser
{
public:
    explicit RememberedItemTraverser (const NolModalContent& c)
        : content (c)
    {
    }

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        auto* item = content.getFocusedItem();
        return item != nullptr && parent != nullptr && parent->isParentOf (item) ? item : nullptr;
    }

private:
    const NolModalContent& content;
};
} // namespace

NolModalContent::NolModalContent()
{
    setOpaque (false);
}

NolModalContent::~NolModalContent() = default;

void NolModalContent::paint (juce::Graphics& g)
{
    auto style = getDefaultGlassPanelStyle();
    style.cornerRadius = panelCornerRadius;
    drawGlassPanel (g, getLocalBounds().toFloat(), style);
}

bool NolModalContent::acceptsReturnKey (const juce::KeyPress&)
{
    return true;
}

void NolModalContent::tick (juce::uint32) {}

juce::Component* NolModalContent::getFocusedItem() const
{
    auto* item = focusedItem.getComponent();

    if (item == nullptr || ! isParentOf (item) || ! item->isShowing() || ! item->isEnabled() || ! item->getWantsKeyboardFocus())
        return nullptr;

    return item;
}

bool NolModalContent::giveKeyboardToFocusedItem()
{
    auto* item = getFocusedItem();

    if (item == nullptr)
        return false;

    if (! item->hasKeyboardFocus (false))
        item->grabKeyboardFocus();

    return true;
}

void NolModalContent::giveKeyboardTo (juce::Component& item)
{
    rememberFocusedItem (&item);
    nolSig::ui::grabKeyboardFocusInFocusedWindow (item);
}

std::unique_ptr<juce::ComponentTraverser> NolModalContent::createKeyboardFocusTraverser()
{
    if (! isKeyboardFocusContainer())
        return juce::Component::createKeyboardFocusTraverser();

    return std::make_unique<RememberedItemTraverser> (*this);
}

void NolModalContent::focusOfChildComponentChanged (FocusChangeType)
{
    rememberFocusedItem (getCurrentlyFocusedComponent());
}

void NolModalContent::parentHierarchyChanged()
{
    // Moves between the content's own items do not reach focusOfChildComponentChanged; the desktop reports
    // them. Only while the content has a parent: a content may be made, and dropped, on another thread.
    focusChanges.setActive (getParentComponent() != nullptr);
}

void NolModalContent::globalFocusChanged (juce::Component* focusedComponent)
{
    rememberFocusedItem (focusedComponent);
}

void NolModalContent::rememberFocusedItem (juce::Component* focused)
{
    // Focus that leaves the dialog (another window, a menu) keeps the memory.
    if (focused != nullptr && isParentOf (focused) && focused->getWantsKeyboardFocus())
        focusedItem = focused;
}
} // namespace NolDialog
