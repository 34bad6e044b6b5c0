// An exception that escapes an event handler ends in an error box, the same
// on every window system.
#include "Vcl.Forms.hpp"

#include "System.SysUtils.hpp"
#include "Vcl.Dialogs.hpp"

#include <exception>

namespace Vcl::Forms {

void TApplication::HandleException() noexcept
{
    String Message;
    try {
        throw;
    } catch (const System::SysUtils::Exception& E) {
        Message = E.Message();
    } catch (const std::exception& E) {
        Message = System::SysUtils::Utf16(E.what());
    } catch (...) {
        Message = u"Unknown exception";
    }
    // The box itself must not throw either: there is no one left to catch.
    try {
        Vcl::Dialogs::ShowErrorBox(Message);
    } catch (...) {
    }
}

}  // namespace Vcl::Forms
