// What went wrong, in the reader's language: the help file's errors, and the
// viewer's own that keep their pattern (Message.hpp), are patterns the
// viewer's translations know; other messages are shown as they came.
#pragma once

#include <QString>

#include <exception>

namespace Brivex {

QString ErrorText(const std::exception& error);

}  // namespace Brivex
