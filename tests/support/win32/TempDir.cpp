// The Windows part of the temporary folder.
#include "TempDir.hpp"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace TestSupport {

TTempDir::TTempDir()
{
    const auto base = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("pellbrook-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                       std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt));
        // Fails when the name is taken, so the directory is ours alone.
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            FPath = candidate;
            return;
        }
    }
    throw std::runtime_error("Unable to create a test folder in \"" + base.string() + "\"");
}

}  // namespace TestSupport
