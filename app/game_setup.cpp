#include "app/game_setup.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ads/ads_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine_types.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/net/net_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_module.h"
#include "game/register_game_types.h"

namespace rodovia {

namespace {

// What went wrong reading the configured defaults, for every World's log.
std::string& defaultsError() {
    static std::string error;
    return error;
}

void loadConfiguredDefaults(TypeRegistry& r) {
    const std::string path = defaultAssetsDir() + "/config/component_defaults.json";
    TextFileRead file = readTextFile(path);
    if (file.missing) return;  // no file: every component keeps its built-in defaults
    if (!file.text) {
        defaultsError() = "component defaults ignored: " + printable(path) + ": " + file.error;
        return;
    }
    JsonParse parsed = parseJsonText(*file.text);
    if (!parsed.document) {
        defaultsError() = "component defaults ignored: " + printable(path) +
                          ": not valid JSON: " + parsed.failure->text();
        return;
    }
    if (auto err = r.setConfiguredDefaults(*parsed.document, path))
        defaultsError() = "component defaults ignored: " + printable(*err);
}

}  // namespace

const TypeRegistry& gameRegistry() {
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        registerEngineTypes(r);
        registerRenderTypes(r);
        registerPhysicsComponents(r);
        registerAudioComponents(r);
        registerNetComponents(r);
        registerAdsComponents(r);
        registerGameTypes(r);
        loadConfiguredDefaults(r);
        return r;
    }();
    return registry;
}

std::string defaultAssetsDir() {
#ifdef RODOVIA_ASSETS_DIR
    return RODOVIA_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::unique_ptr<World> makeGameWorld(const GameOptions& options) {
    Log bootLog;
    bootLog.setEcho(options.echoLog);
    std::string path = options.prefsPath.value_or(PreferenceStore::defaultPath());
    std::unique_ptr<PreferenceStore> prefs =
        path == ":memory:" ? PreferenceStore::inMemory() : PreferenceStore::open(path, bootLog);
    WorldOptions wo;
    wo.assetsDir = options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir;
    if (options.locale) wo.culture = Culture::named(*options.locale);
    auto world = std::make_unique<World>(gameRegistry(), std::move(prefs), std::move(wo));
    world->log().setEcho(options.echoLog);
    if (!defaultsError().empty()) world->log().error(defaultsError());
    installInput(*world);
    installPhysics(*world);
    installAudio(*world);
    installNet(*world);
    installAds(*world);
    // What the store said while opening belongs in the game's log too.
    for (const auto& line : bootLog.lines()) {
        Log& log = world->log();
        bool echo = options.echoLog;
        log.setEcho(false);
        line.level == LogLevel::Error ? log.error(line.text) : log.info(line.text);
        log.setEcho(echo);
    }
    return world;
}

}  // namespace rodovia
