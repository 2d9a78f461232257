/*
 * Asks the clock to fast-forward on each late tick while filling() holds.
 */
#include "game/road/Tanque.h"

#include "engine/core/world.h"

namespace rodovia {

void Tanque::onLateTick() {
    if (filling()) world().time().askFastForward(AceleraTempo);
}

}  // namespace rodovia
