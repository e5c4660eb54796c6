#include "TestSupport.h"

#include <cstdlib>

namespace vornaTest
{
juce::File getTestHome()
{
    return juce::File (juce::String (std::getenv ("HOME")));
}

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace vornaTest
