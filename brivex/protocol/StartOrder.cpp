#include "StartOrder.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace Brivex {

namespace {

// Far longer than any start keeps trying to reach or become the instance.
constexpr std::uint64_t RecordLifeSeconds = 60;
constexpr std::size_t MaxRecords = 64;
// A key is a resolved path, which the system keeps within PATH_MAX.
constexpr std::size_t MaxKeySize = 4096;
// A record's line before its key: two numbers of at most 20 digits, a length.
constexpr std::size_t MaxRecordSize = MaxKeySize + 104;
constexpr std::size_t MaxRecordFile = MaxRecords * MaxRecordSize;
// The largest process id the kernel can be set to hand out, for a system
// that does not say what its limit is.
constexpr std::uint64_t LargestPidMax = 4194304;
// In /proc/<pid>/stat, the fields between the name and the start time.
constexpr int FieldsBeforeStartTime = 19;
constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

std::uint64_t PidMax()
{
    std::ifstream in("/proc/sys/kernel/pid_max");
    std::uint64_t value = 0;
    return in >> value && value > 1 ? value : LargestPidMax;
}

std::uint64_t TicksNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const auto perSecond = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    return static_cast<std::uint64_t>(now.tv_sec) * perSecond +
           static_cast<std::uint64_t>(now.tv_nsec) / (NanosecondsPerSecond / perSecond);
}

struct TRecord {
    TStartOrder Order;
    std::string Key;
};

// Each record: "<ticks> <pid> <key length>\n<key>\n"; keys may hold any byte.
std::vector<TRecord> ReadRecords(const std::string& path)
{
    std::vector<TRecord> records;
    const System::Posix::TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!fd)
        return records;
    std::string bytes(MaxRecordFile, '\0');
    const ssize_t got = System::Posix::Read(fd.Get(), bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::istringstream in(bytes);
    for (;;) {
        TRecord record;
        std::size_t length = 0;
        if (!(in >> record.Order.Ticks >> record.Order.Process >> length) || in.get() != '\n' || length > MaxKeySize)
            break;
        record.Key.resize(length);
        if (!in.read(record.Key.data(), static_cast<std::streamsize>(length)) || in.get() != '\n')
            break;
        records.push_back(std::move(record));
    }
    return records;
}

bool Stale(const TRecord& record)
{
    return record.Order.Ticks + RecordLifeSeconds * static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK)) < TicksNow();
}

// Written beside the record and renamed over it, so that a reader never sees half of it.
std::string Draft(const std::string& path) { return path + ".new"; }

}  // namespace

bool StartedBefore(const TStartOrder& a, const TStartOrder& b)
{
    if (a.Ticks != b.Ticks)
        return a.Ticks < b.Ticks;
    const std::uint64_t pidMax = PidMax();
    const std::uint64_t ahead = (static_cast<std::uint64_t>(b.Process) + pidMax -
                                 static_cast<std::uint64_t>(a.Process)) %
                                pidMax;
    return ahead != 0 && ahead < pidMax / 2;
}

std::optional<TStartOrder> StartOrderOf(pid_t process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // pid (comm) state ppid ...: the name may hold blanks and parentheses;
    // the start time is the 22nd field, the 20th after the name.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 0; i < FieldsBeforeStartTime && fields >> field; ++i) {
    }
    TStartOrder order{0, process};
    if (!(fields >> order.Ticks))
        return std::nullopt;
    return order;
}

bool RecordClose(const std::string& path, const std::string& key, const TStartOrder& order)
{
    std::vector<TRecord> records = ReadRecords(path);
    std::erase_if(records, [&](const TRecord& r) { return r.Key == key || Stale(r); });
    records.push_back(TRecord{order, key});
    if (records.size() > MaxRecords)
        records.erase(records.begin(), records.end() - MaxRecords);
    std::string bytes;
    for (const TRecord& r : records)
        bytes += std::to_string(r.Order.Ticks) + " " + std::to_string(r.Order.Process) + " " +
                 std::to_string(r.Key.size()) + "\n" + r.Key + "\n";
    const std::string temporary = Draft(path);
    bool written = false;
    {
        const System::Posix::TDescriptor fd = System::Posix::Open(temporary.c_str(),
                                                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
        if (!fd)
            return false;
        written = System::Posix::Write(fd.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

std::map<std::string, TStartOrder> RecordedCloses(const std::string& path)
{
    std::map<std::string, TStartOrder> closes;
    for (TRecord& record : ReadRecords(path))
        closes[std::move(record.Key)] = record.Order;
    return closes;
}

void DropStaleCloses(const std::string& path)
{
    ::unlink(Draft(path).c_str());
    const std::vector<TRecord> records = ReadRecords(path);
    if (std::all_of(records.begin(), records.end(), Stale))
        ::unlink(path.c_str());
}

}  // namespace Brivex
