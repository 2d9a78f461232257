#include "game/flow/Menu.h"

#include "engine/core/world.h"

namespace rodovia {

// The switch happens at the end of this frame, once every hook of the frame has run.
void Menu::ChangeScene(std::string value) { world().requestSceneLoad(std::move(value)); }

}  // namespace rodovia
