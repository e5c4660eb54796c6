/*
 * Saves a variable's earlier value, then sets or unsets it; the destructor puts the saved value
 * back, or removes the variable if there was none.
 */
#include "ScopedEnvironmentVariable.h"

#include <cstdlib>

namespace vornaTest
{
namespace
{
void setOrUnset (const std::string& name, const char* value)
{
    if (value != nullptr)
        ::setenv (name.c_str(), value, 1);
    else
        ::unsetenv (name.c_str());
}
} // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const char* value)
    : name (variableName)
{
    // Copied at once, because the pointer getenv returns may not survive a later setenv.
    if (const auto* old = std::getenv (variableName))
        previous = old;

    setOrUnset (name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    setOrUnset (name, previous.has_value() ? previous->c_str() : nullptr);
}
} // namespace vornaTest
