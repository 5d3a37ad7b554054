#include "campaign/mission_advance.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/mission_builder_parts.h"
#include "campaign/mission_recreate.h"
#include "campaign/results_intake.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "files/text_lines.h"
#include "kit/helpers.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "model/units.h"

namespace {

constexpr int GROUP_SPEED = 25;

long long absolute_hour(int day, int hour)
{
    return static_cast<long long>(day) * 24 + hour;
}

int cruise_speed(const flight* f)
{
    return valid_ac_type(f->ac_type) ? AC[f->ac_type].mission_speed : 0;
}

// The unit's position: five values of p, the sixth kept.
void place_unit(FULL_MOBILE_TYPE* u, const THR_POS_TYPE& p)
{
    set_unit_sector(u, p.x, p.y);
    u->pilot.pos.alt = p.alt;
    u->pilot.pos.x_off = p.x_off;
    u->pilot.pos.y_off = p.y_off;
}

// The way home of a turned-back flight or group may end later than the
// mission's route did: the live mission then ends with it, or the next
// turn would end it on the road and free its units where they stand. The
// live route's hours count from the later of the clock's day and the
// mission's start day (the advance takes the days in between off them).
template <class Member>
void end_with_route(Member* mb, const mis_info* m)
{
    mission* live = mb->mission;
    if (live == nullptr || mb->wpt_count < 1 || mb->wpts[mb->wpt_count - 1] == nullptr)
        return;
    const int day = world_status_conf[0] > m->strt_time[0] ? world_status_conf[0] : m->strt_time[0];
    long long end = absolute_hour(day, mb->wpts[mb->wpt_count - 1]->hour);
    if (end > INT32_MAX)
        end = INT32_MAX;
    if (end > live->end_hour)
        live->end_hour = static_cast<int>(end);
}

// The saved route copied into the live flight or group, its hours counted
// from the clock's day; the result tells whether it is still under way, and
// *cur then is the waypoint last passed.
template <class Member>
bool copy_route(Member* mb, const fltgrp* g, const mis_info* m, int* cur)
{
    // Counted in 64 bits: a start day far in the past is no overflow.
    const long long day = world_status_conf[0];
    const long long reduce = day > m->strt_time[0] ? 24 * (day - m->strt_time[0]) : 0;
    bool under_way = false;
    for (int k = 0; k < g->wp_qty && k < MAX_WAYPOINTS; ++k) {
        FULL_WYPT_TYPE w = g->wp[k];
        // Held to the hours a route carries: a waypoint passed a thousand
        // days ago stays a thousand days ago, and its time counts in 32 bits.
        w.hour = static_cast<int32_t>(std::clamp<long long>(w.hour - reduce, -MAX_ROUTE_HOUR, MAX_ROUTE_HOUR));
        // The delivery mark stays with the route; the reserved values
        // (selection flags in a live route) start clear.
        w = live_waypoint(w);
        w.reserved2 = 0;
        const int slot = w.index;
        // The index names the live slot: only one of the saved route's own.
        if (slot < 0 || slot >= MAX_WPTS || slot >= g->wp_qty || slot > mb->wpt_count) {
            corner_write(("Saved waypoint index " + std::to_string(slot) + " out of the route").c_str());
            continue;
        }
        if (mb->wpts[slot] == nullptr)
            mb->wpts[slot] = new FULL_WYPT_TYPE();
        *mb->wpts[slot] = w;
        if (slot == mb->wpt_count)
            ++mb->wpt_count;
        if (!under_way && w.hour >= world_status_conf[1]) {
            under_way = true;
            *cur = slot <= 0 ? slot : slot - 1;
        }
    }
    return under_way;
}

// Route copy, turn back and position of a flight or group; the result
// tells whether it is still under way.
template <class Member>
bool advance_route(Member* mb, const fltgrp* g, const mis_info* m, int speed)
{
    int cur = mb->cur_wpt;
    if (!copy_route(mb, g, m, &cur))
        return false;
    mb->cur_wpt = cur;

    // A destination that changed sides turns back a flight that is still to
    // land there as it turns back a group still to unload there.
    const int arrival = g->type < FIRST_SHIP_TYPE ? ACT_LANDING : ACT_UNLOAD;
    bool arrives_ahead = false;
    for (int k = cur; k < mb->wpt_count; ++k)
        arrives_ahead = arrives_ahead || (mb->wpts[k] != nullptr && mb->wpts[k]->action == arrival);
    if (m->status == -1 && arrives_ahead) {
        long t = mb->Get_waypoint_time_digital(cur);
        for (int k = mb->wpt_count - 1; k > cur; --k)
            mb->Del_waypoint(k);
        for (int k = cur - 1, index = cur + 1; k >= 0 && index < MAX_WPTS; --k, ++index) {
            FULL_WYPT_TYPE w = *mb->wpts[k];
            w.index = index;
            w.action = k == 0 ? ACT_LANDING : ACT_NONE;
            w.hour = w.minute = w.second = 0;
            mb->Add_waypoint(w);
        }
        for (int k = cur + 1; k < mb->wpt_count && speed > 0; ++k) {
            t = static_cast<long>(static_cast<double>(t) +
                                  static_cast<double>(distance(*mb->wpts[k - 1], *mb->wpts[k])) / speed * 3600.0);
            mb->Set_waypoint_time_digital(k, static_cast<unsigned long>(t < 0 ? 0 : t));
        }
        end_with_route(mb, m);
        // The way home may pass waypoints before the clock: it stands on the
        // leg the clock falls in, or at home when the way is over.
        const long now = world_status_conf[1] * 3600L + world_status_conf[2] * 60L;
        while (cur + 1 < mb->wpt_count && mb->wpts[cur + 1] != nullptr && mb->Get_waypoint_time_digital(cur + 1) <= now)
            ++cur;
        mb->cur_wpt = cur;
    }

    // Between the current waypoint and the next by time; without a next
    // one, or when the two share a time, it stands at the current one.
    THR_POS_TYPE at = extract_pos(*mb->wpts[cur]);
    const int next = cur + 1;
    if (next < mb->wpt_count && mb->wpts[next] != nullptr) {
        const long ta = mb->Get_waypoint_time_digital(cur);
        const long tb = mb->Get_waypoint_time_digital(next);
        if (tb != ta) {
            const long now = world_status_conf[1] * 3600L + world_status_conf[2] * 60L;
            const float f = static_cast<float>(now - ta) / static_cast<float>(tb - ta);
            const THR_POS_TYPE a = extract_pos(*mb->wpts[cur]);
            const THR_POS_TYPE b = extract_pos(*mb->wpts[next]);
            // The span counted in 64 bits, the result held to 32: an
            // altitude is any 32-bit value, and the fraction has no bound.
            auto lerp = [f](int va, int vb) {
                const double v = static_cast<float>(static_cast<long long>(vb) - va) * f + static_cast<float>(va);
                if (!(v > INT32_MIN - 1.0))
                    return INT32_MIN;
                if (!(v < INT32_MAX + 1.0))
                    return INT32_MAX;
                return static_cast<int32_t>(v);
            };
            at.x = lerp(a.x, b.x);
            at.y = lerp(a.y, b.y);
            at.alt = lerp(a.alt, b.alt);
            at.x_off = lerp(a.x_off, b.x_off);
            at.y_off = lerp(a.y_off, b.y_off);
        }
    }
    // Before its first waypoint the line may run off the map's edge: the
    // member and its units stay inside the theatre, where the campaign's
    // files can hold them.
    FULL_WYPT_TYPE held = wypt_from_pos(at);
    builder::hold_in_theatre(held);
    at = extract_pos(held);
    at.extra = 0;
    mb->pos = at;
    return true;
}

// The live route's hours now count from the clock's day: so does the
// mission's start, or the next turn would take the days off again.
void restart_day(mission* live, const mis_info* m)
{
    if (live != nullptr && world_status_conf[0] > m->strt_time[0])
        live->created_at[0] = world_status_conf[0];
}

// A flight or group that stands where the last turn left it: only its
// route's hours count from the clock's day, as its mission's start does.
template <class Member>
void hold_route(Member* mb, const fltgrp* g, const mis_info* m)
{
    if (mb == nullptr || g == nullptr)
        return;
    int cur = mb->cur_wpt;
    copy_route(mb, g, m, &cur);
    restart_day(mb->mission, m);
}

// Whether a waypoint of g before k, with the same action at k's place,
// delivered its load (this turn or an earlier one): a flight or group hands
// over its load once at a site, however many of its waypoints stand there
// (it arrives and leaves). One that no turn delivered (before the
// campaign's first clock, or in a period loaded without a situation) does
// not keep the next from delivering.
bool unloaded_before(const fltgrp& g, int k)
{
    for (int i = 0; i < k; ++i)
        if (g.wp[i].action == g.wp[k].action && g.wp[i].x == g.wp[k].x && g.wp[i].y == g.wp[k].y &&
            g.wp[i].reserved1 == LOAD_HANDED_OVER)
            return true;
    return false;
}

// The site at the last live waypoint, when it is of the mission's side: no
// unit is homed or placed at a site of another side.
template <class Member>
Target_Site* route_end_site(Member* mb, THR_POS_TYPE* end, const mis_info* m)
{
    if (mb->wpt_count < 1 || mb->wpts[mb->wpt_count - 1] == nullptr)
        return nullptr;
    *end = extract_pos(*mb->wpts[mb->wpt_count - 1]);
    index_use idx;
    Target_Site* s = idx->site_at(end->x, end->y);
    return s != nullptr && s->allegiance == m->alleg ? s : nullptr;
}

}  // namespace

