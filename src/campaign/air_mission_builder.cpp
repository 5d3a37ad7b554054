// The air branch of the mission builder: the flight plan of the mission
// type, the flights one task after the other with aircraft and pilots from
// the start airbase (and a tanker on station when the aircraft lack range),
// each flight's provisional route, the master flight's route shaped around
// the start airbase and the target, the companions flying the master's
// route, the targets, the retiming and the time on target.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "campaign/mission_builder.h"
#include "campaign/mission_builder_parts.h"
#include "model/allocation.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/range_checks.h"
#include "planning/weapons.h"
#include "kit/helpers.h"

namespace builder {

namespace {

// Refueller patrols are the missions tanker_search reads; a late patrol takes off four hours
// (14400 s) after the current clock.
constexpr int MT_REFUELLER_PATROL = 8;
constexpr long LATE_PATROL_SECS = 14400;

// Waypoint altitudes written by shape_master; copy_master recognises ALT_ATTACK on a companion's
// middle waypoint and lifts it to ALT_CRUISE.
constexpr int ALT_CRUISE = 80;
constexpr int ALT_ATTACK = 6;
constexpr int ALT_PATROL = 250;
constexpr int ALT_ANTISHIP = 120;

// The flight plan of one mission type: tasks as bit sets, the waypoints of
// every flight, and the task holding the master flag (-1: the task that is
// neither escort nor WW).
struct air_plan {
    int type;
    int plan;
    // Task bit sets handed to build_members, the first as the tasks the mission must have, the
    // second as those it may have.
    unsigned required;
    unsigned optional;
    int wpts;
    int master_task;
};

constexpr unsigned bit(int task) { return task_bit(task); }

// Looked up by mission type in plan_of: type 3, for example, is plan 6, must have a task 2 flight,
// may add tasks 0 and 1, gives every flight seven waypoints, and task 2 carries the master flag.
constexpr air_plan AIR_PLANS[] = {
    {1, 0, bit(8), bit(8), 5, 8},
    {2, 1, bit(8), bit(8), 6, 8},
    {6, 2, bit(5), bit(0) | bit(5), 8, -1},
    {7, 3, bit(6), bit(0) | bit(6), 8, -1},
    {8, 4, bit(4), bit(0) | bit(4), 8, -1},
    {13, 5, bit(0), bit(0), 4, 0},
    {3, 6, bit(2), bit(0) | bit(1) | bit(2), 7, 2},
    {4, 7, bit(2), bit(0) | bit(1) | bit(2), 7, 2},
    {11, 8, bit(2), bit(0) | bit(1) | bit(2) | bit(3), 7, 2},
    {9, 9, 0, bit(8), 5, 8},
    {12, 10, 0, bit(8), 5, 8},
    {16, 11, bit(7), bit(0) | bit(1) | bit(7), 7, 7},
    {17, 12, bit(12), bit(0) | bit(12), 4, 12},
};

// A type missing from the table gives null, which run refuses.
const air_plan* plan_of(int type)
{
    for (const air_plan& p : AIR_PLANS)
        if (p.type == type)
            return &p;
    return nullptr;
}

// With master_task -1, every task but escort and WW is master, so several flights can carry the
// flag; master_flight then takes the first of them.
bool is_master(const air_plan& p, int task)
{
    if (p.master_task < 0)
        return task != TASK_ESCORT && task != TASK_WW;
    return task == p.master_task;
}

// Plans 2 to 4 give 84 to escort and WW flights and 52 to the rest; plan 1 gives 46; every other
// plan gives 0.
int route_a_of(const air_plan& p, int task)
{
    if (p.plan >= 2 && p.plan <= 4)
        return task == TASK_ESCORT || task == TASK_WW ? 84 : 52;
    return p.plan == 1 ? 46 : 0;
}

int aircraft_asked(int task)
{
    // Refuel, AWACS and JSTAR flights ask for one aircraft, supply flights for six, every other
    // task for a pair.
    if (task == TASK_REFUEL || task == TASK_AWACS || task == TASK_JSTAR)
        return 1;
    return task == TASK_SUPPLY ? 6 : 2;
}

// The site standing at the position's sector: airbases, then ports, then
// the other sites. Its index in its table, and the table's kind as the
// targeting names it (18 Airbase, 12 Port, -1 Target); index -1 when no
// site stands there.
struct site_ref {
    int index = -1;
    int kind = -1;
};

site_ref target_site_at(const THR_POS_TYPE& p)
{
    // Matches the exact sector, table by table, so an airbase wins over a port or other site at
    // the same position; each loop also stops at its table's fixed size.
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->pos.x == p.x && Airbase[i]->pos.y == p.y)
            return {i, SITE_AIRFIELD};
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        if (Port[i] != nullptr && Port[i]->pos.x == p.x && Port[i]->pos.y == p.y)
            return {i, SITE_PORT};
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
        if (Target[i] != nullptr && Target[i]->pos.x == p.x && Target[i]->pos.y == p.y)
            return {i, -1};
    return {};
}

// The refusal of a flight for want of aircraft, as the air wizard words it.
const std::vector<std::string> NO_FREE_ASSETS = {"There are insufficient free assets", "at this base to execute this task."};

// Records why the build is refused; 0, the build's refusal.
int build_refused(std::vector<std::string> why)
{
    // The reason goes to build_refusal() for the caller to show; returning 0 lets each refusal be
    // written as one return statement.
    build_refusal() = std::move(why);
    return 0;
}

// One build of the air branch.
class air_build {
public:
    // The build_call is held by reference, so it must outlive this build.
    air_build(plane_mission* m, const build_call& c, base* start) : m_(m), c_(c), base_(start) {}

