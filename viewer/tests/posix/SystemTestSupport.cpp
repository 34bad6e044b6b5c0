// The POSIX part of the test support: private directories and the environment.
#include "TestSupport.hpp"

#include <cstdlib>
#include <unistd.h>

namespace TestSupport {

TTempDir::TTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pellbrook-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a writable
    // string and afterwards holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name)
{
    // Copied before the change below, which may invalidate getenv's pointer. FOld stays empty for
    // an unset variable, so the destructor removes it again.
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
