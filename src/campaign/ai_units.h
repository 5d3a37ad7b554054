// The free units a site owns, for the computer's candidate walks (the air
// supply builder's transports and escorts, the interceptions' fighters).
// Each of those walks goes through the unit list in order, giving every
// unit without an owning site one first, and takes the units owned by one
// site. Walking all 15,000 units for each of hundreds of requests in a turn
// is too slow, so the units are kept in lists by owning site, in unit-list
// order; the walk answers exactly as the literal walk would, owning sites
// included.
#pragma once

#include <unordered_map>
#include <vector>

#include "model/lists.h"
#include "model/site_grid.h"
#include "model/units.h"

class Target_Site;

class owned_units {
public:
    // The index of the generation under way, or, outside one, a fresh index
    // of the unit pool as it stands.
    static owned_units& current();

    // Calls take(u) for each unit owned by `site`, in unit-list order, until
    // it returns false. Units that no walk has reached yet are given their
    // owning site on the way, as the literal walk does; the walk stops
    // there when take says so.
    template <class Take>
    void walk(Target_Site* site, Take take)
    {
        auto it = by_site_.find(site);
        if (it != by_site_.end())
            for (FULL_MOBILE_TYPE* u : it->second)
                if (u->owning_site == site && !take(u))
                    return;
        while (walked_ < Num_Mobiles) {
            FULL_MOBILE_TYPE* u = Mobile[walked_++];
            if (u == nullptr)
                continue;
            enter(u);
            if (u->owning_site == site && !take(u))
                return;
        }
    }

    // The units from pool entry `first` to the end are about to leave the
    // pool: the index forgets them, and a later walk reads whatever units
    // take those entries.
    void forget_from(int first);

    // Holds one index for the generation under way: every walk until the
    // scope ends shares it.
    class scope {
    public:
        scope();
        ~scope();
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;
    };

private:
    owned_units();

    void enter(FULL_MOBILE_TYPE* u);

    site_grid grid_;
    int walked_ = 0;
    std::unordered_map<Target_Site*, std::vector<FULL_MOBILE_TYPE*>> by_site_;
};
