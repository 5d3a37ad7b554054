// Victory and defeat nodes of a campaign: exactly 20 objects, made once at
// program start and reset in place.
#pragma once

#include <array>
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

    // Draws the node's ring on the current drawing page, centred on its site
    // at map origin (x0, y0); highlighted when hilit is set.
    void show(int x0, int y0);
};

// Ring images (one byte a pixel, bottom row first): six of 21 x 21, image n
// for side n, and the highlighted ring of 23 x 23.
extern const std::array<unsigned char, 6 * 21 * 21> rings;
extern const std::array<unsigned char, 23 * 23> hiring;

extern victory_c vic_cond[NUM_VIC_NODES];

// Resets all 20 nodes in place.
void reset_vic_cond();

// Clears the highlight of the first node of the victory list that has it
// and returns that node; null when none is highlighted.
victory_c* clear_vic_hilit();
