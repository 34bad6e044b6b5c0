// One help file reached by different paths is still one window.
#pragma once

#include <string>

namespace Brivex {

// The file's resolved path, or the path as given when it does not resolve.
std::string WindowKey(const std::string& helpFile);

}  // namespace Brivex
