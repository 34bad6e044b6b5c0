#include "RecordedStarts.hpp"

#include "Recorder.hpp"

namespace TestSupport {

struct TRecordedStarts::TState {
    TRecorder Recorder;
    std::filesystem::path Program = Recorder.Install("Brivex viewer.exe");
};

TRecordedStarts::TRecordedStarts() : F(std::make_unique<TState>()) {}

TRecordedStarts::~TRecordedStarts() = default;

const std::filesystem::path& TRecordedStarts::Program() const { return F->Program; }

String TRecordedStarts::NameWhenStartedByFileName() const { return F->Program.filename().u16string(); }

std::vector<TRecordedStart> TRecordedStarts::Take(std::size_t count)
{
    std::vector<TRecordedStart> out;
    for (const TRecord& record : F->Recorder.WaitForRecords(count)) {
        const std::string& info = record.Info;
        EXPECT_NE(info.find("argc 2\n"), std::string::npos) << info;
        EXPECT_NE(info.find("fds 0 1 2\n"), std::string::npos) << info;
        const std::size_t argv0 = info.find("argv0 ");
        const std::string program = argv0 == std::string::npos
                                        ? std::string()
                                        : info.substr(argv0 + 6, info.find('\n', argv0) - argv0 - 6);
        out.push_back({System::SysUtils::Utf16(program), System::SysUtils::Utf16(record.Argument)});
    }
    F->Recorder.Clear();
    return out;
}

}  // namespace TestSupport
