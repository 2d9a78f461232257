/*
 * The town buttons share one helper, which hands the move to placeAt.
 */
#include "game/world/TP_Script.h"

#include "game/world/place_at.h"

namespace rodovia {

void TP_Script::city(const Ref<SceneObject>& location) { placeAt(*Target, *location); }

}  // namespace rodovia
