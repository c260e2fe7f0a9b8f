/*
 * Float vectors, scalar helpers and an affine transform for placing things in a plane with depth.
 * Affine2D::Make builds a transform from position, rotation in degrees and scale, operator* chains
 * two of them, and Inverse undoes one. Within Affine2D depth stays apart from the plane: rotation
 * and scale leave z alone, and depth offsets only add up.
 */
#pragma once
// Small vector math for a 2D game with a depth axis.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, so two results that differ only by rounding count as different.
    constexpr bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: (3, 4) gives 25, to be held against a
    // squared radius.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; (0, 0) when too short to normalise.
    Vector2 normalized() const {
        // (3, 4) has length 5 and gives (0.6, 0.8). The threshold keeps tiny lengths from being
        // used as a divisor.
        const float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 up() { return {0, 1}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Lets a Vector2 stand wherever a Vector3 is expected, with depth 0; adding one to a Vector3
    // therefore leaves z as it was.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like a 2D point

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    // Depth counts here: points with the same x and y but z of 0 and 5 are 5 apart. Take xy() of
    // both for the distance in the plane.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Needs lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is held to 0..1, so Lerp(10, 20, 1.5) gives 20 where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// Moves `current` towards `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes the value land exactly and not overshoot: with a maxDelta
    // of 3, 9 towards 10 gives 10, while 0 towards 10 gives 3.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// 2D affine transform (rotation about the view axis, scale with mirroring, translation) plus a
// depth offset that composes additively.
struct Affine2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    // Scales first, then rotates, then translates; scale.z is not used. (a, b) and (c, d) are
    // where the x and y axes end up: 90 degrees with scale (2, 1) gives about (0, 2) and (-1, 0).
    // A negative scale on one axis mirrors.
    static Affine2D Make(Vector3 position, float rotationDeg, Vector3 scale) {
        const float r = rotationDeg * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        Affine2D m;
        m.a = cs * scale.x;
        m.b = sn * scale.x;
        m.c = -sn * scale.y;
        m.d = cs * scale.y;
        m.tx = position.x;
        m.ty = position.y;
        m.tz = position.z;
        return m;
    }
    // The result applies `o` first and this transform second, so a parent goes on the left. A
    // parent with scale 2 and tx 10, times a child with tx 3, gives tx 2 * 3 + 10 = 16.
    Affine2D operator*(const Affine2D& o) const {
        Affine2D m;
        m.a = a * o.a + c * o.b;
        m.b = b * o.a + d * o.b;
        m.c = a * o.c + c * o.d;
        m.d = b * o.c + d * o.d;
        m.tx = a * o.tx + c * o.ty + tx;
        m.ty = b * o.tx + d * o.ty + ty;
        m.tz = tz + o.tz;
        return m;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
    }
    // Leaves out the translation, so it suits directions and offsets, not positions.
    Vector3 MultiplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z}; }
    // For a transform from Make this is scale.x * scale.y up to rounding: negative when mirrored,
    // 0 when an axis is flattened.
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const {
        const float det = Determinant();
        Affine2D m;
        // A flattened transform cannot be undone, so the identity comes back; a caller that must
        // tell the cases apart has to look at Determinant.
        if (std::fabs(det) < 1e-12f) return m;
        const float inv = 1.0f / det;
        m.a = d * inv;
        m.b = -b * inv;
        m.c = -c * inv;
        m.d = a * inv;
        // Uses the inverted a to d set just above, so it must follow them. With scale 2 and tx 10,
        // m.a is 0.5 and m.tx is -5, which takes 16 back to 3.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        m.tz = -tz;
        return m;
    }
};

}  // namespace engine