FULL_WYPT_TYPE live_waypoint(FULL_WYPT_TYPE recorded)
{
    recorded.load_handed_over = recorded.reserved1 == LOAD_HANDED_OVER;
    recorded.reserved1 = 0;
    return recorded;
}

FULL_WYPT_TYPE recorded_waypoint(FULL_WYPT_TYPE live)
{
    live.reserved1 = live.load_handed_over ? LOAD_HANDED_OVER : 0;
    live.load_handed_over = false;
    return live;
}

void move_units(flight* f, const fltgrp* g, const mis_info* m)
{
    if (f == nullptr || g == nullptr || m == nullptr)
        return;
    if (advance_route(f, g, m, cruise_speed(f))) {
        f->end_edit = 3;
    } else if (m->mis_type == MT_FERRY || m->mis_type == MT_LAND_SUPPLY) {
        THR_POS_TYPE end;
        Target_Site* s = route_end_site(f, &end, m);
        if (s != nullptr && s->kind == SITE_AIRFIELD)
            for (int i = 0; i < f->count && i < 6; ++i)
                if (FULL_MOBILE_TYPE* u = f->aircraft[i]; u != nullptr && u->status == UNIT_OK) {
                    u->home_site = static_cast<int8_t>(s->site_id);
                    place_unit(u, end);
                }
    }
    restart_day(f->mission, m);
}

