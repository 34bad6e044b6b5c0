// A help file changed in place while it is open, as a documentation build
// changes it: cut short, grown, written over in part, copied over by another
// help file whole or half way, before its first read or between any two. The
// open file's pages read as they were packed or are refused with
// EHelpFileError; its search index, mapped and now holding whatever the file
// holds there (or zeros past its new end), answers queries with its own
// pages or is refused with ESearchIndexError; the whole check of it reports
// what it finds; and the file opened again as it is now reads the same way.
// The index read into memory and changed there answers the same way: there
// the sanitizer sees every read past its bytes.
//
// The input is a small program, written as bytes so that seeds are easy to
// write: a first byte choosing the help file (bits 0-1: grouped and coded
// word by word, one by one, grouped) and how it opens (bit 2: whole, else its
// essentials), then steps, each a byte and what it takes:
//   0 open again      1 read page [which]   2 load the search index
//   3 query [which]   4 check the index     5 cut short [to, of 65535]
//   6 grow [count] [bytes]                  7 write over [at, of 65535] [count] [bytes]
//   8 copy over [which file] [how far, of 65535]     9 read every entry and check them (once)
//  10 load the search index into memory
//  11 write over the index in memory [at, of 65535] [count] [bytes]; a count of 0 zeros it from there on
// Numbers of two bytes are little-endian.
#include "QueryAnswers.hpp"
#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.SearchQuery.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

using namespace Varnel;

namespace {

namespace fs = std::filesystem;

struct TPacked {
    std::string Bytes;
    std::map<std::string, std::string> Pages;
};

constexpr std::array<std::string_view, 4> PageNames = {"index.html", "a.html", "b.html", "c.html"};
constexpr std::array<std::string_view, 5> Queries = {"alpha", "bravo charlie", "\"delta echo\"", "fox", "gol"};

// Pages of words from a small vocabulary, long enough that a grouped file
// keeps them in several groups.
std::string PageText(std::string_view title, unsigned seed, std::size_t paragraphs)
{
    static constexpr std::string_view Words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot",
                                                 "golf",  "hotel", "india",   "kilo",  "lima", "mike"};
    std::string text = "<html><head><title>" + std::string(title) + "</title></head><body>\n";
    for (std::size_t p = 0; p < paragraphs; ++p) {
        text += "<p>";
        for (int w = 0; w < 24; ++w) {
            seed = seed * 1103515245u + 12345u;
            text += Words[(seed >> 16) % std::size(Words)];
            text += ' ';
        }
        text += "</p>\n";
    }
    return text + "</body></html>\n";
}

TPacked Packed(int version, unsigned seed)
{
    std::vector<Checks::TEntry> entries{
        {"varnel.json", R"({"version": )" + std::to_string(version) + R"(, "title": "T", "start": "index.html"})", {}}};
    TPacked packed;
    for (const std::string_view name : PageNames) {
        const std::string text = PageText(name, seed++, name == "index.html" ? 4 : 1200);
        entries.push_back({std::string(name), text, {}});
        packed.Pages.emplace(name, text);
    }
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources);
    if (findings.HasErrors())
        std::abort();
    char folder[] = "/tmp/changing-file-fuzzer-XXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    const fs::path file = fs::path(folder) / "help.varnel";
    Varnel::Pack::WriteHelpFile(file, entries, Checks::BuildSearchIndex(findings.Pages),
                                Varnel::Pack::PageStorageOf(version));
    std::ifstream in(file, std::ios::binary);
    packed.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove_all(folder);
    return packed;
}

const std::array<TPacked, 3>& Files()
{
    static const std::array<TPacked, 3> files = {Packed(6, 1), Packed(2, 101), Packed(4, 201)};
    return files;
}

class TInput {
public:
    TInput(const std::uint8_t* bytes, std::size_t size) : FBytes(bytes), FSize(size) {}
    bool Done() const { return FAt >= FSize; }
    std::uint8_t Byte() { return FAt < FSize ? FBytes[FAt++] : 0; }
    unsigned Fraction()
    {
        const unsigned low = Byte();
        return low | unsigned(Byte()) << 8;
    }
    std::string_view Bytes(std::size_t count)
    {
        const std::size_t taken = std::min(count, FSize - std::min(FAt, FSize));
        const std::string_view bytes(reinterpret_cast<const char*>(FBytes) + FAt, taken);
        FAt += taken;
        return bytes;
    }

private:
    const std::uint8_t* FBytes;
    std::size_t FSize, FAt = 0;
};

// The help file, in memory but a file as any other to whoever opens its path.
class TFile {
public:
    explicit TFile(std::string_view bytes) : FFd(::memfd_create("help.varnel", MFD_CLOEXEC))
    {
        if (FFd < 0)
            std::abort();
        Replace(bytes);
    }
    ~TFile() { ::close(FFd); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(FFd); }
    std::size_t Size() const
    {
        const off_t end = ::lseek(FFd, 0, SEEK_END);
        return end < 0 ? 0 : std::size_t(end);
    }
    void CutTo(std::size_t size)
    {
        if (::ftruncate(FFd, off_t(size)) != 0)
            std::abort();
    }
    void Write(std::size_t at, std::string_view bytes)
    {
        if (!bytes.empty() && ::pwrite(FFd, bytes.data(), bytes.size(), off_t(at)) != ssize_t(bytes.size()))
            std::abort();
    }
    // As a copy over it does: cut to nothing, then written from the start.
    void Replace(std::string_view bytes)
    {
        CutTo(0);
        Write(0, bytes);
    }
    // Which of the packed files it holds now, if any.
    const TPacked* Holds() const
    {
        std::string now(Size(), '\0');
        if (::pread(FFd, now.data(), now.size(), 0) != ssize_t(now.size()))
            std::abort();
        for (const TPacked& packed : Files())
            if (packed.Bytes == now)
                return &packed;
        return nullptr;
    }

private:
    int FFd;
};

