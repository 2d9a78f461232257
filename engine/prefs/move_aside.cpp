/*
 * Renames a database file and the SQLite files beside it to a timestamped name in the same folder.
 * A name free for the whole set is chosen first, then the main file moves and its companions
 * follow one by one. The first failure stops the work, and the result tells how far it got.
 */
#include "engine/prefs/move_aside.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace rodovia {

namespace {

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// Symbolic links are not followed, so a dangling link also counts as taken. Companion names are
// checked too, because a POSIX rename silently replaces an existing file.
bool nameTaken(const std::string& base) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(base, ec))) return true;
    for (const char* suffix : kCompanions) {
        if (std::filesystem::exists(std::filesystem::symlink_status(base + suffix, ec))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string utcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

MoveAsideResult moveAside(const std::string& path, std::chrono::system_clock::time_point now) {
    MoveAsideResult result;
    const std::string stem = path + ".corrupt-" + utcStamp(now);
    std::string destination = stem;
    // Stamps have whole seconds, so a second move within the same second needs a number; the last
    // name tried ends in -1000.
    for (int n = 2; nameTaken(destination); ++n) {
        if (n > 1000) {
            result.error = fmt::format("no free name beside {}", stem);
            return result;
        }
        destination = fmt::format("{}-{}", stem, n);
    }

    std::error_code ec;
    std::filesystem::rename(path, destination, ec);
    if (ec) {
        result.error = fmt::format("cannot rename {} to {}: {}", path, destination, ec.message());
        return result;
    }
    // Set before the companions move: a result with both a destination and an error means the main
    // file moved but a companion did not.
    result.destination = destination;
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, destination + suffix, ec);
        if (ec) {
            // A stale WAL beside a fresh file would be replayed into it: this must not go quietly.
            result.error = fmt::format("moved {} to {} but cannot rename {}: {}", path, destination,
                                       from, ec.message());
            return result;
        }
    }
    return result;
}

}  // namespace rodovia
