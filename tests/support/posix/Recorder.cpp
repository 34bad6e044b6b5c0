/*
 * Installs copies of the recorder program and turns the .arg and .info files its starts leave in
 * FRecords into records. The programs find that folder through RECORDER_DIR, which FEnv holds for
 * the object's lifetime.
 */
#include "Recorder.hpp"

#include "Eventually.hpp"
#include "Files.hpp"

#include <algorithm>

namespace TestSupport {

namespace fs = std::filesystem;

std::string RecorderProgram() { return RECORDER_PROGRAM; }

// FEnv's value needs FRecords, which is declared, and so constructed, before it.
TRecorder::TRecorder() : FEnv("RECORDER_DIR", FRecords.Path().string()) {}

fs::path TRecorder::Install(const std::string& name) const
{
    const fs::path program = FPrograms.Path() / name;
    fs::copy_file(RecorderProgram(), program, fs::copy_options::overwrite_existing);
    return program;
}

std::vector<TRecord> TRecorder::Records() const
{
    // A record counts once its .info, written last, is there.
    std::vector<fs::path> infos;
    for (const auto& entry : fs::directory_iterator(FRecords.Path()))
        if (entry.path().extension() == ".info")
            infos.push_back(entry.path());
    // A directory listing has no set order; the file names sort by start time.
    std::sort(infos.begin(), infos.end());
    std::vector<TRecord> out;
    for (auto& info : infos) {
        // Read first, because replace_extension below changes `info` itself.
        const std::string text = ReadWhole(info);
        out.push_back({ReadWhole(info.replace_extension(".arg")), text});
    }
    return out;
}

std::vector<TRecord> TRecorder::WaitForRecords(std::size_t count, std::chrono::milliseconds patience) const
{
    std::vector<TRecord> out;
    // Every check replaces `out`, so a timeout returns the latest, shorter list.
    Eventually([&] { return (out = Records()).size() >= count; }, patience);
    return out;
}

std::vector<std::string> TRecorder::Arguments(const std::vector<TRecord>& records)
{
    std::vector<std::string> out;
    for (const auto& record : records)
        out.push_back(record.Argument);
    return out;
}

void TRecorder::Clear() const
{
    for (const auto& entry : fs::directory_iterator(FRecords.Path()))
        fs::remove(entry.path());
}

}  // namespace TestSupport
