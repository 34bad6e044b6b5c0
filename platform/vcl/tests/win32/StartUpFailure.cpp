// Starts as Pellbrook does, on a system that makes no window: what a person
// sees of a start-up that fails.
#include "Vcl.Forms.hpp"
#include "Window.hpp"

int main(int argc, char* argv[])
{
    auto calls = Vcl::Win32::SystemCalls();
    calls.CreateWindowExW = [](DWORD, const wchar_t*, const wchar_t*, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                               void*) -> HWND {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    };
    Vcl::Win32::SetSystemCalls(calls);
    Vcl::Forms::TApplication Application(argc, argv);
    Application.Initialize();
    Vcl::Forms::TForm* Form = nullptr;
    Application.CreateForm(Form);
    return Application.Run();
}
