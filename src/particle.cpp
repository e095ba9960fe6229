#include "particle.h"

void particle::update() {}
