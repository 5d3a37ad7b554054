#include "planning/air_mission_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/allocation.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "planning/group_missions.h"
#include "planning/mission_lists.h"
#include "planning/range_checks.h"
#include "planning/weapons.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

constexpr int MT_STANDBY = 1;
constexpr int MT_CAP = 2;
constexpr int MT_AF_KILL = 3;
constexpr int MT_INTERD = 4;
constexpr int MT_AWACS = 6;
constexpr int MT_JSTARS = 7;
constexpr int MT_REFUELLER = 8;
constexpr int MT_REFUELLER_KILL = 9;
constexpr int MT_SEAD = 11;
constexpr int MT_AWACS_KILL = 12;
constexpr int FERRY_MISSION = 13;
constexpr int MT_CONVOY_KILL = 16;
constexpr int MT_RESUPPLY = 17;
constexpr int MT_CAPTURE = 22;
constexpr int MT_CAS = 23;

bool patrol_type(int mt) { return mt == MT_AWACS || mt == MT_JSTARS || mt == MT_REFUELLER; }

int clamp_sector(long v) { return static_cast<int>(std::clamp(v, 0L, 399L)); }

// An offset from d toward s: subtracted when s lies below d, else added.
int step_toward(int d, int s, int off) { return s < d ? d - off : d + off; }

// Sets a waypoint's sectors, kept inside the theatre (a shaped point near
// the map's edge would otherwise leave it).
void put(FULL_WYPT_TYPE* w, long x, long y)
{
    w->x = clamp_sector(x);
    w->y = clamp_sector(y);
}

void put(FULL_WYPT_TYPE* w, long x, long y, int alt)
{
    put(w, x, y);
    w->alt = alt;
}

// An hour later by `hours`, brought back below 24 once.
void later_hours(FULL_WYPT_TYPE* w, int hours)
{
    w->hour += hours;
    if (w->hour > 23)
        w->hour -= 24;
}

void untimed(FULL_WYPT_TYPE* w)
{
    w->hour = 0;
    w->minute = 0;
    w->second = 0;
}

// A refusal: the beep and the titled box, with the reserve hint when the
// reserves are never used.
void refuse(std::vector<std::string> lines)
{
    if (Global_Reserved_Sanctity == 2) {
        lines.emplace_back(" ");
        lines.emplace_back("Releasing your reserves may help.");
    }
    std::vector<const char*> p;
    for (const std::string& s : lines)
        p.push_back(s.c_str());
    beep();
    OK_Box(p.data(), static_cast<int>(p.size()), 1);
}

// Where else the side has aircraft for a flight of the task: the first other
// airbase of the side at which the allocation gives such a flight aircraft.
std::string base_with_aircraft(const base* from, int task, int want)
{
    for (int i = 0; i < airbase_qty; ++i) {
        const base* b = Airbase[i];
        if (b == nullptr || b == from || b->allegiance != from->allegiance)
            continue;
        if (ac_reach(b, task, want).reach >= 0)
            return upper_case(std::string(b->name, strnlen(b->name, sizeof b->name)).c_str()) +
                   " has free aircraft for it.";
    }
    return "No base of this side has them free.";
}

// How one flight of the build got its take-off time: whether the tanker
// search moved the time asked first, and the time Get_AC found.
struct flight_takeoff {
    bool tanker_search;
    long time;
};

// The timing of a built mission tried again for other start times asked,
// as the build would time it: each flight's take-off searched at the start
// airbase from the time asked (after the tanker search where the build made
// one), past the take-offs of the flights before it, then the mission
// synchronised from its first main flight. Made before the build's own
// synchronisation, with the routes as they then stand.
class timing_trial {
public:
    timing_trial(plane_mission* m, const air_mission_request& r, base* sb, const std::vector<flight_takeoff>& got)
        : m_(m), r_(r), sb_(sb), got_(got)
    {
        for (int i = 0; i < m->count; ++i) {
            std::vector<FULL_WYPT_TYPE> route;
            for (int k = 0; m->flights[i] != nullptr && k < m->flights[i]->wpt_count; ++k)
                route.push_back(*m->flights[i]->wpts[k]);
            routes_.push_back(route);
            if (lead_ < 0 && m->flights[i] != nullptr && m->flights[i]->master != 0)
                lead_ = i;
        }
        // The main flight's first waypoint stands this far after the take-off
        // Get_AC found for it.
        if (lead_ >= 0 && lead_ < static_cast<int>(got.size()) && !routes_[lead_].empty())
            lead_offset_ = wpt_digital(&routes_[lead_][0]) - got[lead_].time;
    }