void move_units(group* gr, const fltgrp* g, const mis_info* m)
{
    if (gr == nullptr || g == nullptr || m == nullptr)
        return;
    if (advance_route(gr, g, m, GROUP_SPEED)) {
        for (int i = 0; i < gr->count && i < MAX_GROUP_UNITS; ++i)
            if (FULL_MOBILE_TYPE* u = gr->units[i]; u != nullptr && u->status == UNIT_OK)
                place_unit(u, gr->pos);
    } else if (m->mis_type == MT_FERRY) {
        THR_POS_TYPE end;
        if (Target_Site* s = route_end_site(gr, &end, m))
            for (int i = 0; i < gr->count && i < MAX_GROUP_UNITS; ++i)
                if (FULL_MOBILE_TYPE* u = gr->units[i]; u != nullptr && u->status == UNIT_OK) {
                    u->home_site = static_cast<int8_t>(s->site_id);
                    place_unit(u, end);
                    u->owning_site = s;
                }
    }
    gr->end_edit = 3;
    restart_day(gr->mission, m);
}

void move_units(const mis_info* m, int index, THR_POS_TYPE, THR_POS_TYPE to)
{
    const int n = get_survivors(m, index);
    if (n == 0)
        return;
    index_use idx;
    Target_Site* site = idx->site_at(to.x, to.y);
    // Survivors are not placed at a site of another side.
    if (site != nullptr && site->allegiance != m->alleg)
        return;
    int placed = 0;
    const std::vector<int> records = idx->records_of(m->mis_num);
    for (int i : records) {
        const SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        // A unit reported destroyed is no survivor to place.
        if (r->fg_index != index || r->status == UNIT_DEAD)
            continue;
        const std::vector<int> here = idx->units_at(r->type, r->alleg, r->pos.x, r->pos.y);
        for (int p : here) {
            FULL_MOBILE_TYPE* u = Mobile[p];
            if (u->mission != -1 || u->status != UNIT_OK)
                continue;
            // Only a unit that was on the mission: a free one standing
            // at the record's place stays where it is.
            if (!idx->on_records_mission(u, r))
                continue;
            set_unit_sector(u, to.x, to.y);
            if (site != nullptr) {
                u->owning_site = site;
                if (r->type < FIRST_GROUND_TYPE && (site->kind == SITE_AIRFIELD || site->kind == SITE_PORT))
                    u->home_site = static_cast<int8_t>(site->site_id);
            }
            if (++placed == n)
                return;
        }
    }
}

