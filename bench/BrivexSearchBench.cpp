// In-process figures for a large help file: opening it to its start page in
// a window, and search as you type (keystroke to results shown), with the
// memory the process reached. Figures, not a test.
//
// Usage: brivex_search_bench FILE.varnel WORD...   (QT_QPA_PLATFORM=offscreen)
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

void Report(const char* name, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    std::printf("%-48s median %7.2f ms   min %7.2f   max %7.2f   (n=%zu)\n", name, samples[samples.size() / 2],
                samples.front(), samples.back(), samples.size());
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
    auto* window = new Brivex::THelpWindow(std::make_unique<Brivex::THelpArchive>(argv[1]));
    window->ShowContents();
    window->show();
    window->repaint();
    const double opened = MillisecondsSince(began);

    Brivex::TSearchTab& search = *window->Pane()->Search();
    window->Pane()->setCurrentWidget(&search);
    QApplication::processEvents();
    std::vector<double> keystrokes;
    std::vector<int> found;
    for (int word = 2; word < argc; ++word) {
        search.Query()->clear();
        QApplication::processEvents();
        for (const QChar letter : QString::fromUtf8(argv[word])) {
            const auto typed = TClock::now();
            QTest::keyClick(search.Query(), letter.toLatin1());
            QApplication::processEvents();  // the search runs once the keys stop coming
            search.Results()->viewport()->repaint();
            keystrokes.push_back(MillisecondsSince(typed));
        }
        found.push_back(search.Results()->count());
    }
    std::printf("%-48s %7.2f ms\n", "large file: open to start page shown (in process)", opened);
    Report("large file: search as you type, key to results", keystrokes);
    std::printf("%-48s", "large file: hits for the last letter of each word");
    for (const int hits : found)
        std::printf(" %d", hits);
    std::printf("\n%-48s %7.1f MiB\n", "large file: peak memory of the process", PeakKibibytes() / 1024.0);
    delete window;
    return 0;
}