    int run();

private:
    plane_mission* m_;
    const build_call& c_;
    base* base_;
    const air_plan* plan_ = nullptr;
    // The target site's index for types 3, 4, 11, 13 and 17, otherwise the caller's tgt_ref (for
    // plans up to 4, -1 becomes 0).
    int target_value_ = 0;
    int target_kind_ = -1;  // the table the target site was found in
    // True for a plan 1 patrol timed more than four hours ahead; its flights then take off four
    // hours late.
    bool late_ = false;
    // True when the target is at most 12 miles away (2 × 12 = 24 < 25); shape_master then halves
    // its offsets.
    bool near_ = false;
    long dist_ = 0;

    int build_flight(int task);  // 1 complete, 0 failed (the flight stays for the caller)
    int tanker_search(int task, int fi, int* ac_type, int* count, long* time, PILOT_MISSNFILE_TYPE** pilots,
                      long best_range);
    void provisional_route(flight* f, long takeoff);
    void shape_master(flight* f);
    void finish();
    flight* master_flight() const;
    void copy_master();
    void fix_time_on_target();
};

int air_build::run()
{
    // The side is checked before anything is written into the mission.
    if (c_.side == -1)
        return build_refused({"No side was given for the mission."});
    m_->allegiance = c_.side;
    m_->mis_type = c_.type;
    plan_ = plan_of(c_.type);
    if (c_.type == -1 || plan_ == nullptr)
        return build_refused({"This mission type is not built", "by the computer."});
    m_->start_site = base_->site_id;
    if (c_.from.x == -1)
        corner_write("Trouble generating");

    const int type = c_.type;
    // These types fly to a site, so one must stand at the target; other types take tgt_ref as the
    // target.
    if (type == 3 || type == 4 || type == 11 || type == 13 || type == 17) {
        const site_ref site = target_site_at(c_.to);
        target_value_ = site.index;
        target_kind_ = site.kind;
        if (target_value_ < 0) {
            corner_write("Trouble with auto mission build.1A");
            return build_refused({"No site stands at the target."});
        }
    } else if (plan_->plan <= 4) {
        target_value_ = c_.tgt_ref == -1 ? 0 : c_.tgt_ref;
    } else if (plan_->plan >= 9 && plan_->plan <= 11) {
        target_value_ = c_.tgt_ref;
    }
    // Example: clock 10:00 is 36000 s; a tot of 51000 is past 36000 + 14400 = 50400, so the patrol
    // is late.
    if (plan_->plan == 1 && c_.tot != -1) {
        const long clock = world_status_conf[1] * 3600L + world_status_conf[2] * 60L;
        late_ = c_.tot > clock + LATE_PATROL_SECS;
    }
    dist_ = distance(c_.from, c_.to);
    near_ = 2 * dist_ < 25;

    // The three callbacks add an empty flight, fill the newest one, and remove the newest one
    // after taking back the second zone count its aircraft got in build_flight.
    const int built = build_members(
        plan_->required, plan_->optional,
        [this] {
            // create_new_flight gives no result, so success is read from the flight count growing.
            const int before = m_->count;
            m_->create_new_flight();
            return m_->count > before;
        },
        [this](int task) { return build_flight(task) != 0; },
        [this] {
            undo_second_zone_adds(m_->flights[m_->count - 1]);
            m_->delete_flight(m_->count - 1);
        });
    if (!built)
        return 0;
    // A mission whose only flights were optional and all dropped has no
    // flight to fly: refused like a failed required flight.
    if (m_->count == 0)
        return build_refused(NO_FREE_ASSETS);
    // A trial ends here: from now on nothing refuses the mission.
    if (c_.trial)
        return 1;

    // Companions take the master's route before the clamp below, so their copied routes are held
    // inside the theatre as well.
    copy_master();
    // The strikes attack the site found at the target's position, in the
    // table it was found in; the kill missions' target is a mission.
    if (plan_->plan >= 6 && plan_->plan <= 8)
        m_->set_target(target_value_, c_.to, target_kind_);
    else if (plan_->plan >= 9 && plan_->plan <= 11)
        m_->set_target(target_value_, c_.to, -1);
    // Every route stays inside the theatre, the targeting's moves included.
    for (int i = 0; i < m_->count; ++i)
        if (flight* f = m_->flights[i])
            hold_in_theatre(f->wpts, f->wpt_count);
    finish();
    return 1;
}

int air_build::build_flight(int task)
{
    // The flight to fill is the one the add callback has just appended.
    const int fi = m_->count - 1;
    flight* f = m_->flights[fi];
    f->task = task;
    f->allegiance = c_.side;
    f->pos = base_->pos;
    f->status = STATUS_OK;
    f->cur_wpt = 0;
    f->home_base = base_->site_id;
    f->home_base_ptr = base_;

    // The round trip goes into Get_AC, and the range read back from it decides the refusals below.
    long range = 2 * dist_;
    int count = aircraft_asked(task);
    const long clock = clock_hour_secs();
    long time = clock + (late_ ? LATE_PATROL_SECS : 0);
    if (c_.tot != -1) {
        // Flying time at 450 an hour over 1.2 times the distance, in whole
        // seconds: trunc(trunc(1.2 d) / 450 × 3600) = 8 × trunc(1.2 d).
        const long start = c_.tot - (dist_ * 12 / 10) * 8;
        // Example: dist_ 100 gives trunc(120) × 8 = 960 s before tot; that earlier take-off is
        // kept only while it is still after the clock.
        if (start > 0 && start > clock)
            time = start;
    }

    // Get_AC fills the records through pilots, and Set_Pilot later copies them into the flight.
    PILOT_MISSNFILE_TYPE recs[MAX_MEMBERS];
    PILOT_MISSNFILE_TYPE* pilots[MAX_MEMBERS];
    for (int k = 0; k < MAX_MEMBERS; ++k)
        pilots[k] = &recs[k];
    int seat = 0;
    int ac_type = 0;
    const int asked = count;
    // 0 means no free aircraft, -1 means none has the range, and anything else goes on to build
    // the flight.
    int r = base_->Get_AC(c_.type, task, m_->number, fi, &seat, &ac_type, &count, &time, pilots, &range);
    if (r == 0)
        return build_refused(NO_FREE_ASSETS);
    if (r == -1) {
        if (dist_ > range)
            return build_refused({"The range is simply too great", "for any of the available assets.",
                           "(Even with a refueller.)"});
        // Get_AC takes count by pointer, so the number asked is restored before the tanker search
        // tries again.
        count = asked;
        if (!tanker_search(task, fi, &ac_type, &count, &time, pilots, range))
            return build_refused({"A refueller must be placed within",
                           std::to_string(range - dist_) + " miles of the target to bring any",
                           "of the available assets within reach."});
    }

    // Aircraft k is the unit the allocation marked for this flight and slot
    // k; a slot without one fails the flight.
    if (count < 1 || count > MAX_MEMBERS)
        return build_refused(NO_FREE_ASSETS);
    FULL_MOBILE_TYPE* units[MAX_MEMBERS];
    // Fills units with the aircraft the allocation marked for this mission number and flight
    // index, one per slot.
    build_undo().allocated(m_->number, fi, units, MAX_MEMBERS);
    for (int k = 0; k < count; ++k)
        if (units[k] == nullptr)
            return build_refused(NO_FREE_ASSETS);

    f->count = count;
    f->ac_type = ac_type;
    f->tgt_area_type = -1;
    for (int k = 0; k < count; ++k) {
        f->Create_New_Pilot(k);
        f->Set_Pilot(k, recs[k]);
        FULL_MOBILE_TYPE* u = units[k];
        u->mission = m_->number;
        u->seat = static_cast<int8_t>(k);
        u->index = static_cast<int8_t>(fi);
        u->flight = f;
        f->aircraft[k] = u;
        // Counted once more on top of the allocation's own add.
        adjust_zone_array(u, 1);
    }
    // Each pylon gets the type's first default load, and only for a valid aircraft type.
    if (valid_ac_type(ac_type))
        for (int p = 0; p < NUM_PYLONS; ++p)
            f->pylons[p] = AC[ac_type].default_loads[0][p];
    f->route_arg1 = 0;
    f->wpt_count = 0;
    // A ferry's target value is its destination site, not a mission.
    if (plan_->plan <= 4 && target_value_ != 0) {
        f->tgt_mission = target_value_;
        f->tgt_index = c_.tgt_index;
    } else {
        f->tgt_mission = 0;
        f->tgt_index = 0;
    }
    // route_arg1 and the master flag come from the plan and the task.
    f->route_arg1 = route_a_of(*plan_, task);
    f->master = is_master(*plan_, task) ? 1 : 0;

    // Every flight gets the placeholder route; only the master is shaped around the base and
    // target, and the others take its route later in copy_master.
    provisional_route(f, time);
    if (f->master != 0)
        shape_master(f);
    // On this refusal the flight stays in the mission, and build_members' undo callback removes
    // it.
    if (append_row(m_, f) == 0)
        return build_refused({"The list of flights is full."});
    return 1;
}

int air_build::tanker_search(int task, int fi, int* ac_type, int* count, long* time, PILOT_MISSNFILE_TYPE** pilots,
                             long best_range)
{
    // Only refuelling points nearer than 10000 miles to the target can be chosen.
    long best = 10000;
    bool chosen = false;
    for (;;) {
        *time += 1200;
        bool waiting = false;
        for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
            const plane_mission* t = plane_miss[i];
            if (t == nullptr || t == m_ || t->allegiance != c_.side || t->mis_type != MT_REFUELLER_PATROL)
                continue;
            long from = 0, to = 0;
            if (!patrol_window(t, &from, &to))
                continue;
            if (*time < from)
                waiting = true;
            THR_POS_TYPE point;
            if (*time < from || *time > to || !refuelling_point(t, &point))
                continue;
            const long d = distance(point, c_.to);
            if (d < best) {
                best = d;
                chosen = true;
            }
        }
        if (chosen || !waiting)
            break;
    }
    // Example: dist_ 300, best 80 and best_range 350 give 380 ≥ 350, so no tanker.
    if (!chosen || dist_ + best >= best_range)
        return 0;
    // Retries the allocation at the later time, with the range cut to the leg to the target plus
    // the tanker's distance from it.
    long range = dist_ + best;
    int seat = 0;
    return base_->Get_AC(c_.type, task, m_->number, fi, &seat, ac_type, count, time, pilots, &range) == 1;
}

