/*
 * Builds the game's table of settings once and hands out its entries by name. build() lists the
 * settings with their types and, where given, defaults, upper limits, flags, environment variables
 * and label keys. The truck's keys are held as numbers, positions in Configuracoes::keyNames(),
 * which keyIndex() works out while the table is being built. gameSettings() gives the whole table
 * and gameSetting() one entry of that same static object.
 */
#include "game/flow/game_settings.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "game/flow/Configuracoes.h"

namespace rodovia {

namespace {

// Searches the key list from the front and returns the position as a double, to serve as a
// defaultValue. If "w" were the fifth name, the result would be 4.
double keyIndex(const char* name) {
    const auto& names = Configuracoes::keyNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<double>(i);
    }
    // A name that is not in the list gives 0, the same answer as a match on the first entry, so a
    // fallback passed to key() must be spelled as the list has it.
    return 0;
}

std::vector<Setting> build() {
    using T = SettingType;
    // The highest valid position: a list of 40 names gives 39. The list needs at least one name,
    // because size() is unsigned and taking 1 from 0 would wrap round to a huge number.
    const double lastKey = static_cast<double>(Configuracoes::keyNames().size() - 1);
    // Holds lastKey by reference, which works because the lambda is called only before build()
    // returns.
    auto key = [&](const char* saved, const char* fallback, const char* label,
                   const char* description) {
        // The value is a position, so reordering keyNames() would change which key an already
        // stored number means.
        return Setting{.name = saved,
                       .type = T::Int,
                       .defaultValue = keyIndex(fallback),
                       .min = 0,
                       .max = lastKey,
                       .labelKey = label,
                       .description = description};
    };
    // Designated initialisers must follow the order in which Setting declares its members, and a
    // member left out takes the default declared there. The starting value of settings.touchPads,
    // for one, comes from Setting and not from this list.
    return {
        // Saved with the game.
        {.name = kMasterVolumeKey,
         .type = T::Float,
         .defaultValue = 1,
         .max = 1,
         .flag = "--volume",
         .flagValue = "V",
         .labelKey = "settings.masterVolume",
         .description = "master volume of the whole mix"},
        {.name = kMusicVolumeKey,
         .type = T::Float,
         .defaultValue = 1,
         .max = 1,
         .flag = "--music-volume",
         .flagValue = "V",
         .labelKey = "settings.musicVolume",
         .description = "volume of the music"},
        {.name = "settings.touchPads",
         .type = T::Int,
         .max = 2,
         .labelKey = "settings.touchPads",
         .description = "on-screen pads: 0 once a finger is seen, 1 always, 2 never"},
        {.name = "settings.touchLayout",
         .type = T::Int,
         .max = 1,
         .labelKey = "hud.touchLayout",
         .description = "on-screen steering: 0 left and right buttons, 1 a steering wheel"},
        {.name = "Config.Unidade",
         .type = T::Int,
         .defaultValue = 1,
         .max = 1,
         .labelKey = "settings.speedUnit",
         .description = "speed unit: 0 mph, 1 km/h (radar limits follow)"},
        {.name = "Config.Idioma",
         .type = T::Int,
         .max = 3,
         .labelKey = "settings.language",
         .description = "language and money format: 0 the device's, 1 pt_BR, 2 en_US, 3 es_ES"},
        {.name = "Config.Qualidade",
         .type = T::Int,
         .defaultValue = 2,
         .max = 2,
         .labelKey = "settings.quality",
         .description = "graphics: 0 low, 1 medium, 2 high (culling distances x0.5, x0.75, x1)"},
        {.name = "Config.Trafego",
         .type = T::Int,
         .defaultValue = 20,
         .max = 100,
         .labelKey = "settings.traffic",
         .description = "traffic vehicles on the map"},
        {.name = "Config.MostrarFPS",
         .type = T::Bool,
         .labelKey = "settings.showFps",
         .description = "the frame-rate overlay"},
        key("Config.Tecla.Acelerar", "w", "settings.key.throttle", "the truck's throttle key"),
        key("Config.Tecla.Frear", "s", "settings.key.brake", "the truck's brake key"),
        key("Config.Tecla.Esquerda", "a", "settings.key.left", "the truck's steer-left key"),
        key("Config.Tecla.Direita", "d", "settings.key.right", "the truck's steer-right key"),
        key("Config.Tecla.FreioMao", "space", "settings.key.handbrake",
            "the truck's handbrake key"),
        // For one run.
        {.name = "prefsPath",
         .type = T::Text,
         .defaultText = "$XDG_DATA_HOME/rodovia/prefs.db, or ~/.local/share/rodovia/prefs.db",
         .flag = "--prefs",
         .flagValue = "PATH",
         .env = "XDG_DATA_HOME",
         .description = "the saved-game file; \":memory:\" keeps nothing"},
        {.name = kLocaleSetting,
         .type = T::Text,
         .defaultText = "the environment's",
         .flag = "--locale",
         .flagValue = "L",
         .env = "LC_ALL, LC_MONETARY, LANG",
         .description = "the culture for money and numbers: a locale id such as pt_BR or en_US"},
        {.name = "assetsDir",
         .type = T::Text,
         .defaultText = "the one the game was built with",
         .flag = "--assets",
         .flagValue = "DIR",
         .description = "the assets folder"},
        {.name = kWindowSizeSetting,
         .type = T::Text,
         .defaultText = "1280x720",
         .flag = "--size",
         .flagValue = "WxH",
         .description = "the window's size in points, each side 64 to 16384"},
        {.name = "glApi",
         .type = T::Text,
         .defaultText = "auto",
         .flag = "--gl",
         .flagValue = "API",
         .description = "es (OpenGL ES 3.0), gl (desktop GL 3.3 core) or auto (ES, then GL)"},
        {.name = "vsync",
         .type = T::Text,
         .defaultText = "on",
         .flag = "--no-vsync",
         .description = "do not wait for the display between frames"},
        {.name = kSaveWaitSetting,
         .type = T::Float,
         .defaultValue = 3,
         .max = 60,
         .flag = "--save-wait",
         .flagValue = "SECONDS",
         .description = "how long the save on the way out keeps trying (a locked file)",
         .saved = false},
        {.name = "window",
         .type = T::Text,
         .defaultText = "on",
         .env = "RODOVIA_WINDOW",
         .description = "off: no window, frames at their real pace"},
        {.name = "audio",
         .type = T::Text,
         .defaultText = "the sound device",
         .env = "RODOVIA_AUDIO",
         .description = "headless: sound mixed in software in step with the frames"},
    };
}

}  // namespace

const SettingsTable& gameSettings() {
    // Built on the first call and kept until the program exits, so callers can hold on to the
    // reference. C++ runs this initialiser once even if several threads arrive together.
    static const SettingsTable table(build());
    return table;
}

const Setting& gameSetting(std::string_view name) {
    const Setting* s = gameSettings().find(name);
    // Throwing on a null result lets callers use the returned reference without a check of their
    // own.
    if (s == nullptr) throw std::logic_error("no setting named " + std::string(name));
    return *s;
}

}  // namespace rodovia
