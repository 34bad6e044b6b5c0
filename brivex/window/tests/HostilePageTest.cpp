// Hostile pages and placements in a help window, offscreen: nothing outside
// the help file is opened, pages beyond the bounds are refused with a notice,
// pages laid out taller than the renderer can go end early,
// pictures stay within the memory a page may use, and no number or notice
// makes the window larger than the screen.
#include "HelpWindow.hpp"
#include "PageHeight.hpp"
#include "PageResources.hpp"
#include "PageZoom.hpp"
#include "TestArchive.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.PageBounds.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Brivex {

namespace {

std::string Png(const QImage& image)
{
    // The buffer writes straight into `bytes`, so the PNG never touches the disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

QImage Filled(int width, int height, QImage::Format format)
{
    // A new QImage holds uninitialised memory. Filling it with one value makes the picture the
    // same on each run, and lets PNG shrink even a huge one to a small file.
    QImage image(width, height, format);
    image.fill(0);
    return image;
}

// This process's resident memory now ("VmRSS") or at its peak ("VmHWM"), in MiB.
long ResidentMiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1)) / 1024;
    return -1;
}

// How much more than before `step` this process held at its peak while it ran,
// in MiB: what Qt and the C library took earlier, on as many threads as the
// machine has processors, does not count. Memory freed earlier goes back to
// the system first, so that what `step` takes shows even where it reuses it.
template <class F>
long PeakGrowthMiB(F step)
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    const long before = ResidentMiB("VmRSS");
    step();
    return ResidentMiB("VmHWM") - before;
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

}  // namespace

class HostilePageTest : public QObject {
    Q_OBJECT

private:
    // Holds the help files the tests write and is removed with the test object. FFiles numbers
    // them (h1.varnel, h2.varnel), so that no window is given a file written for another.
    QTemporaryDir FDirectory;
    int FFiles = 0;

    // A window on a help file whose start page is `page`, with `entries` beside it.
    std::unique_ptr<THelpWindow> Window(const std::string& page, Testing::TEntries entries = {})
    {
        // `entries` is taken by value, so the manifest and the start page are added to this call's
        // copy only.
        entries.push_back({"varnel.json", R"({"title": "Hostile", "start": "index.html"})"});
        entries.push_back({"index.html", page});
        const std::string path = FDirectory.filePath(QString("h%1.varnel").arg(++FFiles)).toStdString();
        Testing::WriteArchive(path, entries);
        return std::make_unique<THelpWindow>(path);
    }
    // Shows the start page, lays it out and paints it, as the screen would.
    static void ShowAndPaint(THelpWindow& window)
    {
        // The order matters: the page is loaded first, then the window shown, and grab() renders
        // it at once, which forces the layout and the decoding of pictures that painting needs.
        // processEvents() then runs what was queued meanwhile, so that notices and sizes are
        // settled when the caller checks them.
        window.ShowContents();
        window.show();
        window.grab();
        QCoreApplication::processEvents();
    }

private slots:
    void nothingOutsideTheFileIsOpened_data()
    {
        QTest::addColumn<QString>("page");
        // OUT stands for the temporary directory, whose path is known only when the test runs.
        QTest::newRow("file URL") << "<img src=\"file://OUT/outside.png\">";
        QTest::newRow("absolute path") << "<img src=\"OUT/outside.png\">";
        QTest::newRow("relative to the working directory") << "<img src=\"outside.png\">";
        // This name exists both in the help file and in the working directory. The copy in the
        // help file does not decode, which must not lead to a second try on the disk.
        QTest::newRow("picture that fails to decode") << "<img src=\"broken.png\">";
        QTest::newRow("style sheet") << "<link rel=\"stylesheet\" href=\"file://OUT/outside.css\"><p>x</p>";
        QTest::newRow("table background") << "<table background=\"outside.png\"><tr><td>x</td></tr></table>";
    }
    void nothingOutsideTheFileIsOpened()
    {
        QFETCH(QString, page);
        // Files of the same names in the working directory, watched for any open.
        QTemporaryDir outside;
        const std::string out = outside.path().toStdString();
        // The files are written, and closed at the end of each statement, before the watch is
        // added; otherwise the test's own opens would be counted as events.
        std::ofstream(out + "/outside.png", std::ios::binary) << Png(Filled(4, 4, QImage::Format_RGB32));
        std::ofstream(out + "/broken.png") << "not a picture";
        std::ofstream(out + "/outside.css") << "p { color: red }";
        const QString saved = QDir::currentPath();
        // Relative names resolve against the working directory, so it has to be the watched one
        // while the page loads.
        QDir::setCurrent(outside.path());
        // Non-blocking, so that the read below returns -1 when no event is waiting instead of
        // hanging the test.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(::inotify_add_watch(watch, out.c_str(), IN_OPEN) >= 0);

        auto window = Window(page.replace("OUT", outside.path()).toStdString(), {{"broken.png", "not a picture"}});
        ShowAndPaint(*window);
        // Put back before the comparison, since a failing QCOMPARE returns from the function at
        // once.
        QDir::setCurrent(saved);
        char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        ::close(watch);
        QCOMPARE(got, ssize_t(-1));  // no event: nothing there was opened
    }

    void pagesBeyondTheBoundsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("page");
        // The tags are never closed, so each table lies inside the cell of the one before.
        QTest::newRow("3000 nested tables") << QByteArray::fromStdString(Repeat("<table><tr><td>", 3000));
        // 100 rows that each span 5000 columns make 500,000 cells out of only 100 cell tags, so
        // counting tags would not find them.
        QTest::newRow("a grid of half a million cells")
            << QByteArray::fromStdString("<table>" + Repeat("<tr><td colspan=5000>x", 100) + "</table>");
        QTest::newRow("huge font") << QByteArray("<p style=\"font-size: 90000px\">x</p>");
        QTest::newRow("huge picture size") << QByteArray("<img src=\"a.png\" width=\"900000\" height=\"900000\">");
        QTest::newRow("60000 elements") << QByteArray::fromStdString(Repeat("<br>", 60000));
        QTest::newRow("3 MiB of text") << QByteArray(3 << 20, 'x');
        // Laid out, this one took five minutes.
        QTest::newRow("one word of 2 MB") << QByteArray::fromStdString("<p>" + std::string(2'000'000, 'x'));
        // 500 rows of 98 cells: no spans and no nesting, just many plain cells.
        QTest::newRow("a grid of 49,000 cells")
            << QByteArray::fromStdString("<table>" + Repeat("<tr>" + Repeat("<td>x", 98), 500) + "</table>");
    }
    void pagesBeyondTheBoundsAreRefused()
    {
        QFETCH(QByteArray, page);
        auto window = Window(page.toStdString());
        const auto started = std::chrono::steady_clock::now();
        ShowAndPaint(*window);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                started);
        // The time is only logged; what decides the test is the notice.
        qInfo("shown in %lld ms", static_cast<long long>(took.count()));
        QVERIFY2(window->Notice().contains("is not shown"), qPrintable(window->Notice()));
    }

    // Within every bound, such pages may still be laid out taller than the
    // renderer's largest coordinate, past which it never ends a line: the
    // window shows them up to below it and says so, and shows whole those
    // that fit, however many letters they have.
    void pagesTallerThanTheRendererCanLayOutEndEarly_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("shortened");
        const Varnel::PageBounds::TPageLimits limits;
        const std::string largest = "font-size: " + std::to_string(int(limits.FontSize)) + "px";
        std::string paragraph = "<p>";
        for (int i = 0; i < 40; ++i)
            paragraph += "word" + std::to_string(i) + " ";
        QTest::newRow("pictures as tall as a page may name")
            << QByteArray::fromStdString(Repeat("<p><img src=\"none.png\" height=\"10000\">", 2000)) << true;
        QTest::newRow("ordinary paragraphs at the largest text")
            << QByteArray::fromStdString("<body style=\"" + largest + "\">" + Repeat(paragraph + "</p>\n", 6000))
            << true;
        QTest::newRow("ordinary paragraphs that fit")
            << QByteArray::fromStdString(Repeat(paragraph + "</p>\n", 6000)) << false;
        QTest::newRow("lines kept whole")
            << QByteArray::fromStdString(Repeat("<p style=\"white-space: nowrap\">" + Repeat("ab ", 10000), 60))
            << false;
        // As tall as the bounds let one paragraph grow.
        QTest::newRow("the longest paragraph at the largest text")
            << QByteArray::fromStdString("<p style=\"" + largest + "\">" + Repeat("ab ", 33000)) << false;
    }
    void pagesTallerThanTheRendererCanLayOutEndEarly()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, shortened);
        QVERIFY(!Varnel::PageBounds::PageBeyondLimits(page.toStdString()));
        auto window = Window(page.toStdString());
        ShowAndPaint(*window);
        constexpr double Largest = 8'388'607;
        for (const int width : {1200, 600}) {
            // Narrower, the parts shown grow taller, and fewer are shown.
            window->resize(width, 600);
            QTRY_VERIFY_WITH_TIMEOUT(!window->Height().Revealing(), 60000);
            QCOMPARE(window->Height().Shortened(), shortened);
            QTextDocument& shown = *window->Browser()->document();
            QCOMPARE_LT(shown.documentLayout()->documentSize().height(), Largest);
            QCOMPARE(shown.lastBlock().isVisible(), !shortened);
            if (shortened)
                QTRY_VERIFY2(window->Notice().contains("too long to be shown whole"), qPrintable(window->Notice()));
        }
        // Larger text makes them taller still.
        for (int level = 0; level < TPageZoom::MaxLevel; ++level)
            window->Zoom().In();
        QTRY_VERIFY_WITH_TIMEOUT(!window->Height().Revealing(), 60000);
        QCOMPARE_LT(window->Browser()->document()->documentLayout()->documentSize().height(), Largest);
        window->Zoom().Reset();
    }

    void picturesStayWithinTheMemoryAPageMayUse_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("picture");
        QString many;
        for (int i = 0; i < 40; ++i)
            many += QString("<img src=\"big.png?%1\">").arg(i);
        QTest::newRow("one picture by 40 names")
            << many.toUtf8() << QByteArray::fromStdString(Png(Filled(2000, 2000, QImage::Format_RGB32)));
        QTest::newRow("a small file that decodes huge")
            << QByteArray("<img src=\"big.png\"><img src=\"big.png?1\"><img src=\"big.png?2\">")
            << QByteArray::fromStdString(Png(Filled(7000, 7000, QImage::Format_Mono)));
    }
    void picturesStayWithinTheMemoryAPageMayUse()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, picture);
        auto window = Window(page.toStdString(), {{"big.png", picture.toStdString()}});
        const long grown = PeakGrowthMiB([&] { ShowAndPaint(*window); });
        qInfo("resident memory grew by %ld MiB at its peak", grown);
        // The page's budget, and room for the window to lay it out and paint it.
        QVERIFY(grown < (PageBudget >> 20) + 64);
        QVERIFY2(window->Notice().contains("left out"), qPrintable(window->Notice()));
    }

    // A help file cut short and written over in place under its window, as a
    // documentation build copies one: a page of a group not read yet fails
    // with a notice instead of ending the viewer, and the window opens the
    // file again once it is whole.
    void aFileChangedUnderItsWindowIsOpenedAgain()
    {
        const std::string path = FDirectory.filePath("changing.varnel").toStdString();
        const auto packed = [&](const std::string& title) {
            std::vector<Varnel::Checks::TEntry> entries{
                {"varnel.json", "{\"version\": 5, \"title\": \"" + title + "\", \"start\": \"index.html\"}", {}},
                {"index.html", "<p><a href=\"a.html\">a</a> <a href=\"b.html\">b</a>", {}}};
            // Each larger than a group, in one of its own, and far larger
            // than any buffer a reader keeps of the file.
            for (const std::string name : {"a", "b"}) {
                std::string page;
                for (int line = 0; line < 20000; ++line)
                    page += "<p>" + name + " fills a group of its own, line " + std::to_string(line * 7919 % 100003) +
                            "\n";
                entries.push_back({name + ".html", page, {}});
            }
            Varnel::Pack::WriteHelpFile(path + ".new", entries, "", Varnel::Pack::TPageStorage::InWordCodedGroups);
            std::ifstream in(path + ".new", std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        };
        std::ofstream(path, std::ios::binary) << packed("First");
        const std::string second = packed("Second");
        THelpWindow window(path);
        ShowAndPaint(window);

        QCOMPARE(::truncate(path.c_str(), 100), 0);
        window.OpenChosen("b.html", {});
        // The page the reader asked for, not the group it is kept in.
        QVERIFY2(window.Notice().contains("Unable to read \"b.html\""), qPrintable(window.Notice()));
        QTRY_VERIFY2(window.Notice().contains("cannot be read as it is now"), qPrintable(window.Notice()));

        std::ofstream(path, std::ios::binary | std::ios::trunc) << second;
        QTRY_COMPARE(window.windowTitle(), QString("Second"));
        QVERIFY2(window.Notice().contains("shown as it is now"), qPrintable(window.Notice()));
        window.OpenChosen("b.html", {});
        QCOMPARE(window.Browser()->source().path(), QString("/b.html"));
        QVERIFY(window.Browser()->toPlainText().startsWith("b fills"));
    }

    void noNumberMakesTheWindowLargerThanTheScreen()
    {
        auto window = Window("<p>x</p>");
        ShowAndPaint(*window);
        const long grown = PeakGrowthMiB([&] {
            window->Place(TPlacement{INT32_MAX, INT32_MIN, TWindowSize{INT32_MAX, INT32_MAX}, false});
            window->grab();
        });
        const QSize desktop = window->screen()->availableVirtualSize();
        QVERIFY2(window->frameGeometry().width() <= desktop.width() &&
                     window->frameGeometry().height() <= desktop.height(),
                 qPrintable(QString("%1x%2 on %3x%4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(desktop.width())
                                .arg(desktop.height())));
        qInfo("resident memory grew by %ld MiB at its peak", grown);
        QVERIFY(grown < 256);
    }

    void aLongNoticeWrapsInsteadOfWideningTheWindow()
    {
        auto window = Window("<p>x</p>");
        ShowAndPaint(*window);
        const int width = window->frameGeometry().width();
        // An address the file does not have, so it brings up a notice. With 5000 letters and no
        // space in it, wrapping between words alone could not keep the line narrow.
        window->ShowAddress(QString(5000, 'x'));
        // Any pending relayout has to run before the width is compared, or a window about to grow
        // would still pass.
        QCoreApplication::processEvents();
        window->grab();
        QVERIFY(!window->Notice().isEmpty());
        QCOMPARE(window->frameGeometry().width(), width);
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::HostilePageTest)
#include "HostilePageTest.moc"
