#include "model/site_grid.h"

#include <algorithm>

#include "model/lists.h"
#include "model/site.h"

bool site_owns(const Target_Site& s, int allegiance, const THR_POS_TYPE& p)
{
    return s.allegiance == allegiance && s.pos.x - 1 <= p.x && p.x <= s.pos.x + 1 &&
           s.pos.y - 1 <= p.y && p.y <= s.pos.y + 1;
}

int64_t site_grid::cell_of(int32_t x, int32_t y)
{
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

site_grid::site_grid()
{
    int order = 0;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        entries_.push_back({cell_of(s->pos.x, s->pos.y), order++, s});
    }
    std::sort(entries_.begin(), entries_.end(), [](const entry& a, const entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.order < b.order;
    });
}

Target_Site* site_grid::owner(int allegiance, const THR_POS_TYPE& p) const
{
    // The sites within one sector of p stand in the nine cells around it;
    // the earliest of them in list order wins, as in a walk of the list.
    const entry* best = nullptr;
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            const int64_t x = p.x + dx;
            const int64_t y = p.y + dy;
            if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
                continue;
            const int64_t c = cell_of(static_cast<int32_t>(x), static_cast<int32_t>(y));
            auto it = std::lower_bound(entries_.begin(), entries_.end(), c,
                                       [](const entry& e, int64_t v) { return e.cell < v; });
            for (; it != entries_.end() && it->cell == c; ++it) {
                if (it->site->allegiance != allegiance)
                    continue;
                if (best == nullptr || it->order < best->order)
                    best = &*it;
                break;  // later entries of the cell come later in the list
            }
        }
    }
    return best != nullptr ? best->site : nullptr;
}
