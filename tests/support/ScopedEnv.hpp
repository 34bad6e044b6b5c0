// An environment variable set for a scope, for this process and the programs
// it starts.
#pragma once

#include <optional>
#include <string>

namespace TestSupport {

class TScopedEnv {
public:
    // nullopt removes the variable for the scope. Made by the system's part.
    TScopedEnv(const char* name, const std::optional<std::string>& value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

}  // namespace TestSupport
