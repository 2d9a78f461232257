#pragma once
// A semi-trailer ("Trailer" in scenes) pulled by a vehicle: while the tractor's data (its
// VehicleSpec) has a trailer, the `body` object is that trailer, a dynamic body of its own on a
// joint at the fifth wheel, free to turn about the kingpin (to 100 degrees either way), to pitch
// over a crest a little and hardly to roll, with its own axles on raycast wheels that roll where
// they point. The rig's mass is shared out, the trailer taking at most 40 % of it (the tractor
// the rest, on springs made stiffer by the load); the trailer's brakes act with the tractor's,
// in its share. For a tractor whose data has no trailer the body is put away (inactive) and
// the tractor's springs are its own again.
//
// The trailer's frame: origin at the kingpin's height over the middle of the trailer's box, axes
// as the tractor's. Its models are children of `body` named after the tractor's model
// ("truck07"): the one of the tractor's model is shown, the others hidden.
//
// When the tractor jumps (a teleport, a recover) the trailer is put straight behind it, at its
// speed, in the same physics tick, so the rig always moves as one. The trailer's body should be
// on a layer kept out of trigger volumes, so the rig meets each one once, as its tractor.
//
// Scene fields: tractor (the VehicleController that pulls it), body (the trailer's object: a
// RigidBody and a BoxCollider, which are sized from the data). Run-time: attached() and
// articulation() (degrees the trailer is turned from the tractor, positive to the right).
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class VehicleController;
struct VehicleSpec;

class Trailer : public Component {
  public:
    Ref<VehicleController> tractor;
    Ref<SceneObject> body;

    Trailer();
    ~Trailer() override;

    void onPhysicsTick() override;

    [[nodiscard]] bool attached() const;
    [[nodiscard]] float articulation() const { return articulation_; }
    // The trailer's share of the rig's mass (0 when it has none).
    [[nodiscard]] float massShare() const { return share_; }

    static void reflect(TypeBuilder<Trailer>& t);

    struct Joint;  // the Bullet side, in trailer.cpp

  private:
    void fit(const VehicleSpec& spec);
    void putAway();

    // The tractor's own springs, while it carries the trailer's nose.
    struct Springs {
        float stiffness, compression, relaxation;
    };
    std::optional<Springs> springs_;
    std::unique_ptr<Joint> joint_;
    int fittedSerial_ = -1;
    float articulation_ = 0;
    float share_ = 0;
};

}  // namespace rodovia
