/*
 * Fills a test's folder from a map of names to contents and deletes the whole tree when the object
 * goes; File is a Write of one entry.
 */
#include "TempDir.hpp"

#include <fstream>
#include <stdexcept>

namespace TestSupport {

TTempDir::~TTempDir()
{
    std::error_code ignored;
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(FPath, ignored);
}

std::u16string TTempDir::File(const std::string& name) const
{
    Write({{name, "x"}});
    return U(name);
}

void TTempDir::Write(const TFiles& files) const
{
    for (const auto& [name, content] : files) {
        const std::filesystem::path path = FPath / name;
        if (!content) {
            // A name that is already absent is no error.
            std::filesystem::remove(path);
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *content;
        if (!out)
            throw std::runtime_error("Unable to write the test file \"" + path.string() + "\"");
    }
}

}  // namespace TestSupport
