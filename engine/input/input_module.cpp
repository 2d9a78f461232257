/*
 * Loads the axes into a World's Input; the error sink is set first and keeps a reference to the
 * log, which must outlive its use.
 */
#include "engine/input/input_module.h"

#include "engine/core/world.h"
#include "engine/input/input_config.h"

namespace rodovia {

bool installInput(World& world) {
    Log& log = world.log();
    world.input().setErrorSink([&log](const std::string& line) { log.error(line); });
    auto loaded = InputConfig::loadFile(world.assetsDir() + "/config/input.json");
    if (!loaded) {
        log.error(loaded.error);
        return false;
    }
    world.input().defineAxes(loaded.config->axes);
    return true;
}

}  // namespace rodovia
