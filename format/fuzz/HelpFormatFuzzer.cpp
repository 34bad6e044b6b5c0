// The readers a help file reaches: any bytes are a manifest that reads or is
// refused with EManifestError (and whose essentials read whenever it does), a
// search index that loads and answers queries or is refused with
// ESearchIndexError, a page that scans and passes or fails the bounds,
// sources the checks judge. And an index built from any text finds every
// word of it again.
#include "Varnel.Checks.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.PageBounds.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.Words.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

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
    for (const SearchIndex::TResult& result : index.Search(query, 10)) {
        if (result.Page >= index.PageCount())
            std::abort();
        index.Page(result.Page);
    }
}

void HostileIndex(FuzzedDataProvider& data)
{
    const std::string query = data.ConsumeRandomLengthString(32);
    try {
        const SearchIndex::TSearchIndex index(data.ConsumeRemainingBytesAsString());
        Query(index, query);
    } catch (const SearchIndex::ESearchIndexError&) {
    }
}

// Pages from the input, indexed and read back: each word of a page must find it.
void RoundTrip(FuzzedDataProvider& data)
{
    SearchIndex::TSearchIndexBuilder builder;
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
            bool found = false;
            for (const SearchIndex::TResult& result : index.Search("\"" + std::string(normal) + "\"", texts.size()))
                found = found || result.Page == page;
            if (!found)
                std::abort();
        });
}

// A help file's sources: the checks report what is wrong, whatever it is.
void CheckSources(FuzzedDataProvider& data)
{
    std::vector<Checks::TEntry> entries;
    for (const char* name : {"varnel.json", "index.html", "a/b.html", "s.css"})
        entries.push_back({name, data.ConsumeRandomLengthString(512), {}});
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources);
    for (const Checks::TProblem& problem : findings.Problems)
        if (problem.Message.empty() || problem.Line < 0)
            std::abort();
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
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Built);
    for (const Checks::TProblem& problem : findings.Problems)
        if (problem.Message.empty() || problem.Line < 0)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange(0, 5)) {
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
    default:
        CheckEntries(data);
        break;
    }
    return 0;
}
