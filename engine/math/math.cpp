/*
 * Converts between Euler angles and quaternions, builds look rotations and smooths a value towards
 * a target. EulerFromQuat reads matrix elements that hold only for the multiplication order in
 * QuatFromEuler, so the two must change together. SmoothDamp carries its state between calls in
 * the caller's velocity.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat QuatAngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat QuatFromEuler(const Vec3& degrees) {
    Quat qy = QuatAngleAxis(degrees.y, {0, 1, 0});
    Quat qx = QuatAngleAxis(degrees.x, {1, 0, 0});
    Quat qz = QuatAngleAxis(degrees.z, {0, 0, 1});
    return qy * qx * qz;
}

float WrapDegrees360(float degrees) {
    // fmod keeps the sign of its input: -450 gives -90, which the next step lifts to 270.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // -0.0 and values that round up to 360 read back as 0.
    if (r == 0.0f) r = 0.0f;
    return r;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // For R = Ry * Rx * Rz the matrix elements give:
    //   m[2][1] (row 1, col 2 in math notation) = -sin(x)
    // glm is column-major: m[col][row].
    Mat4 m = glm::mat4_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    // Rounding can push the sine just past 1 or -1, where asin would return NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees cos(x) vanishes, and with it both arguments of each atan2 here.
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees360(x * kRad2Deg), WrapDegrees360(y * kRad2Deg), WrapDegrees360(z * kRad2Deg)};
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An up hint parallel to forward gives a zero cross product that cannot be normalized, so the
    // x axis replaces it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // Limits speed by pulling the target closer: with maxSpeed 10 and smoothTime 0.5, a target 100
    // away is treated as 5 away.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

}  // namespace eng