void air_build::provisional_route(flight* f, long takeoff)
{
    // Plan 0 with no target and no target index gets a single standby waypoint; every other flight
    // gets the plan's count.
    const int n = (plan_->plan == 0 && target_value_ == 0 && c_.tgt_index == 0) ? 1 : plan_->wpts;
    const WPT_TIME_TYPE t = wpt_time(takeoff);
    const THR_POS_TYPE& b = base_->pos;
    for (int i = 0; i < n; ++i) {
        FULL_WYPT_TYPE w = wpt_at(b, i);
        // Middle waypoints step out diagonally from the base: i = 1 goes to base + 4 on both axes,
        // i = 2 to base + 6.
        if (i != 0 && i != n - 1) {
            w.x = b.x + 2 * (i + 1);
            w.y = b.y + 2 * (i + 1);
        }
        w.hour = t.hour;
        // Waypoint i is timed 2 × (i + 1) minutes after take-off.
        w.minute = t.minute + 2 * (i + 1);
        w.second = t.second;
        if (n == 1)
            w.action = ACT_STANDBY;
        else
            w.action = i == 0 ? ACT_TAKEOFF : i == n - 1 ? ACT_LANDING : ACT_NONE;
        f->Add_waypoint(w);
    }
}

void air_build::shape_master(flight* f)
{
    const int bx = base_->pos.x, by = base_->pos.y;
    const int tx = c_.to.x, ty = c_.to.y;
    // Integer halving when near: 7 → 3, 5 → 2, 10 → 5, 4 → 2.
    const int ingress = near_ ? 7 / 2 : 7;
    const int egress = near_ ? 5 / 2 : 5;
    const int turn = near_ ? 5 / 2 : 5;
    const int outer = near_ ? 10 / 2 : 10;
    const int inner = near_ ? 4 / 2 : 4;
    // Returns null past the route's end, so the setters below do nothing on a shorter route; it
    // also clears the reserved fields of every waypoint it touches.
    auto wp = [f](int k) -> FULL_WYPT_TYPE* {
        if (k >= f->wpt_count)
            return nullptr;
        FULL_WYPT_TYPE* w = f->wpts[k];
        w->reserved1 = 0;
        w->reserved2 = 0;
        return w;
    };
    auto set = [&](int k, int x, int y, int alt) -> FULL_WYPT_TYPE* {
        FULL_WYPT_TYPE* w = wp(k);
        if (w != nullptr) {
            w->x = x;
            w->y = y;
            w->alt = alt;
        }
        return w;
    };
    // Per axis, base + v when the base is below the target, else target − v: bx 10, tx 30, v 5
    // gives 15; bx 40, tx 30 gives 25.
    auto outbound = [&](int k, int v, int alt) {
        return set(k, bx < tx ? bx + v : tx - v, by < ty ? by + v : ty - v, alt);
    };
    // Stays v sectors from the target on the base's side: bx 10, tx 30, v 5 gives 25; bx 40, tx 30
    // gives 35.
    auto back = [&](int k, int v, int alt) {
        return set(k, bx < tx ? tx - v : tx + v, by < ty ? ty - v : ty + v, alt);
    };
    auto action = [](FULL_WYPT_TYPE* w, int a) {
        if (w != nullptr)
            w->action = a;
    };
    auto untimed = [](FULL_WYPT_TYPE* w) {
        if (w != nullptr)
            w->hour = w->minute = w->second = 0;
    };
    // Adds hours and wraps past 23; minutes and seconds are left alone.
    auto later = [](FULL_WYPT_TYPE* w, int hours) {
        if (w != nullptr) {
            w->hour += hours;
            if (w->hour > 23)
                w->hour -= 24;
        }
    };

    switch (f->task) {
    case TASK_ESCORT:
    case TASK_WW:
    // A four-waypoint flight: the second waypoint moves 5 sectors on each axis, the third stands 5
    // short of the target on each axis, and the fourth lands exactly at the target.
    case TASK_SUPPLY:
        action(wp(0), ACT_TAKEOFF);
        if (FULL_WYPT_TYPE* w = wp(1)) {
            w->x += 5;
            w->y += 5;
            w->alt = ALT_CRUISE;
            w->action = ACT_NONE;
        }
        action(set(2, tx - 5, ty - 5, ALT_CRUISE), ACT_NONE);
        if (FULL_WYPT_TYPE* w = wp(3)) {
            place_exactly(*w, c_.to);
            w->action = ACT_LANDING;
        }
        break;
    case TASK_STRIKE:
    case TASK_SEAD_STRIKE:
        action(outbound(1, turn, ALT_CRUISE), ACT_NONE);
        // Ingress stays on the target's column, ingress sectors short of it on the side of the
        // base.
        action(set(2, tx, by < ty ? ty - ingress : ty + ingress, ALT_CRUISE), ACT_INGRESS);
        action(set(3, tx, ty, ALT_ATTACK), ACT_STRIKE);
        action(back(4, egress, ALT_CRUISE), ACT_NONE);
        action(outbound(5, turn, ALT_CRUISE), ACT_NONE);
        break;
    case TASK_REFUEL:
    case TASK_AWACS:
    case TASK_JSTAR: {
        // A racetrack 17 sectors either side of the target, flown untimed at patrol height; the
        // loop waypoint and the next one move 7 hours later.
        const int box[5][2] = {{tx - 17, ty}, {tx - 16, ty - 3}, {tx + 16, ty - 3}, {tx + 17, ty}, {tx + 16, ty + 3}};
        for (int k = 1; k <= 5; ++k) {
            FULL_WYPT_TYPE* w = set(k, box[k - 1][0], box[k - 1][1], ALT_PATROL);
            action(w, ACT_PATROL);
            untimed(w);
        }
        FULL_WYPT_TYPE* loop = set(6, tx - 16, ty + 3, ALT_PATROL);
        action(loop, ACT_PATROL_LOOP);
        later(loop, 7);
        later(wp(7), 7);
        break;
    }
    case TASK_ANTISHIP:
        outbound(1, turn, ALT_CRUISE);
        back(2, outer, ALT_ANTISHIP);
        back(3, inner, ALT_ANTISHIP);
        back(4, outer, ALT_ANTISHIP);
        outbound(5, turn, ALT_CRUISE);
        break;
    case TASK_INTCPT:
        // A plan 1 patrol flies a 4-sector box around the target and loops back 4 hours later.
        if (plan_->plan == 1) {
            // The box keeps inside the theatre when its centre is near an
            // edge.
            const int x1 = clamp_sector(tx - 2), x2 = clamp_sector(tx + 2);
            const int y1 = clamp_sector(ty - 2), y2 = clamp_sector(ty + 2);
            const int box[3][2] = {{x1, y1}, {x2, y1}, {x2, y2}};
            for (int k = 1; k <= 3; ++k) {
                FULL_WYPT_TYPE* w = set(k, box[k - 1][0], box[k - 1][1], ALT_PATROL);
                action(w, ACT_PATROL);
                untimed(w);
            }
            FULL_WYPT_TYPE* loop = set(4, x1, y2, ALT_PATROL);
            action(loop, ACT_PATROL_LOOP);
            later(loop, 4);
            later(wp(5), 4);
        } else if (f->wpt_count > 1) {
            // Interceptions: out, over the target, back; a single standby
            // waypoint stays as it is.
            outbound(1, turn, ALT_PATROL);
            set(2, tx, ty, ALT_PATROL);
            outbound(3, turn, ALT_PATROL);
        }
        break;
    default:
        break;
    }
}