struct TOpened {
    std::unique_ptr<HelpFile::THelpFile> Help;
    const TPacked* Expected = nullptr;  // what its pages must read as, when known
    std::optional<SearchIndex::TSearchIndex> Index;
    std::shared_ptr<std::string> Copy;  // the bytes of the index, when it was read into memory
};

void Open(TOpened& opened, const TFile& file, HelpFile::TOpen how)
{
    opened = {};
    opened.Expected = file.Holds();
    try {
        opened.Help = std::make_unique<HelpFile::THelpFile>(file.Path(), how);
    } catch (const HelpFile::EHelpFileError&) {
    }
}

void ReadPage(const TOpened& opened, std::string_view name)
{
    try {
        const std::string text = opened.Help->Archive().Read(name);
        // A page read is the page as it was packed, never another's bytes or a mix.
        if (opened.Expected && text != opened.Expected->Pages.at(std::string(name)))
            std::abort();
    } catch (const HelpFile::EHelpFileError&) {
    }
}

void LoadIndex(TOpened& opened)
{
    opened.Copy.reset();
    try {
        opened.Index = opened.Help->LoadSearchIndex();
    } catch (const SearchIndex::ESearchIndexError&) {
        opened.Index.reset();
    }
}

void LoadIndexCopy(TOpened& opened)
{
    opened.Index.reset();
    opened.Copy.reset();
    try {
        auto copy = std::make_shared<std::string>(
            opened.Help->Archive().Read(SearchIndex::SearchEntry, SearchIndex::MaxIndexSize));
        opened.Index.emplace(copy, *copy);
        opened.Copy = std::move(copy);
    } catch (const HelpFile::EHelpFileError&) {
    } catch (const SearchIndex::ESearchIndexError&) {
    }
}

// In place: the index keeps pointing at the same bytes.
void ChangeCopy(std::string& copy, unsigned fraction, std::string_view bytes)
{
    const std::size_t at = std::size_t(double(copy.size()) * fraction / 65535);
    if (bytes.empty())
        std::fill(copy.begin() + std::ptrdiff_t(at), copy.end(), '\0');
    else
        std::copy_n(bytes.begin(), std::min(bytes.size(), copy.size() - at), copy.begin() + std::ptrdiff_t(at));
}

void Query(const SearchIndex::TSearchIndex& index, std::string_view query)
{
    try {
        FuzzQueries::SearchEveryWay(index, query);
        FuzzQueries::TitlesStartingWith(index, query);
    } catch (const SearchIndex::ESearchIndexError&) {
    } catch (const SearchQuery::EQueryError&) {
    }
}

void CheckEverything(const TOpened& opened)
{
    try {
        const auto entries = Varnel::Pack::ReadArchive(opened.Help->Archive());
        for (const Checks::TProblem& problem : Checks::Check(entries, Checks::TMode::Built).Problems)
            if (problem.Message.empty())
                std::abort();
    } catch (const HelpFile::EHelpFileError&) {  // the page table, refused
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    TInput input(bytes, size);
    const std::uint8_t first = input.Byte();
    const HelpFile::TOpen how = first & 4 ? HelpFile::TOpen::Whole : HelpFile::TOpen::Essentials;
    TFile file(Files()[(first & 3) % Files().size()].Bytes);
    TOpened opened;
    Open(opened, file, how);
    bool checked = false;
    for (int step = 0; step < 64 && !input.Done(); ++step) {
        const std::uint8_t what = input.Byte() % 12;
        const std::uint8_t which = what == 1 || what == 3 ? input.Byte() : 0;
        switch (what) {
        case 0:
            Open(opened, file, how);
            break;
        case 5:
            file.CutTo(std::size_t(double(file.Size()) * input.Fraction() / 65535));
            break;
        case 6: {
            const std::size_t count = input.Byte();
            file.Write(file.Size(), input.Bytes(count));
            break;
        }
        case 7: {
            const std::size_t at = std::size_t(double(file.Size()) * input.Fraction() / 65535);
            const std::size_t count = input.Byte();
            file.Write(at, input.Bytes(count));
            break;
        }
        case 8: {
            const std::string& other = Files()[input.Byte() % Files().size()].Bytes;
            file.Replace(
                std::string_view(other).substr(0, std::size_t(double(other.size()) * input.Fraction() / 65535)));
            break;
        }
        case 11: {
            const unsigned at = input.Fraction();
            const std::string_view written = input.Bytes(input.Byte());
            if (opened.Copy)
                ChangeCopy(*opened.Copy, at, written);
            break;
        }
        default:
            break;
        }
        if (!opened.Help)
            continue;
        switch (what) {
        case 1:
            ReadPage(opened, PageNames[which % PageNames.size()]);
            break;
        case 2:
            LoadIndex(opened);
            break;
        case 3:
            if (opened.Index)
                Query(*opened.Index, Queries[which % Queries.size()]);
            break;
        case 4:
            if (opened.Index) {
                try {
                    opened.Index->CheckAll();
                } catch (const SearchIndex::ESearchIndexError&) {
                }
            }
            break;
        case 9:
            // The slowest step by far: once an input, so that the fuzzer keeps its pace.
            if (!checked)
                CheckEverything(opened);
            checked = true;
            break;
        case 10:
            LoadIndexCopy(opened);
            break;
        default:
            break;
        }
    }
    return 0;
}
