/*
 * Renders the whole campaign state as text lines, so that tests can compare two plans by plain
 * string equality. campaign_dump walks the site list, then the Mobile pool, then the three mission
 * tables, in that order, and hands each object to a line builder. Missions append their flights or
 * groups, and those append their waypoints through route. Null entries in the pool or the route
 * tables print as placeholders, while null missions and members are skipped. Every line is built
 * by fmt, which formats into a fixed 512-byte buffer, so any longer result is cut by snprintf.
 */
#include "campaign_dump.h"

#include <cstdio>
#include <string>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"

namespace test_support {

namespace {

template <class... A>
std::string fmt(const char* f, A... a)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// Lists the mission numbers in a site's incoming slots, separated by commas, with '-' for an empty
// slot: slots {3, null, 7} give "3,-,7".
std::string slots(::mission* const (&s)[MAX_SUPPLY_SLOTS])
{
    std::string out;
    for (const ::mission* m : s) {
        if (!out.empty())
            out += ',';
        out += m != nullptr ? std::to_string(m->number) : std::string("-");
    }
    return out;
}

std::string site_line(const Target_Site& s)
{
    std::string str;
    // target_qty is clamped into 0..MAX_SITE_TGTS before strengths is indexed. A negative count
    // prints an empty list, and an oversized one stops at MAX_SITE_TGTS entries.
    const int n = s.target_qty < 0 ? 0 : s.target_qty > MAX_SITE_TGTS ? MAX_SITE_TGTS : s.target_qty;
    for (int i = 0; i < n; ++i)
        str += (i ? "," : "") + std::to_string(s.strengths[i]);
    return fmt("site id=%d kind=%d side=%d at=%d,%d supply=%d cap=%d max=%d need=%d/%d surplus=%d/%d "
               "idle=%d/%d/%d rate=%d role=%d edge=%d",
               s.site_id, s.kind, s.allegiance, s.pos.x, s.pos.y, s.supply, s.capacity, s.max_supply,
               s.need_level, s.needs_supply, s.surplus_level, s.surplus_flag, s.idle_supply_units[0],
               s.idle_supply_units[1], s.idle_supply_units[2], s.supply_rate, s.sply_missions_allowed, s.edge) +
           " str=[" + str + "] supply_slots=[" + slots(s.supply_missions) + "] ferry_slots=[" +
           slots(s.ferry_missions) + "]\n";
}

std::string unit_line(int i, const FULL_MOBILE_TYPE& u)
{
    std::string crew;
    // The crew list is file_values followed by pilot.values, joined by commas. The trailing comma
    // is dropped below, and an empty crew stays empty.
    for (int v : u.file_values)
        crew += std::to_string(v) + ",";
    for (uint8_t v : u.pilot.values)
        crew += std::to_string(v) + ",";
    if (!crew.empty())
        crew.pop_back();
    // %.18s prints at most 18 characters of the pilot name, so the read stops even when the field
    // has no terminator. The owner is printed as its site id, or -1 when the unit has no owning
    // site.
    return fmt("unit %d sub=%d name=%.18s medium=%d type=%d side=%d status=%d str=%d mission=%d index=%d seat=%d "
               "home=%d purpose=%d at=%d,%d,%d,%d,%d,%d owner=%d",
               i, u.subscript, u.pilot.name, u.medium, u.type, u.allegiance, u.status, u.strength, u.mission,
               u.index, u.seat, u.home_site, u.purpose, u.pilot.pos.x, u.pilot.pos.y, u.pilot.pos.alt,
               u.pilot.pos.x_off, u.pilot.pos.y_off, u.pilot.pos.extra,
               u.owning_site != nullptr ? u.owning_site->site_id : -1) +
           " crew=[" + crew + "]\n";
}

// Shared by flights and groups. It walks the first wpt_count waypoints, capped at MAX_WPTS, and
// prints '-' for a null slot so that later positions stay aligned.
template <class M>
std::string route(const M& m)
{
    std::string out;
    for (int i = 0; i < m.wpt_count && i < MAX_WPTS; ++i) {
        const FULL_WYPT_TYPE* w = m.wpts[i];
        if (w == nullptr) {
            out += "    wpt -\n";
            continue;
        }
        out += fmt("    wpt %d at=%d,%d alt=%d action=%d time=%02d:%02d:%02d\n", w->index, w->x, w->y, w->alt,
                   w->action, w->hour, w->minute, w->second);
    }
    return out;
}

std::string mission_line(const ::mission& m)
{
    return fmt("mission %d medium=%d type=%d side=%d status=%d start=%d count=%d supply=%d\n", m.number, m.medium,
               m.mis_type, m.allegiance, m.status, m.start_site, m.count, m.supply_qty);
}

std::string flight_line(const flight& f)
{
    return fmt("  flight %d type=%d count=%d task=%d at=%d,%d launch=%d\n", f.index, f.ac_type, f.count, f.task,
               f.pos.x, f.pos.y, f.launch_state) +
           route(f);
}

std::string group_line(const group& g)
{
    return fmt("  group %d type=%d count=%d task=%d at=%d,%d launch=%d\n", g.index, g.unit_type, g.count, g.task,
               g.pos.x, g.pos.y, g.launch_state) +
           route(g);
}

template <class M>
std::string groups_of(const M& m)
{
    std::string out;
    for (const group* g : m.groups)
        if (g != nullptr)
            out += group_line(*g);
    return out;
}

}  // namespace

// Sites come in tgts_start list order and units by Mobile index up to Num_Mobiles, where a null
// slot prints "unit i -". Then come air, sea and ground missions by table index, each followed by
// its members.
std::string campaign_dump()
{
    std::string out;
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        out += site_line(*static_cast<Target_Site*>(d));
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        out += Mobile[i] != nullptr ? unit_line(i, *Mobile[i]) : fmt("unit %d -\n", i);
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        // Air missions list their non-null flights. Sea and ground missions below list their
        // non-null groups through groups_of.
        if (const plane_mission* m = plane_miss[i]) {
            out += mission_line(*m);
            for (const flight* f : m->flights)
                if (f != nullptr)
                    out += flight_line(*f);
        }
    }
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (const ship_mission* m = ship_miss[i])
            out += mission_line(*m) + groups_of(*m);
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        if (const ground_mission* m = ground_miss[i])
            out += mission_line(*m) + groups_of(*m);
    return out;
}

}  // namespace test_support
