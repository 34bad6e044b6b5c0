// Whole files, as tests write and compare them.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// The bytes of the file, or none when it cannot be read.
std::string ReadWhole(const std::filesystem::path& path);

}  // namespace TestSupport
