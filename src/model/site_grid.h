// A sector index of the site list, so that finding the site that owns a unit
// does not walk every site for every unit. It answers exactly as a walk of
// the site list in list order would.
#pragma once

#include <cstdint>
#include <vector>

#include "model/plan_types.h"

class Target_Site;

// A site owns a unit of its own side standing within one sector of it.
bool site_owns(const Target_Site& s, int allegiance, const THR_POS_TYPE& p);

class site_grid {
public:
    // Indexes the sites of the site list as it stands now; the index is
    // stale once a site is added, removed or moved.
    site_grid();

    // The first site in list order that owns a unit of the allegiance at p,
    // null when none.
    Target_Site* owner(int allegiance, const THR_POS_TYPE& p) const;

private:
    struct entry {
        int64_t cell;
        int order;
        Target_Site* site;
    };
    std::vector<entry> entries_;  // sorted by cell, then list order

    static int64_t cell_of(int32_t x, int32_t y);
};
