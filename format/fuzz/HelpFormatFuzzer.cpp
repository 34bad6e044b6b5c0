// The readers a help file reaches: any bytes are a manifest that reads or is
// refused with EManifestError (and whose essentials read whenever it does), a
// search index (either layout) that loads and answers queries, suggestions
// and the whole check or is refused with ESearchIndexError, a page that scans
// and passes or fails the bounds, sources the checks judge, a page table and
// group that read within their bounds or are refused with EPageGroupError, as
// is a list of words and the codes of a group. Any query is
// answered or refused with EQueryError. And an index built from any text
// finds every word of it again.
#include "QueryAnswers.hpp"
#include "Varnel.Checks.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.PageBounds.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.PageWords.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.SearchQuery.hpp"
#include "Varnel.Words.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Varnel;

namespace {

void ReadManifest(const std::string& bytes)
{
    std::optional<Manifest::TManifest> essentials;
    try {
        essentials = Manifest::ParseEssentials(bytes);
    } catch (const Manifest::EManifestError&) {
    }
    try {
        const Manifest::TManifest m = Manifest::Parse(bytes);
        if (m.Title.empty() || m.Start.empty() || m.Version < 1 || m.Version > Manifest::NewestVersion)
            std::abort();
        // What reads whole shows, with the same title, start and contexts.
        if (!essentials || essentials->Title != m.Title || essentials->Start != m.Start ||
            essentials->Contexts != m.Contexts)
            std::abort();
    } catch (const Manifest::EManifestError&) {
    }
}

void Query(const SearchIndex::TSearchIndex& index, const std::string& query)
{
    try {
        FuzzQueries::SearchEveryWay(index, query);
    } catch (const SearchQuery::EQueryError&) {
    }
    FuzzQueries::TitlesStartingWith(index, query);
}

void HostileIndex(FuzzedDataProvider& data)
{
    const std::string query = data.ConsumeRandomLengthString(32);
    try {
        const SearchIndex::TSearchIndex index(data.ConsumeRemainingBytesAsString());
        Query(index, query);
        index.CheckAll();
    } catch (const SearchIndex::ESearchIndexError&) {
    }
}

// Any query on a sound index, with any operators, is answered or refused
// for a limit, its results the pages of the index.
void AnyQuery(FuzzedDataProvider& data)
{
    static const SearchIndex::TSearchIndex index = [] {
        SearchIndex::TSearchIndexBuilder builder("en");
        builder.AddPage("a.html", "Printing windows", "Printing windows\nThe main window prints pages; an e-mail.");
        builder.AddPage("b.html", "ヘルプ", "ヘルプ\nヘルプへようこそ. Windows and anchors, printed.");
        builder.AddPage("c.html", "Café", "Café\nStraße, café, window; \"quoted\" -minus title: OR or.");
        return SearchIndex::TSearchIndex(builder.Build());
    }();
    Query(index, data.ConsumeRemainingBytesAsString());
}

// Pages from the input, indexed and read back: each word of a page must find it.
void RoundTrip(FuzzedDataProvider& data)
{
    SearchIndex::TSearchIndexBuilder builder(data.ConsumeBool() ? "en" : "");
    std::vector<std::string> texts;
    while (data.remaining_bytes() > 0 && texts.size() < 4) {
        texts.push_back(data.ConsumeRandomLengthString(256));
        builder.AddPage("p" + std::to_string(texts.size()) + ".html", "", "\n" + texts.back());
    }
    const SearchIndex::TSearchIndex index(builder.Build());
    for (std::size_t page = 0; page < texts.size(); ++page)
        Words::ForEachWord(texts[page], [&](std::size_t, std::size_t, std::string_view normal) {
            if (normal.empty())
                return;
            // A word of a script without spaces may split otherwise alone
            // than inside its run: only a word a query reads as itself is sought.
            std::vector<std::string> asQuery;
            Words::ForEachWord(normal, [&](std::size_t, std::size_t, std::string_view w) { asQuery.emplace_back(w); });
            if (asQuery != std::vector<std::string>{std::string(normal)})
                return;
            bool found = false;
            for (const SearchIndex::TResult& result : index.Search("\"" + std::string(normal) + "\"", texts.size()))
                found = found || result.Page == page;
            if (!found)
                std::abort();
        });
}

// Whatever the checks find is reported as a message on a line.
void RequireSoundFindings(const std::vector<Checks::TEntry>& entries, Checks::TMode mode)
{
    const Checks::TFindings findings = Checks::Check(entries, mode);
    for (const Checks::TProblem& problem : findings.Problems)
        if (problem.Message.empty() || problem.Line < 0)
            std::abort();
}

// A help file's sources: the checks report what is wrong, whatever it is.
void CheckSources(FuzzedDataProvider& data)
{
    std::vector<Checks::TEntry> entries;
    for (const char* name : {"varnel.json", "index.html", "a/b.html", "s.css"})
        entries.push_back({name, data.ConsumeRandomLengthString(512), {}});
    RequireSoundFindings(entries, Checks::TMode::Sources);
}

// A built file's entries under names the input picks, so that one name may
// come twice or differ from another only in how readers spell it.
void CheckEntries(FuzzedDataProvider& data)
{
    static const std::string_view names[] = {"varnel.json", "index.html", "./index.html",
                                             "a/b.html",    "a//b.html",  SearchIndex::SearchEntry};
    std::vector<Checks::TEntry> entries;
    const auto count = data.ConsumeIntegralInRange<std::size_t>(1, 8);
    for (std::size_t i = 0; i < count && data.remaining_bytes() > 0; ++i) {
        const std::string_view name = names[data.ConsumeIntegralInRange<std::size_t>(0, std::size(names) - 1)];
        entries.push_back({std::string(name), data.ConsumeRandomLengthString(512), {}});
    }
    RequireSoundFindings(entries, Checks::TMode::Built);
}

// A version-4 file's page table and a group: what a table lets through
// stays inside its groups, and a group decompresses to exactly what the table
// says or is refused.
void PageTableAndGroup(FuzzedDataProvider& data)
{
    constexpr std::uint64_t Bound = 1 << 16;
    const std::string group = data.ConsumeRandomLengthString(4096);
    try {
        const PageGroups::TPageTable table(data.ConsumeRemainingBytesAsString(), Bound, Bound);
        for (const PageGroups::TGroupedPage& page : table.Pages())
            if (page.Group >= table.Groups() || page.Offset + page.Size > table.GroupSize(page.Group) ||
                table.Find(page.Name) != &page)
                std::abort();
        if (table.Groups() > 0 && PageGroups::Decompress(group, table.GroupSize(0)).size() != table.GroupSize(0))
            std::abort();
    } catch (const PageGroups::EPageGroupError&) {
    }
}

// Any list of words and codes decode to exactly the size asked, or are
// refused; decoded as far as a page first, they make the same text as far
// as they go; any pages coded against their own runs decode as they were.
void WordCoding(FuzzedDataProvider& data)
{
    if (data.ConsumeBool()) {
        const std::string list = data.ConsumeRandomLengthString(4096);
        const auto size = data.ConsumeIntegralInRange<std::uint64_t>(0, 1 << 16);
        const auto first = data.ConsumeIntegralInRange<std::uint64_t>(0, size);
        const std::string coded = data.ConsumeRemainingBytesAsString();
        std::optional<PageWords::TWords> words;
        try {
            words.emplace(list);
        } catch (const PageWords::EPageWordsError&) {
            return;
        }
        std::optional<std::string> whole;
        try {
            whole = words->Decode(coded, size);
            if (whole->size() != size)
                std::abort();
        } catch (const PageWords::EPageWordsError&) {
        }
        try {
            PageWords::TDecoding part(*words, coded, size);
            const std::string begun(part.Through(first));
            if (begun.size() < first || (whole && (!whole->starts_with(begun) || part.Through(size) != *whole)))
                std::abort();
        } catch (const PageWords::EPageWordsError&) {
            if (whole)
                std::abort();  // what decodes whole decodes in parts
        }
        return;
    }
    std::vector<std::string> pages;
    while (data.remaining_bytes() > 0 && pages.size() < 8)
        pages.push_back(data.ConsumeRandomLengthString(1024));
    PageWords::TRunCounts counts;
    std::string whole;
    for (const std::string& page : pages) {
        PageWords::CountRuns(page, counts);
        whole += page;
    }
    const PageWords::TCoder coder(counts);
    const std::string coded = coder.Code(std::vector<std::string_view>(pages.begin(), pages.end()));
    if (coded.size() > PageWords::CodedBound(whole.size()) ||
        PageWords::TWords(coder.Words()).Decode(coded, whole.size()) != whole)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange(0, 8)) {
    case 0:
        ReadManifest(data.ConsumeRemainingBytesAsString());
        break;
    case 1:
        HostileIndex(data);
        break;
    case 2:
        RoundTrip(data);
        break;
    case 3:
        CheckSources(data);
        break;
    case 4: {
        const std::string page = data.ConsumeRemainingBytesAsString();
        Page::Scan(page);
        PageBounds::PageBeyondLimits(page);
        break;
    }
    case 5:
        AnyQuery(data);
        break;
    case 7:
        PageTableAndGroup(data);
        break;
    case 8:
        WordCoding(data);
        break;
    default:
        CheckEntries(data);
        break;
    }
    return 0;
}
