// The one random generator of the whole program. It is never seeded, so every
// run draws the same sequence: a 64-bit state, 1 at start; each draw sets
// state = state * 22695477 + 1 (modulo 2^64) and returns the upper 32 bits of
// the new state with the top bit cleared (0 .. 2^31 - 1).
#pragma once

namespace plat {

int rand_draw();

// Back to the start state (tests, and nothing else).
void rand_reset();

}  // namespace plat
