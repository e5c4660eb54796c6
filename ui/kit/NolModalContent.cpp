#include "ui/kit/NolModalContent.h"

#include "ui/kit/GlassPanel.h"

namespace NolDialog
{
namespace
{
constexpr float panelCornerRadius = 12.0f;
}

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
} // namespace NolDialog
