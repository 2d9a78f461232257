/*
 * Passes the scene name on to the world as a load request.
 */
#include "game/flow/LevelLoader.h"

#include "engine/core/world.h"

namespace rodovia {

void LevelLoader::LoadLevel(std::string levelName) {
    world().requestSceneLoad(std::move(levelName));
}

}  // namespace rodovia
