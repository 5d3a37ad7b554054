// The sites of a plan at the tables' limits, for the benchmarks: 150
// airfields, 150 ports and 600 other sites of six sides that all fight each
// other, spread over the theatre, each with eight whole structures of types
// 40 to 47. Site n is named "SITE n" and has id n; `adjust` then gives it
// what its benchmark needs.
#pragma once

#include <cstdio>
#include <functional>

#include "model/lists.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"

inline void make_limit_sites(const std::function<void(Target_Site&, int)>& adjust = {})
{
    for (int n = 0; n < 900; ++n) {
        Target_Site* s = nullptr;
        if (n < 300) {
            auto* b = new base();
            if (n < 150)
                table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
            else
                table_append(Port, port_qty, MAX_BASE_TABLE, b);
            s = b;
        } else {
            s = new Target_Site();
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        }
        s->kind = n < 150 ? SITE_AIRFIELD : n < 300 ? SITE_PORT : 5;
        s->site_id = n;
        std::snprintf(s->name, sizeof s->name, "SITE %d", n);
        s->allegiance = static_cast<int8_t>(n % 6);
        s->pos.x = (n * 37) % 400;
        s->pos.y = (n * 91) % 400;
        for (int i = 0; i < 8; ++i) {
            s->targets[i] = new ::target();
            s->targets[i]->type = 40 + i;
            s->strengths[i] = 100;
        }
        s->target_qty = 8;
        s->live_qty = 8;
        if (adjust)
            adjust(*s, n);
    }
}
