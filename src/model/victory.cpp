#include "model/victory.h"

victory_c vic_cond[NUM_VIC_NODES];

victory_c::victory_c()
{
    next = nullptr;
    prev = nullptr;
    reset();
    store(&vic_start, &vic_end);
}

victory_c::~victory_c() { remove(&vic_start, &vic_end); }

void victory_c::reset()
{
    site = nullptr;
    side = 6;
    node_kind = 6;
    hilit = 0;
}

void reset_vic_cond()
{
    for (victory_c& v : vic_cond)
        v.reset();
}
