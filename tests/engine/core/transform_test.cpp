/*
 * Builds small hierarchies of SceneObject and compares the poses their transforms report with
 * values worked out by hand or recomputed from the local values. Local position, rotation and
 * scale are written directly, world poses go through calls such as setPosition and lookAt, and
 * setParent moves objects about. The geometric cases allow a tolerance of 1e-4, while the check of
 * cached poses asks for exact equality.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "tests/engine/core/test_components.h"

namespace rodovia {
namespace {

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// The second argument of setParent decides what survives: false keeps the local values, true keeps
// the world pose. The child at local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the parent's
// yaw of 90 to (2, 0, 0) and shifted to (12, 0, 0).
TEST(Transform, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
    SceneObject parent("P"), child("C");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = Quaternion::euler(0, 90, 0);
    parent.transform.localScale = {2, 2, 2};
    child.setParent(&parent, false);
    child.transform.localPosition = {0, 0, 1};
    expectNear(child.transform.position(), {12, 0, 0});
    expectNear(child.transform.forward(), {1, 0, 0});
    // The way back undoes the same steps in reverse: (0, 0, 0) minus (10, 0, 0) is (-10, 0, 0),
    // the inverse yaw makes it (0, 0, -10), and dividing by 2 gives (0, 0, -5).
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
    // rotateAround both moves and turns: a yaw of 90 carries (1, 0, 0) to (0, 0, -1) and turns the
    // object's heading too, so world +x becomes its local forward.
    o.transform.rotateAround({0, 0, 0}, Vector3::up(), 90);
    expectNear(o.transform.position(), {0, 0, -1});
    expectNear(o.transform.eulerAngles(), {0, 90, 0});
    expectNear(o.transform.inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    o.transform.rotate({0, 90, 0}, Space::World);
    expectNear(o.transform.eulerAngles(), {0, 180, 0});
}

// The world pose the slow way, walking the parent chain from the local values on every call:
// the cached pose must equal it bit for bit.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
Pose walked(const SceneObject& o) {
    const Transform& t = o.transform;
    if (!o.parent()) return {t.localPosition, t.localRotation, t.localScale};
    Pose up = walked(*o.parent());
    // The order of operations matters here: scale, rotate, then add, with the parent's rotation on
    // the left. Floats round at each operation, so a regrouped formula could differ in the last
    // bit and fail the exact comparison.
    return {up.position + up.rotation * scale(up.scale, t.localPosition),
            up.rotation * t.localRotation.get(), scale(up.scale, t.localScale)};
}

TEST(Transform, CachedWorldPosesStayExactThroughEveryKindOfChange) {
    // root - a - b - c, and d beside a; each step changes something, then every pose is asked.
    SceneObject root("root"), a("a"), b("b"), c("c"), d("d");
    a.setParent(&root, false);
    b.setParent(&a, false);
    c.setParent(&b, false);
    d.setParent(&root, false);
    root.transform.localScale = {2, 1, 0.5f};
    b.transform.localScale = {1, 3, 1};
    const std::vector<SceneObject*> all = {&root, &a, &b, &c, &d};
    // The steps build on one another. b, with c below it, must move under d before a goes under c,
    // because c starts as a descendant of a and that move would be refused as a loop.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"local position of the root",
         [&] {
             root.transform.localPosition = {1, 2, 3};
         }},
        {"local rotation in the middle",
         [&] { a.transform.localRotation = Quaternion::euler(10, 20, 30); }},
        {"local euler angles",
         [&] {
             b.transform.setLocalEulerAngles({0, 45, 0});
         }},
        {"local scale of the root",
         [&] {
             root.transform.localScale = {1, 1, 1};
         }},
        {"world position of a leaf",
         [&] {
             c.transform.setPosition({5, 5, 5});
         }},
        {"world position in the middle",
         [&] {
             a.transform.setPosition({-1, 0, 2});
         }},
        {"world rotation", [&] { b.transform.setRotation(Quaternion::euler(0, 90, 10)); }},
        {"euler angles",
         [&] {
             root.transform.setEulerAngles({5, 0, 0});
         }},
        {"rotate about itself",
         [&] {
             a.transform.rotate({0, 30, 0});
         }},
        {"rotate about the world",
         [&] {
             b.transform.rotate({15, 0, 0}, Space::World);
         }},
        {"translate",
         [&] {
             root.transform.translate({0, 1, 0});
         }},
        {"rotate around a point",
         [&] {
             a.transform.rotateAround({0, 0, 0}, Vector3::up(), 33);
         }},
        {"look at",
         [&] {
             b.transform.lookAt({10, 0, 10});
         }},
        {"reparent keeping the world pose", [&] { b.setParent(&d, true); }},
        {"reparent keeping the local pose", [&] { c.setParent(&root, false); }},
        {"unparent", [&] { a.setParent(nullptr, true); }},
        {"parent again", [&] { a.setParent(&c, false); }},
        {"copy a local value", [&] { d.transform.localPosition = c.transform.localPosition; }},
    };
    for (const auto& step : steps) {
        step.change();
        // Asking all five objects after each step also fills the caches again, so the next change
        // has remembered poses to invalidate, those of descendants included.
        for (const SceneObject* o : all) {
            SCOPED_TRACE(std::string(step.what) + ", " + o->name);
            const Pose want = walked(*o);
            EXPECT_EQ(o->transform.position(), want.position);
            EXPECT_EQ(o->transform.rotation(), want.rotation);
            EXPECT_EQ(o->transform.lossyScale(), want.scale);
        }
    }
}

TEST(Transform, AParentUnderItsOwnDescendantIsRefusedNamingBoth) {
    auto w = testing::makeTestWorld();
    SceneObject& top = w->createObject("Top");
    SceneObject& mid = w->createObject("Mid", &top);
    SceneObject& low = w->createObject("Low", &mid);
    EXPECT_FALSE(top.setParent(&low));
    EXPECT_TRUE(w->log().contains("'Top' cannot go under 'Top/Mid/Low', its own descendant"));
    EXPECT_FALSE(mid.setParent(&mid));
    EXPECT_TRUE(w->log().contains("'Top/Mid' cannot be its own parent"));
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(mid.parent(), &top);
    low.transform.localPosition = {0, 0, 1};
    EXPECT_EQ(low.transform.position(), (Vector3{0, 0, 1})) << "the hierarchy has no loop";
    EXPECT_TRUE(low.setParent(&top));
    // Two refusals, two errors: the allowed move of low from mid to top adds none.
    EXPECT_EQ(w->log().errorCount(), 2u);
}

}  // namespace
}  // namespace rodovia
