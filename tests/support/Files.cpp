/*
 * Reads a file's bytes untranslated into one string, which is empty when opening fails.
 */
#include "Files.hpp"

#include <fstream>
#include <iterator>

namespace TestSupport {

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace TestSupport
