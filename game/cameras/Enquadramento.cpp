/*
 * Copies the current model's camera framing to whichever cameras are set, once for each data
 * serial. Later ticks stop at the serial check, so a zoom chosen by the player is not reset every
 * frame.
 */
#include "game/cameras/Enquadramento.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace rodovia {

void Enquadramento::onTick() {
    const VehicleSpec* spec = Veiculo->spec();
    if (!spec || Veiculo->specSerial() == framed_) return;
    framed_ = Veiculo->specSerial();
    const CameraFraming& f = spec->camera;
    if (CamConfig* chase = Perseguicao.get()) {
        chase->distance = f.distance;
        chase->height = f.height;
    }
    if (VehicleCamera* follow = Seguir.get()) {
        follow->height = f.height;
        follow->lookHeight = f.lookAt.y;
        follow->distance = f.distance;
    }
    // The range is only ever widened, and before the value is set: a distance of 10 makes it reach
    // at least from 5 to 16.
    if (Slider* zoom = Zoom.get()) {
        // Close enough to see the cab, far enough to see the whole rig and the road around it.
        zoom->setMinValue(std::min(zoom->minValue(), f.distance * 0.5f));
        zoom->setMaxValue(std::max(zoom->maxValue(), f.distance * 1.6f));
        zoom->setValue(f.distance);
    }
    if (SceneObject* orbit = Orbita.get()) {
        // Local position, so the offset follows the parent's heading; the view aims one unit above
        // the parent's origin.
        orbit->transform.localPosition = Vector3{0, f.height, -f.distance};
        orbit->transform.lookAt(orbit->transform.parent()
                                    ? orbit->transform.parent()->position() + Vector3{0, 1, 0}
                                    : Vector3{},
                                Vector3::up());
    }
}

}  // namespace rodovia
