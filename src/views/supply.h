// The Supply window's figures, for its contents and tests: the site list the
// window keeps of its own, the gauge level of a supply, the spreading of a
// side's new total over its sites and the test that decides a map repaint.
#pragma once

#include <vector>

#include "model/target.h"

// The window's sites, north to south: with bases_only the airfields and
// ports, else every site; sites of hidden sides are left out. Rebuilt by
// sply_rebuild_sites and kept until the next rebuild.
const std::vector<shrt_tgt>& sply_sites();
void sply_rebuild_sites(bool bases_only);

// The site a list entry stands for; null when its table no longer holds it.
class Target_Site;
Target_Site* sply_site_of(const shrt_tgt& e);

// A gauge's level 1..11 for a supply: a step for each 500.
int sply_gauge_level(int supply);

// The gauge picture (8 x 16, bottom row first) of side `alleg` at level L,
// in the side's ordinary colours or in the selected site's highlight.
const unsigned char* sply_gauge(int alleg, bool highlight, int level);

// The side's new total spread over its listed sites on the map: each site
// gets its share of the change in proportion to its supply (none below 0);
// a raise of a side whose sites all hold nothing is shared out evenly, D / N
// to each and then one a site in list order until all of it is given. Sites
// never hold more than their maximum. Result: the new sum of the entries, or
// -1 when the side has no site on the map (nothing changes).
long sply_spread(int alleg, long change);

// Whether the map layer must be painted again: the display options changed,
// a total moved by more than a twentieth from its last painted value, or a
// repaint was asked for.
bool sply_repaint_needed(const long totals[6], const int painted[6], bool display_changed, int request);

// Back to the state at start: empty list, no remembered pick, route colours
// at their first entries, no repaint request.
void reset_supply_window();
