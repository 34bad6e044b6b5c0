#include "RecordedStarts.hpp"

#include "RecordedCommandLines.hpp"

namespace TestSupport {

namespace {

// "PROGRAM" PARAMETERS, as the shell writes a command line; a program path
// holds no quote.
TRecordedStart Split(const String& line)
{
    const std::size_t end = line.size() > 1 && line[0] == u'"' ? line.find(u'"', 1) : String::npos;
    if (end == String::npos || end + 1 >= line.size() || line[end + 1] != u' ')
        return {String(), line};
    return {line.substr(1, end - 1), line.substr(end + 2)};
}

}  // namespace

struct TRecordedStarts::TState {
    TTempDir Records, Programs;
    TScopedEnv Env{"RECORDER_DIR", System::SysUtils::Utf8(Records.Path().u16string())};
    std::filesystem::path Program = Programs.Path() / "Brivex viewer.exe";
};

TRecordedStarts::TRecordedStarts() : F(std::make_unique<TState>())
{
    WatchStartedPrograms();
    std::filesystem::copy_file(RECORDER_PATH, F->Program);
}

TRecordedStarts::~TRecordedStarts() = default;

const std::filesystem::path& TRecordedStarts::Program() const { return F->Program; }

String TRecordedStarts::NameWhenStartedByFileName() const { return F->Program.u16string(); }

std::vector<TRecordedStart> TRecordedStarts::Take(std::size_t /*count*/)
{
    std::vector<TRecordedStart> out;
    for (const String& line : RecordedCommandLines(F->Records.Path()))
        out.push_back(Split(line));
    std::vector<std::filesystem::path> read;
    for (const auto& entry : std::filesystem::directory_iterator(F->Records.Path()))
        read.push_back(entry.path());
    for (const auto& path : read)
        std::filesystem::remove(path);
    return out;
}

}  // namespace TestSupport
