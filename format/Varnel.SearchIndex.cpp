#include "Varnel.SearchIndex.hpp"

#include "Varnel.Words.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Varnel::SearchIndex {

namespace {

constexpr char Magic[8] = {'V', 'A', 'R', 'N', 'E', 'L', 'S', 'I'};
constexpr std::size_t HeaderSize = 48;
constexpr std::size_t PageRecordSize = 24;
constexpr std::size_t WordRecordSize = 16;
constexpr std::size_t MatchesKept = 8;
// Ranking: BM25 with its usual constants; a match in the title counts double.
constexpr double K1 = 1.2;
constexpr double B = 0.75;
constexpr double TitleWeight = 2.0;

void PutU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void PutVarint(std::string& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads a varint of at most five bytes from `in`, moving past it; false when
// it runs off the end or overflows 32 bits.
bool GetVarint(std::string_view& in, std::uint32_t& value)
{
    value = 0;
    for (int shift = 0, i = 0; i < 5; ++i, shift += 7) {
        if (in.empty())
            return false;
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        if (i == 4 && byte > 0x0F)
            return false;
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool IsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

}  // namespace

// ---- building ---------------------------------------------------------------

struct TSearchIndexBuilder::TData {
    struct TPage {
        std::string Address, Title;
        std::uint32_t Words = 0, TitleWords = 0;
    };
    struct TWord {
        std::string Postings;
        std::uint32_t Pages = 0;
        std::uint32_t LastPage = 0;
    };
    std::vector<TPage> Pages;
    std::unordered_map<std::string, std::uint32_t> Ids;
    std::vector<std::string> Words;
    std::vector<TWord> Postings;
};

TSearchIndexBuilder::TSearchIndexBuilder() : FData(std::make_unique<TData>()) {}
TSearchIndexBuilder::~TSearchIndexBuilder() = default;

void TSearchIndexBuilder::AddPage(const std::string& address, const std::string& title, std::string_view text)
{
    TData& d = *FData;
    const auto page = static_cast<std::uint32_t>(d.Pages.size());
    TData::TPage info{address, title, 0, 0};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> occurrences;  // word, position
    std::uint32_t position = 0;
    Words::ForEachWord(text, [&](std::size_t, std::size_t end, std::string_view normal) {
        if (end <= title.size())
            ++info.TitleWords;
        if (!normal.empty()) {
            auto [found, added] = d.Ids.try_emplace(std::string(normal), static_cast<std::uint32_t>(d.Words.size()));
            if (added) {
                d.Words.emplace_back(normal);
                d.Postings.emplace_back();
            }
            occurrences.emplace_back(found->second, position);
        }
        ++position;
    });
    info.Words = position;
    std::sort(occurrences.begin(), occurrences.end());
    std::string positions;
    for (std::size_t i = 0; i < occurrences.size();) {
        const std::uint32_t word = occurrences[i].first;
        std::size_t j = i;
        positions.clear();
        std::uint32_t previous = 0;
        for (; j < occurrences.size() && occurrences[j].first == word; ++j) {
            PutVarint(positions, occurrences[j].second - previous);
            previous = occurrences[j].second;
        }
        TData::TWord& postings = d.Postings[word];
        PutVarint(postings.Postings, postings.Pages == 0 ? page : page - postings.LastPage);
        PutVarint(postings.Postings, static_cast<std::uint32_t>(j - i));
        PutVarint(postings.Postings, static_cast<std::uint32_t>(positions.size()));
        postings.Postings += positions;
        postings.LastPage = page;
        ++postings.Pages;
        i = j;
    }
    d.Pages.push_back(std::move(info));
}

std::string TSearchIndexBuilder::Build() const
{
    const TData& d = *FData;
    std::vector<std::uint32_t> order(d.Words.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return d.Words[a] < d.Words[b]; });

    std::string strings, pages, words, postings;
    const auto addString = [&](const std::string& text) {
        PutU32(pages, static_cast<std::uint32_t>(strings.size()));
        PutU32(pages, static_cast<std::uint32_t>(text.size()));
        strings += text;
    };
    for (const TData::TPage& page : d.Pages) {
        addString(page.Address);
        addString(page.Title);
        PutU32(pages, page.Words);
        PutU32(pages, page.TitleWords);
    }
    for (const std::uint32_t id : order) {
        PutU32(words, static_cast<std::uint32_t>(strings.size()));
        PutU32(words, static_cast<std::uint32_t>(d.Words[id].size()));
        strings += d.Words[id];
        PutU32(words, static_cast<std::uint32_t>(postings.size()));
        PutU32(words, d.Postings[id].Pages);
        postings += d.Postings[id].Postings;
    }
    const std::size_t total = HeaderSize + strings.size() + pages.size() + words.size() + postings.size();
    if (total > MaxIndexSize || d.Pages.size() > UINT32_MAX)
        throw ESearchIndexError("The search index would take " + std::to_string(total) + " bytes, more than the " +
                                std::to_string(MaxIndexSize) + " it may have");

    std::string out(Magic, sizeof Magic);
    PutU32(out, LayoutVersion);
    PutU32(out, static_cast<std::uint32_t>(d.Pages.size()));
    PutU32(out, static_cast<std::uint32_t>(d.Words.size()));
    PutU32(out, static_cast<std::uint32_t>(strings.size()));
    PutU32(out, static_cast<std::uint32_t>(postings.size()));
    PutU32(out, static_cast<std::uint32_t>(total));
    out.resize(HeaderSize, '\0');  // reserved, zero
    out.reserve(total);
    out += strings;
    out += pages;
    out += words;
    out += postings;
    return out;
}

// ---- reading ----------------------------------------------------------------

namespace {

struct TLayout {
    std::size_t Strings, Pages, Words, Postings, End;
};

TLayout LayoutOf(std::string_view bytes)
{
    const auto refuse = [](const std::string& why) { throw ESearchIndexError("The search index is damaged: " + why); };
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        refuse("it does not begin with the search index header");
    if (GetU32(bytes, 8) != LayoutVersion)
        refuse("its layout version is " + std::to_string(GetU32(bytes, 8)) + ", not " + std::to_string(LayoutVersion));
    const std::uint64_t pages = GetU32(bytes, 12), words = GetU32(bytes, 16), strings = GetU32(bytes, 20),
                        postings = GetU32(bytes, 24), total = GetU32(bytes, 28);
    for (std::size_t at = 32; at < HeaderSize; ++at)
        if (bytes[at] != '\0')
            refuse("its header has reserved bytes that are not zero");
    TLayout layout{};
    layout.Strings = HeaderSize;
    layout.Pages = layout.Strings + strings;
    layout.Words = layout.Pages + pages * PageRecordSize;
    layout.Postings = layout.Words + words * WordRecordSize;
    const std::uint64_t end = layout.Postings + postings;
    if (total != bytes.size() || end != bytes.size())
        refuse("its sections take " + std::to_string(end) + " bytes and its header says " + std::to_string(total) +
               ", but it has " + std::to_string(bytes.size()));
    layout.End = bytes.size();
    return layout;
}

}  // namespace

TSearchIndex::TSearchIndex(std::string bytes) : FBytes(std::move(bytes))
{
    if (FBytes.size() > MaxIndexSize)
        throw ESearchIndexError("The search index is damaged: it is larger than " + std::to_string(MaxIndexSize) +
                                " bytes");
    Check();
}

TSearchIndex::TSearchIndex(TSearchIndex&&) noexcept = default;
TSearchIndex& TSearchIndex::operator=(TSearchIndex&&) noexcept = default;
TSearchIndex::~TSearchIndex() = default;

std::string_view TSearchIndex::String(std::uint32_t offset, std::uint32_t length) const
{
    return std::string_view(FBytes).substr(HeaderSize + offset, length);
}

namespace {

[[noreturn]] void Damaged(const std::string& why) { throw ESearchIndexError("The search index is damaged: " + why); }

}  // namespace

void TSearchIndex::Check()
{
    const std::string_view bytes = FBytes;
    const TLayout layout = LayoutOf(bytes);
    FPageCount = GetU32(bytes, 12);
    FWordCount = GetU32(bytes, 16);
    FPagesAt = layout.Pages;
    FWordsAt = layout.Words;
    FPostingsAt = layout.Postings;
    const std::size_t stringsSize = layout.Pages - layout.Strings;
    const auto checkString = [&](std::size_t record, const char* what, std::uint32_t i) {
        const std::uint64_t offset = GetU32(bytes, record), length = GetU32(bytes, record + 4);
        if (offset + length > stringsSize)
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " lies outside its string table");
        if (!IsUtf8(String(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length))))
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " is not UTF-8");
    };

    std::uint64_t totalWords = 0;
    for (std::uint32_t p = 0; p < FPageCount; ++p) {
        const std::size_t record = layout.Pages + p * PageRecordSize;
        checkString(record, "address of page", p);
        checkString(record + 8, "title of page", p);
        if (GetU32(bytes, record + 20) > GetU32(bytes, record + 16))
            Damaged("page " + std::to_string(p) + " has more title words than words");
        totalWords += GetU32(bytes, record + 16);
    }
    FAverageLength = FPageCount == 0 ? 1.0 : std::max(1.0, static_cast<double>(totalWords) / FPageCount);

    // The words, and where their postings lie: one after the other, from the
    // start of the postings to their end.
    const std::size_t postingsSize = layout.End - layout.Postings;
    std::string_view previousWord;
    std::uint64_t previousOffset = 0;
    for (std::uint32_t w = 0; w < FWordCount; ++w) {
        const std::size_t record = layout.Words + w * WordRecordSize;
        checkString(record, "word", w);
        const std::string_view word = String(GetU32(bytes, record), GetU32(bytes, record + 4));
        if (word.empty() || word.size() > Words::MaxWordBytes || (w > 0 && !(previousWord < word)))
            Damaged("the word " + std::to_string(w) + " is empty, too long or out of order");
        previousWord = word;
        const std::uint64_t offset = GetU32(bytes, record + 8);
        if ((w == 0 && offset != 0) || offset < previousOffset || offset > postingsSize)
            Damaged("the postings of word " + std::to_string(w) + " do not follow those before them");
        previousOffset = offset;
        const std::uint32_t pages = GetU32(bytes, record + 12);
        if (pages == 0 || pages > FPageCount)
            Damaged("word " + std::to_string(w) + " claims " + std::to_string(pages) + " pages");
    }
    if (FWordCount == 0 && postingsSize != 0)
        Damaged("its postings hold bytes that belong to no word");
    FChecked = std::make_unique<std::atomic<bool>[]>(FWordCount);
}

