// Improved gradient noise (Perlin 2002) in one to four dimensions, computed in
// double precision and returned as float. Each dimension's raw value is
// scaled by the largest magnitude found over its whole period, then clamped,
// so the documented range holds even where the scaling was a hair short.
#include "ofNoise.h"

#include <array>  // Required for: std::array
#include <cmath>  // Required for: std::floor(), std::fmod(), std::isfinite()

namespace {

constexpr int kPeriod = 256;

// Perlin's reference permutation of 0-255, written twice so that a lookup of
// a hash plus a cell offset never needs wrapping.
constexpr std::array<unsigned char, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int perm(int i) { return kPermutation[static_cast<unsigned>(i) & (kPeriod - 1)]; }

// Largest raw magnitudes over one period, found by sampling each dimension's
// field densely and refining around the peaks (see the noise tests, which
// sample the range again). Dividing by them puts the extremes near ±1.
constexpr double kRange1 = 4.0;  // exact: slopes ±8, peak halfway across a cell
constexpr double kRange2 = 1.0;  // at a cell's centre, every corner's gradient pointing at it
constexpr double kRange3 = 1.03;
constexpr double kRange4 = 1.21;

// One coordinate split into its cell (modulo 256) and the position within it.
struct Axis {
    int cell;
    double t;  // [0, 1)
};

Axis split(double v) {
    if (!std::isfinite(v)) {
        v = 0.0;
    }
    const double whole = std::floor(v);
    // In (-256, 256): within int's range whatever v was. A negative cell
    // needs no folding, since every lookup masks to 0-255 (perm).
    const double cell = std::fmod(whole, static_cast<double>(kPeriod));
    return {static_cast<int>(cell), v - whole};
}

double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double lerp(double t, double a, double b) { return a + t * (b - a); }

// Slopes 1 to 8, either sign.
double grad1(int hash, double x) {
    const double slope = 1.0 + (hash & 7);
    return (hash & 8) != 0 ? -slope * x : slope * x;
}

// The square's corners and edge midpoints.
double grad2(int hash, double x, double y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Perlin's twelve cube-edge gradients, four of them repeated to make sixteen.
double grad3(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The tesseract's 32 edge midpoints: one coordinate left out, the other three ±1.
double grad4(int hash, double x, double y, double z, double w) {
    const int h = hash & 31;
    const int left = h >> 3;  // which coordinate the gradient ignores
    const double a = left == 0 ? y : x;
    const double b = left <= 1 ? z : y;
    const double c = left <= 2 ? w : z;
    return ((h & 1) == 0 ? a : -a) + ((h & 2) == 0 ? b : -b) + ((h & 4) == 0 ? c : -c);
}

double clampSigned(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

double signed1(double xs) {
    const Axis x = split(xs);
    const double n = lerp(fade(x.t), grad1(perm(x.cell), x.t), grad1(perm(x.cell + 1), x.t - 1.0));
    return clampSigned(n / kRange1);
}

double signed2(double xs, double ys) {
    const Axis x = split(xs);
    const Axis y = split(ys);
    const int a = perm(x.cell) + y.cell;
    const int b = perm(x.cell + 1) + y.cell;
    const double u = fade(x.t);
    const double n = lerp(fade(y.t), lerp(u, grad2(perm(a), x.t, y.t), grad2(perm(b), x.t - 1.0, y.t)),
                          lerp(u, grad2(perm(a + 1), x.t, y.t - 1.0), grad2(perm(b + 1), x.t - 1.0, y.t - 1.0)));
    return clampSigned(n / kRange2);
}

double signed3(double xs, double ys, double zs) {
    const Axis x = split(xs);
    const Axis y = split(ys);
    const Axis z = split(zs);
    const int a = perm(x.cell) + y.cell;
    const int aa = perm(a) + z.cell;
    const int ab = perm(a + 1) + z.cell;
    const int b = perm(x.cell + 1) + y.cell;
    const int ba = perm(b) + z.cell;
    const int bb = perm(b + 1) + z.cell;
    const double u = fade(x.t);
    const double v = fade(y.t);
    const double x1 = x.t - 1.0;
    const double y1 = y.t - 1.0;
    const double z1 = z.t - 1.0;
    const double near = lerp(v, lerp(u, grad3(perm(aa), x.t, y.t, z.t), grad3(perm(ba), x1, y.t, z.t)),
                             lerp(u, grad3(perm(ab), x.t, y1, z.t), grad3(perm(bb), x1, y1, z.t)));
    const double far = lerp(v, lerp(u, grad3(perm(aa + 1), x.t, y.t, z1), grad3(perm(ba + 1), x1, y.t, z1)),
                            lerp(u, grad3(perm(ab + 1), x.t, y1, z1), grad3(perm(bb + 1), x1, y1, z1)));
    return clampSigned(lerp(fade(z.t), near, far) / kRange3);
}

double signed4(double xs, double ys, double zs, double ws) {
    const Axis axes[4] = {split(xs), split(ys), split(zs), split(ws)};
    double faded[4];
    for (int i = 0; i < 4; ++i) {
        faded[i] = fade(axes[i].t);
    }
    // The sixteen corners of the cell, blended along x, then y, z and w.
    double corners[16];
    for (int corner = 0; corner < 16; ++corner) {
        int hash = 0;
        double offset[4];
        for (int i = 0; i < 4; ++i) {
            const int step = (corner >> i) & 1;
            hash = perm(hash + axes[i].cell + step);
            offset[i] = axes[i].t - step;
        }
        corners[corner] = grad4(hash, offset[0], offset[1], offset[2], offset[3]);
    }
    for (int i = 0, count = 16; i < 4; ++i, count /= 2) {
        for (int j = 0; j < count / 2; ++j) {
            corners[j] = lerp(faded[i], corners[2 * j], corners[2 * j + 1]);
        }
    }
    return clampSigned(corners[0] / kRange4);
}

float unsignedFrom(double n) { return static_cast<float>(0.5 * n + 0.5); }

}  // namespace

float ofSignedNoise(float x) { return static_cast<float>(signed1(x)); }
float ofSignedNoise(float x, float y) { return static_cast<float>(signed2(x, y)); }
float ofSignedNoise(float x, float y, float z) { return static_cast<float>(signed3(x, y, z)); }
float ofSignedNoise(float x, float y, float z, float w) { return static_cast<float>(signed4(x, y, z, w)); }

float ofNoise(float x) { return unsignedFrom(signed1(x)); }
float ofNoise(float x, float y) { return unsignedFrom(signed2(x, y)); }
float ofNoise(float x, float y, float z) { return unsignedFrom(signed3(x, y, z)); }
float ofNoise(float x, float y, float z, float w) { return unsignedFrom(signed4(x, y, z, w)); }
