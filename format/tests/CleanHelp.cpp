/*
 * Builds the small help folder as a map from file name to content, and lays a test's changes over
 * such a map before it is written out.
 */
#include "CleanHelp.hpp"

#include <string>

namespace Varnel::Testing {

TFiles CleanHelp(int version)
{
    return {
        {"varnel.json", R"({"version": )" + std::to_string(version) +
                            R"(, "title": "T", "start": "index.html", "contexts": {"1": "a.html#top"},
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
    // Adds a new name or replaces the whole content of one already there. A std::nullopt is stored
    // like any other value, and stands for a file to leave out. The base is the caller's copy, so
    // it can be changed freely.
    for (const auto& [name, content] : changes)
        base[name] = content;
    return base;
}

}  // namespace Varnel::Testing