int update_sit_mission(mis_info* m)
{
    if (Sit == nullptr || m == nullptr)
        return 0;
    const long long S = absolute_hour(Sit->sit_time[0], Sit->sit_time[1]);
    const long long N = absolute_hour(world_status_conf[0], world_status_conf[1]);
    const long long B = 24LL * m->strt_time[0];
    if (m->end_hour < N)
        m->status = 2;
    index_use idx;

    // The destination: the site under the last landing (aircraft) or
    // unloading (ships, vehicles) of the first flight or group from the
    // saved time on that lies on a site. An unloading on no site (the user
    // may set one on any point of a road) delivers nothing and names no
    // destination: it must not keep the unloadings at real sites before it
    // from delivering.
    Target_Site* dest = nullptr;
    bool found = false;
    bool stand = false;
    if (m->fg_qty > 0) {
        const fltgrp& g = m->fg[0];
        const int action = g.type < FIRST_SHIP_TYPE ? ACT_LANDING : ACT_UNLOAD;
        for (int k = 0; k < g.wp_qty && k < MAX_WAYPOINTS; ++k)
            if (B + g.wp[k].hour >= S && g.wp[k].action == action) {
                if (Target_Site* at = idx->site_at(g.wp[k].x, g.wp[k].y))
                    dest = at;
                found = true;
            }
        // Ships and vehicles with nothing (left) to unload whose route ends
        // with a landing still ahead (a ferry, a convoy on its way home, a
        // route turned back to its first waypoint) go on to where they land
        // when that site is still their side's: else they would stand still
        // until the turn that ends them on the road. A landing at a site of
        // another side leaves them standing where they are.
        const int last = (g.wp_qty < MAX_WAYPOINTS ? g.wp_qty : MAX_WAYPOINTS) - 1;
        if (!found && action == ACT_UNLOAD && last >= 0 && g.wp[last].action == ACT_LANDING &&
            B + g.wp[last].hour >= S) {
            Target_Site* home = idx->site_at(g.wp[last].x, g.wp[last].y);
            if (home != nullptr && home->allegiance == m->alleg) {
                dest = home;
                found = true;
            } else {
                stand = home != nullptr;
            }
        }
    }
    // Without a destination (a convoy on its way home after unloading, whose
    // route ends with no action) nothing is delivered or turned back, but
    // the mission still ends with its route or moves on along it: else its
    // hours would go stale at the day change and its units be freed
    // mid-road.
    int result = 1;
    if (dest == nullptr) {
        if (found && tgts_start != nullptr)
            corner_write("Can't find Target Base for Resupply!");
        result = 0;
    } else if (dest->allegiance != m->alleg) {
        // Turned back from an enemy's site: no delivery, the route reversed.
        m->status = -1;
        result = 2;
    } else {
        for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
            fltgrp& g = m->fg[j];
            if (g.task != TASK_SUPPLY || g.wp_qty < 1)
                continue;
            const int action = g.type < FIRST_SHIP_TYPE ? ACT_LANDING : ACT_UNLOAD;
            const THR_POS_TYPE first = extract_pos(g.wp[0]);
            Target_Site* origin = nullptr;
            for (int k = 0; k < g.wp_qty && k < MAX_WAYPOINTS; ++k) {
                FULL_WYPT_TYPE& w = g.wp[k];
                const long long when = B + w.hour;
                if (when < S || when >= N)
                    continue;
                // Each unloading (or landing) delivers at the site under its
                // own waypoint; the origin, once found, stands.
                Target_Site* delivery = nullptr;
                if (w.action == action && !unloaded_before(g, k)) {
                    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
                        auto* s = static_cast<Target_Site*>(d);
                        if (s->pos.x == w.x && s->pos.y == w.y)
                            delivery = s;
                        if (s->pos.x == first.x && s->pos.y == first.y)
                            origin = s;
                        if (delivery != nullptr && origin != nullptr)
                            break;
                    }
                    // One on no site (the user may set an unloading on any
                    // point of a road) delivers nothing; the route goes on,
                    // and so do the later deliveries of the period.
                    if (delivery == nullptr)
                        result = 0;
                }
                if (delivery != nullptr) {
                    const int n = get_survivors(m, j);
                    const bool trucks_to_field = origin != nullptr && origin->kind == SITE_PORT &&
                                                 delivery->kind == SITE_AIRFIELD && (g.type == 49 || g.type == 63);
                    const long long load = static_cast<long long>(n) * Unit_Supply_Capacity(trucks_to_field ? 73 : g.type);
                    long long supply = delivery->supply + load;
                    if (supply > delivery->max_supply)
                        supply = delivery->max_supply > delivery->supply ? delivery->max_supply : delivery->supply;
                    delivery->supply = static_cast<int>(supply);
                    w.reserved1 = LOAD_HANDED_OVER;
                }
                if (w.action == ACT_LANDING)
                    m->status = 2;
            }
        }
    }
    if (m->status == 2) {
        // Its route is over: the live mission ends, its units free to be
        // placed.
        if (m->mis_num >= 0 && m->mis_num < SAVED_NUMBER_BASE) {
            if (mission* live = find_mission(m->mis_num)) {
                idx->renumber_records(m->mis_num, m->mis_num + 10000);
                m->mis_num += 10000;
                end_live_mission(live);
            }
        }
        if (m->mis_type == MT_FERRY || m->mis_type == MT_LAND_SUPPLY)
            for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j)
                if (m->fg[j].wp_qty > 0)
                    move_units(m, j, extract_pos(m->fg[j].wp[0]), extract_pos(m->fg[j].wp[m->fg[j].wp_qty - 1]));
        return result;
    }

    mission* live = find_mission(m->mis_num);
    if (live == nullptr)
        return result;
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        if (m->fg[j].type < FIRST_SHIP_TYPE) {
            if (live->medium == MEDIUM_AIR)
                move_units(mission_flight(live, j), &m->fg[j], m);
        } else if (live->medium != MEDIUM_AIR) {
            if (stand)
                hold_route(mission_group(live, j), &m->fg[j], m);
            else
                move_units(mission_group(live, j), &m->fg[j], m);
        }
    }
    return result;
}
