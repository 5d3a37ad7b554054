/*
 * Keeps the one generator state at file scope, shared by every draw and reset.
 */
#include "platform/random.h"

#include <cstdint>

namespace plat {
namespace {

uint64_t state = 1;

}  // namespace

int rand_draw()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 32) & 0x7fffffffu);
}

void rand_reset() { state = 1; }

}  // namespace plat
