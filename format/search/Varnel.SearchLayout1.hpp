// The index of help files up to version 2, layout 1 (format/FORMAT.md): a
// 48-byte header, the strings, 24-byte page records as in layout 2, 16-byte
// word records in ascending byte order, then each word's postings with their
// positions, all as LEB128 varints. It is checked whole and written anew in
// the current layout, in which a query reads what it holds as it would the
// same pages built today, without stems.
#pragma once

#include <string>
#include <string_view>

namespace Varnel::SearchLayout1 {

// The same index in the current layout; raises ESearchIndexError naming the
// first fault.
std::string ToCurrentLayout(std::string_view bytes);

}  // namespace Varnel::SearchLayout1
