#include "ui/kit/NolModalContent.h"

namespace NolDialog
{
NolModalContent::NolModalContent()
{
    setOpaque (false);
}

NolModalContent::~NolModalContent() = default;

bool NolModalContent::acceptsReturnKey (const juce::KeyPress&)
{
    return true;
}

void NolModalContent::tick (juce::uint32) {}
} // namespace NolDialog
