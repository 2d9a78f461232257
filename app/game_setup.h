#pragma once
// What the executable and the tests share: the registry of every component type, and a World
// wired to a preference file, a culture and the assets folder.
#include <memory>
#include <optional>
#include <string>

namespace rodovia {

class TypeRegistry;
class World;

struct GameOptions {
    std::string assetsDir;                 // default: the assets folder of the build
    std::optional<std::string> prefsPath;  // default: the user's data folder; ":memory:" for none
    std::optional<std::string> locale;     // default: from LC_ALL, LC_MONETARY, LANG
    bool echoLog = true;                   // copy log lines to stderr
    // How long the save on the way out keeps trying (default: the "saveWait" setting's).
    std::optional<double> saveWaitSeconds;
};

const TypeRegistry& gameRegistry();
std::unique_ptr<World> makeGameWorld(const GameOptions& options);
std::string defaultAssetsDir();

}  // namespace rodovia