void TSearchIndex::CheckPostings(std::uint32_t w) const
{
    if (FChecked[w].load(std::memory_order_acquire))
        return;
    const std::string_view bytes = FBytes;
    const std::size_t record = FWordsAt + std::size_t{w} * WordRecordSize;
    const std::size_t begin = GetU32(bytes, record + 8);
    const std::size_t end = w + 1 < FWordCount ? GetU32(bytes, record + WordRecordSize + 8)
                                               : bytes.size() - FPostingsAt;
    std::string_view in = bytes.substr(FPostingsAt + begin, end - begin);
    const std::uint32_t pages = GetU32(bytes, record + 12);
    std::uint64_t page = 0;
    for (std::uint32_t i = 0; i < pages; ++i) {
        std::uint32_t delta = 0, count = 0, length = 0;
        if (!GetVarint(in, delta) || !GetVarint(in, count) || !GetVarint(in, length) || length > in.size())
            Damaged("the postings of word " + std::to_string(w) + " run past their end");
        page = i == 0 ? delta : page + delta;
        if ((i > 0 && delta == 0) || page >= FPageCount)
            Damaged("the postings of word " + std::to_string(w) + " name a page out of order or out of range");
        const std::uint32_t words = GetU32(bytes, FPagesAt + static_cast<std::size_t>(page) * PageRecordSize + 16);
        std::string_view positions = in.substr(0, length);
        in.remove_prefix(length);
        std::uint64_t position = 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t step = 0;
            if (!GetVarint(positions, step))
                Damaged("the positions of word " + std::to_string(w) + " run past their end");
            position = k == 0 ? step : position + step;
            if ((k > 0 && step == 0) || position >= words)
                Damaged("the positions of word " + std::to_string(w) + " are out of order or out of range");
        }
        if (count == 0 || !positions.empty())
            Damaged("the positions of word " + std::to_string(w) + " do not match their count");
    }
    if (!in.empty())
        Damaged("the postings of word " + std::to_string(w) + " hold bytes that belong to no page");
    FChecked[w].store(true, std::memory_order_release);
}

