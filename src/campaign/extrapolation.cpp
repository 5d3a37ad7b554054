#include "campaign/extrapolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "campaign/battle_results.h"
#include "campaign/engagement.h"
#include "campaign/weapon_release.h"
#include "files/file_services.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/units.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "kit/helpers.h"

battle_grid long_range(LONG_CELLS);
battle_grid med_range(MED_CELLS);
battle_grid short_range(SHORT_CELLS);

battle_grid::battle_grid(int n)
    : n_(n), heads_(static_cast<size_t>(n) * n, head{0, 0}), filled_((static_cast<size_t>(n) * n + 63) / 64)
{
}

mobs_array_strct battle_grid::cell(int row, int column) const
{
    mobs_array_strct cell;
    for (mobile_move_strct* r : records(row, column))
        cell.mobs[cell.count++] = r;
    return cell;
}

void battle_grid::clear()
{
    for (size_t w = 0; w < filled_.size(); ++w) {
        for (uint64_t b = filled_[w]; b != 0; b &= b - 1)
            heads_[w * 64 + static_cast<size_t>(std::countr_zero(b))].count = 0;
        filled_[w] = 0;
    }
    blocks_ = 0;
}

void battle_grid::reserve(size_t records)
{
    const size_t blocks = std::min(records, heads_.size());
    if (blocks > room_)
        grow(blocks);
}

void battle_grid::grow(size_t blocks)
{
    // Left uninitialised, so that only the blocks put to use are touched;
    // the blocks in use move over slot by slot up to their cells' counts.
    std::unique_ptr<mobile_move_strct*[]> slots(new mobile_move_strct*[blocks * CELL_MAX]);
    for (const head& h : heads_)
        if (h.count > 0)
            std::copy_n(&slots_[static_cast<size_t>(h.block) * CELL_MAX], h.count,
                        &slots[static_cast<size_t>(h.block) * CELL_MAX]);
    slots_ = std::move(slots);
    room_ = blocks;
}

