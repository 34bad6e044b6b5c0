// An exception that escapes an event handler ends in an error box, the same
// on every window system.
#include "ExceptionMessage.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.Dialogs.hpp"
#include "Vcl.Forms.hpp"

namespace Vcl::Forms {

String ExceptionMessage(std::exception_ptr exception) noexcept
{
    if (!exception)
        return u"Unknown exception";
    try {
        std::rethrow_exception(exception);
    } catch (const System::SysUtils::Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        try {
            return System::SysUtils::Utf16(E.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return u"Unknown exception";
}

void TApplication::HandleException() noexcept
{
    const String Message = ExceptionMessage(std::current_exception());
    // The box itself must not throw either: there is no one left to catch.
    try {
        Vcl::Dialogs::ShowErrorBox(Message);
    } catch (...) {
    }
}

}  // namespace Vcl::Forms
