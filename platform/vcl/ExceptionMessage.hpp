// The text an exception is shown with, the same on every window system.
#pragma once

#include "System.hpp"

#include <exception>

namespace Vcl::Forms {

// The message of the framework's exceptions and of the standard library's;
// "Unknown exception" for anything else, and for none.
System::String ExceptionMessage(std::exception_ptr exception) noexcept;

}  // namespace Vcl::Forms
