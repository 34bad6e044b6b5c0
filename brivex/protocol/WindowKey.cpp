/*
 * Asks realpath for the resolved path in a buffer it allocates, which free then releases.
 */
#include "WindowKey.hpp"

#include <cstdlib>
#include <memory>

namespace Brivex {

std::string WindowKey(const std::string& helpFile)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(helpFile.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : helpFile;
}

}  // namespace Brivex
