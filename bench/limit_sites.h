// The sites of a plan at the tables' limits, for the benchmarks: 150 bases,
// as many as the one table of base numbers holds (120 airfields and 30
// ports), and 600 other sites, of six sides that all fight each other,
// spread over the theatre, each with eight whole structures of types 40 to
// 47. Site n is named "SITE n" and has id n (the bases 0 to 149, which is
// their base number); `adjust` then gives it what its benchmark needs.
#pragma once

#include <cstdio>
#include <functional>

#include "model/lists.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"

inline constexpr int LIMIT_AIRFIELDS = 120;
inline constexpr int LIMIT_BASES = MAX_BASE_TABLE;
inline constexpr int LIMIT_SITES = LIMIT_BASES + MAX_OTHER_TGTS;

inline void make_limit_sites(const std::function<void(Target_Site&, int)>& adjust = {})
{
    for (int n = 0; n < LIMIT_SITES; ++n) {
        Target_Site* s = nullptr;
        if (n < LIMIT_BASES) {
            auto* b = new base();
            if (n < LIMIT_AIRFIELDS)
                table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
            else
                table_append(Port, port_qty, MAX_BASE_TABLE, b);
            s = b;
        } else {
            s = new Target_Site();
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        }
        s->kind = n < LIMIT_AIRFIELDS ? SITE_AIRFIELD : n < LIMIT_BASES ? SITE_PORT : 5;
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
