#include "RuntimeFiles.hpp"

#include "InstanceSocket.hpp"

#include <cctype>
#include <dirent.h>
#include <memory>

namespace Brivex {

namespace {

constexpr const char* SocketSuffix = ".socket";

// Display keys hold ':' and '/', which have no place in a file name.
std::string FileNamePart(const std::string& display)
{
    std::string part;
    for (const char c : display)
        part += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return part.empty() ? "default" : part;
}

}  // namespace

TRuntimeFiles::TRuntimeFiles(const std::string& directory, const std::string& program, const std::string& display)
    : FDirectory(directory), FProgram(program)
{
    const std::string instance = directory + "/" + program + "." + FileNamePart(display);
    FSocket = instance + SocketSuffix;
    CheckSocketPath(FSocket);
    FElectionLock = instance + ".lock";
    FClosesRecord = directory + "/" + program + ".closed";
}

std::vector<std::string> TRuntimeFiles::OtherDisplaySockets() const
{
    std::vector<std::string> sockets;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FDirectory.c_str()), ::closedir);
    if (!dir)
        return sockets;
    const std::string prefix = FProgram + ".";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string file = entry->d_name;
        const std::string path = FDirectory + "/" + file;
        if (file.starts_with(prefix) && file.ends_with(SocketSuffix) && path != FSocket)
            sockets.push_back(path);
    }
    return sockets;
}

}  // namespace Brivex
