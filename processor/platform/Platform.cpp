#include "Platform.h"

#include <thread>

namespace nolSig::platform
{
juce::File getUserApplicationDataDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

void yieldThread() noexcept
{
    std::this_thread::yield();
}
} // namespace nolSig::platform