void TSearchIndex::CheckAll() const
{
    for (std::uint32_t w = 0; w < FWordCount; ++w)
        CheckPostings(w);
}

TPageInfo TSearchIndex::Page(std::uint32_t page) const
{
    if (page >= FPageCount)
        throw std::out_of_range("No page " + std::to_string(page) + " in the search index");
    const std::size_t record = FPagesAt + std::size_t{page} * PageRecordSize;
    return {String(GetU32(FBytes, record), GetU32(FBytes, record + 4)),
            String(GetU32(FBytes, record + 8), GetU32(FBytes, record + 12))};
}

std::int64_t TSearchIndex::FindWord(std::string_view normal) const
{
    const std::size_t words = FWordsAt;
    std::uint32_t low = 0, high = FWordCount;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::size_t record = words + std::size_t{middle} * WordRecordSize;
        const std::string_view word = String(GetU32(FBytes, record), GetU32(FBytes, record + 4));
        if (word < normal)
            low = middle + 1;
        else if (normal < word)
            high = middle;
        else
            return middle;
    }
    return -1;
}

std::vector<TSearchIndex::TPosting> TSearchIndex::Postings(std::uint32_t word) const
{
    CheckPostings(word);
    const std::size_t record = FWordsAt + std::size_t{word} * WordRecordSize;
    std::string_view in = std::string_view(FBytes).substr(FPostingsAt + GetU32(FBytes, record + 8));
    const std::uint32_t pages = GetU32(FBytes, record + 12);
    std::vector<TPosting> postings;
    postings.reserve(pages);
    std::uint32_t page = 0;
    for (std::uint32_t i = 0; i < pages; ++i) {
        std::uint32_t delta = 0, count = 0, length = 0;
        // Checked above; these cannot fail.
        GetVarint(in, delta);
        GetVarint(in, count);
        GetVarint(in, length);
        page = i == 0 ? delta : page + delta;
        postings.push_back({page, count, in.substr(0, length)});
        in.remove_prefix(length);
    }
    return postings;
}

