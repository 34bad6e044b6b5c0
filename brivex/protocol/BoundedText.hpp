// Text that reaches a reply, a message box or standard error may quote what a
// request or a help file holds, at any length; it is cut to a size a reader
// can take in and the frame and the window can carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Brivex {

// Far above any message of ours quoting a path or a page address.
constexpr std::size_t MaxMessageSize = 4096;

// `text` when it fits in `limit` bytes; otherwise its start, cut on a UTF-8
// character boundary, and a marker saying how much was left out, together
// within `limit`.
std::string BoundedText(std::string_view text, std::size_t limit = MaxMessageSize);

}  // namespace Brivex
