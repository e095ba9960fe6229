/// @file ofNoise.h
/// ofNoise: smooth noise in one to four dimensions, for motion, flow fields
/// and textures that wander without jumping.
///
/// The algorithm is Ken Perlin's improved gradient noise (2002): his
/// permutation table, his fade curve 6t^5 - 15t^4 + 10t^3 (so the noise and
/// its first two derivatives are continuous), his twelve edge gradients in
/// three dimensions, and the same construction with eight gradients on a
/// square in two, thirty-two on a tesseract's edges in four, and sixteen
/// slopes from -8 to 8 in one.
///
/// - Deterministic: the same coordinates give the same value in every run and
///   on every machine; nothing is seeded and no rand() value is drawn.
/// - Periodic: every coordinate repeats after 256 units.
/// - Zero at whole numbers: ofSignedNoise is 0 (ofNoise 0.5) wherever every
///   coordinate is a whole number, so step through it by fractions, e.g.
///   ofNoise(ofGetFrameNum() * 0.01f).
/// - Coordinates that are not finite (NaN, infinity) count as 0.
/// - Features are about one unit across: scale coordinates down for slower,
///   larger shapes and up for busier ones.
#pragma once

/// Noise in [0, 1] along one coordinate; 0.5 on average.
float ofNoise(float x);
/// Noise in [0, 1] over a plane.
float ofNoise(float x, float y);
/// Noise in [0, 1] in space, or over a plane that changes with z as time.
float ofNoise(float x, float y, float z);
/// Noise in [0, 1] in four dimensions, e.g. space changing with w as time.
float ofNoise(float x, float y, float z, float w);

/// Noise in [-1, 1] along one coordinate; 0 on average. ofNoise is this
/// mapped to [0, 1]. Values near the ends are rare: most lie within ±0.5.
float ofSignedNoise(float x);
/// Noise in [-1, 1] over a plane.
float ofSignedNoise(float x, float y);
/// Noise in [-1, 1] in space.
float ofSignedNoise(float x, float y, float z);
/// Noise in [-1, 1] in four dimensions.
float ofSignedNoise(float x, float y, float z, float w);
