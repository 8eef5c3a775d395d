#pragma once
// The narrow phase without its cheap first tests: every piece of the exact test is tried. The
// answers are those of Overlaps and SweepExact, bit for bit; only the cost differs (for the tests
// that show it).
#include "engine/physics/Geometry.h"

namespace engine::geom::unpruned {

bool Overlaps(const Shape& s, const Shape& t);
bool SweepExact(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit);
double Gap(const Shape& s, const Shape& t);

}  // namespace engine::geom::unpruned
