/*
 * Value types for 2D and 3D vectors and RGBA colours, plus scalar helpers in mathf, all
 * header-only and without shared state. Binary operators return new values, while the compound
 * ones change the object in place. Interpolation clamps its factor to 0..1, except in
 * LerpUnclamped, and the MoveTowards functions return the target itself once it is within one
 * step.
 */
#pragma once
// Small vector, colour and scalar helpers shared by the engine and the game.

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // Vectors of length 1e-5 or less become zero, which avoids dividing by a near-zero length;
        // callers must therefore not assume a unit result.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps at most maxStep along the line to b. From (0, 0) to (3, 4) with maxStep 2 the distance
    // is 5, the direction (0.6, 0.8) and the result (1.2, 1.6).
    static Vec2 MoveTowards(Vec2 a, Vec2 b, float maxStep) {
        Vec2 d = b - a;
        float l = d.Length();
        // The second test prevents a division by zero when the points coincide and maxStep is
        // negative.
        if (l <= maxStep || l < 1e-9f) return b;
        return a + d / l * maxStep;
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected; z becomes 0 unless given.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxStep) {
        Vec3 d = b - a;
        float l = d.Length();
        if (l <= maxStep || l < 1e-9f) return b;
        return a + d / l * maxStep;
    }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Components default to opaque white and are not clamped, so values outside 0..1 are kept.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

namespace mathf {
// Expects lo <= hi. NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Inverse of Lerp that also takes descending ranges: a=10, b=0, v=4 gives -6 / -10 = 0.6. An empty
// range gives 0 rather than a division by zero.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float a, float b, float maxStep) {
    if (std::fabs(b - a) <= maxStep) return b;
    return a + (b > a ? maxStep : -maxStep);
}
// Sign of zero is +1, as the character's facing rule expects.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never drops below 1e-6: around 1000 it is
    // about 0.001, and near zero the floor still lets tiny differences match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Triangle wave between 0 and length. With length 3, t=4 gives m=4 and 3 - |4 - 3| = 2; t=-1
// leaves a remainder of -1, shifted to 5, and the result is 1.
inline float PingPong(float t, float length) {
    if (length <= 0) return 0;
    float l2 = length * 2;
    float m = std::fmod(t, l2);
    if (m < 0) m += l2;
    return length - std::fabs(m - length);
}
inline float Repeat(float t, float length) {
    if (length <= 0) return 0;
    float m = std::fmod(t, length);
    // fmod keeps the sign of t, so negative remainders are shifted up: -90 with length 360 gives
    // 270.
    return m < 0 ? m + length : m;
}
// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float from, float to) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 exceeds 180 and becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(to - from, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace mathf

}  // namespace engine
