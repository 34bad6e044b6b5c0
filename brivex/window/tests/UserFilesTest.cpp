// The files the viewer keeps for its user beside the help files: settings that
// are not a regular file are passed over, never waited on, bookmarks two
// windows change at once are all kept, and they go with the help file
// wherever it lies; the documentation set is changed as kept, and read within
// bounds however it was edited.
#include "Bookmarks.hpp"
#include "DocumentationSet.hpp"
#include "ViewerSettings.hpp"
#include "WindowKey.hpp"
#include "WindowTestSupport.hpp"

#include <QDir>

#include <filesystem>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Brivex {

using namespace Testing;

namespace {

// What this process writes to standard error while `step` runs.
template <class F>
std::string StandardErrorOf(F step)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe");
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    ::close(pipe[1]);
    step();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    char bytes[4096];
    for (ssize_t got; (got = ::read(pipe[0], bytes, sizeof bytes)) > 0;)
        said.append(bytes, std::size_t(got));
    ::close(pipe[0]);
    return said;
}

// A FIFO or a folder where a settings file would be, for as long as it lives.
class TNotAFile {
public:
    TNotAFile(const QString& path, bool fifo) : FPath(path)
    {
        Remove();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) != 0 : !QDir().mkdir(path))
            throw std::runtime_error("cannot make " + path.toStdString());
    }
    ~TNotAFile() { Remove(); }

private:
    void Remove() { QFileInfo(FPath).isDir() ? QDir(FPath).removeRecursively() : QFile::remove(FPath); }
    QString FPath;
};

}  // namespace

class UserFilesTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

