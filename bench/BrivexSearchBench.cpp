// In-process figures for a large help file, or a documentation set: opening
// it to its start page in a window, and search as you type (keystroke to
// results shown, across every file of a set), with the memory the process
// reached. Figures, not a test.
//
// Usage: brivex_search_bench FILE.varnel WORD...              (QT_QPA_PLATFORM=offscreen)
//        brivex_search_bench FILE.varnel... -- WORD...        a set of the files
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
    // One file and its words, or the files of a set before "--" and the words after it.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto dashes = std::find(arguments.begin(), arguments.end(), "--");
    const bool set = dashes != arguments.end();
    const auto filesEnd = set ? dashes : arguments.begin() + std::min<std::ptrdiff_t>(1, std::ssize(arguments));
    const std::vector<std::string> files(arguments.begin(), filesEnd);
    const std::vector<std::string> words(set ? dashes + 1 : filesEnd, arguments.end());
    if (files.empty() || words.empty()) {
        std::fprintf(stderr, "usage: %s FILE.varnel WORD...\n       %s FILE.varnel... -- WORD...\n", argv[0], argv[0]);
        return 2;
    }
    const std::string what = set ? "set of " + std::to_string(files.size()) + " files" : "large file";
    const auto label = [&](const char* figure) { return what + figure; };
    QApplication application(argc, argv);
    const auto began = TClock::now();
    auto* window = set ? new Brivex::THelpWindow(files, 0) : new Brivex::THelpWindow(files.front());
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
    for (const std::string& word : words) {
        search.Query()->clear();
        while (search.Searching())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (const QChar letter : QString::fromStdString(word)) {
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
    std::printf("%-56s %7.2f ms\n", label(", in process: open to start page shown").c_str(), opened);
    std::printf("%-56s %7.2f ms\n", label(", in process: then contents and index pane").c_str(), paneBuilt);
    std::printf("%-56s %7.2f ms\n", label(", in process: search tab with its index").c_str(), indexLoaded);
    Report(label(": search as you type, key to results").c_str(), keystrokes);
    Report(label(": the same, last key of each word").c_str(), lastKeys);
    std::printf("%-56s", label(": hits for the last letter of each word").c_str());
    for (const int hits : found)
        std::printf(" %d", hits);
    std::printf("\n%-56s %7.1f MiB\n", label(": peak memory of the process").c_str(), PeakKibibytes() / 1024.0);
    delete window;
    return 0;
}
