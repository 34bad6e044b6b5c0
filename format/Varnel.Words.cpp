/*
 * Splits UTF-8 text into words and gives each its byte range and normal form. ForEachWord walks
 * the code points, keeps the start of the word it is in, and at each boundary passes the finished
 * range through Normalise before calling back. ASCII words take a short path there; others go
 * through ICU, whose normalisers are fetched once and shared by later calls.
 */
#include "Varnel.Words.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace Varnel::Words {

namespace {

bool IsWordCharacter(UChar32 c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Marks count as part of a word, so a letter followed by a combining accent is not split;
    // Normalise removes them later.
    const std::int32_t category = U_GET_GC_MASK(c);
    return (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

// The comparison spares lower code points the property lookup.
bool IsIdeograph(UChar32 c) { return c >= 0x2E80 && u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC); }

// The instances belong to ICU and must not be deleted.
struct TNormalisers {
    const icu::Normalizer2* Fold;
    const icu::Normalizer2* Decompose;
    const icu::Normalizer2* Compose;
};

const TNormalisers& Normalisers()
{
    static const TNormalisers normalisers = [] {
        UErrorCode status = U_ZERO_ERROR;
        TNormalisers n{icu::Normalizer2::getNFKCCasefoldInstance(status), icu::Normalizer2::getNFDInstance(status),
                       icu::Normalizer2::getNFCInstance(status)};
        // ICU calls do nothing once status holds a failure, so one check covers all three.
        // Throwing leaves the static unset, and the next call tries again.
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("Unable to load the Unicode normalisation data: ") +
                                     u_errorName(status));
        return n;
    }();
    return normalisers;
}

}  // namespace

std::string Normalise(std::string_view word)
{
    bool ascii = true;
    for (const char c : word)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    std::string normal;
    // ForEachWord passes only letters and digits here, so lowering the case is all an ASCII word
    // needs.
    if (ascii) {
        normal.reserve(word.size());
        for (const char c : word)
            normal.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return normal;
    }
    const TNormalisers& n = Normalisers();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString folded = n.Fold->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<std::int32_t>(word.size()))), status);
    // Decomposing splits accents from their letters so that the loop can drop them: "Café" folds
    // to "café", becomes "cafe" plus U+0301, and ends as "cafe".
    const icu::UnicodeString decomposed = n.Decompose->normalize(folded, status);
    icu::UnicodeString bare;
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // Marks go, and so does what folding made of a letter that is no
        // letter (the middle dot of U+013F): a normal form is one word again.
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0)
            bare.append(c);
        i += U16_LENGTH(c);
    }
    // Composing again puts back together what was split without losing a mark, such as Hangul
    // syllables.
    const icu::UnicodeString composed = n.Compose->normalize(bare, status);
    if (U_FAILURE(status))
        return {};
    composed.toUTF8String(normal);
    return normal;
}

void ForEachWord(std::string_view text,
                 const std::function<void(std::size_t begin, std::size_t end, std::string_view normal)>& word)
{
    // ICU counts in 32-bit signed integers; no page or query comes near this.
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("Text of " + std::to_string(text.size()) + " bytes is too long to split into words");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    // Byte offset where the open word begins, or -1 between words.
    std::int32_t start = -1;
    const auto finish = [&](std::int32_t end) {
        if (start < 0)
            return;
        const std::string normal = Normalise(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        // An oversized word is still reported, with an empty form, so that callers counting words
        // keep their positions. The view points at a local string, so a callback has to copy what
        // it keeps.
        word(static_cast<std::size_t>(start), static_cast<std::size_t>(end),
             normal.size() <= MaxWordBytes ? std::string_view(normal) : std::string_view());
        start = -1;
    };
    while (i < length) {
        const std::int32_t at = i;
        UChar32 c = 0;
        // Moves i past the sequence and sets c negative when it is malformed, which then ends the
        // word like any separator.
        U8_NEXT(bytes, i, length, c);
        // Tested before the general case, as ideographs are letters too. In "ab中c" the words are
        // bytes 0 to 2, 2 to 5 and 5 to 6.
        if (c >= 0 && IsIdeograph(c)) {
            finish(at);
            start = at;
            finish(i);
        } else if (c >= 0 && IsWordCharacter(c)) {
            if (start < 0)
                start = at;
        } else {
            finish(at);
        }
    }
    // Closes a word that runs up to the end of the text.
    finish(length);
}

}  // namespace Varnel::Words
