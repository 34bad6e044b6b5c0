// Search figures of a built help file, as bench/help-format asks for them, in
// the form the peers' programs answer too (ZimSearchPeer, QtHelpSearchPeer):
//
//   pellbrook_varnel_bench open-query FILE QUERY    open as the viewer does, one query, exit
//   pellbrook_varnel_bench time FILE QUERY...       each query's median time in ms, one a line
//   pellbrook_varnel_bench top FILE QUERY...        each query's best ten pages, one query a line
//   pellbrook_varnel_bench read FILE                 ms to open and read the first page, then the
//                                                    median ms to read a page whose group is not open
//
// Figures, not pass/fail.
#include "Varnel.HelpFile.hpp"
#include "Varnel.SearchIndex.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The viewer's way in: the essentials of the manifest, the search index in place.
struct TOpened {
    explicit TOpened(const std::string& path)
        : Help(path, Varnel::HelpFile::TOpen::Essentials), Index(Help.LoadSearchIndex())
    {
    }
    Varnel::HelpFile::THelpFile Help;
    std::optional<Varnel::SearchIndex::TSearchIndex> Index;
};

constexpr std::size_t Shown = 10;

}  // namespace

int main(int argc, char** argv)
{
    System::Posix::ReadTimeZoneOnce();  // as the viewer and varnel start
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 4 && !(mode == "read" && argc == 3)) {
        std::fprintf(stderr, "usage: %s open-query|time|top FILE.varnel QUERY...\n       %s read FILE.varnel\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::vector<std::string> queries(argv + 3, argv + argc);
    try {
        if (mode == "read") {
            auto start = Clock::now();
            const Varnel::HelpFile::THelpFile help(argv[2], Varnel::HelpFile::TOpen::Essentials);
            help.Archive().Read(help.Start());
            std::printf("%.3f\n", Milliseconds(Clock::now() - start));
            // Far enough apart that each is in a group no read before kept open.
            const std::vector<std::string> entries = help.Archive().Entries();
            std::vector<double> times;
            for (std::size_t i = 0; i < entries.size(); i += 97) {
                start = Clock::now();
                help.Archive().Read(entries[i]);
                times.push_back(Milliseconds(Clock::now() - start));
            }
            std::sort(times.begin(), times.end());
            std::printf("%.3f\n", times[times.size() / 2]);
            return 0;
        }
        if (mode == "open-query") {
            const TOpened opened(argv[2]);
            std::printf("%zu\n", opened.Index->Search(queries[0], Shown).size());
            return 0;
        }
        const TOpened opened(argv[2]);
        for (const std::string& query : queries) {
            if (mode == "top") {
                for (const auto& result : opened.Index->Search(query, Shown))
                    std::printf("%.*s ", int(opened.Index->Page(result.Page).Address.size()),
                                opened.Index->Page(result.Page).Address.data());
                std::printf("\n");
                continue;
            }
            std::vector<double> times;
            opened.Index->Search(query, Shown);
            const auto began = Clock::now();
            while (times.size() < 400 && (times.size() < 20 || Clock::now() - began < std::chrono::seconds(2))) {
                const auto start = Clock::now();
                opened.Index->Search(query, Shown);
                times.push_back(Milliseconds(Clock::now() - start));
            }
            std::sort(times.begin(), times.end());
            std::printf("%.4f\n", times[times.size() / 2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
