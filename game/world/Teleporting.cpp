/*
 * Hands the move to placeAt without examining the body that entered.
 */
#include "game/world/Teleporting.h"

#include "game/world/place_at.h"

namespace rodovia {

void Teleporting::onTriggerEnter(SceneObject& /*other*/) { placeAt(*thePlayer, *teleportTarget); }

}  // namespace rodovia
