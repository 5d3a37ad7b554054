// Victory and defeat nodes of a campaign: exactly 20 objects, made once at
// program start and reset in place.
#pragma once

#include <cstdint>

#include "model/lists.h"

class victory_c : public dblink {
public:
    Target_Site* site = nullptr;
    int side = 6;
    int node_kind = 6;
    int hilit = 0;

    victory_c();
    ~victory_c() override;

    // Back to the free state, without touching the list.
    void reset();
};

extern victory_c vic_cond[NUM_VIC_NODES];

// Resets all 20 nodes in place.
void reset_vic_cond();
