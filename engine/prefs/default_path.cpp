#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace rodovia {

namespace {

// HOME may be unset for a service or a stripped environment; the password database still knows.
std::string homeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::string PreferenceStore::defaultPath() {
    // Relative XDG paths are invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/rodovia/prefs.db";
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && home[0] != '\0' ? std::string(home) : homeFromPasswd();
    if (base.empty()) return "rodovia/prefs.db";
    return base + "/.local/share/rodovia/prefs.db";
}

}  // namespace rodovia
