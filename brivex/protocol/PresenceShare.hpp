// One viewer instance per display, one presence object per user: an instance
// starting on a display where none runs, while another display's instance
// holds the presence object, asks that instance for its hold. The hold is a
// descriptor of one open lock file, handed over the instance's socket
// (SCM_RIGHTS), so both hold the same lock and the object exists until the
// last of them ends; the bridge's probe sees no difference.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Brivex {

// Keeps a second start on the same display from becoming its instance too:
// an exclusive lock on the display's file `lockPath`
// (TRuntimeFiles::ElectionLock), held for the instance's life, and made anew
// when its last holder removed it meanwhile. None while another process holds
// it. The descriptor is close-on-exec.
std::optional<int> TryElectInstance(const std::string& lockPath);

// The frame an instance answers with its hold.
std::string PresenceAskFrame();
bool IsPresenceAsk(const std::vector<std::string>& fields);

// Asks the instances at `socketPaths` for their hold, all at once, and waits
// for the first to hand it over, `patience` in all, however many do not
// answer; the descriptor (close-on-exec), or none when none handed it over.
std::optional<int> AskForPresence(const std::vector<std::string>& socketPaths, std::chrono::milliseconds patience);
// The instance's side: answers `connection` with `presence`. False when that failed.
bool HandOverPresence(int connection, int presence);

}  // namespace Brivex
