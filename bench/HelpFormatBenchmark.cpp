// Help format figures on a generated corpus (bench/make-help-corpus): varnel
// pack's time and peak memory, the built file against the raw pages, opening
// the file with its contents, index and search index, and query times.
// Figures, not pass/fail; bench/help-format runs it.
//
// usage: pellbrook_varnel_bench VARNEL CORPUS_DIR QUERIES_FILE OUTPUT.varnel
#include "Varnel.HelpFile.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TStats {
    double Median, P90, Min;
};

TStats Stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 9 / 10], samples.front()};
}

std::uint64_t FolderBytes(const fs::path& folder, bool pagesOnly)
{
    std::uint64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (!pagesOnly || entry.path().extension() == ".html"))
            total += entry.file_size();
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s VARNEL CORPUS_DIR QUERIES_FILE OUTPUT.varnel\n", argv[0]);
        return 2;
    }
    const std::string varnel = argv[1], corpus = argv[2], output = argv[4];
    std::vector<std::string> queries;
    {
        std::ifstream in(argv[3]);
        for (std::string line; std::getline(in, line);)
            queries.push_back(line);
    }
    if (queries.size() != 4) {
        std::fprintf(stderr, "%s: expected four queries in %s\n", argv[0], argv[3]);
        return 2;
    }

    // Pack, in a process of its own, so that its peak memory is its own.
    std::vector<std::string> arguments{varnel, "pack", corpus, "-o", output};
    std::vector<char*> argvPack;
    for (std::string& a : arguments)
        argvPack.push_back(a.data());
    argvPack.push_back(nullptr);
    const auto packStart = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, varnel.c_str(), nullptr, nullptr, argvPack.data(), environ) != 0) {
        std::fprintf(stderr, "%s: unable to start %s\n", argv[0], varnel.c_str());
        return 1;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double packTime = Milliseconds(Clock::now() - packStart);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: varnel pack failed\n", argv[0]);
        return 1;
    }

    const std::uint64_t raw = FolderBytes(corpus, false), pages = FolderBytes(corpus, true),
                        built = fs::file_size(output);
    std::size_t pageCount = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        pageCount += entry.path().extension() == ".html";

    // Open: the archive, the manifest with contents and index, the search index.
    std::vector<double> opens;
    std::size_t indexBytes = 0;
    for (int i = 0; i < 15; ++i) {
        const auto start = Clock::now();
        const Varnel::HelpFile::THelpFile help(output);
        const auto index = help.LoadSearchIndex();
        opens.push_back(Milliseconds(Clock::now() - start));
        indexBytes = help.Archive().SizeOf(Varnel::SearchIndex::SearchEntry);
        if (!index || help.Manifest().Contents.empty() || help.Manifest().Index.empty())
            return 1;
    }

    const Varnel::HelpFile::THelpFile help(output);
    const auto index = help.LoadSearchIndex();
    std::printf("corpus: %zu pages, %.1f MB of pages, %.1f MB in all\n", pageCount, pages / 1e6, raw / 1e6);
    std::printf("varnel pack:       %8.0f ms, peak memory %.0f MB\n", packTime, usage.ru_maxrss / 1024.0);
    std::printf("built file:        %8.1f MB (%.0f%% of the raw files), search index %.1f MB, %u words\n", built / 1e6,
                100.0 * built / raw, indexBytes / 1e6, index->WordCount());
    const TStats open = Stats(opens);
    std::printf(
        "open + load all:   %8.1f ms median, %.1f ms p90 (archive, manifest with contents and index, search index)\n",
        open.Median, open.P90);

    const char* kinds[] = {"one word", "two words", "phrase", "commonest"};
    for (std::size_t q = 0; q < queries.size(); ++q) {
        std::vector<double> times;
        std::size_t found = 0;
        // The first query of a word checks its postings; that one is timed apart.
        const auto first = Clock::now();
        index->Search(queries[q], 50);
        const double firstTime = Milliseconds(Clock::now() - first);
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            found = index->Search(queries[q], 50).size();
            times.push_back(Milliseconds(Clock::now() - start));
        }
        const TStats s = Stats(times);
        std::printf("query, %-9s   %8.3f ms median, %.3f ms p90, first %.3f ms, %zu results shown: %s\n", kinds[q],
                    s.Median, s.P90, firstTime, found, queries[q].c_str());
    }
    // What showing a result list costs beyond the query: ten snippets.
    const auto results = index->Search(queries[0], 10);
    const auto start = Clock::now();
    for (const auto& result : results)
        Varnel::SearchIndex::MakeSnippet(Varnel::Page::Scan(help.Archive().Read(index->Page(result.Page).Address)).Text,
                                         result);
    std::printf("ten snippets:      %8.1f ms (pages read and scanned)\n", Milliseconds(Clock::now() - start));
    return 0;
}
