#include "ArchiveNavigation.hpp"

#include "Varnel.HelpFile.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchQuery.hpp"
#include "Varnel.Snippets.hpp"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <mutex>
#include <optional>

namespace Brivex {

namespace {

// Written the instance's one way to standard error (WindowModule.cpp).
Q_LOGGING_CATEGORY(NavigationLog, "varnel.brivex.navigation")

namespace Format = Varnel;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// The start page, the only contents entry of a file without contents data.
TContentsEntry StartPageEntry(const Format::HelpFile::THelpFile& file)
{
    return {Text(file.Title()), Text(file.Start()), {}};
}

// A file whose navigation data the format reader refuses (the viewer still
// shows its pages): its start page is the only entry.
class TStartPageOnly : public IHelpNavigation {
public:
    explicit TStartPageOnly(const Format::HelpFile::THelpFile& file) : FContents{StartPageEntry(file)} {}
    const std::vector<TContentsEntry>& Contents() const override { return FContents; }
    const std::vector<TIndexEntry>& Index() const override { return FIndex; }
    bool CanSearch() const override { return false; }
    TSearchResults Search(const QString&, std::size_t) const override { return {}; }

private:
    std::vector<TContentsEntry> FContents;
    std::vector<TIndexEntry> FIndex;
};

// The words and the quoted phrases of a query, to mark on a page: what the
// query asks for, without its operators (OR, -word, title:, word*). A word
// left out is not marked.
QStringList HighlightsOf(const QString& query)
{
    QStringList highlights;
    const QStringList parts = query.split('"');
    bool excluded = false;  // the phrase that comes next is left out
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 1) {
            if (const QString phrase = parts[i].simplified(); !phrase.isEmpty() && !excluded)
                highlights.append(phrase);
            continue;
        }
        QStringList words = parts[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        excluded = !parts[i].isEmpty() && !parts[i].back().isSpace() && !words.isEmpty() &&
                   (words.back() == "-" || words.back().compare("-title:", Qt::CaseInsensitive) == 0);
        for (QString word : words) {
            if (word == "OR" || word.startsWith('-'))
                continue;
            if (word.startsWith("title:", Qt::CaseInsensitive))
                word.remove(0, 6);
            while (word.endsWith('*'))
                word.chop(1);
            if (!word.isEmpty())
                highlights.append(word);
        }
    }
    return highlights;
}

// A query beyond a limit of the query language, in the user's words.
QString RefusalOf(const Format::SearchQuery::EQueryError& e)
{
    using TKind = Format::SearchQuery::EQueryError::TKind;
    const int limit = int(e.Limit()), found = int(e.Found());
    switch (e.Kind()) {
    case TKind::TooLong:
        return QCoreApplication::translate("Brivex::ArchiveNavigation",
                                           "This search is too long: %1 bytes, of at most %2.")
            .arg(found)
            .arg(limit);
    case TKind::TooManyTerms:
        return QCoreApplication::translate("Brivex::ArchiveNavigation",
                                           "This search has %1 different words and phrases; search for at most %2.")
            .arg(found)
            .arg(limit);
    case TKind::PhraseTooLong:
        return QCoreApplication::translate("Brivex::ArchiveNavigation",
                                           "A phrase in this search has %1 words; a phrase may have at most %2.")
            .arg(found)
            .arg(limit);
    }
    return QString::fromUtf8(e.what());
}

// Contents, index and search from the help file's manifest and search index.
class TFormatNavigation : public IHelpNavigation {
    Q_DECLARE_TR_FUNCTIONS(Brivex::ArchiveNavigation)

public:
    explicit TFormatNavigation(const Format::HelpFile::THelpFile& file) : FFile(file)
    {
        const Format::Manifest::TManifest& manifest = FFile.Manifest();
        if (manifest.Contents.empty())
            FContents.push_back(StartPageEntry(FFile));
        else
            FContents = Convert(manifest.Contents);
        for (const auto& entry : manifest.Index) {
            AddKeyword(Text(entry.Keyword), entry.Addresses);
            for (const auto& sub : entry.SubKeywords)
                AddKeyword(Text(entry.Keyword) + ", " + Text(sub.Keyword), sub.Addresses);
        }
        FCanSearch = FFile.Archive().Contains(Format::SearchIndex::SearchEntry);
    }

    const std::vector<TContentsEntry>& Contents() const override { return FContents; }
    const std::vector<TIndexEntry>& Index() const override { return FIndex; }
    bool CanSearch() const override { return FCanSearch; }

    void PrepareSearch() const override
    {
        const std::lock_guard lock(FSearchLock);
        if (!FCanSearch || FIndexLoaded)
            return;
        FIndexLoaded = true;
        try {
            FSearchIndex = FFile.LoadSearchIndex();
        } catch (const std::exception& e) {
            // A damaged index costs the file its search, nothing more.
            FProblem = tr("The search index of this help file is damaged, so search is not available: %1")
                           .arg(QString::fromUtf8(e.what()));
            qCWarning(NavigationLog).noquote() << QString::fromStdString(FFile.Archive().Path()) + ": " + e.what();
        }
    }

