/*
 * Joins the parts of the search engine behind the builder and the index. The builder hands pages
 * to an index writer; the index answers from a reader over the finished bytes. Search parses the
 * query, plans it against the index, walks the pages for the best ones, then walks those again to
 * collect where the words stand. SearchAsTyped merges such a search with the pages whose titles
 * begin with the typed text.
 */
#include "Varnel.SearchIndex.hpp"

#include "Varnel.IndexCheck.hpp"
#include "Varnel.IndexReader.hpp"
#include "Varnel.IndexWriter.hpp"
#include "Varnel.Matcher.hpp"
#include "Varnel.QueryPlan.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.SearchQuery.hpp"
#include "Varnel.TopPages.hpp"

#include <algorithm>

namespace Varnel::SearchIndex {

using SearchLayout::Damaged;

TSearchIndexBuilder::TSearchIndexBuilder(std::string_view language)
    : FWriter(std::make_unique<IndexWriter::TIndexWriter>(language))
{
}

// Defined here because the header only declares TIndexWriter, and a unique_ptr needs the whole
// type to destroy it.
TSearchIndexBuilder::~TSearchIndexBuilder() = default;

void TSearchIndexBuilder::AddPage(const std::string& address, const std::string& title, std::string_view text)
{
    FWriter->AddPage(address, title, IndexWriter::TIndexWriter::Split(title, text));
}

void TSearchIndexBuilder::AddPage(const std::string& address, const std::string& title, const TPageWords& words)
{
    FWriter->AddPage(address, title, words);
}

TPageWords TSearchIndexBuilder::Split(const std::string& title, std::string_view text)
{
    return IndexWriter::TIndexWriter::Split(title, text);
}

std::string TSearchIndexBuilder::Build() { return FWriter->Build(); }

TSearchIndex::TSearchIndex(std::string bytes)
{
    // The string gets its lasting place before a view of it is taken: moving a short string moves
    // its characters too, which would leave an earlier view dangling.
    const auto owned = std::make_shared<const std::string>(std::move(bytes));
    FReader = std::make_unique<IndexReader::TIndexReader>(owned, *owned);
}

TSearchIndex::TSearchIndex(std::shared_ptr<const void> keeper, std::string_view bytes)
    : FReader(std::make_unique<IndexReader::TIndexReader>(std::move(keeper), bytes))
{
}

// An index that has been moved from has no reader left, and may only be assigned to or destroyed.
TSearchIndex::TSearchIndex(TSearchIndex&&) noexcept = default;
TSearchIndex& TSearchIndex::operator=(TSearchIndex&&) noexcept = default;
TSearchIndex::~TSearchIndex() = default;

std::uint32_t TSearchIndex::PageCount() const { return FReader->Pages; }
std::uint32_t TSearchIndex::WordCount() const { return FReader->WordCount; }
std::string_view TSearchIndex::Language() const { return FReader->Language; }
std::uint32_t TSearchIndex::Layout() const { return FReader->Layout; }

TPageInfo TSearchIndex::Page(std::uint32_t page) const
{
    // Pages count from 0. A number out of range is the caller's mistake, so it does not raise the
    // error for a damaged index.
    if (page >= FReader->Pages)
        throw std::out_of_range("No page " + std::to_string(page) + " in the search index");
    return {FReader->PageString(page, SearchLayout::AtAddress), FReader->PageString(page, SearchLayout::AtTitle)};
}

void TSearchIndex::CheckAll() const { IndexCheck::CheckAll(*FReader); }

std::vector<TResult> TSearchIndex::Search(std::string_view text, std::size_t limit, const TSearchOptions& options) const
{
    // Parsed before the limit is looked at, so a query beyond the language's limits raises even
    // when no results are wanted.
    const SearchQuery::TQuery query = SearchQuery::Parse(text, options.AsTyped);
    if (limit == 0)
        return {};
    const IndexReader::TIndexReader& index = *FReader;
    try {
        const QueryPlan::TPlan plan = QueryPlan::PlanOf(index, query);
        if (plan.Empty)
            return {};
        std::vector<Matcher::TGroup> groups;
        for (const auto& ways : plan.Required)
            groups.emplace_back(index, ways);
        std::vector<Matcher::TAlternative> excluded;
        for (const QueryPlan::TWay& way : plan.Excluded)
            excluded.emplace_back(index, way);

        std::vector<TResult> best;
        for (const TopPages::TFound& found : TopPages::BestPages(groups, excluded, limit))
            best.push_back({found.Page, found.Score, found.TitleHoldsAll, {}});
        // Where the words are on the pages found, for their snippets: a
        // second walk, to those pages alone.
        std::sort(best.begin(), best.end(), [](const TResult& a, const TResult& b) { return a.Page < b.Page; });
        // Fresh groups, since BestPages has already moved the first ones along. NextAtLeast takes
        // them forward through the pages, hence the sort by page above.
        std::vector<Matcher::TGroup> again;
        for (const auto& ways : plan.Required)
            again.emplace_back(index, ways);
        for (TResult& result : best) {
            for (Matcher::TGroup& group : again) {
                group.NextAtLeast(result.Page);
                group.Matches(result.Page, result.Matches);
            }
            // Each group added its own matches, so they are put in page order before the cut: 4
            // and 20 from one group and 7 from another become 4, 7, 20, and those kept are the
            // earliest.
            std::sort(result.Matches.begin(), result.Matches.end(),
                      [](const TMatch& a, const TMatch& b) { return a.Position < b.Position; });
            if (result.Matches.size() > Matcher::MatchesKept)
                result.Matches.resize(Matcher::MatchesKept);
        }
        // Restores the ranking that the sort by page undid.
        std::sort(best.begin(), best.end(), TopPages::Better<TResult>);
        return best;
    } catch (const BitCoding::EBitCodingError& e) {
        // Damaged must not return, as no value is returned after it.
        Damaged(e.what());
    }
}

std::vector<std::uint32_t> TSearchIndex::TitlesStartingWith(std::string_view typed, std::size_t limit) const
{
    // Search leaves this check to Parse, which is not called here.
    if (typed.size() > SearchQuery::MaxQueryBytes)
        throw SearchQuery::EQueryError(SearchQuery::EQueryError::TKind::TooLong, SearchQuery::MaxQueryBytes,
                                       typed.size());
    try {
        return FReader->TitlesStartingWith(SearchLayout::TitleKey(typed), limit);
    } catch (const BitCoding::EBitCodingError& e) {
        Damaged(e.what());
    }
}

TTypedSearch SearchAsTyped(const TSearchIndex& index, std::string_view typed, std::size_t limit)
{
    TTypedSearch found;
    for (const std::uint32_t page : index.TitlesStartingWith(typed, std::min(SuggestionCount, limit)))
        found.Titles.push_back({page, 0, false, {}});
    // One more than can be listed says whether the list is cut.
    for (TResult& result : index.Search(typed, limit + 1, {.AsTyped = true})) {
        // A page already listed by its title keeps its place there and gains its score and
        // matches, instead of appearing twice.
        const auto title = std::find_if(found.Titles.begin(), found.Titles.end(),
                                        [&](const TResult& listed) { return listed.Page == result.Page; });
        if (title != found.Titles.end())
            *title = std::move(result);
        else
            found.Hits.push_back(std::move(result));
    }
    // With a limit of 200, 5 titles and 201 results, 3 of them among the titles, 198 hits remain;
    // 203 is over the limit, so the hits are cut to 195. There are never more titles than `limit`,
    // so the subtraction cannot wrap.
    if (found.Titles.size() + found.Hits.size() > limit) {
        found.Hits.resize(limit - found.Titles.size());
        found.More = true;
    }
    return found;
}

}  // namespace Varnel::SearchIndex