namespace {

constexpr long STEP = 90;
constexpr long PROGRESS_STEPS = 320;
constexpr int PATROL_REACH = 3;  // sectors: a patrol point is reached, and a patrol step long
constexpr int DROP_REACH = 2;    // sectors from the target position that trigger a release

// The missions by number, first in the mission list on a repeated number.
class MissionIndex {
public:
    MissionIndex()
    {
        for (dblink* d = mis_start; d != nullptr; d = d->next) {
            auto* m = static_cast<mission*>(d);
            by_number_.emplace(m->number, m);
        }
    }
    mission* find(int number) const
    {
        auto it = by_number_.find(number);
        return it != by_number_.end() ? it->second : nullptr;
    }

private:
    std::unordered_map<int, mission*> by_number_;
};

template <class M>
const FULL_WYPT_TYPE* route_at(const M* m, int i)
{
    return i >= 0 && i < m->wpt_count && i < MAX_WPTS ? m->wpts[i] : nullptr;
}

const FULL_WYPT_TYPE* route_at(const mobile_move_strct& r, int i)
{
    if (r.flt != nullptr)
        return route_at(r.flt, i);
    if (r.grp != nullptr)
        return route_at(r.grp, i);
    return nullptr;
}

template <class M>
void take_route(mobile_move_strct& r, M* m, long run_start)
{
    r.task = m->task;
    r.wpt_count = static_cast<int8_t>(m->wpt_count);
    r.current = route_at(m, m->cur_wpt);
    r.start_time = static_cast<int32_t>(m->cur_wpt == 0 ? m->Get_waypoint_time_digital(0) : run_start);
}

// The record of one unit on a mission; a unit whose flight or group is
// missing takes no part (never active).
mobile_move_strct make_record(FULL_MOBILE_TYPE* u, const MissionIndex& missions, long start, long end)
{
    mobile_move_strct r;
    r.unit = u;
    r.x = u->pilot.pos.x;
    r.y = u->pilot.pos.y;
    r.altitude = u->pilot.pos.alt;
    r.allegiance = u->allegiance;
    mission* m = missions.find(u->mission);
    if (u->medium == MEDIUM_AIR) {
        flight* f = u->flight != nullptr ? u->flight : mission_flight(m, u->index);
        if (f == nullptr) {
            corner_write("troub1!");
            r.state = MOVE_NEVER;
            return r;
        }
        r.flt = f;
        take_route(r, f, start);
        if (f->wpt_count >= 2) {
            // A landing kept as a time of the next day (a patrol past
            // midnight) is earlier than the take-off.
            long end_time = f->Get_waypoint_time_digital(f->wpt_count - 1);
            if (end_time < f->Get_waypoint_time_digital(0))
                end_time += DAY_SECONDS;
            r.end_time = static_cast<int32_t>(end_time);
        } else {
            r.state = MOVE_NEVER;
            r.end_time = static_cast<int32_t>(end);
        }
        r.stores = f->pylons;
        if ((f->task == 2 || f->task == 3) && f->tgt_area_pos != nullptr) {
            r.drop_x = f->tgt_area_pos->x;
            r.drop_y = f->tgt_area_pos->y;
        }
        return r;
    }
    group* g = u->group != nullptr ? u->group : mission_group(m, u->index);
    if (g == nullptr) {
        r.state = MOVE_NEVER;
        return r;
    }
    r.grp = g;
    take_route(r, g, start);
    if (g->wpt_count >= 1) {
        r.end_time = static_cast<int32_t>(g->Get_waypoint_time_digital(g->wpt_count - 1));
    } else {
        r.state = MOVE_ACTIVE;
        r.end_time = static_cast<int32_t>(end);
    }
    return r;
}

// The unit heads for the next waypoint of its route, or finishes.
void next_waypoint(mobile_move_strct& r, int limit)
{
    const int next = r.current->index + 1;
    const FULL_WYPT_TYPE* w = next < limit ? route_at(r, next) : nullptr;
    if (w != nullptr)
        r.current = w;
    else
        r.state = MOVE_FINISHED;
}

int toward(int from, int to, int step)
{
    return from < to ? from + step : from > to ? from - step : from;
}

// Patrol waypoints are flown to at a fixed pace of 3 sectors a step; at the
// end of a loop the unit goes back to the first patrol point of its route.
void patrol(mobile_move_strct& r, bool aircraft)
{
    const FULL_WYPT_TYPE* w = r.current;
    if (std::abs(w->x - r.x) < PATROL_REACH && std::abs(w->y - r.y) < PATROL_REACH) {
        const int next = w->index + 1;
        const int limit = aircraft ? r.wpt_count - 1 : r.wpt_count;
        const FULL_WYPT_TYPE* go_on = next < limit ? route_at(r, next) : nullptr;
        if (go_on != nullptr) {
            r.current = go_on;
        } else if (w->action == ACT_PATROL_LOOP) {
            const FULL_WYPT_TYPE* first = nullptr;
            for (int i = 0; i < r.wpt_count && first == nullptr; ++i)
                if (const FULL_WYPT_TYPE* p = route_at(r, i); p != nullptr && p->action == ACT_PATROL)
                    first = p;
            if (first != nullptr)
                r.current = first;
            else
                r.state = MOVE_FINISHED;
        } else {
            r.state = MOVE_FINISHED;
        }
    }
    if (r.state != MOVE_ACTIVE)
        return;
    const FULL_WYPT_TYPE* to = r.current;
    r.x = toward(r.x, to->x, PATROL_REACH);
    r.y = toward(r.y, to->y, PATROL_REACH);
    if (std::abs(to->x - r.x) < PATROL_REACH)
        r.x = to->x;
    if (std::abs(to->y - r.y) < PATROL_REACH)
        r.y = to->y;
}

// One axis of a timed move: a share of a sector or more moves the unit at
// once; smaller shares gather in the carry until it exceeds one sector.
void move_axis(int32_t& coordinate, float& carry, float share)
{
    if (std::abs(share) >= 1.0f) {
        carry = 0;
        coordinate = static_cast<int32_t>(static_cast<float>(coordinate) + share);
        return;
    }
    carry += share;
    if (std::abs(carry) > 1.0f) {
        coordinate = static_cast<int32_t>(static_cast<float>(coordinate) + carry);
        carry = 0;
    }
}

void move(mobile_move_strct& r, long t)
{
    const FULL_WYPT_TYPE* w = r.current;
    if (w == nullptr) {
        corner_write("troub!");
        return;
    }
    if (w->action == ACT_PATROL || w->action == ACT_PATROL_LOOP) {
        patrol(r, r.unit->medium == MEDIUM_AIR);
        return;
    }
    const long remaining = wpt_digital(w) - t;
    if (remaining <= STEP) {
        next_waypoint(r, r.wpt_count);
        return;
    }
    const float rem = static_cast<float>(remaining);
    const float share_x = static_cast<float>((w->x - r.x) * STEP) / rem;
    const float share_y = static_cast<float>((w->y - r.y) * STEP) / rem;
    const float share_alt = static_cast<float>((w->alt - r.altitude) * STEP) / rem;
    move_axis(r.x, r.x_carry, share_x);
    move_axis(r.y, r.y_carry, share_y);
    r.altitude = static_cast<int32_t>(static_cast<float>(r.altitude) + share_alt);
}

// The two halves of grid_cell: the coordinate's share of the theatre in
// single precision, and the cell of a share in a grid of `cells` cells.
float theatre_share(int coordinate)
{
    return static_cast<float>(coordinate * 0.0025);
}

int cell_of(float share, int cells)
{
    return static_cast<int>(static_cast<double>(share) * cells);
}

void enter_grids(mobile_move_strct& r)
{
    if (r.x < 0 || r.x > 399 || r.y < 0 || r.y > 399 || r.allegiance < 0 || r.allegiance > 5)
        return;
    // The shares once for the three grids: each cell is the one grid_cell
    // gives.
    const float x = theatre_share(r.x);
    const float y = theatre_share(r.y);
    long_range.enter(cell_of(y, LONG_CELLS), cell_of(x, LONG_CELLS), &r);
    med_range.enter(cell_of(y, MED_CELLS), cell_of(x, MED_CELLS), &r);
    short_range.enter(cell_of(y, SHORT_CELLS), cell_of(x, SHORT_CELLS), &r);
}

void battle_pass(const battle_grid& grid, collide_rg rg, long t)
{
    grid.each_filled([rg, t](std::span<mobile_move_strct* const> records) {
        if (records.size() <= 2)
            return;
        int counts[6] = {};
        for (const mobile_move_strct* r : records)
            ++counts[r->allegiance];
        if (fight_indicated(counts)) {
            mobs_array_strct cell;
            for (mobile_move_strct* r : records)
                cell.mobs[cell.count++] = r;
            resolve_battles(&cell, rg, t);
        }
    });
}

}  // namespace

