// Run-time library services: exceptions, formatting, text encoding, file names.
#pragma once

#include "System.hpp"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace System::SysUtils {

// The base of our exceptions: keeps the UTF-16 message and gives UTF-8 from what().
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message);
    const String& Message() const noexcept { return FMessage; }

private:
    String FMessage;
};

// A format string that does not fit its arguments.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// One argument of Format: a string for %s or a 32-bit integer for %d.
using TVarRec = std::variant<String, Integer>;

// Fills %s and %d from args in order; %% is one percent sign. Arguments left
// over are ignored. Anything else after a percent sign, or a placeholder
// without a fitting argument, raises EConvertError naming the format.
String Format(const String& format, std::initializer_list<TVarRec> args);

// UTF-8 of s, or nothing when s holds a lone surrogate that UTF-8 cannot carry.
std::optional<std::string> Utf8Exact(const String& s);
// UTF-8 of s for display: a lone surrogate becomes U+FFFD.
std::string Utf8(const String& s);
// UTF-16 of UTF-8 text; malformed bytes become U+FFFD.
String Utf16(std::string_view s);
// UTF-16 of UTF-8 text, or nothing when it is not UTF-8 throughout: a broken
// sequence, an overlong form, a surrogate or a code point past U+10FFFF.
std::optional<String> Utf16Exact(std::string_view s);

// The platform's path delimiters: everything up to and including the last one
// is the directory part of a path.
extern const std::u16string_view PathDelimiters;
// The one a program puts between the parts of a path it builds.
extern const char16_t PathDelim;
String ExtractFilePath(const String& path);
String ExtractFileName(const String& path);

// True for a regular file, or a symbolic link that leads to a file that can be
// opened for reading; never for a directory or the empty path.
bool FileExists(const String& path);

// Compares without regard to letter case under the user's locale collation:
// below, at or above zero as a sorts before, with or after b.
int AnsiCompareText(const String& a, const String& b);

}  // namespace System::SysUtils