private slots:
    void initTestCase()
    {
        FHelp = FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")},
                                   {"one.html", Page("One", "<p>one</p>")},
                                   {"two.html", Page("Two", "<p>two</p>")}});
    }
    void init() { TWindowFixture::ForgetUserSettings(); }

    void settingsThatAreNotARegularFileArePassedOver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("the viewer's, a FIFO") << "Varnel/Brivex.conf" << true;
        QTest::newRow("the viewer's, a folder") << "Varnel/Brivex.conf" << false;
        QTest::newRow("its organization's, a FIFO") << "Varnel.conf" << true;
    }
    void settingsThatAreNotARegularFileArePassedOver()
    {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        // Where the user's settings are, this test's own (the toolkit reads the place once a run).
        const QString path = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(name);
        const TNotAFile standing(path, fifo);
        // Reads that wait on the FIFO are let go, so that the test fails rather than hangs.
        std::atomic<bool> done = false, waitedOn = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 1000 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (; !done && fifo; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                waitedOn = true;
                ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            }
        });
        const std::string said = StandardErrorOf([&] {
            auto window = FFixture.Window(FHelp);
            window->BookmarkThisPage();
            window->close();
        });
        done = true;
        watchdog.join();
        QVERIFY(!waitedOn);
        QVERIFY2(said.find("not a regular file") != std::string::npos, said.c_str());
        // Left as it was: nothing was written in its place.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    }

    // Two windows on one file, in one viewer or in two on other displays,
    // each holding the bookmarks as they read them.
    void bookmarksChangedByTwoWindowsAreAllKept()
    {
        const QString key = QString::fromStdString(WindowKey(FHelp));
        TBookmarks first(key), second(key);
        QVERIFY(first.Add({"One", "one.html"}));
        QVERIFY(second.Add({"Two", "two.html"}));
        QVERIFY(!second.Add({"One again", "one.html"}));  // kept already, by the other
        QCOMPARE(TBookmarks(key).All(), QList<TBookmark>({{"One", "one.html"}, {"Two", "two.html"}}));
        // first still shows One alone: its row 0 is found again by its address.
        first.Remove(0);
        QCOMPARE(TBookmarks(key).All(), QList<TBookmark>({{"Two", "two.html"}}));
    }

    void bookmarksAddedByManyAtOnceAreAllKept()
    {
        const QString key = QString::fromStdString(WindowKey(FHelp));
        constexpr int Adders = 4, Each = 15;
        std::vector<std::thread> adders;
        for (int a = 0; a < Adders; ++a)
            adders.emplace_back([&, a] {
                TBookmarks mine(key);
                for (int i = 0; i < Each; ++i)
                    mine.Add({"Page", QString("page%1-%2.html").arg(a).arg(i)});
            });
        for (std::thread& adder : adders)
            adder.join();
        QCOMPARE(TBookmarks(key).All().size(), Adders * Each);
    }

    // Kept by the file's title: a file moved keeps them, one of another title
    // has its own, and those the viewer kept by the file's path before are
    // taken over, merged, the first time the file is opened where it was.
    void bookmarksGoWithTheHelpFile()
    {
        const auto help = [&](const std::string& name, const char* title) {
            return FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")},
                                      {"one.html", Page("One", "<p>one</p>")},
                                      {"two.html", Page("Two", "<p>two</p>")}},
                                     name, "{\"title\": \"" + std::string(title) + "\", \"start\": \"index.html\"}");
        };
        const std::string before = help("before.varnel", "Moving Help");
        const QString formerGroup = QString(SettingKey::BookmarksByPath) + "/" +
                                    QString::fromLatin1(
                                        QUrl::toPercentEncoding(QString::fromStdString(WindowKey(before))));
        {
            const auto settings = UserSettings();
            settings->beginWriteArray(formerGroup, 2);
            settings->setArrayIndex(0);
            settings->setValue("title", "Kept by path");
            settings->setValue("address", "one.html");
            settings->setArrayIndex(1);
            settings->setValue("title", "Kept twice");
            settings->setValue("address", "two.html");
            settings->endArray();
        }
        QVERIFY(TBookmarks(HelpFileIdentity("Moving Help", {})).Add({"Kept by title", "two.html"}));
        const QList<TBookmark> merged{{"Kept by title", "two.html"}, {"Kept by path", "one.html"}};
        QCOMPARE(FFixture.Window(before)->Bookmarks().All(), merged);
        QVERIFY(!UserSettings()->contains(formerGroup + "/size"));

        const std::string after = (std::filesystem::path(before).parent_path() / "moved" / "after.varnel").string();
        std::filesystem::create_directory(std::filesystem::path(after).parent_path());
        std::filesystem::rename(before, after);
        QCOMPARE(FFixture.Window(after)->Bookmarks().All(), merged);

        QVERIFY(FFixture.Window(help("other.varnel", "Other Help"))->Bookmarks().All().isEmpty());
    }

    void theDocumentationSetIsChangedAsKept()
    {
        const QString help = QString::fromStdString(WindowKey(FHelp));
        const QString other = QString::fromStdString(
            WindowKey(FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")}}, "other.varnel")));
        const QString folder = QFileInfo(help).absolutePath();
        QVERIFY(QFile::link(help, folder + "/linked.varnel"));
        QFile plain(folder + "/plain.varnel");
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("no help file") > 0);
        plain.close();

        QCOMPARE(AddToDocumentationSet(help), TSetChange::Done);
        QCOMPARE(AddToDocumentationSet(folder + "/linked.varnel"), TSetChange::AlreadySo);  // one file, two paths
        QCOMPARE(AddToDocumentationSet(other), TSetChange::Done);
        for (const QString& unusable : {folder + "/plain.varnel", folder + "/missing.varnel", folder})
            QCOMPARE(AddToDocumentationSet(unusable), TSetChange::Unusable);
        QCOMPARE(DocumentationSet(), QStringList({help, other}));
        QVERIFY(InSet(DocumentationSet(), folder + "/linked.varnel"));

        QCOMPARE(RemoveFromDocumentationSet(folder + "/linked.varnel"), TSetChange::Done);
        QCOMPARE(RemoveFromDocumentationSet(help), TSetChange::AlreadySo);
        // A file gone since is still taken out by the path it was kept by.
        QVERIFY(QFile::remove(other));
        QCOMPARE(RemoveFromDocumentationSet(other), TSetChange::Done);
        QVERIFY(DocumentationSet().isEmpty());

        // Viewers adding at once, each from the set as it read it, lose none.
        QStringList files;
        for (int i = 0; i < 12; ++i)
            files.append(QString::fromStdString(WindowKey(FFixture.HelpFile(
                {{"index.html", Page("Start", "<p>start</p>")}}, "set" + std::to_string(i) + ".varnel"))));
        std::vector<std::thread> adders;
        for (int a = 0; a < 4; ++a)
            adders.emplace_back([&, a] {
                for (int i = a; i < files.size(); i += 4)
                    AddToDocumentationSet(files[i]);
            });
        for (std::thread& adder : adders)
            adder.join();
        QStringList kept = DocumentationSet();
        kept.sort();
        files.sort();
        QCOMPARE(kept, files);
    }

    void aHandEditedSetIsReadWithinBounds()
    {
        const QString tooLong = "/" + QString(int(MaxSetPathBytes), 'x') + ".varnel";
        {
            const auto settings = UserSettings();
            settings->beginWriteArray(SettingKey::DocumentationSet);
            const QStringList entries{"relative.varnel", "/a.varnel", tooLong, "/a.varnel", "", "/b.varnel"};
            for (int i = 0; i < entries.size(); ++i) {
                settings->setArrayIndex(i);
                settings->setValue("file", entries[i]);
            }
            settings->endArray();
            // More than it holds, as a hand may write.
            settings->setValue(QString(SettingKey::DocumentationSet) + "/size", "2147483647");
        }
        QCOMPARE(DocumentationSet(), QStringList({"/a.varnel", "/b.varnel"}));

        {
            const auto settings = UserSettings();
            settings->remove(SettingKey::DocumentationSet);
            settings->beginWriteArray(SettingKey::DocumentationSet);
            for (int i = 0; i < MaxSetFiles + 50; ++i) {
                settings->setArrayIndex(i);
                settings->setValue("file", QString("/set/%1.varnel").arg(i));
            }
            settings->endArray();
        }
        QCOMPARE(DocumentationSet().size(), MaxSetFiles);
        QCOMPARE(AddToDocumentationSet(QString::fromStdString(FHelp)), TSetChange::Full);
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::UserFilesTest)
#include "UserFilesTest.moc"
