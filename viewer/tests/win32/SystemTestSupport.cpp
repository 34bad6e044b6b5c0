// The Windows part of the test support: private directories and the environment.
#include "TestSupport.hpp"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {
std::wstring Wide(const std::string& utf8)
{
    const String text = System::SysUtils::Utf16(utf8);
    return std::wstring(text.begin(), text.end());
}
}  // namespace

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
    throw std::runtime_error("cannot create a temporary directory");
}

// _wputenv_s changes the C library's copy and the process environment that
// programs we start inherit.
TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name)
{
    if (const wchar_t* old = ::_wgetenv(Wide(name).c_str()))
        FOld = System::SysUtils::Utf8(String(old, old + std::wcslen(old)));
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

TScopedEnv::~TScopedEnv() { ::_wputenv_s(Wide(FName).c_str(), FOld ? Wide(*FOld).c_str() : L""); }

}  // namespace TestSupport
