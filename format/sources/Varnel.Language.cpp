/*
 * Settles which language a help file is in and words the message about it. Choose takes the
 * manifest's language, else the tag the pages' lang attributes give most often, else a guess that
 * libexttextcat makes from a sample of the pages' text. The answer carries its origin, and a
 * reason when there is no tag; Describe turns these into advice for the user.
 */
#include "Varnel.Language.hpp"

#include "Varnel.Words.hpp"

#include <libexttextcat/textcat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Varnel::Language {

namespace {

// A few hundred bytes tell a language; this much from many pages keeps one
// page of code or of names from deciding, and the guess quick on any file.
constexpr std::size_t SamplePerPage = 2048;
// This is 65,536 bytes, which 32 long pages fill at 2,048 bytes and a newline each.
constexpr std::size_t SampleSize = 64 << 10;
// Below this (a sentence or two), the models' guesses are no better than chance.
constexpr std::size_t LeastSample = 100;

// Brings the spellings of a tag together so that they count as one: " en_US" becomes en-us.
std::string LowerTag(std::string_view tag)
{
    std::string out;
    for (const char c : tag) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '_' ? '-' : c);
    }
    return out;
}

// A check of the form alone, on a tag already in lower case: en and en-us pass, while english
// fails, as its first part must have two or three letters. An empty tag, as from a page that
// declares none, fails too.
bool IsTag(std::string_view tag)
{
    if (tag.empty() || tag.size() > 35)
        return false;
    const std::size_t primary = std::min(tag.find('-'), tag.size());
    return primary >= 2 && primary <= 3 &&
           std::all_of(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(primary),
                       [](char c) { return c >= 'a' && c <= 'z'; }) &&
           std::all_of(tag.begin(), tag.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// The tag most pages' lang attributes give, ties to the first in byte order.
std::string FromAttributes(const std::map<std::string, Page::TScan>& pages)
{
    std::map<std::string, std::size_t> counts;
    for (const auto& [name, scan] : pages)
        if (const std::string tag = LowerTag(scan.Language); IsTag(tag))
            ++counts[tag];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? std::string() : most->first;
}

// Up to SamplePerPage bytes of each page's body text, cut between UTF-8
// characters, in the pages' order, until SampleSize.
std::string Sample(const std::map<std::string, Page::TScan>& pages)
{
    std::string sample;
    for (const auto& [name, scan] : pages) {
        const std::size_t body = scan.Text.find('\n');
        // The body begins after the first newline; a text without one is taken whole.
        std::string_view text = std::string_view(scan.Text).substr(body == std::string::npos ? 0 : body + 1);
        std::size_t take = std::min({text.size(), SamplePerPage, SampleSize - sample.size()});
        // A byte of the form 10xxxxxx continues a character, so a cut before it would split one.
        // For é, the bytes C3 A9, a cut in front of A9 moves back by one and leaves C3 out as
        // well.
        while (take < text.size() && take > 0 && (static_cast<unsigned char>(text[take]) & 0xC0) == 0x80)
            --take;
        sample.append(text.substr(0, take)).push_back('\n');
        // Also keeps the subtraction above from wrapping: the newline can take the sample one byte
        // past SampleSize, and no further page may be measured against it then.
        if (sample.size() + 1 >= SampleSize)
            break;
    }
    return sample;
}

// Lets a unique_ptr close the guesser on every way out of Guess.
struct TGuesserCloser {
    void operator()(void* handle) const { textcat_Done(handle); }
};

TLanguage Guess(const std::map<std::string, Page::TScan>& pages)
{
    const std::string sample = Sample(pages);
    // Counts bytes, not characters, so é counts as two; spaces and newlines do not count, which
    // keeps many empty pages from passing as text.
    std::size_t letters = 0;
    for (const char c : sample)
        letters += c != ' ' && c != '\n';
    if (letters < LeastSample)
        return {{}, TOrigin::TooLittleText, "the pages hold too little text to tell"};
    const std::unique_ptr<void, TGuesserCloser> guesser(
        special_textcat_Init(VARNEL_TEXTCAT_DATA "/fpdb.conf", VARNEL_TEXTCAT_DATA "/"));
    if (!guesser)
        return {{}, TOrigin::None, "the language models are not installed (Debian's libexttextcat-data)"};
    // The library keeps the answer in the guesser's own memory, so the view is good only while
    // `guesser` lives; the tags are copied out of it below.
    const std::string_view result = textcat_Classify(guesser.get(), sample.data(), sample.size());
    // "[en--utf8][sco--utf8]": the likeliest first, each "language-country-encoding".
    std::vector<std::string> candidates;
    for (std::size_t open = result.find('['); open != std::string_view::npos; open = result.find('[', open + 1)) {
        const std::size_t close = result.find(']', open);
        if (close == std::string_view::npos)
            break;
        const std::string_view name = result.substr(open + 1, close - open - 1);
        // The name up to its first hyphen is the language: en--utf8 gives en. Names that do not
        // have the form of a tag are passed over.
        if (const std::string tag = LowerTag(name.substr(0, name.find('-'))); IsTag(tag))
            candidates.push_back(tag);
    }
    // Reached when the answer holds no name in brackets as well as when none of the names is a
    // tag.
    if (candidates.empty())
        return {{}, TOrigin::None, "the text is like no language the models know"};
    // Of languages the models cannot tell apart, the one search stems.
    const auto stemmed = std::find_if(candidates.begin(), candidates.end(), [](const std::string& tag) {
        return !Words::TStemmer::StemmingLanguage(tag).empty();
    });
    // If the answer is sco before en and only en has a stemmer, en is given; if none has one, the
    // likeliest stays.
    return {stemmed != candidates.end() ? *stemmed : candidates.front(), TOrigin::Guessed, {}};
}

}  // namespace

// The guess comes last because it alone has to load the models, and because what the project or
// its pages declare outweighs it.
TLanguage Choose(const Manifest::TManifest& manifest, const std::map<std::string, Page::TScan>& pages)
{
    if (!manifest.Language.empty())
        return {manifest.Language, TOrigin::Manifest, {}};
    if (std::string tag = FromAttributes(pages); !tag.empty())
        return {std::move(tag), TOrigin::Pages, {}};
    return Guess(pages);
}

std::string Describe(const TLanguage& language, int manifestVersion)
{
    // Manifests before version 3 are told that the field needs a newer version.
    const std::string declare = manifestVersion >= 3 ? "\"language\" in varnel.json"
                                                     : "\"language\" in varnel.json, from version 3 on";
    // An empty result means there is nothing to advise: the language is declared already, or there
    // is too little text for it to matter. Without a language, the switch is left for the message
    // at the end, which needs `Why` to be filled in.
    switch (language.Origin) {
    case TOrigin::Manifest:
    case TOrigin::TooLittleText:
        return {};
    case TOrigin::Pages:
        return "language: " + language.Tag + ", from the pages' lang attributes; declare it to be sure (" + declare +
               ")";
    case TOrigin::Guessed:
        return "language: " + language.Tag + ", guessed from the pages; declare it to be sure (" + declare + ")";
    case TOrigin::None:
        break;
    }
    return "language: none, " + language.Why + "; search finds only the words as written. Declare it (" + declare +
           ") so that it finds their other forms";
}

}  // namespace Varnel::Language
