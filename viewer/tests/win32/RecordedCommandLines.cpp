#include "RecordedCommandLines.hpp"

#include "TestSupport.hpp"

#include <cstring>
#include <fstream>
#include <string>

namespace TestSupport {

std::vector<System::String> RecordedCommandLines(const std::filesystem::path& dir, std::size_t count)
{
    std::vector<std::filesystem::path> found;
    Eventually([&] {
        found.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".cmdline")
                found.push_back(entry.path());
        return found.size() >= count;
    });
    std::vector<System::String> out;
    for (const auto& path : found) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        System::String line(bytes.size() / 2, u'\0');
        std::memcpy(line.data(), bytes.data(), line.size() * 2);
        out.push_back(line);
    }
    return out;
}

}  // namespace TestSupport
