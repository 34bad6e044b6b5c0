// A folder of help sources for a test, removed with it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace Varnel::Testing {

// File name -> content; nullopt removes a file from a base set.
using TFiles = std::map<std::string, std::optional<std::string>>;

class TTestFolder {
public:
    TTestFolder();
    ~TTestFolder();
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }
    // Writes each file (making its folders), or removes it for nullopt.
    void Write(const TFiles& files) const;

private:
    std::string FPath;
};

// A small version-2 help folder that passes every check: a start page, a page
// with an anchor, a picture and external links, a style sheet, contents, an
// index and a context.
TFiles CleanHelp();

// `base` with `changes` applied.
TFiles With(TFiles base, const TFiles& changes);

std::string ReadWhole(const std::string& path);

}  // namespace Varnel::Testing
