// ofMath: seeding and uniform random numbers from the process-wide rand().
#pragma once

// Seeds rand() from the time of day and the process id.
void ofSeedRandom();

// A uniform float between the two bounds, given in either order. Draws exactly
// one rand() value, or none when the bounds are equal.
float ofRandom(float x, float y);
