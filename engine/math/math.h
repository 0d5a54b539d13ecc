#pragma once
// Vector and rotation types of the engine, and the Euler-angle convention.
//
// Euler angles (degrees) follow one convention everywhere: a rotation is applied
// about z first, then x, then y (R = Ry * Rx * Rz). Angles read back from a
// rotation lie in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

/// Rotation of Euler angles in degrees, applied about z, then x, then y.
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360); inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
/// Rotation of `degrees` about `axis` (any length but zero).
Quat QuatAngleAxis(float degrees, const Vec3& axis);
/// Rotation that turns the forward axis (+z) towards `forward` with `up` as the up hint.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

/// Wraps an angle in degrees into [0, 360).
float WrapDegrees360(float degrees);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// Critically damped smoothing towards a target (the common game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

/// Axis-aligned box, centre and half size.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    void Encapsulate(const Vec3& p) {
        Vec3 mn = glm::min(Min(), p), mx = glm::max(Max(), p);
        *this = FromMinMax(mn, mx);
    }
};

}  // namespace eng
