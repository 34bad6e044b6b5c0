// Words as search sees them, the same for the index builder and the query.
//
// A word is a run of letters, digits and combining marks; every other
// character separates words, and an ideograph is a word of its own (there is no
// dictionary segmentation). A word's normal form is its NFKC case fold with
// the combining marks taken off (so "Straße", "STRASSE" and "strasse" are one
// word, and "café" matches "cafe"), keeping only letters and digits. Words
// longer than MaxWordBytes in normal form are not searchable, but still count
// as a position.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Varnel::Words {

constexpr std::size_t MaxWordBytes = 64;

// Calls `word` for each word of the UTF-8 text, in order, with its byte range
// in `text` and its normal form (empty for one too long to search). Invalid
// UTF-8 separates words.
void ForEachWord(std::string_view text,
                 const std::function<void(std::size_t begin, std::size_t end, std::string_view normal)>& word);

// The normal form of one word: only letters and digits are left of it.
std::string Normalise(std::string_view word);

}  // namespace Varnel::Words
