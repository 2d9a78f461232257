/*
 * Turns the rigid body's velocity into a rounded reading, which the label shows and Radar compares
 * with its limit. onStart has to find the body before onTick reads it.
 */
#include "game/road/SpeedOMeter.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/text/culture.h"

namespace rodovia {

void SpeedOMeter::onStart() {
    rb.setLabel("rb (the RigidBody on the speedometer's object)");
    rb.reset(gameObject().getComponent<RigidBody>());
}

void SpeedOMeter::onTick() {
    const Vector3 v = rb->velocity();
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // From metres per second: 10 m/s gives 36 km/h or about 22.4 mph.
    const float factor = speedUnit == SpeedUnit::kmh ? 3.6f : 2.23694f;
    const float speed = length * factor;
    // The rounded value is the one kept: 80.4 with no decimals becomes 80, which does not exceed a
    // limit of 80.
    currentSpeed = static_cast<float>(roundHalfEven(static_cast<double>(speed), decimalPlaces));
    speedText->text = previousText + culture().number(currentSpeed) +
                      (speedUnit == SpeedUnit::kmh ? " km/h" : " mph");
}

void SpeedOMeter::reflect(TypeBuilder<SpeedOMeter>& t) {
    FIELD(t, currentSpeed);
    FIELD(t, speedText);
    FIELD(t, previousText);
    FIELD(t, speedUnit);
    t.field("decimalPlaces", &SpeedOMeter::decimalPlaces, inRange(0, 15));
}

}  // namespace rodovia
