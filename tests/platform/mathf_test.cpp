/*
 * Checks the math helpers against fixed numbers: scalar functions, damping, vectors, quaternions
 * and the text form of floats and vectors. Most tests walk a table of cases and name the failing
 * one in the message or a trace. Vectors are compared per component, and rotations by the angle
 * between them, because a quaternion and its negation turn things the same way. Edge inputs such
 * as zero vectors, zero frame time, NaN and angles past a full turn sit beside the ordinary ones,
 * as callers rely on a finite, defined answer there.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// NaN compares unequal to everything, itself included, so it can be an input in the tables but not
// an expected value for EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tolerance is absolute and applies to each component, so large vectors need a wider one
// passed in. A NaN component fails.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual, float degrees = 0.01f) {
    // Angle yields degrees and ignores the quaternion's sign. A NaN angle fails too, since no
    // comparison with NaN holds. The Euler angles are only for the failure message.
    EXPECT_LT(Angle(expected, actual), degrees)
        << "expected euler " << FormatVector3(EulerAngles(expected)) << ", got "
        << FormatVector3(EulerAngles(actual));
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithATinyFloor) {
    struct Case {
        float a, b;
        bool equal;
    };
    // Near 1 the allowed difference is about 1e-6: 1e-7 passes and 1e-5 does not. Near a million
    // it is about 1, so 0.5 passes and 2 fails.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.00001f, false},
        {0.0f, 0.0f, true},
        {0.0f, kEpsilon, true},         // within the 8-epsilon floor
        {0.0f, 1e-30f, false},          // the floor is tiny, not 1e-6
        {1e6f, 1e6f + 0.5f, true},      // relative: 1e-6 of a million is 1
        {1e6f, 1e6f + 2.0f, false},
        {-1.0f, 1.0f, false},
        {kNaN, kNaN, false},
    };
    // Both argument orders are tried, because the tolerance must come from the pair and not from
    // whichever value is given first.
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, Approximately(c.a, c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.equal, Approximately(c.b, c.a)) << c.b << " vs " << c.a;
    }
}

TEST(MathfTest, ScalarHelpersFollowEngineConventions) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Wrapping cases by hand: Repeat(-1, 3) adds one length and gives 2. PingPong(3, 2) has a
    // period of 4 and is on its way back, 4 - 3 = 1. DeltaAngle(10, 350) is 340, which is shorter
    // as -20, and 725 loses two full turns to leave 5. A half turn comes out as +180, not -180.
    // MoveTowardsAngle from 350 to 10 has 20 degrees to go, so a step of 5 gives 355 and a step of
    // 30 lands on 10 itself, not on 370.
    const std::vector<Case> cases = {
        {"Lerp clamps t above 1", Lerp(2, 4, 1.5f), 4},
        {"Lerp clamps t below 0", Lerp(2, 4, -1), 2},
        {"Lerp middle", Lerp(2, 4, 0.25f), 2.5f},
        {"LerpUnclamped extrapolates", LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp clamps", InverseLerp(10, 20, 30), 1},
        {"InverseLerp reversed", InverseLerp(20, 10, 12), 0.8f},
        {"InverseLerp of an empty range", InverseLerp(3, 3, 5), 0},
        {"Clamp below", Clamp(-1.0f, 0.0f, 2.0f), 0},
        {"Clamp above", Clamp(3.0f, 0.0f, 2.0f), 2},
        {"Clamp01", Clamp01(1.5f), 1},
        {"Repeat negative", Repeat(-1, 3), 2},
        {"Repeat past length", Repeat(7.5f, 3), 1.5f},
        {"Repeat of zero length", Repeat(5, 0), 0},
        {"PingPong rising", PingPong(0.5f, 2), 0.5f},
        {"PingPong falling", PingPong(3, 2), 1},
        {"PingPong second period", PingPong(5, 2), 1},
        {"DeltaAngle across 0", DeltaAngle(10, 350), -20},
        {"DeltaAngle across 360", DeltaAngle(350, 10), 20},
        {"DeltaAngle half turn", DeltaAngle(0, 180), 180},
        {"DeltaAngle many turns", DeltaAngle(0, 725), 5},
        {"MoveTowardsAngle the short way", MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle arrives", MoveTowardsAngle(350, 10, 30), 10},
        {"MoveTowards steps", MoveTowards(0, 10, 3), 3},
        {"MoveTowards arrives without overshoot", MoveTowards(0, 2, 3), 2},
        {"MoveTowards downwards", MoveTowards(5, 0, 1), 4},
        {"Sign of zero", Sign(0), 1},
        {"Sign of negative zero", Sign(-0.0f), 1},
        {"Sign of negative", Sign(-2), -1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.expected, c.actual, 1e-5f) << c.what;
    // With integer arguments the bounds must come back exactly, so no tolerance is used.
    EXPECT_EQ(5, Clamp(7, 0, 5));
    EXPECT_EQ(0, Clamp(-7, 0, 5));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    float position = 0;
    float velocity = 0;
    // 300 frames of 1/60 s are five seconds, many times the 0.3 s smoothing time. The velocity is
    // updated by each call and must be handed to the next one, or the motion would restart from
    // rest every frame.
    for (int frame = 0; frame < 300; ++frame) {
        position = SmoothDamp(position, 10, velocity, 0.3f, kInfinity, 1.0f / 60.0f);
        ASSERT_LE(position, 10.0f) << "overshot at frame " << frame;
    }
    EXPECT_NEAR(10.0f, position, 1e-3f);
    EXPECT_NEAR(0.0f, velocity, 1e-2f);

    float capped = 0;
    float cappedVelocity = 0;
    for (int frame = 0; frame < 60; ++frame) {
        capped = SmoothDamp(capped, 100, cappedVelocity, 0.5f, 2.0f, 1.0f / 60.0f);
    }
    // The lower bound shows that the capped value really moves; without it a result stuck at 0
    // would pass the limit below.
    EXPECT_GT(capped, 0.5f);
    EXPECT_LE(capped, 2.0f + 1e-3f) << "one second at 2 units per second";

    // Arriving fast, it stops on the target instead of passing it.
    float fastVelocity = 100;
    // At 100 units per second a 0.1 s frame could cover 10 units when only 1 is left. The
    // comparison is exact because the result must be the target itself.
    EXPECT_EQ(1.0f, SmoothDamp(0, 1, fastVelocity, 0.5f, kInfinity, 0.1f));
    // The velocity has to be cleared along with the stop, or the next call would start by pushing
    // past the target.
    EXPECT_EQ(0.0f, fastVelocity);
    Vector3 fastVector(0, 0, 100);
    ExpectNear(Vector3(0, 0, 1), SmoothDamp(Vector3(0.0f), Vector3(0, 0, 1), fastVector, 0.5f, kInfinity, 0.1f));
    ExpectNear(Vector3(0.0f), fastVector);
}

TEST(MathfTest, SmoothDampAtRestWithZeroFrameTimeKeepsAFiniteVelocity) {
    float velocity = 0;
    // A velocity worked out as distance over frame time would be 0 / 0 here, which is NaN, and
    // would fail the exact check below.
    EXPECT_EQ(3.0f, SmoothDamp(3, 3, velocity, 0.2f, kInfinity, 0.0f));
    EXPECT_EQ(0.0f, velocity);

    Vector3 vectorVelocity(0.0f);
    ExpectNear(Vector3(1, 2, 3), SmoothDamp(Vector3(1, 2, 3), Vector3(1, 2, 3), vectorVelocity, 0.2f, kInfinity, 0));
    // The velocity is fed back into the next call, so a single NaN would spread to the position
    // and stay there.
    EXPECT_FALSE(std::isnan(vectorVelocity.x));
}

TEST(MathfTest, SmoothDampVectorConvergesAlongTheLine) {
    const Vector3 target(3, -4, 0);
    Vector3 position(0.0f);
    Vector3 velocity(0.0f);
    for (int frame = 0; frame < 300; ++frame) {
        position = SmoothDamp(position, target, velocity, 0.25f, kInfinity, 1.0f / 60.0f);
        // The target (3, -4, 0) is 5 units from the start, so a distance above 5 means the
        // position went past it.
        ASSERT_LE(Distance(Vector3(0.0f), position), 5.0f + 1e-4f) << "overshot at frame " << frame;
    }
    ExpectNear(target, position, 1e-3f);
}

TEST(MathfTest, VectorHelpers) {
    // A vector this short has no dependable direction, so the result is zero and not a unit vector
    // blown up from rounding noise.
    ExpectNear(Vector3(0.0f), Normalized(Vector3(1e-6f, 0, 0)));
    ExpectNear(Vector3(0.6f, 0.8f, 0), Normalized(Vector3(3, 4, 0)));
    EXPECT_FLOAT_EQ(5.0f, Magnitude(Vector3(3, 4, 0)));
    EXPECT_FLOAT_EQ(5.0f, Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)));
    ExpectNear(Vector3(4, 4, 4), Lerp(Vector3(0.0f), Vector3(4, 4, 4), 3.0f));
    ExpectNear(Vector3(12, 12, 12), LerpUnclamped(Vector3(0.0f), Vector3(4, 4, 4), 3.0f));
    ExpectNear(Vector3(0, 3, 0), MoveTowards(Vector3(0.0f), Vector3(0, 10, 0), 3));
    ExpectNear(Vector3(0, 10, 0), MoveTowards(Vector3(0.0f), Vector3(0, 10, 0), 30));

    // The inputs have different lengths on purpose: only direction may count.
    EXPECT_NEAR(90.0f, Angle(Vector3(1, 0, 0), Vector3(0, 5, 0)), 1e-4f);
    EXPECT_NEAR(180.0f, Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 1e-4f);
    // A zero vector has no direction; the answer is defined as 0 where dividing by its length
    // would give NaN.
    EXPECT_EQ(0.0f, Angle(Vector3(0.0f), Vector3(1, 0, 0)));
}

// Rotations: the convention is q = Y * X * Z (Z applied first), right-hand rule.
TEST(MathfTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The last two cases pin the order. With (90, 90, 0), X first turns forward to down and Y then
    // leaves it alone; Y first would end at +X. With (90, 0, 90), Z first turns right to up and X
    // then turns up to forward; X first would end at up.
    const std::vector<Case> cases = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to +X
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch turns forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll turns right to up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z before X
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatVector3(c.euler));
        ExpectNear(c.expected, Euler(c.euler) * c.input);
    }
    // The axis has length 2, so AngleAxis must normalise it to give a plain 90 degree yaw.
    ExpectSameRotation(Euler(0, 90, 0), AngleAxis(90, Vector3(0, 2, 0)));
}

TEST(MathfTest, EulerAnglesRoundTrip) {
    // Away from x = +-90 the angles come back (in 0..360).
    const std::vector<Vector3> regular = {
        {0, 0, 0}, {10, 20, 30}, {350, 10, 0}, {45, 135, 225}, {300, 359, 1}, {80, 270, 180}, {275, 5, 95},
    };
    for (const Vector3& euler : regular) {
        SCOPED_TRACE(FormatVector3(euler));
        const Vector3 back = EulerAngles(Euler(euler));
        // Compared through DeltaAngle so that 359.999 and 0 count as neighbours and not as a full
        // turn apart.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(0.0f, DeltaAngle(euler[axis], back[axis]), 1e-2f);
    }
    // At x = +-90 only the sum or difference of y and z is defined: the rotation must survive.
    const std::vector<Vector3> gimbal = {{90, 30, 40}, {270, 30, 40}, {90, 0, 0}, {-90, 200, -10}, {89.99f, 10, 20}};
    for (const Vector3& euler : gimbal) {
        SCOPED_TRACE(FormatVector3(euler));
        // Angles are turned back into a rotation before comparing, since many y and z pairs
        // describe the same one at the pole. The tolerance is wider than the default for these
        // cases.
        ExpectSameRotation(Euler(euler), Euler(EulerAngles(Euler(euler))), 0.05f);
    }
    // Negative input comes back wrapped into 0..360, for example -10 as 350.
    const Vector3 wrapped = EulerAngles(Euler(-10, -20, -30));
    ExpectNear(Vector3(350, 340, 330), wrapped, 1e-2f);
    ExpectNear(Vector3(0.0f), EulerAngles(IdentityRotation()));
}

TEST(MathfTest, LookRotationPointsForwardAndKeepsUpUpright) {
    struct Case {
        Vector3 forward, up;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},  {{0, -1, 0.1f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 1, 0}},  // up along forward: any roll will do
        {{0, 0, 5}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatVector3(c.forward) + " up " + FormatVector3(c.up));
        const Quaternion q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
        ExpectNear(Normalized(c.forward), q * Vector3(0, 0, 1));
        const Vector3 up = q * Vector3(0, 1, 0);
        EXPECT_NEAR(0.0f, glm::dot(up, Normalized(c.forward)), 1e-4f);
        // Within a degree of parallel, forward and up span no usable plane, so the roll checks are
        // skipped and only the direction and the right angle count.
        if (Angle(c.forward, c.up) > 1.0f && Angle(c.forward, c.up) < 179.0f) {
            // Keeps the result from being rolled upside down. For forward (0, 0, 5) and up (1, 1,
            // 0), the rotated up is about (0.707, 0.707, 0).
            EXPECT_GT(glm::dot(up, c.up), 0.0f);
            // The rotated up lies in the plane of forward and the requested up.
            EXPECT_NEAR(0.0f, glm::dot(up, glm::cross(c.forward, c.up)), 1e-4f);
        }
    }
    ExpectSameRotation(Euler(0, 90, 0), LookRotation(Vector3(1, 0, 0)));
    // A zero forward gives no direction to look in, and the result is the identity.
    ExpectSameRotation(IdentityRotation(), LookRotation(Vector3(0.0f)));
}

TEST(MathfTest, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Includes opposite vectors, where the cross product is zero and gives no axis; any
    // perpendicular axis will do, so only the turned vector and the angle are checked.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 0, 0}, {-1, 0, 0}},
        {{0, 1, 0}, {0, -3, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatVector3(c.from) + " to " + FormatVector3(c.to));
        const Quaternion q = FromToRotation(c.from, c.to);
        ExpectNear(Normalized(c.to), q * Normalized(c.from));
        // The rotation turns no further than the angle between the vectors, which rules out an
        // added twist around the target.
        EXPECT_NEAR(Angle(c.from, c.to), Angle(IdentityRotation(), q), 1e-2f);
    }
    ExpectSameRotation(IdentityRotation(), FromToRotation(Vector3(0.0f), Vector3(1, 0, 0)));
}

TEST(MathfTest, InterpolationClampsAndTakesTheShortWay) {
    const Quaternion a = IdentityRotation();
    const Quaternion b = Euler(0, 90, 0);
    ExpectSameRotation(b, Slerp(a, b, 2.0f));
    ExpectSameRotation(a, Slerp(a, b, -1.0f));
    ExpectSameRotation(Euler(0, 45, 0), Slerp(a, b, 0.5f));
    ExpectSameRotation(Euler(0, 135, 0), SlerpUnclamped(a, b, 1.5f));
    // Without flipping the sign, the blend would go the 270 degree way round and reach -135
    // degrees at the middle instead of 45.
    ExpectSameRotation(Euler(0, 45, 0), Slerp(a, -b, 0.5f));  // -b is the same rotation
    ExpectSameRotation(b, Lerp(a, b, 3.0f));
    ExpectSameRotation(Euler(0, 45, 0), Lerp(a, -b, 0.5f));
    // A blend of components is shorter than 1 between its ends, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(1.0f, glm::length(Lerp(a, b, 0.3f)), 1e-6f);
}

TEST(MathfTest, RotationAnglesAndSteps) {
    EXPECT_NEAR(90.0f, Angle(IdentityRotation(), Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(180.0f, Angle(IdentityRotation(), Euler(180, 0, 0)), 1e-3f);
    EXPECT_NEAR(0.0f, Angle(Euler(10, 20, 30), -Euler(10, 20, 30)), 1e-3f);
    // The cosine of half this angle rounds to exactly 1 in a float, so an arccosine of the dot
    // product would report 0 here.
    EXPECT_NEAR(0.01f, Angle(IdentityRotation(), AngleAxis(0.01f, Vector3(0, 1, 0))), 1e-4f);

    const Quaternion target = Euler(0, 90, 0);
    const Quaternion step = RotateTowards(IdentityRotation(), target, 30);
    EXPECT_NEAR(30.0f, Angle(IdentityRotation(), step), 1e-3f);
    EXPECT_NEAR(60.0f, Angle(step, target), 1e-3f);
    // A step larger than the 90 degrees left must land on the target and not swing past it.
    ExpectSameRotation(target, RotateTowards(IdentityRotation(), target, 200));

    const Quaternion q = Euler(12, 34, 56);
    ExpectSameRotation(IdentityRotation(), q * Inverse(q));
    ExpectNear(Vector3(1, 2, 3), Inverse(q) * (q * Vector3(1, 2, 3)));
    ExpectSameRotation(IdentityRotation(), AngleAxis(45, Vector3(0.0f)));
}

TEST(MathfTest, FormatFloatGivesUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Seven digits turn 3.14159265 into 3.141593. 12345678 has eight digits before the point and
    // so switches to an exponent, as does 0.00001, while 0.0001 is still written out. Negative
    // zero loses its sign.
    const std::vector<Case> cases = {
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {-0.25f, "-0.25"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {3.14159265f, "3.141593"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1e38f, "1E+38"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {kNaN, "NaN"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, FormatFloat(c.value)) << "for " << c.value;
}

TEST(MathfTest, FormatVector3GivesOneDecimalPerComponent) {
    struct Case {
        Vector3 value;
        const char* text;
    };
    // The float nearest 0.45 lies just below it, so rounding the binary value would give 0.4;
    // taken to seven digits first it is 0.4500000 and rounds up to 0.5. A component that rounds to
    // zero, such as -0.04, prints without a minus sign.
    const std::vector<Case> cases = {
        {{12.0f, 34.5f, 0.0f}, "(12.0, 34.5, 0.0)"},
        {{-1.0f, 0.04f, -0.04f}, "(-1.0, 0.0, 0.0)"},
        {{0.25f, 0.75f, -0.25f}, "(0.3, 0.8, -0.3)"},  // ties away from zero
        {{0.45f, 1.05f, 2.96f}, "(0.5, 1.1, 3.0)"},    // decided on 7 digits, not the binary value
        {{1000000.0f, -123.456f, 0.0f}, "(1000000.0, -123.5, 0.0)"},
        {{kNaN, kInfinity, -kInfinity}, "(NaN, Infinity, -Infinity)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, FormatVector3(c.value));
}

}  // namespace
}  // namespace engine
