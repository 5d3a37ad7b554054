#include "shell/sim_conversion.h"

#include <algorithm>
#include <climits>
#include <span>

#include "files/mission_file.h"
#include "kit/requests.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"

namespace {

template <class Member>
void keep_route(std::vector<Member>& out, void* owner, bool is_flight, int count, int cur, const THR_POS_TYPE& pos,
                FULL_WYPT_TYPE* const* wpts)
{
    Member r{};
    r.owner = owner;
    r.is_flight = is_flight;
    r.wpt_count = count;
    r.cur_wpt = cur;
    r.pos = pos;
    for (int i = 0; i < MAX_WPTS; ++i) {
        r.present[i] = wpts[i] != nullptr;
        if (wpts[i] != nullptr)
            r.wpts[i] = *wpts[i];
    }
    out.push_back(r);
}

template <class Route>
void put_route_back(const Route& r, int& count, int& cur, THR_POS_TYPE& pos, FULL_WYPT_TYPE** wpts)
{
    for (int i = 0; i < MAX_WPTS; ++i) {
        if (r.present[i]) {
            if (wpts[i] == nullptr)
                wpts[i] = new FULL_WYPT_TYPE;
            *wpts[i] = r.wpts[i];
        } else if (wpts[i] != nullptr) {
            delete wpts[i];
            wpts[i] = nullptr;
        }
    }
    count = r.wpt_count;
    cur = r.cur_wpt;
    pos = r.pos;
}

// The base's table up to its count of reservations, never past its end.
std::span<TIMESLOT_TYPE*> reservations_of(base* b)
{
    return std::span(b->tslots).first(static_cast<std::size_t>(std::clamp(b->tslot_qty, 0, MAX_TSLOTS)));
}

// A base's reservations in time order, as Add_Timeslot keeps them; equal
// times keep their order.
void sort_reservations(base* b)
{
    const std::span<TIMESLOT_TYPE*> slots = reservations_of(b);
    std::stable_sort(slots.begin(), slots.end(), [](const TIMESLOT_TYPE* x, const TIMESLOT_TYPE* y) {
        return tslot_time(*x) < tslot_time(*y);
    });
}

}  // namespace

plan_routes_keep::plan_routes_keep()
{
    for (dblink* n = flts_start; n != nullptr; n = n->next) {
        auto* f = static_cast<flight*>(n);
        keep_route(routes_, f, true, f->wpt_count, f->cur_wpt, f->pos, f->wpts);
    }
    for (dblink* n = grps_start; n != nullptr; n = n->next) {
        auto* g = static_cast<group*>(n);
        keep_route(routes_, g, false, g->wpt_count, g->cur_wpt, g->pos, g->wpts);
    }
    each_base([this](base* b) {
        reservations r{b, {}};
        for (const TIMESLOT_TYPE* t : reservations_of(b))
            if (t != nullptr)
                r.slots.push_back(*t);
        bases_.push_back(std::move(r));
    });
    std::copy(std::begin(world_status_conf), std::end(world_status_conf), clock_.begin());
    std::copy(std::begin(world_status_mssn), std::end(world_status_mssn), world_.begin());
}

void plan_routes_keep::restore() const
{
    auto kept = [this](void* owner) -> const route* {
        for (const route& r : routes_)
            if (r.owner == owner)
                return &r;
        return nullptr;
    };
    for (dblink* n = flts_start; n != nullptr; n = n->next) {
        auto* f = static_cast<flight*>(n);
        if (const route* r = kept(f); r != nullptr && r->is_flight) {
            put_route_back(*r, f->wpt_count, f->cur_wpt, f->pos, f->wpts);
            f->map_painted = f->prof_painted = 0;
        }
    }
    for (dblink* n = grps_start; n != nullptr; n = n->next) {
        auto* g = static_cast<group*>(n);
        if (const route* r = kept(g); r != nullptr && !r->is_flight) {
            put_route_back(*r, g->wpt_count, g->cur_wpt, g->pos, g->wpts);
            g->map_painted = 0;
        }
    }
    each_base([this](base* b) {
        const auto it = std::find_if(bases_.begin(), bases_.end(), [b](const reservations& r) { return r.b == b; });
        if (it == bases_.end())
            return;
        while (b->tslot_qty > 0)
            b->Delete_Timeslot(b->tslot_qty - 1);
        for (const TIMESLOT_TYPE& t : it->slots) {
            b->tslots[b->tslot_qty] = new TIMESLOT_TYPE(t);
            ++b->tslot_qty;
        }
    });
    std::copy(clock_.begin(), clock_.end(), std::begin(world_status_conf));
    std::copy(world_.begin(), world_.end(), std::begin(world_status_mssn));
    // Every window shows the plan as it is again, the times and places its
    // panels took from the plan while it was on the simulator's clock too.
    Broadcast();
}

void move_plan_to_sim_clock()
{
    const long hour = world_status_conf[1];
    const long by = hour * 3600L;
    auto move_route = [by](FULL_WYPT_TYPE* const* wpts, int count, bool flight_route) {
        count = std::clamp(count, 0, MAX_WPTS);
        const long first = count > 0 && wpts[0] != nullptr ? wpt_digital(wpts[0]) : 0;
        for (int k = 0; k < count; ++k) {
            FULL_WYPT_TYPE* w = wpts[k];
            if (w == nullptr)
                continue;
            long t = wpt_digital(w);
            if (k >= 1 && t == 0 && (w->action == ACT_PATROL || w->action == ACT_PATROL_LOOP))
                continue;
            if (flight_route && k >= 1 && t < first)
                t += DAY_SECONDS;
            set_wpt_digital(w, static_cast<unsigned long>(t - by));
        }
    };
    for (dblink* n = flts_start; n != nullptr; n = n->next) {
        auto* f = static_cast<flight*>(n);
        move_route(f->wpts, f->wpt_count, true);
    }
    for (dblink* n = grps_start; n != nullptr; n = n->next) {
        auto* g = static_cast<group*>(n);
        move_route(g->wpts, g->wpt_count, false);
    }
    // A reservation moves back by the campaign's hour as the routes' times
    // do, and keeps its day: it stands on the simulation's day 0 from its
    // 00:00, or on a later (earlier) day, always as an hour of that day, the
    // form the program keeps and every mission file carries. A landing after
    // midnight of a mission converted at 16:00 lies 9 hours on, day 0.
    each_base([hour](base* b) {
        for (TIMESLOT_TYPE* t : reservations_of(b)) {
            if (t == nullptr)
                continue;
            const long rel = tslot_days_from_clock(t->day) * 24L + t->hour - hour;
            const long d = rel >= 0 ? rel / 24 : -((-rel + 23) / 24);
            t->day = static_cast<int8_t>(std::clamp<long>(d, SCHAR_MIN, SCHAR_MAX));
            t->hour = static_cast<int8_t>(rel - d * 24);
        }
        sort_reservations(b);
    });
    world_status_conf[0] = 0;
    world_status_conf[1] = 0;
    world_status_mssn[1] = static_cast<int>(hour);
}
