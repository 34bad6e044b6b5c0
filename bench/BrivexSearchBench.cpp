// In-process figures for a large help file: opening it to its start page in
// a window, and search as you type (keystroke to results shown), with the
// memory the process reached. Figures, not a test.
//
// Usage: brivex_search_bench FILE.varnel WORD...   (QT_QPA_PLATFORM=offscreen)
#include "Figures.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bench::Report;
using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

long PeakKibibytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE.varnel WORD...\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const auto began = TClock::now();
    auto* window = new Brivex::THelpWindow(argv[1]);
    window->ShowContents();
    window->show();
    window->repaint();
    const double opened = MillisecondsSince(began);
    const auto paneBegan = TClock::now();
    Brivex::TNavigationPane& pane = *window->Pane();
    pane.repaint();
    const double paneBuilt = MillisecondsSince(paneBegan);

    Brivex::TSearchTab& search = *pane.Search();
    const auto indexBegan = TClock::now();
    pane.setCurrentWidget(&search);
    QApplication::processEvents();  // the tab asks its thread to load the search index as it comes up
    const double indexLoaded = MillisecondsSince(indexBegan);
    std::vector<double> keystrokes;
    std::vector<double> lastKeys;  // the word complete: the most hits, and their snippets
    std::vector<int> found;
    for (int word = 2; word < argc; ++word) {
        search.Query()->clear();
        QApplication::processEvents();
        for (const QChar letter : QString::fromUtf8(argv[word])) {
            const auto typed = TClock::now();
            QTest::keyClick(search.Query(), letter.toLatin1());
            // The search runs on the tab's thread; the results come back as an event.
            while (search.Searching())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            search.Results()->viewport()->repaint();
            keystrokes.push_back(MillisecondsSince(typed));
        }
        lastKeys.push_back(keystrokes.back());
        found.push_back(search.Results()->count());
    }
    std::printf("%-56s %7.2f ms\n", "large file, in process: open to start page shown", opened);
    std::printf("%-56s %7.2f ms\n", "large file, in process: then contents and index pane", paneBuilt);
    std::printf("%-56s %7.2f ms\n", "large file, in process: search tab with its index", indexLoaded);
    Report("large file: search as you type, key to results", keystrokes);
    Report("large file: the same, last key of each word", lastKeys);
    std::printf("%-56s", "large file: hits for the last letter of each word");
    for (const int hits : found)
        std::printf(" %d", hits);
    std::printf("\n%-56s %7.1f MiB\n", "large file: peak memory of the process", PeakKibibytes() / 1024.0);
    delete window;
    return 0;
}
