// The files a project file names, read from below its folder and nowhere
// else: a name or a symbolic link that leads out of the folder is refused,
// as is anything but a regular file, and each file is read within a bound.
#pragma once

#include "System.Posix.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::SourceFiles {

// The name a project gives a file, made an entry name: backslashes (HTML Help
// projects are written on Windows) made "/", "." parts left out and ".." parts
// taken back, relative to the folder of `from` (an entry name; empty for the
// top). `Fault` says why there is none: an absolute path, a drive letter, a
// URL, or ".." leading out of the folder.
struct TName {
    std::string Entry;
    std::string Fault;
};
TName EntryName(std::string_view written, std::string_view from = {});

struct TRead {
    std::string Data;
    std::string Fault;  // why it was not read; then Data is empty
};

class TFolder {
public:
    // Raises Sources::ESourceError when the folder cannot be opened.
    explicit TFolder(const std::string& path);

    // The file `entry` below the folder, at most `limit` bytes.
    TRead Read(const std::string& entry, std::uint64_t limit) const;
    // The regular files directly in the folder `entry` ("" for the top), by
    // name, for names a project gives with wildcards.
    std::vector<std::string> List(const std::string& entry) const;
    // Where `entry` is, for the dependencies of a build.
    std::string PathOf(const std::string& entry) const;
    const std::string& Path() const { return FPath; }

private:
    System::Posix::TDescriptor Open(const std::string& entry, int flags) const;

    std::string FPath;
    System::Posix::TDescriptor FDirectory;
};

// Reads a file the user named (a project file itself), at most `limit` bytes.
TRead ReadNamed(const std::string& path, std::uint64_t limit);

}  // namespace Varnel::SourceFiles
