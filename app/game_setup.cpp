#include "app/game_setup.h"

#include "engine/ads/ads_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/net/net_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_module.h"
#include "engine/ui/widget_dump.h"
#include "engine/vehicle/vehicle_module.h"
#include "game/flow/game_settings.h"
#include "game/register_game_types.h"

namespace rodovia {

const TypeRegistry& gameRegistry() {
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        registerEngineTypes(r);
        registerRenderTypes(r);
        registerPhysicsComponents(r);
        registerAudioComponents(r);
        registerVehicleComponents(r);
        registerNetComponents(r);
        registerAdsComponents(r);
        registerGameTypes(r);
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
    // The store opens before the World exists; what it says meanwhile is kept here and copied
    // into the World's log, which the store then uses for the rest of its life.
    Log openingLog;
    openingLog.setEcho(options.echoLog);
    std::string path = options.prefsPath.value_or(PreferenceStore::defaultPath());
    std::unique_ptr<PreferenceStore> prefs =
        path == ":memory:" ? PreferenceStore::inMemory() : PreferenceStore::open(path, openingLog);
    WorldOptions wo;
    wo.assetsDir = options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir;
    if (options.locale) wo.culture = Culture::named(*options.locale);
    wo.settings = &gameSettings();
    auto world = std::make_unique<World>(gameRegistry(), std::move(prefs), std::move(wo));
    world->setSaveRetrySeconds(
        options.saveWaitSeconds.value_or(gameSetting(kSaveWaitSetting).defaultValue));
    Log& log = world->log();
    log.setEcho(false);  // already echoed once
    for (const auto& line : openingLog.lines()) {
        line.level == LogLevel::Error ? log.error(line.text) : log.info(line.text);
    }
    log.setEcho(options.echoLog);
    if (!world->culture().fallbackReason().empty()) log.error(world->culture().fallbackReason());
    // Before anything reads them: a hand-edited or damaged value would play on for ever.
    gameSettings().healStore(world->prefs(), log);
    world->loadComponentDefaults();
    installInput(*world);
    installWidgetDump(*world);
    installPhysics(*world);
    installAudio(*world);
    installNet(*world);
    installAds(*world);
    return world;
}

}  // namespace rodovia