namespace {

std::vector<std::uint32_t> DecodePositions(std::string_view in, std::uint32_t count)
{
    std::vector<std::uint32_t> positions(count);
    std::uint32_t position = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t step = 0;
        GetVarint(in, step);
        position = k == 0 ? step : position + step;
        positions[k] = position;
    }
    return positions;
}

// A query: words outside quotes each a term, each quoted phrase one term. A
// word that normalises into several (e-mail) is a phrase.
std::vector<std::vector<std::string>> ParseQuery(std::string_view query)
{
    std::vector<std::vector<std::string>> terms;
    bool quoted = false;
    std::size_t start = 0;
    const auto take = [&](std::string_view part, bool phrase) {
        std::vector<std::string> words;
        Words::ForEachWord(part, [&](std::size_t begin, std::size_t end, std::string_view normal) {
            if (!phrase && !words.empty() && begin > 0 && (part[begin - 1] == ' ' || part[begin - 1] == '\t')) {
                terms.push_back(std::move(words));
                words.clear();
            }
            (void)end;
            words.emplace_back(normal);
        });
        if (!words.empty())
            terms.push_back(std::move(words));
    };
    for (std::size_t i = 0; i <= query.size(); ++i) {
        if (i == query.size() || query[i] == '"') {
            take(query.substr(start, i - start), quoted);
            quoted = !quoted;
            start = i + 1;
        }
    }
    return terms;
}

}  // namespace

struct TSearchIndex::TTermHits {
    // Per page holding the term, in page order: where each occurrence starts.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> Pages;
    std::uint32_t Words = 1;
};

