// The frame a window reports for placing the help window beside it: the
// desktop window manager's visible frame where it answers, the window
// rectangle where it does not (Wine's answers nothing; systems before Vista
// have none).
#include "Vcl.Forms.hpp"
#include "Window.hpp"

#include <gtest/gtest.h>

namespace {

// FakeGetWindowAttribute hands this back, so one fake plays both the manager that answers and the
// one that fails. The test sets it anew for each case.
HRESULT Answer = S_OK;
// Seven pixels in from the rectangle the test gives the window, on the left and right only: 100 to
// 600 becomes 107 to 593. Those two edges tell which frame was reported.
const RECT Visible{107, 50, 593, 650};

HRESULT WINAPI FakeGetWindowAttribute(HWND, DWORD attribute, void* value, DWORD size)
{
    if (Answer != S_OK)
        return Answer;
    // 9 is the attribute VisibleFrame asks for. Another attribute or buffer size fails,
    // VisibleFrame falls back to the window rectangle, and the first case no longer passes.
    if (attribute != 9 || size != sizeof(RECT))
        return E_INVALIDARG;
    *static_cast<RECT*>(value) = Visible;
    return S_OK;
}

}  // namespace

TEST(VisibleFrame, TheDesktopWindowManagersFrameWhereItAnswersTheWindowRectangleElsewhere)
{
    Vcl::Forms::TForm form;
    const HWND window = form.NativeData().Handle;
    ::SetWindowPos(window, nullptr, 100, 50, 500, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT whole;
    ::GetWindowRect(window, &whole);
    const System::Types::TRect rectangle{whole.left, whole.top, whole.right, whole.bottom};
    const System::Types::TRect visible{Visible.left, Visible.top, Visible.right, Visible.bottom};

    const struct {
        const char* Name;
        bool HasDwm;
        HRESULT Answer;
        System::Types::TRect Expected;
    } cases[] = {
        {"answers", true, S_OK, visible},
        {"composition off", true, HRESULT(0x80070006) /* E_HANDLE */, rectangle},
        {"attribute unknown", true, E_NOTIMPL, rectangle},
        {"no desktop window manager", false, S_OK, rectangle},
    };
    // A copy, not a reference: SystemCalls gives the live table, which each case replaces, and the
    // last line needs the real functions to put back.
    const auto saved = Vcl::Win32::SystemCalls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto calls = saved;
        calls.DwmGetWindowAttribute = c.HasDwm ? FakeGetWindowAttribute : nullptr;
        Vcl::Win32::SetSystemCalls(calls);
        Answer = c.Answer;
        System::Types::TRect frame{};
        EXPECT_TRUE(form.FrameOnDesktop(frame));
        EXPECT_EQ(frame.Left, c.Expected.Left);
        EXPECT_EQ(frame.Top, c.Expected.Top);
        EXPECT_EQ(frame.Right, c.Expected.Right);
        EXPECT_EQ(frame.Bottom, c.Expected.Bottom);
    }
    Vcl::Win32::SetSystemCalls(saved);
}
