// The text the system gives for a Win32 error code.
#pragma once

#include "System.hpp"

namespace System::Win32 {

// The system's message for `error`, without the trailing full stop and line
// break, or "error N" when the system has none.
String SystemErrorText(unsigned long error);

// A UTF-16 string as the wide-character API takes it; on Windows both are
// 16-bit code units, so this is a view, not a conversion.
inline const wchar_t* Wide(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace System::Win32
