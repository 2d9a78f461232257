#include <gtest/gtest.h>

#include "engine/core/scene_object.h"

namespace rodovia {
namespace {

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
    SceneObject parent("P"), child("C");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = Quaternion::euler(0, 90, 0);
    parent.transform.localScale = {2, 2, 2};
    child.setParent(&parent, false);
    child.transform.localPosition = {0, 0, 1};
    expectNear(child.transform.position(), {12, 0, 0});
    expectNear(child.transform.forward(), {1, 0, 0});
    child.transform.setPosition({0, 0, 0});
    expectNear(child.transform.localPosition, {0, 0, -5});
    child.setParent(nullptr, true);
    expectNear(child.transform.position(), {0, 0, 0});
    expectNear(child.transform.eulerAngles(), {0, 90, 0});
}

TEST(Transform, LookAtRotateAroundAndDirections) {
    SceneObject o("O");
    o.transform.lookAt({0, 0, -5});
    expectNear(o.transform.eulerAngles(), {0, 180, 0});
    o.transform.localPosition = {1, 0, 0};
    o.transform.localRotation = Quaternion::identity();
    o.transform.rotateAround({0, 0, 0}, Vector3::up(), 90);
    expectNear(o.transform.position(), {0, 0, -1});
    expectNear(o.transform.eulerAngles(), {0, 90, 0});
    expectNear(o.transform.inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    o.transform.rotate({0, 90, 0}, Space::World);
    expectNear(o.transform.eulerAngles(), {0, 180, 0});
}

}  // namespace
}  // namespace rodovia
