// The reader's documentation set, offscreen with real widgets: requests for
// its files meet in one window, its contents, index and search covering
// every file, back and forward and next page crossing between them, tabs of
// different files side by side, and each file's close closing only what its
// own requests opened.
#include "DocumentationSet.hpp"
#include "ArchiveNavigation.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"
#include "PageTabs.hpp"
#include "PageView.hpp"
#include "SetNavigation.hpp"
#include "ViewerInstance.hpp"
#include "WindowKey.hpp"
#include "WindowTestSupport.hpp"

#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTreeWidget>

#include <sys/stat.h>

#include <map>

namespace Brivex {

using namespace Testing;

namespace {

// A help file titled `title`: its pages, contents listing them in order, a
// keyword index, the search index the authoring tool builds, and the `links`
// (a JSON object) it declares.
TEntries SetFile(const std::string& title, const TEntries& pages, const std::string& keyword,
                 const std::string& links = {})
{
    std::string contents, targets;
    std::map<std::string, Varnel::Page::TScan> scans;
    TEntries entries;
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    for (const auto& [name, html] : pages) {
        contents += (contents.empty() ? "" : ", ") +
                    ("{\"title\": " + quoted(name) + ", \"page\": " + quoted(name) + "}");
        targets += (targets.empty() ? "" : ", ") + quoted(name);
        scans.emplace(name, Varnel::Page::Scan(html));
        entries.emplace_back(name, html);
    }
    entries.insert(entries.begin(),
                   {"varnel.json",
                    "{\"version\": " + (links.empty() ? "2" : "6, \"links\": " + links) +
                        ", \"title\": " + quoted(title) + ", \"start\": \"index.html\", \"contents\": [" + contents +
                        "], \"index\": [{\"keyword\": " + quoted(keyword) + ", \"pages\": [" + targets + "]}]}"});
    entries.emplace_back(std::string(Varnel::SearchIndex::SearchEntry), Varnel::Checks::BuildSearchIndex(scans));
    return entries;
}

// A picture of a size no placeholder has, so that one read from the wrong file shows.
constexpr QSize PictureSize(7, 5);

std::string Picture()
{
    QImage image(PictureSize, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The size of the picture the page of `view` reads as it would lay itself out.
QSize PictureOf(const TPageView& view)
{
    return view.Page().loadResource(QTextDocument::ImageResource, QUrl("pic.png")).value<QImage>().size();
}

// The set's second file, its page "mapper.html" saying `mapper`.
TEntries Beta(const std::string& mapper)
{
    return SetFile(
        "Beta Help",
        {{"index.html", Page("Beta Start", "<p>beta</p>")}, {"mapper.html", Page("Mapper", "<p>" + mapper + "</p>")}},
        "signal");
}

QString Shown(const THelpWindow& window) { return window.Browser()->source().path().mid(1); }

// The file's entry the contents' current entry is under, or is.
int FileOfCurrentEntry(const QTreeWidget& contents)
{
    QTreeWidgetItem* item = contents.currentItem();
    while (item && item->parent())
        item = item->parent();
    return item ? contents.indexOfTopLevelItem(item) : -1;
}

}  // namespace

class DocumentationSetTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FFolder;
    std::vector<std::string> FSet;
    std::string FAlone;
    std::unique_ptr<TViewerInstance> FInstance;
    TEntries FGamma;
    int FLastWindowClosed = 0;

    std::string Write(const std::string& name, const TEntries& entries)
    {
        const std::string path = FFolder.filePath(QString::fromStdString(name)).toStdString();
        WriteArchive(path, entries);
        return WindowKey(path);
    }
    TReply Ask(TRequestAction action, const std::string& file, const std::string& page = {})
    {
        return FInstance->Handle(TViewerRequest{action, file, 0, page, {}}, false);
    }

private slots:
    void initTestCase()
    {
        FGamma = SetFile("Gamma Help",
                         {{"index.html", Page("Gamma Start", "<p>gamma</p>")},
                          {"links.html", Page("Links", "<p><a href=\"../beta/mapper.html#top\">mapper</a> "
                                                       "<a href=\"../delta/d.html\">delta</a> "
                                                       "<a href=\"../nowhere/n.html\">nowhere</a> "
                                                       "<img src=\"pic.png\"></p>")}},
                         "gamma", R"-({"../beta": "beta.varnel", "../delta": "delta.varnel"})-");
        FGamma.emplace_back("pic.png", Picture());
        FSet = {Write("alpha.varnel", SetFile("Alpha Help",
                                              {{"index.html", Page("Alpha Start", "<p>alpha</p>")},
                                               {"signals.html", Page("Signals", "<p>A signal, a slot.</p>")}},
                                              "signal")),
                Write("beta.varnel", Beta("The mapper maps a signal.")), Write("gamma.varnel", FGamma)};
        FAlone = Write("alone.varnel", SetFile("Alone Help", {{"index.html", Page("Alone", "<p>alone</p>")}}, "x"));
    }
    void init()
    {
        TWindowFixture::ForgetUserSettings();
        for (const std::string& file : FSet)
            QCOMPARE(AddToDocumentationSet(QString::fromStdString(file)), TSetChange::Done);
        FLastWindowClosed = 0;
        FInstance = std::make_unique<TViewerInstance>([this] { ++FLastWindowClosed; });
    }
    void cleanup() { FInstance.reset(); }

    void requestsForTheSetsFilesMeetInOneWindow()
    {
        QVERIFY(Ask(TRequestAction::Contents, FSet[1]).Succeeded);
        THelpWindow* set = FInstance->SetWindow();
        QVERIFY(set);
        QCOMPARE(Shown(*set), QString("index.html"));
        QVERIFY(set->windowTitle().contains("Beta Help"));
        QVERIFY(Ask(TRequestAction::Page, FSet[0], "signals.html").Succeeded);
        QCOMPARE(FInstance->SetWindow(), set);
        QCOMPARE(Shown(*set), QString("signals.html"));
        QVERIFY(set->windowTitle().contains("Alpha Help"));
        // A file of no set has its own window, as ever.
        QVERIFY(Ask(TRequestAction::Contents, FAlone).Succeeded);
        QVERIFY(FInstance->WindowOf(FAlone));
        QVERIFY(FInstance->WindowOf(FAlone) != set);

        // Each close takes back what its file's requests opened.
        QVERIFY(Ask(TRequestAction::Close, FSet[2]).Succeeded);  // never asked for
        QVERIFY(FInstance->SetWindow());
        QVERIFY(Ask(TRequestAction::Close, FSet[1]).Succeeded);
        QVERIFY(FInstance->SetWindow());
        QVERIFY(Ask(TRequestAction::Close, FSet[0]).Succeeded);
        QTRY_VERIFY(!FInstance->SetWindow());
        QCOMPARE(FLastWindowClosed, 0);
        QVERIFY(Ask(TRequestAction::Close, FAlone).Succeeded);
        QTRY_COMPARE(FLastWindowClosed, 1);
    }

    void theContentsShowsEachFileAndReadingCrossesBetweenThem()
    {
        QVERIFY(Ask(TRequestAction::Contents, FSet[0]).Succeeded);
        THelpWindow& set = *FInstance->SetWindow();
        QTreeWidget* contents = set.Pane()->Contents();
        QCOMPARE(contents->topLevelItemCount(), 3);
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files.append(contents->topLevelItem(i)->text(0));
        QCOMPARE(files, QStringList({"Alpha Help", "Beta Help", "Gamma Help"}));

        // Next page from Alpha's last page is Beta's first; back returns into Alpha.
        set.ShowAddress("signals.html");
        set.ShowNextPage();
        QVERIFY(set.windowTitle().contains("Beta Help"));
        QCOMPARE(Shown(set), QString("index.html"));
        QVERIFY(set.Browser()->toPlainText().contains("beta"));
        QCOMPARE(FileOfCurrentEntry(*contents), 1);
        set.Browser()->backward();
        QVERIFY(set.windowTitle().contains("Alpha Help"));
        QVERIFY(set.Browser()->toPlainText().contains("A signal, a slot."));
        QCOMPARE(FileOfCurrentEntry(*contents), 0);
        set.Browser()->forward();
        QVERIFY(set.Browser()->toPlainText().contains("beta"));
    }

    // The set's index merges its files' keywords; its search ranks their pages
    // together, each named with its file.
    void theIndexAndTheSearchCoverEveryFile()
    {
        std::vector<std::unique_ptr<Varnel::HelpFile::THelpFile>> files;
        std::vector<TSetMember> members;
        for (int member = 0; member < int(FSet.size()); ++member) {
            files.push_back(std::make_unique<Varnel::HelpFile::THelpFile>(FSet[std::size_t(member)]));
            members.push_back(
                {member, QString::fromStdString(files.back()->Title()), "index.html", NavigationOf(*files.back())});
        }
        const TSetNavigation set(std::move(members));
        QStringList keywords;
        for (const TIndexEntry& entry : set.Index())
            keywords.append(entry.Keyword);
        QCOMPARE(keywords, QStringList({"gamma", "signal"}));
        QStringList targets;
        for (const TIndexTarget& target : set.Index()[1].Targets)
            targets.append(target.Title);
        QCOMPARE(targets, QStringList({"index.html \u2014 Alpha Help", "signals.html \u2014 Alpha Help",
                                       "index.html \u2014 Beta Help", "mapper.html \u2014 Beta Help"}));

        const TSearchResults found = set.Search("signal", 200);
        QStringList titles;
        for (const auto* hits : {&found.Suggestions, &found.Hits})
            for (const TSearchHit& hit : *hits) {
                titles.append(hit.Title);
                // Snippets are made for the pages listed first, whichever file they are of.
                QVERIFY2(hit.Snippet.contains("signal", Qt::CaseInsensitive), qPrintable(hit.Title));
                QVERIFY(!hit.Marks.empty());
            }
        // The page titled with the word first, in whichever file; then by score.
        QCOMPARE(titles, QStringList({"Signals \u2014 Alpha Help", "Mapper \u2014 Beta Help"}));
        const auto inSet = MemberAddress(found.Suggestions.empty() ? found.Hits[0].Address
                                                                   : found.Suggestions[0].Address);
        QVERIFY(inSet);
        QCOMPARE(inSet->Member, 0);
        QCOMPARE(inSet->Address, QString("signals.html"));
        QVERIFY(set.Search("nothingsuch", 200).Hits.empty());
        // Cut at the limit, and said so.
        const TSearchResults one = set.Search("signal", 1);
        QCOMPARE(one.Suggestions.size() + one.Hits.size(), std::size_t(1));
        QVERIFY(one.More);
    }

    void aSetsWindowOpensAHitOfAnotherFile()
    {
        QVERIFY(Ask(TRequestAction::Contents, FSet[2]).Succeeded);
        THelpWindow& set = *FInstance->SetWindow();
        set.OpenChosen(SetAddress(1, "mapper.html"), {"signal"});
        QVERIFY(set.windowTitle().contains("Beta Help"));
        QCOMPARE(Shown(set), QString("mapper.html"));
        QVERIFY(set.Notice().isEmpty());
    }

    // A set edited by hand, or files changed since they were added: those that
    // cannot be read, a FIFO among them, are left out, and the window says so.
    void filesOfTheSetThatCannotBeReadAreLeftOut()
    {
        const QString fifo = FFolder.filePath("fifo.varnel");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const auto remove = qScopeGuard([&] { QFile::remove(fifo); });
        {
            const auto settings = UserSettings();
            settings->remove(SettingKey::DocumentationSet);
            settings->beginWriteArray(SettingKey::DocumentationSet);
            const QStringList files{fifo, QString::fromStdString(FSet[0]), FFolder.filePath("gone.varnel")};
            for (int i = 0; i < files.size(); ++i) {
                settings->setArrayIndex(i);
                settings->setValue("file", files[i]);
            }
            settings->endArray();
        }
        QVERIFY(Ask(TRequestAction::Contents, FSet[0]).Succeeded);
        THelpWindow& set = *FInstance->SetWindow();
        QCOMPARE(set.Pane()->Contents()->topLevelItemCount(), 1);
        QVERIFY(set.Notice().contains("left out"));
        QVERIFY(set.Notice().contains("fifo.varnel"));
        QVERIFY(set.Notice().contains("gone.varnel"));
    }

    // A link into a file the manifest's `links` declares is followed where the
    // file is of the set, and said where it is not.
    void linksLeadIntoTheSetsOtherFiles()
    {
        QVERIFY(Ask(TRequestAction::Page, FSet[2], "links.html").Succeeded);
        THelpWindow& set = *FInstance->SetWindow();
        emit set.Browser()->anchorClicked(QUrl("../delta/d.html"));
        QVERIFY(set.Notice().contains("delta.varnel"));
        QVERIFY(set.Notice().contains("not in your documentation set"));
        QCOMPARE(Shown(set), QString("links.html"));
        emit set.Browser()->anchorClicked(QUrl("../nowhere/n.html"));
        QVERIFY(set.Notice().contains("outside the help file"));
        emit set.Browser()->anchorClicked(QUrl("../beta/mapper.html#top"));
        QVERIFY(set.windowTitle().contains("Beta Help"));
        QCOMPARE(Shown(set), QString("mapper.html"));
        set.Browser()->backward();
        QVERIFY(set.windowTitle().contains("Gamma Help"));
        QCOMPARE(Shown(set), QString("links.html"));
    }

    // Each tab reads from the file its page is of, which stays open while the
    // window is: a tab behind never reads a file the one in front let go.
    void tabsShowPagesOfDifferentFiles()
    {
        QVERIFY(Ask(TRequestAction::Page, FSet[2], "links.html").Succeeded);
        THelpWindow& set = *FInstance->SetWindow();
        QTreeWidget* contents = set.Pane()->Contents();
        QTextCursor at = set.Browser()->document()->find("mapper");
        at.setPosition(at.selectionStart() + 2);
        QTest::mouseClick(set.Browser()->viewport(), Qt::MiddleButton, {}, set.Browser()->cursorRect(at).center());
        QTRY_COMPARE(set.Tabs().count(), 2);
        TPageView& gamma = *set.Tabs().Views()[0];
        QCOMPARE(&set.PageView(), set.Tabs().Views()[1]);
        QCOMPARE(Shown(set), QString("mapper.html"));
        QVERIFY(set.windowTitle().contains("Beta Help"));
        QCOMPARE(FileOfCurrentEntry(*contents), 1);
        QCOMPARE(PictureOf(gamma), PictureSize);

        // Turned to, a tab makes its file the window's; its history crosses files.
        set.Tabs().setCurrentIndex(0);
        QVERIFY(set.windowTitle().contains("Gamma Help"));
        QCOMPARE(FileOfCurrentEntry(*contents), 2);
        emit set.Browser()->anchorClicked(QUrl("../beta/mapper.html#top"));
        QVERIFY(set.windowTitle().contains("Beta Help"));
        set.Browser()->backward();
        QVERIFY(set.windowTitle().contains("Gamma Help"));
        QCOMPARE(PictureOf(gamma), PictureSize);
        set.Tabs().setCurrentIndex(1);
        QVERIFY(set.windowTitle().contains("Beta Help"));
        QCOMPARE(PictureOf(gamma), PictureSize);
        QVERIFY(PictureOf(set.PageView()) != PictureSize);

        // A tab of the file in front reads it again once it changes; the one
        // of another file keeps its own.
        const auto restore = qScopeGuard([&] { Write("beta.varnel", Beta("The mapper maps a signal.")); });
        Write("beta.varnel", Beta("Written again."));
        QTRY_VERIFY(set.Notice().contains("changed on disk"));
        QVERIFY(set.Browser()->toPlainText().contains("Written again."));
        QCOMPARE(PictureOf(gamma), PictureSize);
        set.Tabs().setCurrentIndex(0);
        QVERIFY(set.windowTitle().contains("Gamma Help"));
        QCOMPARE(Shown(set), QString("links.html"));
        QCOMPARE(PictureOf(set.PageView()), PictureSize);
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::DocumentationSetTest)
#include "DocumentationSetTest.moc"