    // What to change, for a refusal of the timing: the latest start time
    // at or before the one asked that builds, or another way out.
    std::string advice(bool route_too_long)
    {
        const long hour = world_status_conf[1] * 3600L;
        const long asked = hour + r_.start_offset;
        long latest = -1;
        if (Global_Mode == 1 && r_.start_offset > 0 && lead_ >= 0) {
            // A combat air patrol starts on the clock hour or 4 hours later;
            // every other mission at any second of the window.
            if (r_.mis_type == 2) {
                if (builds(hour))
                    latest = hour;
            } else {
                // The synchronisation starts from the whole minute of the
                // main flight's first waypoint (from the clock hour when the
                // start asked is the clock hour), so each minute is tried
                // once, however many start times lead to it.
                std::vector<char> tried(2 * WINDOW_MINUTES, 0);  // 1 timed, 2 not
                for (long t = asked - 1; t >= hour && latest < 0; --t) {
                    long first = 0;
                    if (!lead_takeoff(t, &first))
                        continue;
                    if (t == hour)
                        first = hour;
                    const long minute = (first - hour) / 60;
                    const bool known = minute < static_cast<long>(tried.size());
                    if (!known || tried[minute] == 0) {
                        const bool ok = timed_from(first);
                        if (!known) {
                            if (ok)
                                latest = t;
                            continue;
                        }
                        tried[minute] = ok ? 1 : 2;
                    }
                    if (tried[minute] == 1)
                        latest = t;
                }
            }
        }
        put_back();
        if (latest >= 0 && r_.mis_type == 2)
            return "Choose FIRST FOUR HOURS.";
        if (latest >= 0) {
            char at[32];
            ::time_text(latest, 1, at);
            return std::string("Start it at ") + at + " or earlier.";
        }
        return route_too_long ? "Choose a patrol area nearer the base." : "Another base may have room.";
    }

private:
    static constexpr long WINDOW_MINUTES = 480;

    // The mission's reservations at the start airbase taken out.
    void clear_slots()
    {
        for (int i = 0; i < sb_->tslot_qty;) {
            if (sb_->tslots[i]->mission == m_->number)
                sb_->Delete_Timeslot(i);
            else
                ++i;
        }
    }

    // The routes as the build made them.
    void put_back()
    {
        for (int i = 0; i < m_->count && i < static_cast<int>(routes_.size()); ++i)
            for (int k = 0; m_->flights[i] != nullptr && k < m_->flights[i]->wpt_count &&
                            k < static_cast<int>(routes_[i].size());
                 ++k)
                *m_->flights[i]->wpts[k] = routes_[i][k];
    }

    // The main flight's first waypoint time when the start asked is t, with
    // the take-offs of the flights before it reserved as the build reserves
    // them; false when the build would find no take-off.
    bool lead_takeoff(long t, long* first)
    {
        clear_slots();
        bool ok = true;
        for (int i = 0; i <= lead_ && ok; ++i) {
            long at = t;
            if (got_[i].tanker_search) {
                tanker_choice c;
                ok = search_tanker(Qty_Pl_Ms, r_.side, r_.D, &at, &c, m_);
            }
            ok = ok && takeoff_time_search(sb_, at, m_->number, i);
            if (ok && r_.mis_type != 1)
                sb_->Add_Timeslot(timeslot_at(world_status_conf[0], at, 1, r_.mis_type, m_->number, i));
            if (ok && i == lead_)
                *first = at + lead_offset_;
        }
        clear_slots();
        return ok;
    }

    // Whether the mission is timed, within the window, when its main
    // flight's first waypoint is at `first` (the clock hour: the start asked
    // was the clock hour itself).
    bool timed_from(long first)
    {
        put_back();
        const WPT_TIME_TYPE w = wpt_time(first);
        FULL_WYPT_TYPE* lead = m_->flights[lead_]->wpts[0];
        lead->hour = w.hour;
        lead->minute = w.minute;
        lead->second = w.second;
        patrol_fit fit;
        const long hour = world_status_conf[1] * 3600L;
        const int timed = m_->synchronize(first != hour ? 1 : 0, &fit);
        clear_slots();
        return timed != 0 && !(fit.pulled_back && fit.route_landing > fit.window_end);
    }

    bool builds(long t)
    {
        const long hour = world_status_conf[1] * 3600L;
        long first = 0;
        return lead_takeoff(t, &first) && timed_from(t == hour ? hour : first);
    }

