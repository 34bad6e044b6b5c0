/*
 * Makes entry names out of what a project writes, and opens, lists and reads files by them.
 * EntryName works on the text alone and settles the ".." parts; TFolder then resolves the result
 * from a descriptor of the project's folder, so links met on disk are dealt with at opening.
 * TFolder::Read and ReadNamed differ in how they open a file but share ReadOpen, which checks and
 * reads the open descriptor. Faults come back as phrases to follow a file's name in a message;
 * only a project folder that cannot be opened raises an error.
 */
#include "Varnel.SourceFiles.hpp"

#include "Varnel.Messages.hpp"
#include "Varnel.Sources.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace Varnel::SourceFiles {

namespace {

using System::Posix::ErrorText;
using System::Posix::TDescriptor;

std::string TooLarge(std::uint64_t limit)
{
    return "is larger than the " + std::to_string(limit) + " bytes a file may have here";
}

// Checks the descriptor and not the path, so the file examined is the one read, even if its name
// is given to another meanwhile.
TRead ReadOpen(const TDescriptor& fd, std::uint64_t limit)
{
    TRead read;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        read.Fault = "is not a regular file";
        return read;
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        read.Fault = TooLarge(limit);
        return read;
    }
    // One byte more than it should hold: a file that grew while read is seen.
    read.Data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t filled = 0;
    // Ends at a read of nothing, so there must always be room left to read into. With size 10 and
    // limit 20 the buffer is 11: ten bytes arrive, then none. If the file has grown to 30, the 11
    // fill up, the buffer goes to min(21, 22) = 21, and when that is full, 21 > 20 makes it too
    // large.
    for (;;) {
        const ssize_t got = System::Posix::Read(fd.Get(), read.Data.data() + filled, read.Data.size() - filled);
        if (got < 0) {
            read.Fault = "cannot be read: " + ErrorText(errno);
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (got == 0)
            break;
        if (filled == read.Data.size()) {
            if (filled > limit) {
                read.Fault = TooLarge(limit);
                break;
            }
            read.Data.resize(std::min<std::uint64_t>(limit + 1, read.Data.size() * 2));
        }
    }
    // Drops the unused room, or everything on a fault, so that no half-read file is passed on.
    read.Data.resize(read.Fault.empty() ? filled : 0);
    return read;
}

bool IsScheme(std::string_view written)
{
    const std::size_t colon = written.find(':');
    return colon != std::string_view::npos && colon > 1 &&
           std::all_of(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

TName EntryName(std::string_view written, std::string_view from)
{
    TName name;
    std::string path(written);
    // Done before the tests, so that a name starting with a backslash is also seen as absolute.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        name.Fault = "is empty";
    else if (path.front() == '/')
        name.Fault = "is an absolute path";
    else if (path.size() >= 2 && path[1] == ':' &&
             ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
        name.Fault = "starts with a drive letter";
    else if (IsScheme(path))
        name.Fault = "is a URL, not a file";
    else if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        name.Fault = "has a control character";
    if (!name.Fault.empty())
        return name;
    std::vector<std::string_view> parts;
    // The folder of "sub/toc.hhc" is "sub"; a name without "/" is in the top folder and gives an
    // empty one.
    const std::string_view folder = from.substr(0, from.rfind('/') == std::string_view::npos ? 0 : from.rfind('/'));
    const std::string joined = folder.empty() ? path : std::string(folder) + "/" + path;
    std::size_t start = 0;
    // Runs one past the end, so that the last part is closed like the others. The parts are views
    // into joined, which must stay unchanged until the entry is put together.
    for (std::size_t i = 0; i <= joined.size(); ++i) {
        if (i < joined.size() && joined[i] != '/')
            continue;
        const std::string_view part(joined.data() + start, i - start);
        start = i + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Refused as soon as the path rises above the top, even if later parts would lead
            // back. From "sub/toc.hhc", "../img/a.png" takes back "sub" and gives "img/a.png"; one
            // more ".." is a fault.
            if (parts.empty()) {
                name.Fault = "leads out of the project's folder";
                return name;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) {
        name.Fault = "names the project's folder itself";
        return name;
    }
    for (const std::string_view part : parts)
        name.Entry.append(name.Entry.empty() ? "" : "/").append(part);
    return name;
}

// The descriptor stays open as long as the object, so entries are looked up in this very folder
// even if its path later leads elsewhere.
TFolder::TFolder(const std::string& path)
    : FPath(path), FDirectory(System::Posix::Open(path.c_str(), O_RDONLY | O_DIRECTORY))
{
    if (!FDirectory)
        throw Sources::ESourceError("Unable to read the folder " + Messages::Quoted(path) + ": " + ErrorText(errno));
}

TDescriptor TFolder::Open(const std::string& entry, int flags) const
{
    // The kernel resolves the name, links included, and refuses one that
    // leads above the folder: nothing that changes under us can trick it.
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC | O_NOCTTY);
    // A link that stays below the folder is followed; one that leads out, or is absolute, fails
    // with EXDEV, which Read puts into words.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = System::Posix::RetryInterrupted(
        [&] { return ::syscall(SYS_openat2, FDirectory.Get(), entry.c_str(), &how, sizeof how); });
    // Any other failure is final: trying again below would replace the reason in errno, which Read
    // goes by.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return TDescriptor(static_cast<int>(fd));
    // A kernel without openat2 (or a sandbox that forbids it): each part
    // opened in turn, no link followed.
    TDescriptor at = System::Posix::Duplicate(FDirectory.Get());
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = entry.find('/', start);
        // For the last part slash is npos, and the huge count is cut to the end of the name. The
        // walk expects entries as EntryName makes them, without ".." parts.
        const std::string part = entry.substr(start, slash - start);
        const bool last = slash == std::string::npos;
        TDescriptor next = System::Posix::OpenAt(
            at.Get(), part.c_str(), last ? flags | O_NOFOLLOW | O_NOCTTY : O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (!next || last)
            return next;
        at = std::move(next);
        start = slash + 1;
    }
}

TRead TFolder::Read(const std::string& entry, std::uint64_t limit) const
{
    const TDescriptor fd = Open(entry, O_RDONLY);
    if (!fd) {
        TRead read;
        // Relies on errno as Open left it, so nothing that may change it can go in between.
        read.Fault = errno == ENOENT    ? "is missing"
                     : errno == EXDEV   ? "leads out of the project's folder through a symbolic link"
                     : errno == ELOOP   ? "is a symbolic link, which is not followed here"
                     : errno == ENOTDIR ? "is missing: a part of its path is not a folder"
                                        : "cannot be read: " + ErrorText(errno);
        return read;
    }
    return ReadOpen(fd, limit);
}

std::vector<std::string> TFolder::List(const std::string& entry) const
{
    std::vector<std::string> names;
    // A descriptor of its own: a duplicate would share the folder's reading place.
    TDescriptor fd = entry.empty() ? System::Posix::OpenAt(FDirectory.Get(), ".", O_RDONLY | O_DIRECTORY)
                                   : Open(entry, O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened looks the same as an empty one to the caller.
    if (!fd)
        return names;
    // The stream owns the descriptor from here.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(fd.Get()), ::closedir);
    if (!directory)
        return names;
    // Given up only after fdopendir has succeeded: before that the descriptor is still ours to
    // close, and after it closedir would close it a second time.
    fd.Release();
    while (const dirent* item = ::readdir(directory.get())) {
        struct stat st {};
        // Links are not followed here, so a link to a file is not listed, though Read may open it
        // by name. The test also leaves out "." and "..".
        if (::fstatat(::dirfd(directory.get()), item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(item->d_name);
    }
    // The order of readdir depends on the file system; sorting makes the same folder give the same
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TFolder::PathOf(const std::string& entry) const { return FPath + "/" + entry; }

// Not tied to a folder: the path may be absolute or pass through links, as the user chose it and
// not a project.
TRead ReadNamed(const std::string& path, std::uint64_t limit)
{
    const TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOCTTY);
    if (!fd) {
        TRead read;
        read.Fault = "cannot be read: " + ErrorText(errno);
        return read;
    }
    return ReadOpen(fd, limit);
}

}  // namespace Varnel::SourceFiles
