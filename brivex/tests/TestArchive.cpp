/*
 * Builds the ZIP help files of the tests: ValidHelp supplies a working set of entries, and
 * WriteArchive puts those or deliberately broken ones on disk.
 */
#include "TestArchive.hpp"

#include <stdexcept>
#include <zip.h>

namespace Brivex::Testing {

void WriteArchive(const std::string& path, const TEntries& entries)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("Unable to create the test archive " + path);
    for (const auto& [name, content] : entries) {
        // libzip reads the content only in zip_close, so `entries` must live until then; the 0
        // keeps the memory ours.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes the source over only when it succeeds.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("Unable to add " + name + " to the test archive " + path);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive allocated.
        zip_discard(archive);
        throw std::runtime_error("Unable to write the test archive " + path);
    }
}

TEntries ValidHelp(const std::string& title)
{
    // The title is inserted as it is, so it must need no escaping in JSON or HTML.
    return {{"varnel.json", R"({"title": ")" + title + R"(", "start": "index.html", "contexts": {"5": "page.html"}})"},
            {"index.html", "<html><body><p>Contents of " + title + "</p><a href=\"page.html\">page</a></body></html>"},
            {"page.html", "<html><body><p>A page</p></body></html>"}};
}

}  // namespace Brivex::Testing
