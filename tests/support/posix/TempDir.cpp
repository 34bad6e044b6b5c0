// The POSIX part of the temporary folder.
#include "TempDir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace TestSupport {

TTempDir::TTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pellbrook-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Unable to create a test folder \"" + pattern + "\": " + std::strerror(errno));
    FPath = pattern;
}

}  // namespace TestSupport
