// A form and its controls follow the pixel density of the monitor the window
// is on: at start, and when the system moves the window to a monitor of
// another density. Wine never sends that message, so the test sends it as
// Windows does, with the rectangle the system suggests.
#include "Vcl.Forms.hpp"
#include "Vcl.StdCtrls.hpp"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct TPlace {
    LONG Left, Top, Width, Height;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

std::ostream& operator<<(std::ostream& out, const TPlace& p)
{
    return out << p.Left << ',' << p.Top << ' ' << p.Width << 'x' << p.Height;
}

TPlace InParent(HWND control)
{
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LONG FontHeightOf(HWND control)
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

int SystemDpi()
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

TEST(FormDpi, TheWindowAndItsControlsFollowThePixelDensity)
{
    Vcl::Forms::TForm form;
    auto* button = new Vcl::StdCtrls::TButton(&form);
    form.SetClientSize(484, 560);
    form.SetFont(u"Segoe UI", -12);
    button->SetBounds(24, 142, 209, 25);
    const HWND window = form.NativeData().Handle, control = button->NativeData().Handle;

    const int dpi = SystemDpi();
    const auto at = [](int designed, int density) { return static_cast<LONG>(::MulDiv(designed, density, 96)); };
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, at(484, dpi));
    EXPECT_EQ(client.bottom, at(560, dpi));
    EXPECT_EQ(InParent(control), (TPlace{at(24, dpi), at(142, dpi), at(209, dpi), at(25, dpi)}));
    EXPECT_EQ(FontHeightOf(control), at(-12, dpi));

    const int doubled = 2 * dpi;
    // Any place the system suggests; within the screen, which bounds a window's size.
    RECT suggested{10, 20, 10 + 800, 20 + 900};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(doubled, doubled), reinterpret_cast<LPARAM>(&suggested));
    RECT frame;
    ::GetWindowRect(window, &frame);
    EXPECT_EQ((TPlace{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}),
              (TPlace{10, 20, 800, 900}));
    EXPECT_EQ(InParent(control), (TPlace{at(24, doubled), at(142, doubled), at(209, doubled), at(25, doubled)}));
    EXPECT_EQ(FontHeightOf(control), at(-12, doubled));
}
