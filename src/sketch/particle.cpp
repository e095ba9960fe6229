// A particle's step: it moves by its velocity, then the velocity is damped.
#include "particle.h"

void particle::update() {
    pos.x += vel.x;
    pos.y += vel.y;
    vel.x = static_cast<float>(vel.x * kDamping);
    vel.y = static_cast<float>(vel.y * kDamping);
}