std::vector<TResult> TSearchIndex::Search(std::string_view query, std::size_t limit) const
{
    const auto terms = ParseQuery(query);
    if (terms.empty() || limit == 0)
        return {};
    std::vector<TTermHits> hits;
    for (const auto& term : terms) {
        TTermHits termHits;
        termHits.Words = static_cast<std::uint32_t>(term.size());
        std::vector<std::vector<TPosting>> postings;
        for (const std::string& word : term) {
            const std::int64_t id = word.empty() ? -1 : FindWord(word);
            if (id < 0)
                return {};  // a word no page holds: no page holds them all
            postings.push_back(Postings(static_cast<std::uint32_t>(id)));
        }
        // Pages holding every word of the term, then (for a phrase) where the
        // words follow each other.
        std::vector<std::size_t> cursor(postings.size(), 0);
        for (const TPosting& first : postings[0]) {
            bool everywhere = true;
            std::vector<const TPosting*> here{&first};
            for (std::size_t k = 1; k < postings.size() && everywhere; ++k) {
                auto& c = cursor[k];
                while (c < postings[k].size() && postings[k][c].Page < first.Page)
                    ++c;
                everywhere = c < postings[k].size() && postings[k][c].Page == first.Page;
                if (everywhere)
                    here.push_back(&postings[k][c]);
            }
            if (!everywhere)
                continue;
            std::vector<std::uint32_t> starts = DecodePositions(first.Positions, first.Count);
            for (std::size_t k = 1; k < here.size() && !starts.empty(); ++k) {
                const std::vector<std::uint32_t> next = DecodePositions(here[k]->Positions, here[k]->Count);
                std::erase_if(starts, [&](std::uint32_t s) {
                    return !std::binary_search(next.begin(), next.end(), s + static_cast<std::uint32_t>(k));
                });
            }
            if (!starts.empty())
                termHits.Pages.emplace_back(first.Page, std::move(starts));
        }
        hits.push_back(std::move(termHits));
    }

    // Pages every term reaches, scored.
    std::sort(hits.begin(), hits.end(),
              [](const TTermHits& a, const TTermHits& b) { return a.Pages.size() < b.Pages.size(); });
    const std::size_t pagesBase = FPagesAt;
    std::vector<TResult> results;
    std::vector<std::size_t> cursor(hits.size(), 0);
    for (const auto& [page, firstStarts] : hits[0].Pages) {
        std::vector<const std::vector<std::uint32_t>*> starts{&firstStarts};
        for (std::size_t t = 1; t < hits.size(); ++t) {
            auto& c = cursor[t];
            while (c < hits[t].Pages.size() && hits[t].Pages[c].first < page)
                ++c;
            if (c == hits[t].Pages.size() || hits[t].Pages[c].first != page)
                break;
            starts.push_back(&hits[t].Pages[c].second);
        }
        if (starts.size() != hits.size())
            continue;
        const std::size_t record = pagesBase + std::size_t{page} * PageRecordSize;
        const double length = GetU32(FBytes, record + 16);
        const std::uint32_t titleWords = GetU32(FBytes, record + 20);
        TResult result{page, 0.0, {}};
        for (std::size_t t = 0; t < hits.size(); ++t) {
            double frequency = 0;
            for (const std::uint32_t s : *starts[t])
                frequency += s < titleWords ? TitleWeight : 1.0;
            const double n = static_cast<double>(hits[t].Pages.size());
            const double idf = std::log(1.0 + (FPageCount - n + 0.5) / (n + 0.5));
            result.Score += idf * frequency * (K1 + 1) / (frequency + K1 * (1 - B + B * length / FAverageLength));
            for (std::size_t k = 0; k < std::min(starts[t]->size(), MatchesKept); ++k)
                result.Matches.push_back({(*starts[t])[k], hits[t].Words});
        }
        std::sort(result.Matches.begin(), result.Matches.end(),
                  [](const TMatch& a, const TMatch& b) { return a.Position < b.Position; });
        if (result.Matches.size() > MatchesKept)
            result.Matches.resize(MatchesKept);
        results.push_back(std::move(result));
    }
    const std::size_t kept = std::min(limit, results.size());
    std::partial_sort(
        results.begin(), results.begin() + static_cast<std::ptrdiff_t>(kept), results.end(),
        [](const TResult& a, const TResult& b) { return a.Score != b.Score ? a.Score > b.Score : a.Page < b.Page; });
    results.resize(kept);
    return results;
}

TSnippet MakeSnippet(std::string_view text, const TResult& result, std::size_t wordsAround)
{
    std::vector<std::pair<std::size_t, std::size_t>> words;
    Words::ForEachWord(text,
                       [&](std::size_t begin, std::size_t end, std::string_view) { words.emplace_back(begin, end); });
    TSnippet snippet;
    if (words.empty())
        return snippet;
    // The title is shown beside the snippet: quote the body, unless only the
    // title matches.
    const std::size_t titleEnd = text.find('\n');
    std::size_t first = words.size();
    for (const TMatch& match : result.Matches)
        if (match.Position < words.size() && (first == words.size() || words[first].first < titleEnd)) {
            if (first == words.size() || words[match.Position].first > titleEnd)
                first = match.Position;
        }
    if (first == words.size())
        first = 0;
    std::size_t bodyStart = 0;
    while (bodyStart < words.size() && words[bodyStart].first < titleEnd)
        ++bodyStart;
    std::size_t from = first > wordsAround / 2 ? first - wordsAround / 2 : 0;
    if (first >= bodyStart)
        from = std::max(from, bodyStart);
    const std::size_t to = std::min(words.size(), from + 2 * wordsAround) - 1;
    const std::size_t begin = words[from].first, end = words[to].second;
    if (from > 0 && from != bodyStart)
        snippet.Text = "… ";
    const std::size_t shift = snippet.Text.size();
    for (char c : text.substr(begin, end - begin))
        snippet.Text.push_back(c == '\n' ? ' ' : c);
    if (to + 1 < words.size())
        snippet.Text += " …";
    for (const TMatch& match : result.Matches) {
        if (match.Position < from || match.Position > to || match.Words == 0)
            continue;
        const std::size_t last = std::min<std::size_t>(match.Position + match.Words - 1, to);
        snippet.Highlights.emplace_back(words[match.Position].first - begin + shift,
                                        words[last].second - begin + shift);
    }
    return snippet;
}

}  // namespace Varnel::SearchIndex
