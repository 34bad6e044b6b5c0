/*
 * Turns a packed help file back into a folder of plain files. The archive is read and its entries
 * are checked first; they are then written one after another into a temporary folder, which takes
 * the target's name at the very end. The target therefore never appears half filled. On a failure
 * while writing, the temporary folder is removed and the exception goes on to the caller.
 */
#include "Varnel.Extract.hpp"

#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.SearchIndex.hpp"

#include "System.Posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace Varnel::Extract {

namespace {

namespace fs = std::filesystem;
using Messages::Quoted;
using System::Posix::ErrorText;
using System::Posix::TDescriptor;

// Writes `data` as the file `name` below the folder `root`, making the
// folders on its way; never through a link, never over a file.
void WriteBelow(int root, const std::string& name, const std::string& data)
{
    // A descriptor of its own for the same folder, since `at` is replaced on the way down and the
    // caller's `root` must stay open for the next entry.
    TDescriptor at = System::Posix::OpenAt(root, ".", O_RDONLY | O_DIRECTORY);
    std::size_t start = 0;
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
        const std::string part = name.substr(start, slash - start);
        // EEXIST is no failure, as an earlier entry may have made the folder. For a/b/c.html the
        // loop makes a, then a/b, and leaves c.html to the open below it.
        if (::mkdirat(at.Get(), part.c_str(), 0777) != 0 && errno != EEXIST)
            throw EExtractError("Unable to make the folder for " + Quoted(name) + ": " + ErrorText(errno));
        // Opened from the parent's descriptor and not by the whole path, so that O_NOFOLLOW holds
        // for every folder in the name and not just the last.
        TDescriptor next = System::Posix::OpenAt(at.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (!next)
            throw EExtractError("Unable to open the folder for " + Quoted(name) + ": " + ErrorText(errno));
        at = std::move(next);
        start = slash + 1;
    }
    // With O_EXCL, a second entry of the same name fails here instead of replacing the first.
    const TDescriptor fd = System::Posix::OpenAt(at.Get(), name.substr(start).c_str(),
                                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (!fd)
        throw EExtractError("Unable to write " + Quoted(name) + ": " + ErrorText(errno));
    // A write may take fewer bytes than it was given; the next one goes on from there.
    for (std::size_t written = 0; written < data.size();) {
        const ssize_t put = System::Posix::Write(fd.Get(), data.data() + written, data.size() - written);
        if (put < 0)
            throw EExtractError("Unable to write " + Quoted(name) + ": " + ErrorText(errno));
        written += static_cast<std::size_t>(put);
    }
}

}  // namespace

std::size_t Extract(const std::string& file, const std::string& folder)
{
    std::error_code error;
    // symlink_status looks at a link itself, so a link is refused even when it leads to an empty
    // folder.
    if (fs::exists(fs::symlink_status(folder, error)) &&
        (!fs::is_directory(fs::symlink_status(folder, error)) || !fs::is_empty(folder, error)))
        throw EExtractError("Unable to extract into " + Quoted(folder) +
                            ": it is there already and is not an empty folder; extract makes a folder of its own");
    const HelpFile::TArchive archive(file);
    std::vector<Checks::TEntry> entries = Pack::ReadArchive(archive);
    // The search entry is not written, and not counted in the result either.
    std::erase_if(entries, [](const Checks::TEntry& entry) { return entry.Name == SearchIndex::SearchEntry; });
    for (const Checks::TEntry& entry : entries) {
        if (const std::string fault = Checks::NameFault(entry.Name); !fault.empty())
            throw EExtractError("Unable to extract " + Quoted(file) + ": the entry " +
                                Quoted(Messages::Printable(entry.Name)) + " leads outside the help file: " + fault);
        if (!entry.Fault.empty())
            throw EExtractError("Unable to extract " + Quoted(file) + ": the entry " + Quoted(entry.Name) + " " +
                                entry.Fault);
    }

    // Made whole beside its place, so that a failure leaves nothing there.
    const fs::path target = fs::absolute(folder).lexically_normal();
    // A sibling of the target, because rename works only within one file system: docs/out is made
    // as docs/.out.XXXXXX, whose X's mkdtemp replaces in this string.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (!::mkdtemp(temporary.data()))
        throw EExtractError("Unable to make a folder beside " + Quoted(folder) + ": " + ErrorText(errno));
    // With an error code remove_all does not throw for a file it cannot remove, so the first
    // failure is the one the caller sees.
    const auto discard = [&] { fs::remove_all(temporary, error); };
    try {
        const TDescriptor root = System::Posix::Open(temporary.c_str(), O_RDONLY | O_DIRECTORY);
        if (!root)
            throw EExtractError("Unable to open " + Quoted(temporary) + ": " + ErrorText(errno));
        for (const Checks::TEntry& entry : entries)
            WriteBelow(root.Get(), entry.Name, entry.Data);
        // mkdtemp keeps the folder for its owner; an extracted folder is as
        // any other the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A mask of 022 gives the mode 0755. The rename replaces an empty folder at the target,
        // but fails if something was put into it meanwhile.
        if (::chmod(temporary.c_str(), 0777 & ~mask) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
            throw EExtractError("Unable to put the folder in place as " + Quoted(folder) + ": " + ErrorText(errno));
    } catch (...) {
        discard();
        throw;
    }
    return entries.size();
}

}  // namespace Varnel::Extract
