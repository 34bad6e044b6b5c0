// The POSIX part of the scoped environment variable.
#include "ScopedEnv.hpp"

#include <cstdlib>

namespace TestSupport {

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name)
{
    if (const char* old = std::getenv(name))
        FOld = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TScopedEnv::~TScopedEnv()
{
    if (FOld)
        ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
        ::unsetenv(FName.c_str());
}

}  // namespace TestSupport