flight* air_build::master_flight() const
{
    for (int i = 0; i < m_->count; ++i)
        if (m_->flights[i] != nullptr && m_->flights[i]->master != 0)
            return m_->flights[i];
    return nullptr;
}

void air_build::copy_master()
{
    const flight* master = master_flight();
    if (master == nullptr || master->wpt_count == 0) {
        corner_write("Waypoint Problem!");
        return;
    }
    // Companions get every master waypoint, appended where their own route is shorter, with their
    // index renumbered to the position.
    const int w = master->wpt_count;
    for (int i = 0; i < m_->count; ++i) {
        flight* f = m_->flights[i];
        if (f == nullptr || f->master != 0)
            continue;
        for (int k = 0; k < w; ++k) {
            if (k >= f->wpt_count) {
                FULL_WYPT_TYPE add = *master->wpts[k];
                add.index = f->wpt_count;
                if (!f->Add_waypoint(add)) {
                    std::printf("\nInsufficient memory for waypoint.");
                    continue;
                }
            }
            FULL_WYPT_TYPE* to = f->wpts[k];
            *to = *master->wpts[k];
            to->index = k;
            to->reserved1 = 0;
            to->reserved2 = 0;
            // First and last waypoints keep take-off and landing; middle strike actions are
            // cleared and the attack height is raised, so only the master strikes.
            if (k != 0 && k != w - 1) {
                if (to->action == ACT_INGRESS || to->action == ACT_EGRESS || to->action == ACT_STRIKE)
                    to->action = ACT_NONE;
                if (to->alt == ALT_ATTACK)
                    to->alt = ALT_CRUISE;
            }
        }
    }
}

