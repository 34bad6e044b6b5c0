// Looks at the windows of another program in the same Wine session, as a test
// that drives it with real input needs to: where a control is, what a window
// shows, and where it lies. Usage:
//   WindowProbe wait TITLE            until a visible window has that caption
//   WindowProbe gone TITLE            until none has
//   WindowProbe dump TITLE            the window and its controls, in Tab order
//   WindowProbe centre TITLE TEXT     the screen point in the middle of a control
//   WindowProbe place TITLE X Y W H   moves and sizes the window
//   WindowProbe close TITLE           asks the window to close
//   WindowProbe idle TITLE            until the window's thread has handled what
//                                     it was handling and asks for more
//   WindowProbe ended PROGRAM         until no process runs that program file
// Prints UTF-8; exits 1 when the window or control is not there in time.
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string out(text.size() * 3, '\0');
    out.resize(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                     static_cast<int>(out.size()), nullptr, nullptr));
    return out;
}

// Asked of the control itself: the system keeps no copy of an edit box's text
// that another process could read.
std::wstring TextOf(HWND window)
{
    wchar_t text[1024];
    const auto length = ::SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256];
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

HWND Find(const wchar_t* title)
{
    const HWND window = ::FindWindowW(nullptr, title);
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

HWND WaitFor(const wchar_t* title)
{
    for (int i = 0; i < 300; ++i) {
        if (const HWND window = Find(title))
            return window;
        ::Sleep(50);
    }
    return nullptr;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

void Dump(HWND window)
{
    RECT frame, client;
    ::GetWindowRect(window, &frame);
    ::GetClientRect(window, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const long dx = (frame.left + frame.right) - (work.left + work.right);
    const long dy = (frame.top + frame.bottom) - (work.top + work.bottom);
    const auto frameStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto frameExStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    std::string frameKind;
    for (const auto& [bit, name] : {std::pair<DWORD, const char*>{WS_THICKFRAME, " sizeable"},
                                    {WS_SYSMENU, " sysmenu"},
                                    {WS_MINIMIZEBOX, " minimizebox"},
                                    {WS_MAXIMIZEBOX, " maximizebox"}})
        if (frameStyle & bit)
            frameKind += name;
    if (frameExStyle & WS_EX_CONTEXTHELP)
        frameKind += " contexthelp";
    // What the program declared in its manifest, as the system applies it.
    using TGetWindowDpiAwarenessContext = HANDLE(WINAPI*)(HWND);
    using TGetAwarenessFromDpiAwarenessContext = int(WINAPI*)(HANDLE);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto contextOf = reinterpret_cast<TGetWindowDpiAwarenessContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<TGetAwarenessFromDpiAwarenessContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (contextOf && awarenessOf && awarenessOf(contextOf(window)) == 2)
        frameKind += " permonitor";
    std::printf("window %ld,%ld %ldx%ld client %ldx%ld%s%s\n", frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, client.right, client.bottom, frameKind.c_str(),
                dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 ? " centred" : "");
    const HWND focused = FocusOf(window);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE));
        const std::wstring className = ClassOf(child);
        std::string flags;
        if (style & WS_TABSTOP)
            flags += " tabstop";
        if (!::IsWindowEnabled(child))
            flags += " disabled";
        if (_wcsicmp(className.c_str(), L"Button") == 0) {
            const DWORD kind = style & BS_TYPEMASK;
            if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX)
                flags += ::SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
            if (kind == BS_DEFPUSHBUTTON)
                flags += " default";
        }
        if (_wcsicmp(className.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            flags += " icon";
        if (child == focused)
            flags += " focused";
        RECT place;
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        std::printf("%s %ld,%ld %ldx%ld%s |%s|\n", Utf8(className).c_str(), place.left, place.top,
                    place.right - place.left, place.bottom - place.top, flags.c_str(), Utf8(TextOf(child)).c_str());
    }
}

// A message sent to a window is handled only when its thread next asks for
// messages: once the handler it is in has returned.
bool Idle(HWND window)
{
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30'000, &ignored) != 0;
}

// Waits for every process that runs `program` (a full path) to end; those
// started meanwhile too, until none is left.
bool Ended(const std::wstring& program)
{
    wchar_t full[MAX_PATH];
    if (!::GetFullPathNameW(program.c_str(), MAX_PATH, full, nullptr))
        return false;
    const ULONGLONG deadline = ::GetTickCount64() + 30'000;
    for (;;) {
        const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "no list of processes: error %lu\n", ::GetLastError());
            return false;
        }
        HANDLE running = nullptr;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (bool more = ::Process32FirstW(snapshot, &entry); more && !running;
             more = ::Process32NextW(snapshot, &entry)) {
            const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                                 entry.th32ProcessID);
            if (!process)
                continue;
            wchar_t image[MAX_PATH];
            DWORD length = MAX_PATH;
            if (::QueryFullProcessImageNameW(process, 0, image, &length) && _wcsicmp(image, full) == 0)
                running = process;
            else
                ::CloseHandle(process);
        }
        ::CloseHandle(snapshot);
        if (!running)
            return true;
        const ULONGLONG now = ::GetTickCount64();
        const DWORD waited = now < deadline ? ::WaitForSingleObject(running, static_cast<DWORD>(deadline - now))
                                            : WAIT_TIMEOUT;
        ::CloseHandle(running);
        if (waited != WAIT_OBJECT_0) {
            std::fprintf(stderr, "%s still runs (wait %lu)\n", Utf8(full).c_str(), waited);
            return false;
        }
    }
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    const std::wstring command = argv[1];
    const wchar_t* title = argv[2];
    if (command == L"ended")
        return Ended(argv[2]) ? 0 : 1;
    if (command == L"gone") {
        for (int i = 0; i < 300; ++i) {
            if (!Find(title))
                return 0;
            ::Sleep(50);
        }
        return 1;
    }
    const HWND window = WaitFor(title);
    if (!window)
        return 1;
    if (command == L"wait")
        return 0;
    if (command == L"dump") {
        Dump(window);
        return 0;
    }
    if (command == L"centre" && argc == 4) {
        HWND control = ::GetWindow(window, GW_CHILD);
        while (control && TextOf(control) != argv[3])
            control = ::GetWindow(control, GW_HWNDNEXT);
        if (!control)
            return 1;
        RECT place;
        ::GetWindowRect(control, &place);
        std::printf("%ld %ld\n", (place.left + place.right) / 2, (place.top + place.bottom) / 2);
        return 0;
    }
    if (command == L"idle")
        return Idle(window) ? 0 : 1;
    if (command == L"close")
        return ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == L"place" && argc == 7) {
        return ::SetWindowPos(window, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                              SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 1;
    }
    return 2;
}
