// In-process figures for a documentation set: its window opened to the start
// page, the pane over every file, and search as you type across all of them
// (keystroke to results shown). Figures, not a test.
//
// Usage: brivex_set_search_bench FILE.varnel... -- WORD...   (QT_QPA_PLATFORM=offscreen)
#include "Figures.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bench::Report;
using TClock = std::chrono::steady_clock;

// Reads the clock at the call, so the interval ends where the caller asks for it; a steady clock
// keeps adjustments of the system time out of the figures.
double MillisecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::vector<std::string> words;
    bool inWords = false;
    for (int i = 1; i < argc; ++i) {
        // For "a.varnel b.varnel -- open" this gives two files and one word. Without "--" every
        // argument counts as a file, so words stays empty and the usage is printed.
        if (std::string(argv[i]) == "--")
            inWords = true;
        else
            (inWords ? words : files).emplace_back(argv[i]);
    }
    if (files.empty() || words.empty()) {
        std::fprintf(stderr, "usage: %s FILE.varnel... -- WORD...\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const auto began = TClock::now();
    auto* window = new Brivex::THelpWindow(files, 0);
    window->ShowContents();
    window->show();
    // repaint() paints before it returns, where update() would only queue the painting, so the
    // figure includes it.
    window->repaint();
    const double opened = MillisecondsSince(began);
    const auto paneBegan = TClock::now();
    Brivex::TNavigationPane& pane = *window->Pane();
    pane.repaint();
    const double paneBuilt = MillisecondsSince(paneBegan);

    Brivex::TSearchTab& search = *pane.Search();
    const auto indexBegan = TClock::now();
    pane.setCurrentWidget(&search);
    QApplication::processEvents();
    const double indexLoaded = MillisecondsSince(indexBegan);
    std::vector<double> keystrokes, lastKeys;
    std::vector<int> found;
    for (const std::string& word : words) {
        // Emptying the box may start a search of its own; it is waited out here, before the clock
        // starts, so that the first letter doesn't pay for it.
        search.Query()->clear();
        while (search.Searching())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (const QChar letter : QString::fromStdString(word)) {
            const auto typed = TClock::now();
            QTest::keyClick(search.Query(), letter.toLatin1());
            // Sleeps until an event arrives instead of spinning; events must be handled here for
            // the search to be seen to end.
            while (search.Searching())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            search.Results()->viewport()->repaint();
            keystrokes.push_back(MillisecondsSince(typed));
        }
        // For the words "help" and "index", keystrokes ends with 9 samples and lastKeys with 2,
        // the 4th and the 9th.
        lastKeys.push_back(keystrokes.back());
        found.push_back(search.Results()->count());
    }
    // Ample room: even a 20-digit count makes only 35 characters and the terminator.
    char name[80];
    std::snprintf(name, sizeof name, "set of %zu files: ", files.size());
    const std::string set = name;
    std::printf("%-56s %7.2f ms\n", (set + "open to start page shown").c_str(), opened);
    std::printf("%-56s %7.2f ms\n", (set + "then contents and index pane").c_str(), paneBuilt);
    std::printf("%-56s %7.2f ms\n", (set + "search tab with every index").c_str(), indexLoaded);
    Report((set + "search as you type, key to results").c_str(), keystrokes);
    Report((set + "the same, last key of each word").c_str(), lastKeys);
    std::printf("%-56s", (set + "hits for each word").c_str());
    for (const int hits : found)
        std::printf(" %d", hits);
    std::printf("\n");
    // Deleted while the application object still exists, as Qt requires of widgets.
    delete window;
    return 0;
}