void air_build::fix_time_on_target()
{
    flight* master = master_flight();
    if (master == nullptr)
        return;
    const int n = master->wpt_count;
    for (int k = 0; k < n; ++k) {
        master->wpts[k]->reserved1 = 0;
        master->wpts[k]->reserved2 = 0;
    }
    for (int k = 0; k < n; ++k) {
        FULL_WYPT_TYPE* w = master->wpts[k];
        if (w->x != c_.to.x || w->y != c_.to.y)
            continue;
        // The first waypoint may start no earlier than now, and the last may end at most 8 hours
        // (28800 s) from now.
        const long lower = k == 0 ? clock_hour_secs() : master->Get_waypoint_time_digital(k - 1);
        const long upper = k == n - 1 ? clock_hour_secs() + 28800 : master->Get_waypoint_time_digital(k + 1);
        // A waypoint at the target takes the time on target only when it falls between its
        // neighbours' times.
        if (c_.tot >= lower && c_.tot <= upper) {
            const WPT_TIME_TYPE t = wpt_time(c_.tot);
            w->hour = t.hour;
            w->minute = t.minute;
            w->second = t.second;
        }
    }
}

void air_build::finish()
{
    // The time-on-target fix runs after synchronize, so the neighbour times it compares against
    // are the ones synchronize leaves.
    m_->synchronize(1);
    if (c_.tot != -1)
        fix_time_on_target();
    m_->vc_gen = 2;
    // The mission counts grow only here, so a trial build, which returns before finish, leaves
    // them as they were.
    ++Qty_Pl_Ms;
    ++Num_Missions;
    for (int i = 0; i < m_->count; ++i)
        Load_Default(m_->number, i);
    // Mission hours come from the first flight's route.
    if (const flight* first = m_->flights[0])
        set_mission_hours(m_, first->wpts, first->wpt_count);
    load_stores(m_);
    pay_4_units(m_);
}

}  // namespace

int build_air(plane_mission* m, const build_call& c, base* start)
{
    air_build b(m, c, start);
    return b.run();
}

void undo_second_zone_adds(flight* f)
{
    if (f == nullptr)
        return;
    // Takes back the extra zone count build_flight added, only for aircraft still bound to this
    // flight.
    for (FULL_MOBILE_TYPE* u : f->aircraft)
        if (u != nullptr && u->flight == f)
            adjust_zone_array(u, -1);
}

}  // namespace builder
