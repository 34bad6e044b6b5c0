// The C program c_client run to its end, as each system runs a program.
#pragma once

#include "TempDir.hpp"

#include <string>
#include <vector>

namespace TestSupport {

struct TClientRun {
    int Status;
    std::string Out;  // standard output, line ends as "\n"
};

TClientRun RunClient(const std::vector<std::string>& args, const TTempDir& scratch);

}  // namespace TestSupport
