// The Windows part of the scoped environment variable.
#include "ScopedEnv.hpp"

#include "System.SysUtils.hpp"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace TestSupport {

namespace {
std::wstring Wide(const std::string& utf8)
{
    const System::String text = System::SysUtils::Utf16(utf8);
    return std::wstring(text.begin(), text.end());
}
}  // namespace

// _wputenv_s changes the C library's copy and the process environment that
// programs we start inherit.
TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name)
{
    if (const wchar_t* old = ::_wgetenv(Wide(name).c_str()))
        FOld = System::SysUtils::Utf8(System::String(old, old + std::wcslen(old)));
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

TScopedEnv::~TScopedEnv() { ::_wputenv_s(Wide(FName).c_str(), FOld ? Wide(*FOld).c_str() : L""); }

}  // namespace TestSupport
