#include "TestFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Varnel::Testing {

namespace fs = std::filesystem;

TTestFolder::TTestFolder()
{
    std::string pattern = (fs::temp_directory_path() / "varnel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Unable to create a test folder");
    FPath = pattern;
}

TTestFolder::~TTestFolder()
{
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
}

void TTestFolder::Write(const TFiles& files) const
{
    for (const auto& [name, content] : files) {
        const fs::path path = fs::path(FPath) / name;
        if (!content) {
            fs::remove(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *content;
        if (!out)
            throw std::runtime_error("Unable to write the test file " + path.string());
    }
}

TFiles CleanHelp()
{
    return {
        {"varnel.json", R"({"version": 2, "title": "T", "start": "index.html", "contexts": {"1": "a.html#top"},
 "contents": [{"title": "A", "page": "a.html"}], "index": [{"keyword": "k", "pages": ["index.html?a.html"]}]})"},
        {"index.html", "<html><head><title>Index</title><link rel=\"stylesheet\" href=\"s.css\"></head>\n"
                       "<body><a href=\"a.html\">A</a></body></html>"},
        {"a.html",
         "<html><head><title>A</title></head><body>\n"
         "<h1 id=\"top\">Alpha</h1><img src=\"img/p.png\"><a href=\"index.html\">back</a>\n"
         "<a href=\"https://example.org/\">out</a> <a href=\"mailto:x@example.org\">mail</a> <a href=\"#top\">up</a>\n"
         "</body></html>"},
        {"s.css", "h1 { color: #234a7a; font-size: x-large; }\n"},
        {"img/p.png", "PNG"},
    };
}

TFiles With(TFiles base, const TFiles& changes)
{
    for (const auto& [name, content] : changes)
        base[name] = content;
    return base;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace Varnel::Testing
