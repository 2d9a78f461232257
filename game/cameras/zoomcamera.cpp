/*
 * Overwrites the follow distance every tick, so a lasting change must go through the slider.
 */
#include "game/cameras/zoomcamera.h"

namespace rodovia {

void zoomcamera::onTick() { camera->distance = zoom->value(); }

}  // namespace rodovia
