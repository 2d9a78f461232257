#pragma once
// Moving a bad database file out of the way, with its SQLite companions, so that a fresh one
// can take its place and the old one stays for inspection.
#include <chrono>
#include <string>

namespace rodovia {

struct MoveAsideResult {
    std::string destination;  // where the main file went (empty if it did not move)
    std::string error;        // empty on success
};

// Renames `path` to `<path>.corrupt-<UTC time>` (adding -2, -3... if that name is taken) and
// its -wal, -shm and -journal files to the same name plus their suffix.
MoveAsideResult moveAside(const std::string& path, std::chrono::system_clock::time_point now);

// "20250131T235959Z"
std::string utcStamp(std::chrono::system_clock::time_point when);

}  // namespace rodovia