    TSearchResults Search(const QString& query, std::size_t limit) const override
    {
        return SearchWithSnippets(query, limit, Format::Snippets::SnippetsShown);
    }

    TSearchResults SearchWithSnippets(const QString& query, std::size_t limit, std::size_t snippets) const override
    {
        PrepareSearch();
        TSearchResults results;
        if (!FSearchIndex) {
            results.Problem = FProblem.isEmpty() ? tr("This help file has no search index.") : FProblem;
            return results;
        }
        results.Highlights = HighlightsOf(query);
        const QByteArray utf8 = query.toUtf8();
        const std::string_view text(utf8.constData(), std::size_t(utf8.size()));
        try {
            const Format::SearchIndex::TTypedSearch found = Format::SearchIndex::SearchAsTyped(*FSearchIndex, text,
                                                                                               limit);
            // The suggestions first, as the tab lists them.
            std::size_t listed = 0;
            for (const auto& [pages, into] :
                 {std::pair{&found.Titles, &results.Suggestions}, std::pair{&found.Hits, &results.Hits}})
                for (const Format::SearchIndex::TResult& result : *pages) {
                    TSearchHit hit = HitOf(result);
                    if (listed++ < snippets)
                        AddSnippet(hit, result);
                    into->push_back(std::move(hit));
                }
            results.More = found.More;
        } catch (const Format::SearchQuery::EQueryError& e) {
            results.Suggestions.clear();
            results.Refusal = RefusalOf(e);
        }
        return results;
    }

private:
    // A page found, named by its title: the one its <title> gives, else its
    // contents entry's; its address only for a page that has neither.
    TSearchHit HitOf(const Format::SearchIndex::TResult& result) const
    {
        const Format::SearchIndex::TPageInfo page = FSearchIndex->Page(result.Page);
        const QString address = Text(page.Address);
        const QString title = page.Title.empty() ? FTitles.value(address, address) : Text(page.Title);
        return {title, address, {}, {}, result.TitleHoldsAll, result.Score};
    }

    std::vector<TContentsEntry> Convert(const std::vector<Format::Manifest::TContentsEntry>& entries)
    {
        std::vector<TContentsEntry> converted;
        converted.reserve(entries.size());
        for (const auto& entry : entries) {
            TContentsEntry added{Text(entry.Title), Text(entry.Address), {}};
            // An entry's title before its children's: a page is named by its own entry.
            if (!added.Address.isEmpty())
                for (const QString& key : {added.Address, SplitAddress(added.Address).Page})
                    if (!FTitles.contains(key))
                        FTitles.insert(key, added.Title);
            added.Children = Convert(entry.Children);
            converted.push_back(std::move(added));
        }
        return converted;
    }

    void AddKeyword(const QString& keyword, const std::vector<std::string>& addresses)
    {
        TIndexEntry entry{keyword, {}};
        for (const std::string& address : addresses) {
            const QString target = Text(address);
            entry.Targets.push_back({FTitles.value(target, FTitles.value(SplitAddress(target).Page, target)), target});
        }
        FIndex.push_back(std::move(entry));
    }

    void AddSnippet(TSearchHit& hit, const Format::SearchIndex::TResult& found) const
    {
        try {
            const std::string html = FFile.Archive().Read(SplitAddress(hit.Address).Page.toStdString());
            const Format::Snippets::TSnippet snippet = Format::Snippets::MakeSnippet(Format::Page::Scan(html), found);
            hit.Snippet = Text(snippet.Text);
            for (const auto& [begin, end] : snippet.Highlights) {
                if (begin > end || end > snippet.Text.size())
                    continue;
                // Byte ranges in UTF-8 to ranges in the snippet's own characters.
                const qsizetype start = Text(std::string_view(snippet.Text).substr(0, begin)).size();
                hit.Marks.emplace_back(start, Text(std::string_view(snippet.Text).substr(begin, end - begin)).size());
            }
        } catch (const std::exception&) {
            // A page that cannot be read shows its title alone; opening it says why.
        }
    }

    const Format::HelpFile::THelpFile& FFile;
    std::vector<TContentsEntry> FContents;
    std::vector<TIndexEntry> FIndex;
    QHash<QString, QString> FTitles;  // address, and page, to its first title in the contents
    bool FCanSearch = false;
    mutable std::mutex FSearchLock;  // the search index, loaded on the search's thread
    mutable bool FIndexLoaded = false;
    mutable std::optional<Format::SearchIndex::TSearchIndex> FSearchIndex;
    mutable QString FProblem;
};

}  // namespace

std::unique_ptr<IHelpNavigation> NavigationOf(const Format::HelpFile::THelpFile& file)
{
    try {
        return std::make_unique<TFormatNavigation>(file);
    } catch (const std::exception& e) {
        // The pages were readable, so the window shows them without the navigation data.
        qCWarning(NavigationLog).noquote() << QString::fromStdString(file.Archive().Path()) + ": " + e.what();
        return std::make_unique<TStartPageOnly>(file);
    }
}

}  // namespace Brivex
