// The navigation pane on help files with real navigation data, as the format
// reader gives it: the sample's contents and index, search over a search
// index built here (ranking, phrases, snippets, marks on the page), files
// whose index is missing or damaged, and files whose navigation data the
// reader refuses.
#include "NavigationPane.hpp"
#include "TopicChooser.hpp"
#include "Translations.hpp"
#include "WindowTestSupport.hpp"

#include "Varnel.Checks.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include <map>

namespace Brivex {

using namespace Testing;

namespace {

// The pages with a manifest and the search index the authoring tool would build for them.
TEntries Searchable(const TEntries& pages)
{
    // The manifest names index.html as the start page, so the pages given have to include it.
    TEntries entries{{"varnel.json", R"({"version": 2, "title": "Test Help", "start": "index.html"})"}};
    // Scans keyed by page name, made from the same HTML that goes into the archive, so the index
    // and the pages agree.
    std::map<std::string, Varnel::Page::TScan> scans;
    for (const auto& [name, html] : pages) {
        scans.emplace(name, Varnel::Page::Scan(html));
        entries.emplace_back(name, html);
    }
    entries.emplace_back(std::string(Varnel::SearchIndex::SearchEntry), Varnel::Checks::BuildSearchIndex(scans));
    return entries;
}

}  // namespace

// Runs queries through the pane as a reader would type them, over archives written here with a
// real index, and compares titles, status text, snippets and marks. The last tests turn from
// search to files with refused navigation data and to the sample.
class SearchTabTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    // Keeps the order of the rows, so comparing the result with a list also checks the ranking.
    static QStringList Titles(const TSearchTab& search)
    {
        QStringList titles;
        for (int row = 0; row < search.Results()->count(); ++row)
            titles.append(search.Results()->item(row)->text());
        return titles;
    }
    // Brings the search tab forward, replaces the query and returns when the search has ended, so
    // the caller can read results and status at once. The same window can be asked again and
    // again. The reference lasts as long as the window.
    static TSearchTab& Typed(THelpWindow& window, const QString& query)
    {
        TSearchTab& search = *window.Pane()->Search();
        window.Pane()->setCurrentWidget(&search);
        search.Query()->clear();
        QTest::keyClicks(search.Query(), query);
        // A timeout only warns, and the caller's own comparisons then decide the test.
        if (!QTest::qWaitFor([&] { return !search.Searching(); }))
            qWarning("the search did not finish");
        return search;
    }

private slots:
    void initTestCase()
    {
        // The words are chosen for the queries below: often.html has "zebra" five times in a short
        // text, counting "zebras", and once.html has it once in a long one; phrase.html and
        // apart.html both have "red" and "balloon", but only the first side by side.
        const TEntries pages{
            {"index.html", Page("Start", "<p>Nothing to find here.</p>")},
            {"often.html", Page("Often", "<p>Zebra after zebra: a zebra crossing, zebras and one more zebra.</p>")},
            {"once.html", Page("Once", "<p>Somewhere in a long text about many other animals there is a zebra, "
                                       "then more words about lions, tigers, elephants and giraffes.</p>")},
            {"phrase.html", Page("Phrase", "<p>The red balloon flies away.</p>")},
            {"apart.html", Page("Apart", "<p>A balloon, blue and not red at all.</p>")},
        };
        // HelpFile gives the path, and WriteArchive then writes the whole archive there, with its
        // own manifest and index.
        FHelp = FFixture.HelpFile({});
        const std::string path = FHelp;
        WriteArchive(path, Searchable(pages));
    }
    void init() { TWindowFixture::ForgetUserSettings(); }