void extrapolation_step(std::vector<mobile_move_strct>& recs, long t)
{
    long_range.clear();
    med_range.clear();
    short_range.clear();
    for (mobile_move_strct& r : recs) {
        if (r.state == MOVE_ACTIVE && r.end_time <= t)
            r.state = MOVE_FINISHED;
        if (r.state == MOVE_WAITING && r.start_time <= t)
            r.state = MOVE_ACTIVE;
        if (r.state == MOVE_ACTIVE && r.unit->medium != MEDIUM_GROUND)
            move(r, t);
        if (r.state == MOVE_ACTIVE)
            enter_grids(r);
        // The release falls due only for an aircraft in the air: one still
        // waiting at a base near its target keeps its release for the drop.
        if (r.state == MOVE_ACTIVE && r.drop_x != -1 && r.drop_state == DROP_NOT_YET &&
            std::abs(r.drop_x - r.x) < DROP_REACH && std::abs(r.drop_y - r.y) < DROP_REACH)
            r.drop_state = DROP_DUE;
    }
    battle_pass(short_range, short_rg, t);
    battle_pass(med_range, medium_rg, t);
    battle_pass(long_range, long_rg, t);
    for (mobile_move_strct& r : recs) {
        if (r.drop_state == DROP_DUE) {
            resolve_bomb_drop(&r, t);
            r.drop_state = DROP_DONE;
        }
        if (r.state == MOVE_ACTIVE)
            r.engaged = 0;
    }
}

int grid_cell(int coordinate, int cells)
{
    return cell_of(theatre_share(coordinate), cells);
}


std::vector<mobile_move_strct> gather_moving_units(long start_time, long end_time)
{
    const MissionIndex missions;
    size_t n = 0;
    for (dblink* d = mob_start; d != nullptr; d = d->next)
        if (static_cast<FULL_MOBILE_TYPE*>(d)->mission != -1)
            ++n;
    // A run starts from empty grids, with room for every record.
    for (battle_grid* grid : {&long_range, &med_range, &short_range}) {
        grid->clear();
        grid->reserve(n);
    }
    std::vector<mobile_move_strct> recs;
    recs.reserve(n);
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->mission != -1)
            recs.push_back(make_record(u, missions, start_time, end_time));
    }
    return recs;
}

int extrapolate_damage(long start_time, long end_time, int show)
{
    if (update_results_file(prgrss_create, nullptr, nullptr, 0, 0) == 0)
        corner_write("Trouble opening file!");
    std::vector<mobile_move_strct> recs = gather_moving_units(start_time, end_time);
    if (show == 1)
        file_progress(0, 0, 0, "Saving Campaign Situation 2");

    long done = 0;
    for (long t = start_time; t < end_time; t += STEP) {
        extrapolation_step(recs, t);
        if (show == 1)
            file_progress(2, done, PROGRESS_STEPS, " ");
        ++done;
    }

    if (show == 1)
        file_progress(1, 0, 0, " ");
    if (update_results_file(prgrss_close, nullptr, nullptr, 0, 0) == 0) {
        file_message_box({"Problem!", "Cannot write results.dat file.", results_file_error()});
        return 0;
    }
    return 1;
}
