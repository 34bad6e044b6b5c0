// A private folder for a test, removed with everything in it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace TestSupport {

// File name -> content; nullopt removes a file from a base set.
using TFiles = std::map<std::string, std::optional<std::string>>;

class TTempDir {
public:
    // Made by the system's part: a new folder only this test can have made.
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    // The path of `name` inside, in UTF-16, as the bridge spells paths.
    std::u16string U(const std::string& name) const { return (FPath / name).u16string(); }
    // Creates a small regular file and returns its path.
    std::u16string File(const std::string& name) const;
    // Writes each file (making its folders), or removes it for nullopt.
    void Write(const TFiles& files) const;

private:
    std::filesystem::path FPath;
};

}  // namespace TestSupport