    void searchRanksAndMatchesPhrases_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("the page that says it most, first") << "zebra" << QStringList{"Often", "Once"};
        QTest::newRow("without regard to case") << "ZEBRA" << QStringList{"Often", "Once"};
        QTest::newRow("words anywhere on the page") << "red balloon" << QStringList{"Phrase", "Apart"};
        QTest::newRow("a phrase only as written") << "\"red balloon\"" << QStringList{"Phrase"};
        // Two pages have "zebra" and two others "balloon", but none has both.
        QTest::newRow("every word must be there") << "zebra balloon" << QStringList{};
        QTest::newRow("the word being typed") << "zeb" << QStringList{"Often", "Once"};
        // "Once" begins with "on"; often.html has it only in its text, as the start of "one", so
        // it comes second although it leads for "zebra".
        QTest::newRow("titles that begin with it, first") << "on" << QStringList{"Once", "Often"};
        // Both balloon pages match, and the minus then drops apart.html, which has "blue".
        QTest::newRow("a word left out") << "balloon -blue" << QStringList{"Phrase"};
    }
    void searchRanksAndMatchesPhrases()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        auto window = FFixture.Window(FHelp);
        TSearchTab& search = Typed(*window, query);
        QStringList shown = Titles(search);
        // Both lists are sorted for this query, so it checks which pages are found and not their
        // order; the other rows keep the order as shown.
        if (titles.size() == 2 && query == "red balloon")  // ranked alike: the order is the index's own
            shown.sort(), titles.sort();
        QCOMPARE(shown, titles);
    }

    void aQueryBeyondTheLimitsSaysSoAndSearchGoesOn()
    {
        auto window = FFixture.Window(FHelp);
        // The letters a to q are 17 different words, one more than the limit of 16.
        TSearchTab& search = Typed(*window, "a b c d e f g h i j k l m n o p q");
        QCOMPARE(search.Status(), QString("This search has 17 different words and phrases; search for at most 16."));
        QCOMPARE(search.Results()->count(), 0);
        QVERIFY(search.Query()->isEnabled());
        // The refused query must not block the tab: the next one in the same window finds its two
        // pages.
        Typed(*window, "zebra");
        QCOMPARE(search.Results()->count(), 2);
    }

    void aHitShowsItsSnippetAndMarksTheWordsOnItsPage()
    {
        auto window = FFixture.Window(FHelp);
        TSearchTab& search = Typed(*window, "\"red balloon\"");
        QCOMPARE(search.Results()->count(), 1);
        // The row keeps its snippet as markup under this role, with the matches in bold.
        const QString snippet = search.Results()->item(0)->data(Qt::UserRole + 1).toString();
        // The phrase is one match, so both words stand in a single pair of bold tags, and the page
        // below gets one mark rather than two.
        QVERIFY2(snippet.contains("<b>red balloon</b>"), qPrintable(snippet));

        QTest::keyClick(search.Query(), Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("phrase.html"));
        const auto marks = window->Highlights().Of(THighlightKind::Search);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.front().cursor.selectedText(), QString("red balloon"));

        // The same tab and field as before, now with a query for a single word.
        TSearchTab& words = Typed(*window, "zebra");
        QTest::keyClick(words.Query(), Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("often.html"));
        // The five are "Zebra", "zebra", "zebra", "zebras" and "zebra", found without regard to
        // case.
        QCOMPARE(window->Highlights().Of(THighlightKind::Search).size(),
                 5);  // "zebras" too: the page's find has no word ends
    }

    // The count is the pages found, in English plural forms, and says where
    // the list is cut; every row, a title's too, shows the page's title and
    // quotes its text, never its file's name.
    void theCountSaysWhereTheListIsCut_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("status");
        QTest::newRow("one") << 1 << 1 << "1 page found.";
        // MaxHits is 200, as the status shows. A count equal to the limit is still exact, and only
        // the next row, with 201 pages, may say "More than".
        QTest::newRow("all of them") << int(TSearchTab::MaxHits) << int(TSearchTab::MaxHits) << "200 pages found.";
        QTest::newRow("more than are listed")
            << int(TSearchTab::MaxHits) + 1 << int(TSearchTab::MaxHits) << "More than 200 pages found.";
    }
    void theCountSaysWhereTheListIsCut()
    {
        QFETCH(int, pages);
        QFETCH(int, listed);
        QFETCH(QString, status);
        // Qt picks plural forms from a translation, in English too, so "1 page" and "200 pages"
        // need the English one installed.
        QVERIFY(InstallTranslations(QLocale("en"), BRIVEX_TRANSLATIONS_DIR));
        TEntries entries;
        // Every page has the word in its title, in its heading and in its text, and a sidebar
        // before them, so the snippet has several places it could start from.
        for (int page = 0; page < pages; ++page)
            entries.emplace_back("p" + std::to_string(page) + ".html",
                                 Page("Quagga " + std::to_string(page),
                                      "<div class=\"sidebar\">Contents</div><h1>Quagga " + std::to_string(page) +
                                          "</h1><p>The quagga of page " + std::to_string(page) + ".</p>"));
        // The start page the manifest asks for. It does not have the word, so it adds nothing to
        // the count.
        entries.emplace_back("index.html", Page("Start", "<p>nothing</p>"));
        // The number of pages is part of the file's name, so each data row has its own file.
        const std::string path = FFixture.HelpFile({}, "many-" + std::to_string(pages) + ".varnel");
        WriteArchive(path, Searchable(entries));
        auto window = FFixture.Window(path);
        // Only the beginning of the word is typed; the snippet below still has the whole of
        // "quagga" in bold.
        TSearchTab& search = Typed(*window, "quag");
        QCOMPARE(search.Status(), status);
        QCOMPARE(search.Results()->count(), listed);
        const QListWidgetItem* first = search.Results()->item(0);
        QVERIFY2(first->text().startsWith("Quagga "), qPrintable(first->text()));
        const QString snippet = first->data(Qt::UserRole + 1).toString();
        // The quote begins with the paragraph: neither the sidebar's "Contents" nor the heading,
        // which repeats the title, may come before it.
        QVERIFY2(snippet.startsWith("The <b>quagga</b> of page "), qPrintable(snippet));
        // Goes back to the untranslated texts that the other tests compare with.
        InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR);
    }

    void filesWithoutOrWithADamagedIndexHaveNoSearch_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("status");
        // A null string means that the archive gets no index entry at all; the next row gives it
        // one whose content is not an index.
        QTest::newRow("no index") << QString() << "no search index";
        QTest::newRow("damaged index") << "not an index at all"
                                       << "damaged";
    }
    void filesWithoutOrWithADamagedIndexHaveNoSearch()
    {
        QFETCH(QString, index);
        QFETCH(QString, status);
        TEntries entries{{"index.html", Page("Start", "<p>zebra</p>")}};
        if (!index.isNull())
            entries.emplace_back(std::string(Varnel::SearchIndex::SearchEntry), index.toStdString());
        auto window = FFixture.Window(FFixture.HelpFile(entries, "other.varnel"));
        TSearchTab& search = *window->Pane()->Search();
        window->Pane()->setCurrentWidget(&search);
        // The field can still be enabled when the damage has not been noticed yet, so a query is
        // typed to have the index read. Without an index it is disabled from the start and there
        // is nothing to type in.
        if (search.Query()->isEnabled())
            Typed(*window, "zebra");
        QVERIFY2(search.Status().contains(status), qPrintable(search.Status()));
        // In both cases the field ends up disabled, with the reason in the status and no hits in
        // the list.
        QVERIFY(!search.Query()->isEnabled());
        QCOMPARE(search.Results()->count(), 0);
    }

    // Navigation data the format reader refuses costs the file its contents
    // and index, never its pages: the start page is the only entry.
    void refusedNavigationDataLeavesThePages_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("contextNotice");
        // In the first three rows the manifest names no context 7, so the notice is about the
        // number. The last row does map 7, but to an empty page name, and the notice then quotes
        // that name.
        const QString noContext = "The help context 7 is not in this help file; showing the contents instead.";
        QTest::newRow("newer version") << R"({"version": 6, "title": "Kept", "start": "index.html"})" << noContext;
        QTest::newRow("contents refused") << R"({"version": 2, "title": "Kept", "start": "index.html",
                                                "contents": [{"page": "other.html"}]})"
                                          << noContext;
        QTest::newRow("index refused")
            << R"({"version": 2, "title": "Kept", "start": "index.html", "index": [{"keyword": "k"}]})" << noContext;
        QTest::newRow("a context without a page")
            << R"({"title": "Kept", "start": "index.html", "contexts": {"7": ""}})"
            << "The page \"\" is not in this help file; showing the contents instead.";
    }
    void refusedNavigationDataLeavesThePages()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, contextNotice);
        const std::string path = FFixture.HelpFile({}, "refused.varnel");
        WriteArchive(path, {{"varnel.json", manifest.toStdString()},
                            {"index.html", Page("Start", "<p>start</p>")},
                            {"other.html", Page("Other", "<p>other</p>")}});
        auto window = FFixture.Window(path);
        TContentsTab& contents = *window->Pane()->Contents();
        QCOMPARE(contents.topLevelItemCount(), 1);
        // The title of the manifest survives the refusal and names the only entry.
        QCOMPARE(contents.topLevelItem(0)->text(0), QString("Kept"));
        QCOMPARE(window->Pane()->Index()->Keywords()->model()->rowCount(), 0);
        // Opens a page that the contents does not list. It also moves away from the start page, so
        // the return to index.html below can only come from ShowContext.
        window->ShowAddress("other.html");
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));
        window->ShowContext(7);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));
        QCOMPARE(window->Notice(), contextNotice);
    }

    void theSampleHasContentsAndIndex()
    {
        auto window = FFixture.Window(BRIVEX_SAMPLE_HELP);
        // The address leads to a place on topic1.html that has an entry of its own, which wins
        // over the page's; without the anchor, the next address selects the page's entry.
        window->ShowAddress("index.html?topic1.html#anchor1");
        QCOMPARE(window->Pane()->Contents()->currentItem()->text(0), QString("Jumping inside a page"));
        window->ShowAddress("topic1.html");
        QCOMPARE(window->Pane()->Contents()->currentItem()->text(0), QString("Working with the demo"));

        TIndexTab& index = *window->Pane()->Index();
        window->Pane()->setCurrentWidget(&index);
        // This keyword leads to one page, which opens at once, while "anchor" below has two and
        // brings up the chooser.
        QTest::keyClicks(index.Filter(), "context, 1001");
        QTest::keyClick(index.Filter(), Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("topic3.html"));
        index.Filter()->clear();
        QTest::keyClicks(index.Filter(), "anchor");
        QTest::keyClick(index.Filter(), Qt::Key_Return);
        QVERIFY(index.Chooser());
        QCOMPARE(index.Chooser()->Topics()->count(), 2);
        QCOMPARE(index.Chooser()->Topics()->item(0)->text(), QString("Jumping inside a page"));
        QCOMPARE(index.Chooser()->Topics()->item(1)->text(), QString("The main window"));
        QTest::keyClick(index.Chooser(), Qt::Key_Escape);
        // The chooser is deleted by the event loop after it closes, so its absence is waited for.
        QTRY_VERIFY(!index.Chooser());
    }
};

}  // namespace Brivex

// As this class is defined in a .cpp file too, the output of moc for it is included after this
// line.
QTEST_MAIN(Brivex::SearchTabTest)
#include "SearchTabTest.moc"
