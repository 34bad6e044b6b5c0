// The order in which requests were made. The bridge starts one viewer program
// per request, and each start returns only once its program runs, so the
// kernel creates the processes in the order the requests were made; they may
// reach the instance in any other. The process's start time (clock ticks since
// boot) and, within one tick, its process id (handed out in rising order,
// wrapping at the system's maximum) carry that order to the instance: from
// the connection's peer, or from a record a close leaves behind when no
// instance runs. Two starts less than a tick apart compare correctly unless
// the system hands out half its process ids within that tick.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Brivex {

struct TStartOrder {
    std::uint64_t Ticks = 0;
    pid_t Process = 0;
    friend bool operator==(const TStartOrder&, const TStartOrder&) = default;
};

// True when `a` was started before `b`.
bool StartedBefore(const TStartOrder& a, const TStartOrder& b);

// The start of a running process; none when the system does not say.
std::optional<TStartOrder> StartOrderOf(pid_t process);

// A close that found no instance is remembered per window key (the help
// file's resolved path) in one record for all displays, at `path`
// (TRuntimeFiles::ClosesRecord). Only holders of the presence object read it
// and only its sole holder writes it, so the next instance, on any display,
// learns of closes made after shows still on their way.
// Records older than a start can keep trying are dropped. False when the
// record could not be written.
bool RecordClose(const std::string& path, const std::string& key, const TStartOrder& order);
// The recorded closes by window key.
std::map<std::string, TStartOrder> RecordedCloses(const std::string& path);
// Removes the record once none of its closes can matter any more, and what a
// writer that ended halfway left beside it. Only as the presence object's
// last holder, when no instance can be writing it.
void DropStaleCloses(const std::string& path);

}  // namespace Brivex
