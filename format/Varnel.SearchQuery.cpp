/*
 * Turns the text of a search into groups of terms to find and a list of terms to leave out, or
 * throws when a limit is passed. Parse checks the byte length, has Tokens cut the text and note
 * the operators on each piece, then splits each piece with Words::ForEachWord to get normal forms.
 * An OR makes no term of its own: it sets a flag that lets the next required term join the last
 * group instead of opening one. Duplicates go before the terms are counted, so the limit applies
 * to what remains.
 */
#include "Varnel.SearchQuery.hpp"

#include "Varnel.Words.hpp"

#include <algorithm>

namespace Varnel::SearchQuery {

namespace {

std::string Describe(EQueryError::TKind kind, std::size_t limit, std::size_t found)
{
    switch (kind) {
    case EQueryError::TKind::TooLong:
        return "A search may be at most " + std::to_string(limit) + " bytes long; this one has " +
               std::to_string(found);
    case EQueryError::TKind::TooManyTerms:
        return "A search may have at most " + std::to_string(limit) + " different words and phrases; this one has " +
               std::to_string(found);
    case EQueryError::TKind::PhraseTooLong:
        return "A phrase may have at most " + std::to_string(limit) + " words; one in this search has " +
               std::to_string(found);
    }
    return {};
}

// The length of the white space at the start of `text`: ASCII white space
// and the ideographic space that text without spaces between words uses.
std::size_t SpaceAt(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r')
        return 1;
    // U+3000 takes three bytes in UTF-8, hence the 3.
    return text.starts_with("\u3000") ? 3 : 0;
}

bool StartsWithTitle(std::string_view text)
{
    constexpr std::string_view Title = "title:";
    if (text.size() < Title.size())
        return false;
    // Only A to Z are folded, so "Title:" and "TITLE:" count too, while the constant itself has to
    // stay in lower case.
    for (std::size_t i = 0; i < Title.size(); ++i)
        if ((text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]) != Title[i])
            return false;
    return true;
}

// One piece of the query with its operators taken off. Text points into the string given to Parse,
// so a token must not outlive it.
struct TToken {
    std::string_view Text;
    bool Quoted = false, Excluded = false, TitleOnly = false, Star = false;
    bool Or = false;
};

std::vector<TToken> Tokens(std::string_view text)
{
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t space = SpaceAt(text.substr(i)); space > 0) {
            i += space;
            continue;
        }
        TToken token;
        // A '-' before a blank or at the very end is no operator; it stays as text, which holds no
        // word and is dropped in Parse.
        if (text[i] == '-' && i + 1 < text.size() && SpaceAt(text.substr(i + 1)) == 0) {
            token.Excluded = true;
            ++i;
        }
        // Looked for after the '-', so "-title:word" sets both flags; in "title:-word" the '-' is
        // merely part of the text.
        if (StartsWithTitle(text.substr(i))) {
            token.TitleOnly = true;
            i += 6;
        }
        if (i < text.size() && text[i] == '"') {
            // Without a closing quote the phrase runs to the end of the text; i then lands one
            // past the end, which still stops the loop.
            const std::size_t close = std::min(text.find('"', i + 1), text.size());
            token.Text = text.substr(i + 1, close - i - 1);
            token.Quoted = true;
            i = close + 1;
        } else {
            const std::size_t begin = i;
            // A quote ends the piece as a blank does: ab"c d" gives ab and then the phrase.
            while (i < text.size() && text[i] != '"' && SpaceAt(text.substr(i)) == 0)
                ++i;
            token.Text = text.substr(begin, i - begin);
            if (token.Text.ends_with('*')) {
                token.Star = true;
                token.Text.remove_suffix(1);
            }
            // Only a bare, upper-case OR joins; "or", a quoted "OR" and "-OR" are searched as
            // words.
            token.Or = token.Text == "OR" && !token.Excluded && !token.TitleOnly && !token.Star;
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

EQueryError::EQueryError(TKind kind, std::size_t limit, std::size_t found)
    : std::runtime_error(Describe(kind, limit, found)), FKind(kind), FLimit(limit), FFound(found)
{
}

TQuery Parse(std::string_view text, bool asTyped)
{
    if (text.size() > MaxQueryBytes)
        throw EQueryError(EQueryError::TKind::TooLong, MaxQueryBytes, text.size());
    const std::vector<TToken> tokens = Tokens(text);
    TQuery query;
    bool joining = false;  // an OR came after the last term
    for (const TToken& token : tokens) {
        if (token.Or) {
            // An OR with no required term before it has nothing to join and is ignored. Otherwise
            // "a b OR c" gives the groups {a} and {b, c}.
            joining = !query.Required.empty();
            continue;
        }
        TTerm term;
        Words::ForEachWord(token.Text,
                           [&](std::size_t, std::size_t, std::string_view normal) { term.Words.emplace_back(normal); });
        // The joining flag is left as it was, so in "a OR - b" the lone '-' is skipped and b still
        // joins a.
        if (term.Words.empty())
            continue;
        if (term.Words.size() > MaxPhraseWords)
            throw EQueryError(EQueryError::TKind::PhraseTooLong, MaxPhraseWords, term.Words.size());
        // Unquoted text such as "foo-bar" splits into two words and so becomes a phrase as well.
        term.Phrase = token.Quoted || term.Words.size() > 1;
        term.TitleOnly = token.TitleOnly;
        // An empty form, from a word too long to search, must not become a prefix, since every
        // word begins with the empty string.
        const bool word = !term.Phrase && !term.Words[0].empty();
        term.Prefix = word && token.Star;
        // A word to leave out is left out in its forms alone: as the words
        // a letter or two just typed begins, it would hide most pages.
        term.AsTyped = word && asTyped && !token.Star && !token.Excluded;
        if (token.Excluded) {
            query.Excluded.push_back(std::move(term));
        } else if (joining) {
            query.Required.back().push_back(std::move(term));
        } else {
            query.Required.push_back({std::move(term)});
        }
        joining = false;
    }

    // A term given twice asks for nothing more than once.
    for (auto& group : query.Required) {
        // Terms are sorted inside each group before the groups are compared, so "a OR b b OR a"
        // leaves the single group {a, b}.
        std::sort(group.begin(), group.end());
        group.erase(std::unique(group.begin(), group.end()), group.end());
    }
    std::sort(query.Required.begin(), query.Required.end());
    query.Required.erase(std::unique(query.Required.begin(), query.Required.end()), query.Required.end());
    std::sort(query.Excluded.begin(), query.Excluded.end());
    query.Excluded.erase(std::unique(query.Excluded.begin(), query.Excluded.end()), query.Excluded.end());

    std::size_t terms = query.Excluded.size();
    for (const auto& group : query.Required)
        terms += group.size();
    if (terms > MaxTerms)
        throw EQueryError(EQueryError::TKind::TooManyTerms, MaxTerms, terms);
    return query;
}

}  // namespace Varnel::SearchQuery
