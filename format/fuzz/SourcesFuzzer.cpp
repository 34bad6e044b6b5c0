// The readers of what documentation tools make: any bytes are a contents or
// index sitemap that reads within its bounds, Markdown that becomes a page
// whose title and headings are its own, text in a code page that becomes
// valid UTF-8 or is refused with its line, and a Qt help or HTML Help
// project that reads or is refused with ESourceError, never more than its
// bounds allow.
#include "Varnel.CodePage.hpp"
#include "Varnel.Draft.hpp"
#include "Varnel.Markdown.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.Sitemap.hpp"
#include "Varnel.Sources.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Varnel;
using SearchLayout::IsUtf8;

namespace {

std::size_t Count(const std::vector<Draft::TContents>& entries, int depth)
{
    if (depth > 32)
        std::abort();  // deeper than a help file's contents may go
    std::size_t count = entries.size();
    for (const Draft::TContents& entry : entries)
        count += Count(entry.Children, depth + 1);
    return count;
}

// A folder of its own for the projects, the same for every input, gone
// when the run ends.
const std::string& Folder()
{
    // A buffer, not a string: what atexit calls runs after the strings are gone.
    static char name[] = "/tmp/varnel-sources-fuzz-XXXXXX";
    static const std::string folder = [] {
        if (!::mkdtemp(name))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(name, ignored);
        });
        return std::string(name);
    }();
    return folder;
}

void ReadProject(const std::string& name, const std::string& bytes)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    try {
        const Sources::TSource source = Sources::Read(path);
        for (const Checks::TEntry& entry : source.Entries)
            if (Checks::IsPage(entry.Name) && entry.Fault.empty() && !IsUtf8(entry.Data))
                std::abort();
    } catch (const Sources::ESourceError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int kind = input.ConsumeIntegralInRange(0, 5);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    Sources::TSource source;
    switch (kind) {
    case 0:
        if (Count(Sitemap::ReadContents(source, "f.hhc", bytes), 1) > Draft::MaxContents)
            std::abort();
        break;
    case 1: {
        const std::vector<Draft::TKeyword> index = Sitemap::ReadIndex(source, "f.hhk", bytes);
        for (const Draft::TKeyword& keyword : index)
            for (const Draft::TKeyword& sub : keyword.Sub)
                if (!sub.Sub.empty())
                    std::abort();  // a help file's index has two levels
        break;
    }
    case 2: {
        const std::string page = Markdown::ToHtml(bytes, "fallback");
        const Page::TScan scan = Page::Scan(page);
        if (scan.Title.empty() && !bytes.empty() && page.find("<title>fallback</title>") == std::string::npos)
            std::abort();
        break;
    }
    case 3:
        for (const char* charset : {"windows-1252", "windows-932", "windows-1251"}) {
            const CodePage::TDecoded decoded = CodePage::ToUtf8(bytes, charset);
            if (decoded.Fault.empty() ? !IsUtf8(decoded.Text) : !decoded.Text.empty())
                std::abort();
        }
        CodePage::DeclaringUtf8(bytes);
        break;
    case 4:
        ReadProject("p.qhp", bytes);
        break;
    case 5:
        ReadProject("p.hhp", bytes);
        break;
    }
    return 0;
}
