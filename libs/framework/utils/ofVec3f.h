/// @file ofVec3f.h
/// ofVec3f: a 3D vector of floats with the usual arithmetic, dot and cross
/// products and rotation about an axis. Angles are in degrees. It converts
/// to and from ofPoint, which stays the framework's own point type.
#pragma once

#include <cmath>  // Required for: std::sqrt(), std::atan2(), std::cos(), std::sin()

#include "ofMath.h"
#include "ofTypes.h"
#include "ofVec2f.h"

/// A 3D vector (x, y, z); (0, 0, 0) by default.
class ofVec3f {
public:
    float x = 0.0f;  ///< horizontal component
    float y = 0.0f;  ///< vertical component
    float z = 0.0f;  ///< depth component

    /// The zero vector.
    constexpr ofVec3f() = default;
    /// The vector (px, py, pz); z is 0 unless given.
    constexpr ofVec3f(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}
    /// A 2D vector with z 0.
    constexpr explicit ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0.0f) {}
    /// The coordinates of an ofPoint.
    explicit ofVec3f(const ofPoint& p) : x(p.x), y(p.y), z(p.z) {}
    /// The same coordinates as an ofPoint.
    ofPoint toPoint() const { return ofPoint(x, y, z); }

    /// Sets the components; z is 0 unless given.
    void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    /// Component-wise sum.
    constexpr ofVec3f operator+(const ofVec3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    /// Component-wise difference.
    constexpr ofVec3f operator-(const ofVec3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    /// Component-wise product.
    constexpr ofVec3f operator*(const ofVec3f& v) const { return {x * v.x, y * v.y, z * v.z}; }
    /// Component-wise quotient.
    constexpr ofVec3f operator/(const ofVec3f& v) const { return {x / v.x, y / v.y, z / v.z}; }
    /// Scaled by f.
    constexpr ofVec3f operator*(float f) const { return {x * f, y * f, z * f}; }
    /// Divided by f.
    constexpr ofVec3f operator/(float f) const { return {x / f, y / f, z / f}; }
    /// Pointing the other way.
    constexpr ofVec3f operator-() const { return {-x, -y, -z}; }
    /// Adds v.
    ofVec3f& operator+=(const ofVec3f& v) { return *this = *this + v; }
    /// Subtracts v.
    ofVec3f& operator-=(const ofVec3f& v) { return *this = *this - v; }
    /// Multiplies component-wise by v.
    ofVec3f& operator*=(const ofVec3f& v) { return *this = *this * v; }
    /// Divides component-wise by v.
    ofVec3f& operator/=(const ofVec3f& v) { return *this = *this / v; }
    /// Scales by f.
    ofVec3f& operator*=(float f) { return *this = *this * f; }
    /// Divides by f.
    ofVec3f& operator/=(float f) { return *this = *this / f; }
    /// Exactly equal components.
    constexpr bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    /// Some component differs.
    constexpr bool operator!=(const ofVec3f& v) const { return !(*this == v); }

    /// Length (magnitude).
    float length() const { return std::sqrt(lengthSquared()); }
    /// Length squared: cheaper, and orders lengths the same way.
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    /// Distance to the point p.
    float distance(const ofVec3f& p) const { return (p - *this).length(); }
    /// Squared distance to the point p.
    constexpr float distanceSquared(const ofVec3f& p) const { return (p - *this).lengthSquared(); }

    /// Scales to length 1, keeping the direction. The zero vector stays zero.
    ofVec3f& normalize() {
        const float len = length();
        if (len > 0.0f) {
            *this /= len;
        }
        return *this;
    }
    /// A copy of length 1 (zero for the zero vector).
    ofVec3f getNormalized() const { return ofVec3f(*this).normalize(); }
    /// Shortens to at most maxLength, keeping the direction.
    ofVec3f& limit(float maxLength) {
        const float len = length();
        if (len > maxLength && len > 0.0f) {
            *this *= maxLength / len;
        }
        return *this;
    }

    /// Dot product: |a| |b| cos(angle between them).
    constexpr float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    /// Cross product: perpendicular to both, of length |a| |b| sin(angle),
    /// right-handed (x cross y is z).
    constexpr ofVec3f getCrossed(const ofVec3f& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    /// Replaces this vector by its cross product with v. Returns this vector.
    ofVec3f& cross(const ofVec3f& v) { return *this = getCrossed(v); }

    /// Turns by degrees about axis (through the origin; any length but zero),
    /// counter-clockwise when the axis points at the viewer (Rodrigues'
    /// formula). A zero axis leaves the vector as it is. Returns this vector.
    ofVec3f& rotate(float degrees, const ofVec3f& axis) {
        const ofVec3f k = axis.getNormalized();
        if (k.lengthSquared() == 0.0f) {
            return *this;
        }
        const float r = ofDegToRad(degrees);
        const float c = std::cos(r);
        const float s = std::sin(r);
        return *this = *this * c + k.getCrossed(*this) * s + k * (k.dot(*this) * (1.0f - c));
    }
    /// A copy turned by degrees about axis.
    ofVec3f getRotated(float degrees, const ofVec3f& axis) const { return ofVec3f(*this).rotate(degrees, axis); }

    /// Unsigned angle in degrees, 0 to 180, between the two directions; 0 when
    /// either is the zero vector.
    float angle(const ofVec3f& v) const {
        // atan2 of sine and cosine stays exact near 0 and 180 degrees, where
        // acos of the cosine alone loses most of a float's digits.
        return ofRadToDeg(std::atan2(getCrossed(v).length(), dot(v)));
    }
};

/// f times v.
constexpr ofVec3f operator*(float f, const ofVec3f& v) { return v * f; }
