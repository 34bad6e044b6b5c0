#include "Varnel.Words.hpp"

#include <libstemmer.h>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

namespace Varnel::Words {

namespace {

bool IsWordCharacter(UChar32 c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const std::int32_t category = U_GET_GC_MASK(c);
    return (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

// Scripts written without spaces between words: their words are found by
// the Unicode dictionary word boundaries, not by what separates them.
bool IsDictionaryScript(UChar32 c)
{
    if (c < 0x0E00)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(c, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR:
        return true;
    default:
        return false;
    }
}

// Marks, and signs such as the prolonged sound mark, belong to the script
// of the letter before them.
bool IsCommonScript(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

// One word break iterator a thread: making one takes longer than splitting a page.
icu::BreakIterator& WordBreaks()
{
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made)
            throw std::runtime_error(std::string("Unable to load the Unicode word boundaries: ") + u_errorName(status));
        return made;
    }();
    return *iterator;
}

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
    const auto emit = [&](std::int32_t begin, std::int32_t end) {
        const std::string normal = Normalise(
            text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
        word(static_cast<std::size_t>(begin), static_cast<std::size_t>(end),
             normal.size() <= MaxWordBytes ? std::string_view(normal) : std::string_view());
    };
    // A run of a script without spaces, split at its dictionary word boundaries.
    const auto emitDictionaryRun = [&](std::int32_t begin, std::int32_t end) {
        UErrorCode status = U_ZERO_ERROR;
        UText* run = utext_openUTF8(nullptr, text.data() + begin, end - begin, &status);
        if (U_FAILURE(status)) {
            emit(begin, end);
            return;
        }
        icu::BreakIterator& breaks = WordBreaks();
        breaks.setText(run, status);
        std::int32_t from = breaks.first();
        for (std::int32_t to = breaks.next(); to != icu::BreakIterator::DONE; from = to, to = breaks.next())
            if (breaks.getRuleStatus() != UBRK_WORD_NONE)
                emit(begin + from, begin + to);
        // The iterator keeps no pointer into a run that is gone.
        breaks.setText(icu::UnicodeString());
        utext_close(run);
    };
    std::int32_t start = -1;       // of the word being read
    std::int32_t dictionary = -1;  // of the part of it in a script without spaces
    const auto finish = [&](std::int32_t end) {
        if (dictionary >= 0) {
            if (dictionary > start)
                emit(start, dictionary);
            emitDictionaryRun(dictionary, end);
        } else if (start >= 0) {
            emit(start, end);
        }
        start = dictionary = -1;
    };
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !IsWordCharacter(c)) {
            finish(at);
            continue;
        }
        if (start < 0)
            start = at;
        if (c < 0x0E00)
            continue;
        if (IsDictionaryScript(c)) {
            if (dictionary < 0)
                dictionary = at;
        } else if (dictionary >= 0 && !IsCommonScript(c)) {
            // The script changes inside a word: what came before is done.
            emitDictionaryRun(dictionary, at);
            start = at;
            dictionary = -1;
        }
    }
    finish(length);
}

TStemmer::TStemmer(std::string_view language)
{
    const std::string known = StemmingLanguage(language);
    if (!known.empty())
        FStemmer = sb_stemmer_new(known.c_str(), "UTF_8");
}

TStemmer::~TStemmer()
{
    if (FStemmer)
        sb_stemmer_delete(FStemmer);
}

std::string TStemmer::Stem(std::string_view normal) const
{
    if (!FStemmer || normal.size() > MaxWordBytes)
        return std::string(normal);
    const sb_symbol* stem = sb_stemmer_stem(FStemmer, reinterpret_cast<const sb_symbol*>(normal.data()),
                                            static_cast<int>(normal.size()));
    if (!stem)
        return std::string(normal);  // out of memory: the word stands for itself
    return std::string(reinterpret_cast<const char*>(stem), static_cast<std::size_t>(sb_stemmer_length(FStemmer)));
}

std::string TStemmer::StemmingLanguage(std::string_view language)
{
    std::string primary(language.substr(0, language.find_first_of("-_")));
    for (char& c : primary)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (primary.size() < 2 || primary.size() > 3 ||
        primary.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        return {};
    sb_stemmer* probe = sb_stemmer_new(primary.c_str(), "UTF_8");
    if (!probe)
        return {};
    sb_stemmer_delete(probe);
    return primary;
}

}  // namespace Varnel::Words