    plane_mission* m_;
    const air_mission_request& r_;
    base* sb_;
    const std::vector<flight_takeoff>& got_;
    std::vector<std::vector<FULL_WYPT_TYPE>> routes_;
    int lead_ = -1;
    long lead_offset_ = 0;
};

// The state of one build.
struct air_builder {
    plane_mission* m;
    const air_mission_request& r;
    route_constants rc;
    THR_POS_TYPE P;              // the tanker's station once one is arranged
    bool halved = false;
    int last_cruise = 80;        // cruise altitude of the last flight made

    bool scaffold(flight* f, int n, bool refuel_leg, long t0);
    void shape(flight* f, int n, bool refuel_leg, int cruise);
    void patrol_circuit(flight* f, int k, const long (*pts)[2], int count, int hours);
    int main_task() const;
};

// The task of the main flight, the template of the others. A SEAD mission
// without its STRIKE flight has its SEAD STRIKE flight as main flight.
int air_builder::main_task() const
{
    switch (r.mis_type) {
    case MT_CAP: return TASK_INTCPT;
    case MT_AF_KILL:
    case MT_INTERD: return TASK_STRIKE;
    case MT_SEAD: return r.included[TASK_STRIKE] ? TASK_STRIKE : TASK_SEAD_STRIKE;
    case MT_AWACS:
    case MT_JSTARS:
    case MT_REFUELLER: return -1;
    case MT_REFUELLER_KILL:
    case MT_AWACS_KILL: return TASK_INTCPT;
    case FERRY_MISSION: return TASK_ESCORT;
    case MT_CONVOY_KILL: return TASK_ANTISHIP;
    case MT_RESUPPLY:
    case MT_CAPTURE: return TASK_SUPPLY;
    case MT_CAS: return TASK_MOB_STRK;
    default: return TASK_INTCPT;
    }
}

bool is_main(int main, int mis_type, int task, bool first_flight)
{
    if (main == -1)
        return task != TASK_ESCORT && task != TASK_WW;
    if (mis_type == FERRY_MISSION && first_flight && task == TASK_WW)
        return true;
    return task == main;
}

bool air_builder::scaffold(flight* f, int n, bool refuel_leg, long t0)
{
    const WPT_TIME_TYPE t = wpt_time(t0);
    FULL_WYPT_TYPE prev = wypt_from_pos(r.S, 0);
    for (int i = 0; i < n; ++i) {
        FULL_WYPT_TYPE w = prev;
        w.index = i;
        if (i == 0 || i == n - 1) {
            w = wypt_from_pos(r.S, i);
        } else if (refuel_leg && i == 2) {
            w = wypt_from_pos(P, i);
        } else {
            put(&w, static_cast<long>(r.S.x) + 2L * i, static_cast<long>(r.S.y) + 2L * i);
        }
        if (n == 1)
            w.action = ACT_STANDBY;
        else if (i == 0)
            w.action = ACT_TAKEOFF;
        else if (i == n - 1)
            w.action = ACT_LANDING;
        else if (refuel_leg && i == 2)
            w.action = ACT_REFUEL;
        else
            w.action = ACT_NONE;
        w.hour = t.hour;
        w.second = t.second;
        w.minute = n > 1 ? t.minute + 2 * (i + 1) : t.minute;
        w.reserved1 = 0;
        w.reserved2 = 0;
        if (!f->Add_waypoint(w))
            return false;
        prev = w;
    }
    return f->wpt_count == n;
}

// A patrol circuit at the patrol altitude: waypoint 1 and k+1 onwards take
// the points with the patrol action and no fixed time; the last point is
// the patrol loop, and it and the landing after it are `hours` later.
void air_builder::patrol_circuit(flight* f, int k, const long (*pts)[2], int count, int hours)
{
    for (int j = 0; j < count; ++j) {
        FULL_WYPT_TYPE* w = f->wpts[j == 0 ? 1 : k + j];
        put(w, pts[j][0], pts[j][1], rc.patrol_alt);
        w->action = ACT_PATROL;
        if (j + 1 < count)
            untimed(w);
    }
    f->wpts[k + count - 1]->action = ACT_PATROL_LOOP;
    later_hours(f->wpts[k + count - 1], hours);
    later_hours(f->wpts[k + count], hours);
}

