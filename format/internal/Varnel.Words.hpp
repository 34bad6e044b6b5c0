// Words as search sees them, the same for the index builder and the query.
//
// A word is a run of letters, digits and combining marks; every other
// character separates words. Scripts written without spaces between words
// (Chinese, Japanese, Thai, Lao, Khmer, Myanmar) are split into words by the
// Unicode dictionary word boundaries. A word's normal form is its NFKC case
// fold with the combining marks taken off (so "Straße", "STRASSE" and
// "strasse" are one word, and "café" matches "cafe"), keeping only letters and
// digits. Words longer than MaxWordBytes in normal form are not searchable,
// but still count as a position.
//
// A help file that declares its language also has its words' stems (Snowball),
// so that "anchor" finds "anchors".
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sb_stemmer;

namespace Varnel::Words {

constexpr std::size_t MaxWordBytes = 64;

// Calls `word` for each word of the UTF-8 text, in order, with its byte range
// in `text` and its normal form (empty for one too long to search). Invalid
// UTF-8 separates words.
void ForEachWord(std::string_view text,
                 const std::function<void(std::size_t begin, std::size_t end, std::string_view normal)>& word);

// The normal form of one word: only letters and digits are left of it.
std::string Normalise(std::string_view word);

// The stemmer of a language: a BCP 47 tag ("en", "de-CH"), of which the
// primary subtag counts. One for a language the stemmer does not know (or
// none) leaves every word as it is. Not for several threads at once.
class TStemmer {
public:
    explicit TStemmer(std::string_view language);
    ~TStemmer();
    TStemmer(const TStemmer&) = delete;
    TStemmer& operator=(const TStemmer&) = delete;

    // Whether words have stems in this language.
    bool Stems() const { return FStemmer != nullptr; }
    // The stem of a normal form; the word itself where there is no stemmer.
    std::string Stem(std::string_view normal) const;

    // The language as the index keeps it: the primary subtag, lower case, if
    // the stemmer knows it; empty otherwise.
    static std::string StemmingLanguage(std::string_view language);

private:
    sb_stemmer* FStemmer = nullptr;
};

}  // namespace Varnel::Words
