// What the Windows recorder program wrote: one command line per start.
#pragma once

#include "System.hpp"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace TestSupport {

// Waits up to a few seconds for `count` records in `dir` and returns those
// there are, in no particular order.
std::vector<System::String> RecordedCommandLines(const std::filesystem::path& dir, std::size_t count);

}  // namespace TestSupport
