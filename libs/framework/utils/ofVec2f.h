/// @file ofVec2f.h
/// ofVec2f: a 2D vector of floats for positions, velocities and directions
/// in the plane, with the usual arithmetic. Angles are in degrees and,
/// on screen (y down), positive angles turn clockwise.
#pragma once

#include <cmath>  // Required for: std::sqrt(), std::atan2(), std::cos(), std::sin()

#include "ofMath.h"

/// A 2D vector (x, y); (0, 0) by default.
class ofVec2f {
public:
    float x = 0.0f;  ///< horizontal component
    float y = 0.0f;  ///< vertical component

    /// The zero vector.
    constexpr ofVec2f() = default;
    /// The vector (px, py).
    constexpr ofVec2f(float px, float py) : x(px), y(py) {}

    /// Sets both components.
    void set(float px, float py) {
        x = px;
        y = py;
    }

    /// Component-wise sum.
    constexpr ofVec2f operator+(const ofVec2f& v) const { return {x + v.x, y + v.y}; }
    /// Component-wise difference.
    constexpr ofVec2f operator-(const ofVec2f& v) const { return {x - v.x, y - v.y}; }
    /// Component-wise product (scales each axis by its own factor).
    constexpr ofVec2f operator*(const ofVec2f& v) const { return {x * v.x, y * v.y}; }
    /// Component-wise quotient.
    constexpr ofVec2f operator/(const ofVec2f& v) const { return {x / v.x, y / v.y}; }
    /// Scaled by f.
    constexpr ofVec2f operator*(float f) const { return {x * f, y * f}; }
    /// Divided by f.
    constexpr ofVec2f operator/(float f) const { return {x / f, y / f}; }
    /// Pointing the other way.
    constexpr ofVec2f operator-() const { return {-x, -y}; }
    /// Adds v.
    ofVec2f& operator+=(const ofVec2f& v) { return *this = *this + v; }
    /// Subtracts v.
    ofVec2f& operator-=(const ofVec2f& v) { return *this = *this - v; }
    /// Multiplies component-wise by v.
    ofVec2f& operator*=(const ofVec2f& v) { return *this = *this * v; }
    /// Divides component-wise by v.
    ofVec2f& operator/=(const ofVec2f& v) { return *this = *this / v; }
    /// Scales by f.
    ofVec2f& operator*=(float f) { return *this = *this * f; }
    /// Divides by f.
    ofVec2f& operator/=(float f) { return *this = *this / f; }
    /// Exactly equal components.
    constexpr bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    /// Some component differs.
    constexpr bool operator!=(const ofVec2f& v) const { return !(*this == v); }

    /// Length (magnitude).
    float length() const { return std::sqrt(lengthSquared()); }
    /// Length squared: cheaper, and orders lengths the same way.
    constexpr float lengthSquared() const { return x * x + y * y; }
    /// Distance to the point p.
    float distance(const ofVec2f& p) const { return (p - *this).length(); }
    /// Squared distance to the point p.
    constexpr float distanceSquared(const ofVec2f& p) const { return (p - *this).lengthSquared(); }

    /// Scales to length 1, keeping the direction. The zero vector stays zero.
    ofVec2f& normalize() {
        const float len = length();
        if (len > 0.0f) {
            *this /= len;
        }
        return *this;
    }
    /// A copy of length 1 (zero for the zero vector).
    ofVec2f getNormalized() const { return ofVec2f(*this).normalize(); }
    /// Shortens to at most maxLength, keeping the direction.
    ofVec2f& limit(float maxLength) {
        const float len = length();
        if (len > maxLength && len > 0.0f) {
            *this *= maxLength / len;
        }
        return *this;
    }

    /// Dot product: |a| |b| cos(angle between them).
    constexpr float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }

    /// Turns by degrees about the origin. Returns this vector.
    ofVec2f& rotate(float degrees) {
        const float r = ofDegToRad(degrees);
        const float c = std::cos(r);
        const float s = std::sin(r);
        return *this = ofVec2f(x * c - y * s, x * s + y * c);
    }
    /// Turns by degrees about the point pivot. Returns this vector.
    ofVec2f& rotate(float degrees, const ofVec2f& pivot) {
        *this -= pivot;
        rotate(degrees);
        return *this += pivot;
    }
    /// A copy turned by degrees about the origin.
    ofVec2f getRotated(float degrees) const { return ofVec2f(*this).rotate(degrees); }

    /// Signed angle in degrees, (-180, 180], that turns this vector's direction
    /// onto v's; 0 when either is the zero vector.
    float angle(const ofVec2f& v) const { return ofRadToDeg(std::atan2(x * v.y - y * v.x, dot(v))); }
};

/// f times v.
constexpr ofVec2f operator*(float f, const ofVec2f& v) { return v * f; }