void air_builder::shape(flight* f, int n, bool refuel_leg, int cruise)
{
    const int k = refuel_leg ? 2 : 1;
    const THR_POS_TYPE& S = r.S;
    const THR_POS_TYPE& D = r.D;
    auto W = [f](int i) { return f->wpts[i]; };
    const long w1x = S.x < D.x ? S.x + rc.leg : D.x - rc.leg;
    const long w1y = S.y < D.y ? S.y + rc.leg : D.y - rc.leg;

    switch (f->task) {
    case TASK_ESCORT:
    case TASK_WW:
    case TASK_SUPPLY:
        put(W(1), static_cast<long>(W(1)->x) + rc.leg, static_cast<long>(W(1)->y) + rc.leg, cruise);
        put(W(k + 1), static_cast<long>(D.x) - rc.leg, static_cast<long>(D.y) - rc.leg, cruise);
        W(n - 1)->x = D.x;
        W(n - 1)->y = D.y;
        W(n - 1)->alt = D.alt;
        W(n - 1)->x_off = D.x_off;
        W(n - 1)->y_off = D.y_off;
        break;
    case TASK_STRIKE:
    case TASK_SEAD_STRIKE:
    case TASK_MOB_STRK: {
        const bool marks = f->task != TASK_MOB_STRK;
        put(W(1), w1x, w1y, cruise);
        W(1)->action = ACT_NONE;
        put(W(k + 1), D.x, step_toward(D.y, S.y, rc.approach), cruise);
        W(k + 1)->action = marks ? ACT_INGRESS : ACT_NONE;
        put(W(k + 2), D.x, D.y, rc.attack_alt);
        W(k + 2)->action = marks ? ACT_STRIKE : ACT_NONE;
        put(W(k + 3), step_toward(D.x, S.x, rc.egress), step_toward(D.y, S.y, rc.egress), cruise);
        W(k + 3)->action = ACT_NONE;
        put(W(k + 4), w1x, w1y, cruise);
        W(k + 4)->action = ACT_NONE;
        break;
    }
    case TASK_REFUEL:
    case TASK_AWACS:
    case TASK_JSTAR: {
        const int L = rc.orbit_half_length;
        const int H = rc.orbit_half_height;
        const long pts[6][2] = {{D.x - L - 1L, D.y},     {D.x - L, D.y - H}, {D.x + L, D.y - H},
                                {D.x + L + 1L, D.y},     {D.x + L, D.y + H}, {D.x - L, D.y + H}};
        patrol_circuit(f, k, pts, 6, 7);
        break;
    }
    case TASK_ANTISHIP:
        put(W(1), w1x, w1y, cruise);
        put(W(k + 1), step_toward(D.x, S.x, rc.far_off), step_toward(D.y, S.y, rc.far_off), 120);
        put(W(k + 2), step_toward(D.x, S.x, rc.near_off), step_toward(D.y, S.y, rc.near_off), 120);
        put(W(k + 3), step_toward(D.x, S.x, rc.far_off), step_toward(D.y, S.y, rc.far_off), 120);
        put(W(k + 4), w1x, w1y, cruise);
        break;
    case TASK_INTCPT:
        if (r.mis_type == MT_CAP) {
            const int b = rc.box_half;
            const long pts[4][2] = {{D.x - b, D.y - b}, {D.x + b, D.y - b}, {D.x + b, D.y + b},
                                    {D.x - b, D.y + b}};
            patrol_circuit(f, k, pts, 4, 4);
        } else if (r.mis_type == MT_REFUELLER_KILL || r.mis_type == MT_AWACS_KILL) {
            put(W(1), w1x, w1y, rc.patrol_alt);
            put(W(k + 1), D.x, D.y, rc.patrol_alt);
            put(W(k + 2), w1x, w1y, rc.patrol_alt);
        }
        break;
    default:
        break;
    }
    for (int i = 1; i < n; ++i) {
        W(i)->reserved1 = 0;
        W(i)->reserved2 = 0;
    }
}

}  // namespace

mission_shape shape_of(int mis_type)
{
    switch (mis_type) {
    case MT_CAP: return {6, TASK_INTCPT, 46, 46};
    case MT_AF_KILL:
    case MT_INTERD:
    case MT_SEAD: return {7, TASK_STRIKE, 0, 0};
    case MT_AWACS:
    case MT_JSTARS:
    case MT_REFUELLER: return {8, -1, 52, 84};
    case MT_REFUELLER_KILL:
    case MT_AWACS_KILL: return {5, TASK_INTCPT, 0, 0};
    case FERRY_MISSION: return {4, TASK_ESCORT, 0, 0};
    case MT_CONVOY_KILL: return {7, TASK_ANTISHIP, 0, 0};
    case MT_RESUPPLY: return {4, TASK_SUPPLY, 0, 0};
    case MT_CAPTURE: return {5, TASK_SUPPLY, 0, 0};
    case MT_CAS: return {7, TASK_MOB_STRK, 0, 0};
    default: return {1, TASK_INTCPT, 0, 0};
    }
}

