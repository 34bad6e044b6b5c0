// A window program whose start-up fails shows why in the system's own box and
// ends with a failure status, instead of writing to a console no one sees.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

struct TFound {
    DWORD Process;
    HWND Box;
};

std::wstring TextOf(HWND window)
{
    wchar_t text[512];
    return std::wstring(text, static_cast<std::size_t>(::GetWindowTextW(window, text, 512)));
}

// The process's visible top-level window, if it shows one.
HWND WindowOf(DWORD process)
{
    TFound found{process, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TFound*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != search.Process || !::IsWindowVisible(window))
                return TRUE;
            search.Box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Box;
}

// The box's message: the text of its one static control that has text.
std::wstring MessageOf(HWND box)
{
    std::wstring message;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t className[16];
            ::GetClassNameW(child, className, 16);
            if (_wcsicmp(className, L"Static") == 0 && !TextOf(child).empty())
                *reinterpret_cast<std::wstring*>(data) = TextOf(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&message));
    return message;
}

}  // namespace

TEST(StartUp, AWindowThatCannotBeMadeIsShownInTheSystemsBoxAndEndsTheProgram)
{
    const std::wstring program = std::filesystem::path(START_UP_FAILURE_PATH).make_preferred().wstring();
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process));
    ::CloseHandle(process.hThread);
    // The box appears, or the program ends without one.
    HWND box = nullptr;
    for (int i = 0; i < 600 && !box; ++i)
        if (!(box = WindowOf(process.dwProcessId)) && ::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
    ASSERT_NE(box, nullptr) << "no box";
    EXPECT_EQ(TextOf(box), L"StartUpFailure");
    EXPECT_EQ(MessageOf(box), L"Unable to create a window of class TForm (error 8)");
    // Answered as a person does: its one button.
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(::WaitForSingleObject(process.hProcess, 30'000), WAIT_OBJECT_0);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(status, 1u);
}
