#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/math/quaternion.h"

namespace rodovia {
namespace {

void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, YawNinetyTurnsForwardIntoPlusX) {
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    expectNear(Quaternion::euler(0, 30, 0) * Vector3::forward(), {0.5f, 0, 0.8660254f});
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
    // Roll 90 puts right onto up; pitch 90 then tips up onto forward... checked by hand:
    // q = qy(90) * qx(90) * qz(90) applied to right: z turns it to up, x turns up to +z,
    // y turns +z to +x.
    expectNear(Quaternion::euler(90, 90, 90) * Vector3::right(), {1, 0, 0});
    // Pitch 90 turns forward to down (left-handed: positive x tips the nose down).
    expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},  {{0, 0, -45}, {0, 0, 315}},   {{30, 200, 300}, {30, 200, 300}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        expectNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.y, 360);
    }
}

TEST(Quaternion, LookRotationFacesThePoint) {
    Quaternion q = Quaternion::lookRotation({1, 0, 0});
    expectNear(q.eulerAngles(), {0, 90, 0}, 1e-3f);
    Quaternion down = Quaternion::lookRotation({0, -1, 0}, {0, 0, 1});
    expectNear(down * Vector3::forward(), {0, -1, 0});
    expectNear(down * Vector3::up(), {0, 0, 1});
    // Forward parallel to up still yields a valid rotation.
    expectNear(Quaternion::lookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
}

TEST(Quaternion, LerpTakesTheShorterArcAndClamps) {
    Quaternion a = Quaternion::euler(0, 10, 0);
    Quaternion b = Quaternion::euler(0, 350, 0);
    expectNear(lerp(a, b, 0.5f).eulerAngles(), {0, 0, 0}, 1e-3f);
    expectNear(lerp(a, b, 2.0f).eulerAngles(), {0, 350, 0}, 1e-3f);
    expectNear(lerp(a, b, -1.0f).eulerAngles(), {0, 10, 0}, 1e-3f);
    // Negated quaternions are the same rotation.
    Quaternion nb{-b.x, -b.y, -b.z, -b.w};
    expectNear(lerp(a, nb, 0.5f).eulerAngles(), {0, 0, 0}, 1e-3f);
}

TEST(Quaternion, AngleAndInverse) {
    Quaternion q = Quaternion::euler(0, 90, 0);
    EXPECT_NEAR(angle(Quaternion::identity(), q), 90, 1e-3);
    expectNear(q.inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3});
}

TEST(Curve, HermiteBetweenKeysFlatOutside) {
    Curve c{{{0, 0, 0, 1}, {1, 1, 1, 0}}};
    EXPECT_FLOAT_EQ(c.evaluate(-5), 0);
    EXPECT_FLOAT_EQ(c.evaluate(5), 1);
    // Slopes of 1 at both ends of a unit step make the straight line.
    EXPECT_NEAR(c.evaluate(0.25f), 0.25f, 1e-6);
    Curve flat{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    EXPECT_NEAR(flat.evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(flat.evaluate(0.25f), 0.15625f, 1e-6);
    EXPECT_FLOAT_EQ(Curve{}.evaluate(3), 0);
}

}  // namespace
}  // namespace rodovia