namespace {

// The list row of a flight leaves air_mssns and is deleted.
void drop_row(flight* f)
{
    shrt_mis_desc* row = f->get_desc_ptr();
    if (row == nullptr)
        return;
    for (int i = 0; i < Total_Air_Flights; ++i) {
        if (air_mssns[i] != row)
            continue;
        for (int j = i; j + 1 < Total_Air_Flights; ++j)
            air_mssns[j] = air_mssns[j + 1];
        air_mssns[--Total_Air_Flights] = nullptr;
        break;
    }
    f->set_desc_ptr(nullptr);
    delete row;
}

}  // namespace

int aircraft_wanted(int task)
{
    return (task == TASK_REFUEL || task == TASK_AWACS || task == TASK_JSTAR || task == TASK_SUPPLY) ? 1 : 2;
}

std::vector<offered_flight> offered_flights(int mis_type)
{
    switch (mis_type) {
    case 1: return {{"INTERCEPT", 8, 2}};
    case 2: return {{"ESCORT", 0, 0}, {"WW", 1, 0}, {"INTERCEPT", 8, 2}};
    case 3:
    case 4:
        return {{"ESCORT", 0, 1}, {"WW", 1, 1}, {"STRIKE", 2, 2}, {"EECM", 9, 0}, {"SEAD STRIKE", 3, 0}};
    case 11:
        return {{"ESCORT", 0, 1}, {"WW", 1, 1}, {"STRIKE", 2, 1}, {"EECM", 9, 0}, {"SEAD STRIKE", 3, 2}};
    case 13: return {{"ESCORT", 0, 2}, {"WW", 1, 0}};
    case 17: return {{"SUPPLY", 12, 2}, {"ESCORT", 0, 0}, {"WW", 1, 0}};
    case 8: return {{"ESCORT", 0, 1}, {"WW", 1, 0}, {"REFUEL", 4, 2}};
    case 6: return {{"ESCORT", 0, 1}, {"WW", 1, 0}, {"AWACS", 5, 2}};
    case 7: return {{"ESCORT", 0, 1}, {"WW", 1, 0}, {"JSTAR", 6, 2}};
    case 22:
        return {{"ESCORT", 0, 1},       {"WW", 1, 1},          {"MOBILE STRIKE", 11, 1},
                {"EECM", 9, 0},         {"SEAD STRIKE", 3, 0}, {"SUPPLY", 12, 2}};
    case 23: return {{"ESCORT", 0, 1}, {"WW", 1, 1}, {"MOBILE STRIKE", 11, 2}, {"EECM", 9, 0}};
    case 9:
    case 12: return {{"ESCORT", 0, 1}, {"WW", 1, 0}, {"INTERCEPT", 8, 2}, {"EECM", 9, 0}};
    case 16: return {{"ESCORT", 0, 1}, {"WW", 1, 0}, {"EECM", 9, 0}, {"ANTI SHIP", 7, 2}};
    default: return {};
    }
}

plane_mission* make_half_built_mission(const air_mission_request& r)
{
    if (Qty_Pl_Ms < 0)
        Qty_Pl_Ms = 0;
    if (Qty_Pl_Ms >= MAX_MISS_TABLE)
        return nullptr;
    auto* m = new plane_mission();
    m->number = get_next_miss_num();
    m->medium = MEDIUM_AIR;
    m->status = STATUS_OK;
    m->count = 0;
    m->allegiance = r.side;
    m->mis_type = r.mis_type;
    m->start_site = r.start_base >= 0 && r.start_base < airbase_qty && Airbase[r.start_base]
                        ? Airbase[r.start_base]->site_id
                        : -1;
    plane_miss[Qty_Pl_Ms] = m;
    return m;
}

void discard_half_built(plane_mission* m)
{
    if (m == nullptr)
        return;
    for (int k = m->count - 1; k >= 0; --k) {
        if (m->flights[k] != nullptr)
            drop_row(m->flights[k]);
        m->delete_flight(k);
    }
    for (int i = 0; i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] == m)
            plane_miss[i] = nullptr;
    delete m;
}

int build_air_mission(plane_mission* m, const air_mission_request& r)
{
    // A refusal takes back everything taken: the flights with their marks,
    // and the reserves the allocation made active with a new home.
    allocation_undo undo;
    auto fail = [m, &undo]() {
        discard_half_built(m);
        undo.restore();
        return 0;
    };
    base* sb = r.start_base >= 0 && r.start_base < airbase_qty ? Airbase[r.start_base] : nullptr;
    if (m == nullptr || sb == nullptr)
        return fail();

    air_builder b{m, r, route_constants{}, THR_POS_TYPE{}};
    const mission_shape shape = shape_of(r.mis_type);
    const int main = b.main_task();
    const long dSD = distance(r.S, r.D);
    bool first = true;
    // How each flight got its take-off time, for the advice of a refusal
    // for time: whether the tanker search moved it, and the time found.
    std::vector<flight_takeoff> takeoffs;

    for (int t = 0; t < NUM_FLIGHT_TASKS; ++t) {
        if (!r.included[t])
            continue;
        // 1. The flight.
        const int before = m->count;
        const int fi = m->create_new_flight();
        if (m->count != before + 1 || m->flights[fi] == nullptr) {
            corner_write("Flight could not be made.");
            return fail();
        }
        flight* f = m->flights[fi];
        f->allegiance = r.side;
        f->task = t;
        f->pos = r.S;
        f->home_base = sb->site_id;
        f->home_base_ptr = sb;
        f->wpt_count = 0;
        f->loops = 0;

        // 2.-4. Aircraft, pilots and timeslots from the start airbase.
        long dist = m->partner_mission == -1 ? 2 * dSD : distance(b.P, r.D) + dSD;
        long t0 = static_cast<long>(world_status_conf[1]) * 3600 + r.start_offset;
        int seat = 0;
        int ac_type = 0;
        int want = aircraft_wanted(t);
        PILOT_MISSNFILE_TYPE recs[6];
        PILOT_MISSNFILE_TYPE* pilots[6] = {&recs[0], &recs[1], &recs[2], &recs[3], &recs[4], &recs[5]};
        const int wanted = want;
        int got = sb->Get_AC(r.mis_type, t, m->number, fi, &seat, &ac_type, &want, &t0, pilots, &dist);
        bool searched = false;
        // The figure of reach the target picker uses: how far Get_AC takes
        // this flight's aircraft at all. (The range Get_AC writes back is
        // its last pass's, 0 when the reserves' pass found nothing to
        // refuse.) None at any distance: the base has aircraft of the
        // task's types, but not as many of one type as the flight asks for.
        const long R = got == -1 ? ac_reach(sb, t, wanted).reach : 0;
        if (got == -1 && R < 0) {
            refuse({"Mission Request Failed!", "There are insufficient free assets",
                    "at this base to execute this task:",
                    "it needs " + std::to_string(wanted) + " aircraft of one type.", base_with_aircraft(sb, t, wanted)});
            return fail();
        }
        if (got == -1 && m->partner_mission == -1) {
            // The refuelling search.
            const long T = 2 * dSD;
            if (T / 2 > R) {
                refuse({"Mission Request Failed!", "The range is simply too great",
                        "for any of the available assets.", "(Even with a refueller.)"});
                return fail();
            }
            // The tanker the search finds, as the target picker finds it:
            // out to the target and back to the tanker within the figure.
            tanker_choice tanker;
            searched = true;
            const bool found = search_tanker(Qty_Pl_Ms, r.side, r.D, &t0, &tanker, m);
            const long best = found ? distance(tanker.point, r.D) : 10000;
            got = 0;
            if (found && reaches_through_tanker(dSD, best, R)) {
                dist = dSD + best;
                want = wanted;
                got = sb->Get_AC(r.mis_type, t, m->number, fi, &seat, &ac_type, &want, &t0, pilots,
                                 &dist);
            }
            if (got != 1) {
                const std::string miles = std::to_string(R - T / 2) + " miles of the target to bring any";
                refuse({"Mission Request Failed!", "A refueller must be placed within", miles,
                        "of the available assets within reach."});
                return fail();
            }
            m->partner_mission = tanker.mission->number;
            b.P = tanker.point;
            const char* lines[] = {"A refuelling waypoint has been added",
                                   "to put the available assets within reach."};
            OK_Box(lines, 2, 0);
        } else if (got != 1) {
            // No aircraft, or none that reaches while a tanker is already
            // arranged: refused alike, so that no flight stays without
            // aircraft.
            refuse({"Mission Request Failed!", "There are insufficient free assets",
                    "at this base to execute this task."});
            return fail();
        }

        FULL_MOBILE_TYPE* taken[6];
        undo.allocated(m->number, fi, taken, 6);
        takeoffs.push_back({searched, t0});

        // 5. Aircraft, pilots and the units Get_AC marked for this flight.
        f->count = want;
        f->ac_type = ac_type;
        const int cruise = valid_ac_type(ac_type) ? AC[ac_type].cruise_alt : b.rc.cruise_alt;
        b.rc.cruise_alt = cruise;
        b.last_cruise = cruise;
        for (int i = 0; i < want && i < 6; ++i) {
            f->Create_New_Pilot(i);
            f->Set_Pilot(i, recs[i]);
            if (f->pilots[i] == nullptr) {
                corner_write("Pilot record could not be made.");
                return fail();
            }
        }
        if (Global_Mode != 2) {
            for (int u = 0; u < Num_Mobiles; ++u) {
                FULL_MOBILE_TYPE* unit = Mobile[u];
                if (unit == nullptr || unit->medium != MEDIUM_AIR || unit->mission != m->number ||
                    unit->index != fi || unit->seat < 0 || unit->seat >= 6)
                    continue;
                unit->flight = f;
                f->aircraft[unit->seat] = unit;
            }
        }
        if (valid_ac_type(ac_type) && t < 12)
            for (int s = 0; s < NUM_PYLONS; ++s)
                f->pylons[s] = AC[ac_type].default_loads[t][s];

        // 6. Shape figures; the short-mission halving, once per mission.
        const bool marked = is_main(main, r.mis_type, t, first);
        f->master = marked ? 1 : 0;
        f->loops = marked ? shape.loops_main : shape.loops_other;
        const bool refuel_leg = !patrol_type(r.mis_type) && m->partner_mission != -1;
        const int n = shape.wpts + (refuel_leg ? 1 : 0);
        if (first && 2 * dSD < 25) {
            b.rc.approach /= 2;
            b.rc.egress /= 2;
            b.rc.leg /= 2;
            b.rc.far_off /= 2;
            b.rc.near_off /= 2;
        }
        first = false;

        // 7.-8. Scaffold, and the main flight's shape.
        if (!b.scaffold(f, n, refuel_leg, t0)) {
            corner_write("Waypoint could not be made.");
            return fail();
        }
        if (marked)
            b.shape(f, n, refuel_leg, cruise);

        // 9. The list row.
        auto* row = new shrt_mis_desc(m, f);
        if (!table_append(air_mssns, Total_Air_Flights, MAX_MSSN_ROWS, row)) {
            f->set_desc_ptr(nullptr);
            delete row;
            corner_write("Mission list is full.");
            return fail();
        }
    }

    // The template: the last marked flight not of task 3, else (SEAD without
    // its STRIKE flight) the marked SEAD STRIKE flight.
    flight* tmpl = nullptr;
    for (int i = 0; i < m->count; ++i)
        if (m->flights[i] && m->flights[i]->master && m->flights[i]->task != TASK_SEAD_STRIKE)
            tmpl = m->flights[i];
    if (tmpl == nullptr)
        for (int i = 0; i < m->count; ++i)
            if (m->flights[i] && m->flights[i]->master)
                tmpl = m->flights[i];
    if (tmpl == nullptr) {
        refuse({"Mission Request Failed!", "Big Trouble adding Mission!"});
        return fail();
    }
    std::vector<FULL_WYPT_TYPE> route;
    for (int i = 0; i < tmpl->wpt_count; ++i) {
        FULL_WYPT_TYPE w = *tmpl->wpts[i];
        if (i > 0 && i < tmpl->wpt_count - 1) {
            if (w.action == ACT_INGRESS || w.action == ACT_EGRESS || w.action == ACT_STRIKE)
                w.action = ACT_NONE;
            if (w.alt == b.rc.attack_alt)
                w.alt = b.last_cruise;
        }
        route.push_back(w);
    }
    const bool keep_alt = r.mis_type == MT_AF_KILL || r.mis_type == MT_INTERD ||
                          patrol_type(r.mis_type) || r.mis_type == MT_SEAD || r.mis_type == MT_CAPTURE;
    for (int i = 0; i < m->count; ++i) {
        flight* f = m->flights[i];
        if (f == nullptr || f->master)
            continue;
        const int own_cruise = valid_ac_type(f->ac_type) ? AC[f->ac_type].cruise_alt : 80;
        for (int j = f->wpt_count - 1; j >= static_cast<int>(route.size()); --j)
            f->Del_waypoint(j);
        for (int j = 0; j < static_cast<int>(route.size()); ++j) {
            FULL_WYPT_TYPE w = route[j];
            w.index = j;
            w.reserved1 = 0;
            w.reserved2 = 0;
            if (!keep_alt)
                w.alt = own_cruise;
            if (j < f->wpt_count) {
                *f->wpts[j] = w;
            } else if (!f->Add_waypoint(w)) {
                corner_write("Waypoint could not be made.");
                return fail();
            }
        }
    }

    // Targets.
    if (r.mis_type == MT_REFUELLER_KILL || r.mis_type == MT_AWACS_KILL || r.mis_type == MT_CONVOY_KILL)
        m->set_target(r.picked, r.D);
    else if (r.mis_type == MT_AF_KILL || r.mis_type == MT_INTERD || r.mis_type == MT_SEAD)
        m->set_target(r.picked, r.D, r.target_kind);

    if (r.mis_type == MT_CAPTURE) {
        for (int i = 0; i < m->count; ++i) {
            flight* f = m->flights[i];
            if (f == nullptr || f->wpt_count < 2)
                continue;
            FULL_WYPT_TYPE* last = f->wpts[f->wpt_count - 1];
            last->x = r.D.x;
            last->y = r.D.y;
            last->alt = r.D.alt;
            last->x_off = r.D.x_off;
            last->y_off = r.D.y_off;
            f->Del_waypoint(f->wpt_count - 2);
            if (f->task == TASK_SUPPLY)
                for (int j = 0; j < f->wpt_count; ++j) {
                    const WPT_TIME_TYPE later = wpt_time(wpt_digital(f->wpts[j]) + 600);
                    f->wpts[j]->hour = later.hour;
                    f->wpts[j]->minute = later.minute;
                    f->wpts[j]->second = later.second;
                }
        }
        m->set_target(r.picked, r.D, SITE_AIRFIELD);
    }

    // Flights that cannot be given take-off and landing times inside the
    // planning window make no mission; the box says what to change. A patrol
    // brought back to land by the window's end must still fly its route
    // once, out through its patrol points and home, before that end: when it
    // cannot, the route is the cause, however free the base's slots are.
    timing_trial trial(m, r, sb, takeoffs);
    patrol_fit fit;
    const int timed = m->synchronize(r.start_offset != 0 ? 1 : 0, &fit);
    const bool route_too_long = fit.pulled_back && fit.route_landing > fit.window_end;
    if (timed == 0 || route_too_long) {
        const long end = (world_status_conf[1] * 3600L + 28800) % 86400;
        char ends[64];
        const std::string change = trial.advice(route_too_long);
        if (route_too_long) {
            char takes[64];
            std::snprintf(takes, sizeof takes, "The patrol's route takes %ld min:", (fit.route_seconds + 59) / 60);
            std::snprintf(ends, sizeof ends, "before the planning window ends at %02ld:%02ld.", end / 3600,
                          end / 60 % 60);
            refuse({"Mission Request Failed!", takes, "it cannot reach its area and land", ends, change});
        } else {
            std::snprintf(ends, sizeof ends, "window ends at %02ld:%02ld.", end / 3600, end / 60 % 60);
            refuse({"Mission Request Failed!", "No free take-off and landing times", "at this base before the planning",
                    ends, change});
        }
        return fail();
    }

    // Finish: the mission is counted, stored, paid for and timed.
    m->vc_gen = 1;
    ++Qty_Pl_Ms;
    ++Num_Missions;
    for (int i = 0; i < m->count; ++i)
        Load_Default(m->number, i);
    pay_4_units(m);
    if (r.mis_type == MT_RESUPPLY) {
        load_stores(m);
        if (Narrowcast(WIN_SUPPLY))
            rebuild_screen = 1;
    }
    const flight* f0 = m->flights[0];
    if (f0 != nullptr && f0->wpt_count > 0) {
        // A landing stored before the take-off (a patrol landing after
        // midnight) is one of the next day.
        const FULL_WYPT_TYPE* last = f0->wpts[f0->wpt_count - 1];
        const int next_day = wpt_digital(last) < wpt_digital(f0->wpts[0]) ? 24 : 0;
        m->start_hour = world_status_conf[0] * 24 + f0->wpts[0]->hour;
        m->end_hour = world_status_conf[0] * 24 + last->hour + next_day;
    }
    if (r.mis_type == MT_CAPTURE)
        reset_scanner_wins();

    tell_mission_made(m);

    Global_Air_Mission = m->number;
    GAM_Subscript = Qty_Pl_Ms - 1;
    Global_Air_Flight = 0;
    if (Window[WIN_AIR_MISSIONS] != nullptr)
        Window[WIN_AIR_MISSIONS]->special_act(r.side, m->number, 0);
    show_window(WIN_THEATRE_MAP);
    note_change(3);
    return 1;
}
