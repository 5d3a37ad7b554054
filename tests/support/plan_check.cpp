/*
 * Checks a campaign plan against its rules and returns each broken rule as a line of text.
 * all_members gathers every flight and group of the three mission tables into member views.
 * plan_faults runs the staging, units and times rules on each member, then the plan-wide rules on
 * unit claims, reservations and base spacing. A reservation is matched to a route's movement by
 * its table, mission number, member index and action. All times are compared on one clock: seconds
 * from midnight of the campaign clock's day, negative for earlier days.
 */
#include "support/plan_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "campaign/mission_recreate.h"
#include "files/campaign_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/units.h"

namespace plan_check {

namespace {

// Integer division rounded toward negative infinity: floor_div(-7, 60) is 0 - 1 = -1, where plain
// / gives 0.
long floor_div(long a, long b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// A reservation's time on the routes' clock (seconds from midnight of the
// clock's day), its day read as its difference from the clock's day folded
// into -128..127, as the file's signed byte allows.
long slot_seconds(const TIMESLOT_TYPE& t)
{
    // The byte difference wraps around. A slot on day 2 against a clock day of 250 gives (2 - 250)
    // as int8 = 8, which is eight days later.
    const auto days = static_cast<int8_t>(static_cast<uint8_t>(t.day) -
                                          static_cast<uint8_t>(world_status_conf[0] & 0xFF));
    return days * static_cast<long>(DAY_SECONDS) + t.hour * 3600L + t.minute * 60L;
}

std::string clock_text(long t)
{
    // Splits t into whole days and seconds within the day. For t = -30, day is -1 and s is
    // DAY_SECONDS - 30, printed with " -1 day".
    const long day = floor_div(t, DAY_SECONDS), s = t - day * DAY_SECONDS;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    std::string out = buf;
    if (day != 0)
        out += (day > 0 ? " +" : " ") + std::to_string(day) + " day";
    return out;
}

std::string base_name(const base* b)
{
    // strnlen bounds the copy, so a name that fills its field without a terminator is still read
    // only within the field.
    return b == nullptr ? std::string("no base") : std::string(b->name, strnlen(b->name, sizeof b->name));
}

const char* medium_name(int medium)
{
    // Any medium other than air or sea is named ground.
    return medium == MEDIUM_AIR ? "air" : medium == MEDIUM_SEA ? "sea" : "ground";
}

std::string mission_name(const mission* m)
{
    return std::string(medium_name(m->medium)) + " mission " + std::to_string(m->number) + " (type " +
           std::to_string(m->mis_type) + ", side " + std::to_string(m->allegiance) + ")";
}

// One member of a mission: its route, staging waypoint, position and unit
// seats, whatever its kind.
struct member {
    // Exactly one of f and g is set. Every accessor reads f when it is non-null and otherwise
    // reads g without checking it.
    const mission* m = nullptr;
    const flight* f = nullptr;
    const group* g = nullptr;

    int index() const { return f != nullptr ? f->index : g->index; }
    int wpt_count() const { return f != nullptr ? f->wpt_count : g->wpt_count; }
    const FULL_WYPT_TYPE* wpt(int k) const { return f != nullptr ? f->wpts[k] : g->wpts[k]; }
    int staging() const { return f != nullptr ? f->cur_wpt : g->cur_wpt; }
    // A flight's seats are capped at 6 and a group's at MAX_GROUP_UNITS. unit(i) is only asked for
    // within that capped range.
    int seats() const { return f != nullptr ? std::min(f->count, 6) : std::min(g->count, MAX_GROUP_UNITS); }
    const FULL_MOBILE_TYPE* unit(int i) const { return f != nullptr ? f->aircraft[i] : g->units[i]; }
    // The member's own address identifies it across calls, and members_now stores these addresses
    // for the staging rule.
    const void* address() const { return f != nullptr ? static_cast<const void*>(f) : g; }
    std::string name() const
    {
        return mission_name(m) + " " + (f != nullptr ? "flight " : "group ") + std::to_string(index());
    }
};

// Missions are bounded by their Qty counter and MAX_MISS_TABLE, and members by the mission's count
// and MAX_MEMBERS. Null entries are skipped.
std::vector<member> all_members()
{
    std::vector<member> out;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_mission* m = plane_miss[i])
            for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j)
                if (m->flights[j] != nullptr)
                    out.push_back({m, m->flights[j], nullptr});
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (ship_mission* m = ship_miss[i])
            for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j)
                if (m->groups[j] != nullptr)
                    out.push_back({m, nullptr, m->groups[j]});
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        if (ground_mission* m = ground_miss[i])
            for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j)
                if (m->groups[j] != nullptr)
                    out.push_back({m, nullptr, m->groups[j]});
    return out;
}

// The time of waypoint k on the routes' clock: a flight's landing stored
// before its take-off's time is a time of the next day.
long route_seconds(const member& mb, int k)
{
    const long t = wpt_digital(mb.wpt(k));
    // The time is shifted against the take-off time at waypoint 0 only in one case: the flight's
    // last waypoint, when it is a landing that follows at least one other waypoint.
    if (mb.f != nullptr && k > 0 && k == mb.wpt_count() - 1 && mb.wpt(k)->action == ACT_LANDING)
        return time_on_route(t, wpt_digital(mb.wpt(0)));
    return t;
}

void staging_rule(const member& mb, const member_set* before, std::vector<std::string>& out)
{
    const int n = mb.wpt_count(), s = mb.staging();
    // Any member with a route must point its staging waypoint inside that route.
    if (n > 0 && (s < 0 || s >= n))
        out.push_back(mb.name() + ": staging: staging waypoint " + std::to_string(s) + " outside its route of " +
                      std::to_string(n) + " waypoints");
    // The check that staging starts at 0 applies only to members absent from the before set. It is
    // skipped when there is no set or the route is empty.
    if (before == nullptr || before->count(mb.address()) != 0 || n < 1)
        return;
    if (s != 0)
        out.push_back(mb.name() + ": staging: a new member's staging waypoint is " + std::to_string(s) +
                      ", not its start (0)");
}

void units_rule(const member& mb, const std::set<const FULL_MOBILE_TYPE*>& pool, std::vector<std::string>& out)
{
    // In simulator-mission mode no unit is taken.
    if (Global_Mode != 1)
        return;
    // Each capped seat must hold a unit from the pool. That unit's mission, member index, seat and
    // flight or group pointer must all point back at this member.
    for (int i = 0; i < mb.seats(); ++i) {
        const FULL_MOBILE_TYPE* u = mb.unit(i);
        const std::string seat = mb.name() + ": units: seat " + std::to_string(i);
        if (u == nullptr) {
            out.push_back(seat + " holds no unit");
        } else if (pool.count(u) == 0) {
            out.push_back(seat + " holds a unit that is not in the pool");
        } else if (u->mission != mb.m->number || u->index != mb.index() || u->seat != i ||
                   (mb.f != nullptr ? u->flight != mb.f : u->group != mb.g)) {
            out.push_back(seat + " holds unit " + std::to_string(u->subscript) + ", which claims mission " +
                          std::to_string(u->mission) + " member " + std::to_string(u->index) + " seat " +
                          std::to_string(u->seat));
        }
    }
}

// The units that claim a member which does not name them.
void unit_claims_rule(const std::vector<member>& members, std::vector<std::string>& out)
{
    if (Global_Mode != 1)
        return;
    // Collects every unit named by any seat, so that a unit claiming a member can be reported when
    // no seat names it.
    std::set<const FULL_MOBILE_TYPE*> named;
    for (const member& mb : members)
        for (int i = 0; i < mb.seats(); ++i)
            named.insert(mb.unit(i));
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
        // A unit with mission -1 and no flight or group claims nothing and is passed over.
        if (u->mission == -1 && u->flight == nullptr && u->group == nullptr)
            continue;
        if (named.count(u) == 0)
            out.push_back("unit " + std::to_string(u->subscript) + " (" + std::string(u->pilot.name) +
                          "): units: claims mission " + std::to_string(u->mission) + " member " +
                          std::to_string(u->index) + " seat " + std::to_string(u->seat) +
                          ", which does not name it");
    }
    // The program's own verify_mobs_2_flts check is run too, and a result of zero is reported as
    // one plan-wide line.
    if (verify_mobs_2_flts() == 0)
        out.push_back("the plan: units: the program's own check of units against members fails");
}

// A patrol's points are flown in its loop at patrol speed and carry no
// time of their own (stored as 00:00:00); the loop's end does.
bool untimed(const member& mb, int k)
{
    return mb.f != nullptr && mb.wpt(k)->action == ACT_PATROL;
}

void times_rule(const member& mb, std::vector<std::string>& out)
{
    // prev is the last timed waypoint, and each timed waypoint is compared only with it. Patrol
    // points in between are ignored, and equal times pass.
    int prev = -1;
    for (int k = 0; k < mb.wpt_count(); ++k) {
        if (untimed(mb, k))
            continue;
        if (prev >= 0) {
            const long a = route_seconds(mb, prev), b = route_seconds(mb, k);
            if (b < a)
                out.push_back(mb.name() + ": times: waypoint " + std::to_string(k) + " at " + clock_text(b) +
                              " comes before waypoint " + std::to_string(prev) + " at " + clock_text(a));
        }
        prev = k;
    }
}

// Returns the first airbase at exactly that position, or nullptr when there is none.
base* airbase_at(int x, int y)
{
    for (int b = 0; b < airbase_qty; ++b)
        if (Airbase[b] != nullptr && Airbase[b]->pos.x == x && Airbase[b]->pos.y == y)
            return Airbase[b];
    return nullptr;
}

// A movement a member's route asks to have reserved.
struct movement {
    int action = 0;
    const base* at = nullptr;
    long time = 0;       // routes' clock
    // A movement is required when it falls at or after the campaign clock. Only a required
    // movement's missing reservation is a fault.
    bool required = false;
};

std::vector<movement> movements(const member& mb)
{
    std::vector<movement> out;
    const int n = mb.wpt_count();
    if (n < 1)
        return out;
    const long clock = campaign_clock_seconds();
    const FULL_WYPT_TYPE* first = mb.wpt(0);
    const FULL_WYPT_TYPE* last = mb.wpt(n - 1);
    if (mb.f != nullptr) {
        if (first->action == ACT_TAKEOFF) {
            // The take-off base is the flight's home base, or failing that the airbase at the
            // first waypoint; either may be null.
            const base* b = find_airbase(mb.f->home_base);
            if (b == nullptr)
                b = airbase_at(first->x, first->y);
            const long t = route_seconds(mb, 0);
            out.push_back({ACT_TAKEOFF, b, t, t >= clock});
        }
        if (n > 1 && last->action == ACT_LANDING) {
            const long t = route_seconds(mb, n - 1);
            out.push_back({ACT_LANDING, airbase_at(last->x, last->y), t, t >= clock});
        }
    } else if (mb.m->medium == MEDIUM_SEA) {
        // Sea members tie both their launch and their arrival to the mission's start port. Ground
        // members get no movements at all.
        const base* port = find_port(mb.m->start_site);
        if (first->action == ACT_LAUNCH) {
            const long t = route_seconds(mb, 0);
            out.push_back({ACT_LAUNCH, port, t, t >= clock});
        }
        // An arrival is reserved, at the start port, only when it fell
        // within the planning window as the mission was made: checked only
        // when it is.
        if (n > 1 && last->action == ACT_LANDING)
            out.push_back({ACT_LANDING, port, route_seconds(mb, n - 1), false});
    }
    return out;
}

struct held {
    const base* at;
    const TIMESLOT_TYPE* slot;
};

const char* action_name(int action)
{
    return action == ACT_TAKEOFF ? "take-off" : action == ACT_LANDING ? "landing" : action == ACT_LAUNCH ? "launch"
                                                                                                        : "action";
}

std::string slot_text(const held& h)
{
    return std::string(action_name(h.slot->action)) + " at " + base_name(h.at) + " " +
           clock_text(slot_seconds(*h.slot)) + " (day " + std::to_string(h.slot->day) + ")";
}

void reservations_rule(const std::vector<member>& members, std::vector<std::string>& out)
{
    // Every reservation, by its table (air or sea), mission, member and action.
    std::map<std::tuple<bool, int, int, int>, std::vector<held>> by_member;
    // Every slot of every air and sea base is filed under its key, so several entries under one
    // key mean duplicate reservations.
    for (bool sea : {false, true}) {
        base* const* table = sea ? Port : Airbase;
        const int qty = sea ? port_qty : airbase_qty;
        for (int b = 0; b < qty && b < MAX_BASE_TABLE; ++b)
            if (table[b] != nullptr)
                for (int i = 0; i < table[b]->tslot_qty; ++i) {
                    const TIMESLOT_TYPE* t = table[b]->tslots[i];
                    by_member[{sea, t->mission, t->index, t->action}].push_back({table[b], t});
                }
    }

    const long clock = campaign_clock_seconds();
    std::set<std::tuple<bool, int, int, int>> accounted;
    for (const member& mb : members) {
        if (mb.m->medium == MEDIUM_GROUND)
            continue;
        // Interceptors on standby hold no reservation: they go when called.
        const bool standby = mb.m->medium == MEDIUM_AIR && mb.m->mis_type == 1;
        const bool sea = mb.m->medium == MEDIUM_SEA;
        long long end = 0;
        // A member whose mission's routes ended before the clock is left to the ended rule below,
        // but its keys still count as accounted.
        const bool over = route_end_seconds(mb.m, &end) && end < clock;
        for (const movement& mv : movements(mb)) {
            const auto key = std::make_tuple(sea, mb.m->number, mb.index(), mv.action);
            // The key is marked before the checks, so a reservation of this movement is never also
            // reported as naming no movement.
            accounted.insert(key);
            const auto it = by_member.find(key);
            const std::vector<held> found = it == by_member.end() ? std::vector<held>{} : it->second;
            const std::string what = mb.name() + ": reserved: its " + action_name(mv.action) + " at " +
                                     base_name(mv.at) + " " + clock_text(mv.time);
            if (over)
                continue;  // told below, by the rule of ended missions
            if (found.size() > 1) {
                std::string all;
                for (const held& h : found)
                    all += "; " + slot_text(h);
                out.push_back(what + " is reserved " + std::to_string(found.size()) + " times" + all);
                continue;
            }
            if (found.empty()) {
                // A missing reservation is a fault only for a required movement with a known base
                // on a mission that is not on standby.
                if (mv.required && mv.at != nullptr && !standby)
                    out.push_back(what + " is not reserved");
                continue;
            }
            const held& h = found[0];
            // Slots hold whole minutes, so the movement's time is rounded down first: a take-off
            // at 3725 s matches a slot at 3720 s.
            if (h.at != mv.at || slot_seconds(*h.slot) != floor_div(mv.time, 60) * 60)
                out.push_back(what + " is reserved as " + slot_text(h));
        }
    }

    // Reservations of no movement of a member, and of missions over or gone.
    std::map<int, const mission*> by_number;
    // Missions are known here only through their members, so a mission with no members counts as
    // not in the plan.
    for (const member& mb : members)
        by_number[mb.m->number] = mb.m;
    for (const auto& [key, list] : by_member) {
        const auto [sea, number, index, action] = key;
        const auto m = by_number.find(number);
        for (const held& h : list) {
            if (m == by_number.end()) {
                out.push_back("mission " + std::to_string(number) + " member " + std::to_string(index) +
                              ": ended: " + slot_text(h) + " is reserved for a mission not in the plan");
                continue;
            }
            long long end = 0;
            if (route_end_seconds(m->second, &end) && end < clock) {
                out.push_back(mission_name(m->second) + " member " + std::to_string(index) + ": ended: " +
                              slot_text(h) + " is reserved for a mission whose routes ended at " +
                              clock_text(static_cast<long>(end)));
                continue;
            }
            // What is left is a live mission's reservation whose key no member's movement
            // produced.
            if (accounted.count(key) == 0)
                out.push_back(mission_name(m->second) + " member " + std::to_string(index) + ": reserved: " +
                              slot_text(h) + " names no such movement of a member");
        }
    }
}

// A reservation's member, by its mission's name when the plan holds it.
std::string member_of(const TIMESLOT_TYPE& t)
{
    const mission* m = find_mission(t.mission);
    return (m != nullptr ? mission_name(m) : "mission " + std::to_string(t.mission)) + " member " +
           std::to_string(t.index);
}

void spacing_rule(std::vector<std::string>& out)
{
    for (bool sea : {false, true}) {
        base* const* table = sea ? Port : Airbase;
        const int qty = sea ? port_qty : airbase_qty;
        // Ports and airfields each use their own minimum gap in seconds.
        const long spacing = sea ? PORT_SPACING : AIRFIELD_SPACING;
        for (int b = 0; b < qty && b < MAX_BASE_TABLE; ++b) {
            if (table[b] == nullptr)
                continue;
            std::vector<held> slots;
            for (int i = 0; i < table[b]->tslot_qty; ++i)
                slots.push_back({table[b], table[b]->tslots[i]});
            // The stable sort keeps table order among equal times. Each slot is then compared only
            // with the one before it, so two slots in the same minute give a gap of 0.
            std::stable_sort(slots.begin(), slots.end(), [](const held& x, const held& y) {
                return slot_seconds(*x.slot) < slot_seconds(*y.slot);
            });
            for (size_t i = 1; i < slots.size(); ++i) {
                const long gap = slot_seconds(*slots[i].slot) - slot_seconds(*slots[i - 1].slot);
                if (gap < spacing)
                    out.push_back(member_of(*slots[i].slot) + ": spacing: " + slot_text(slots[i]) + " lies " +
                                  std::to_string(gap) + " s after the " + slot_text(slots[i - 1]) + " of " +
                                  member_of(*slots[i - 1].slot));
            }
        }
    }
}

}  // namespace

// Take this before a change and pass it to plan_faults. Only members created afterwards must then
// start staging at waypoint 0.
member_set members_now()
{
    member_set out;
    for (const member& mb : all_members())
        out.insert(mb.address());
    return out;
}

// The rules run in a fixed order, the per-member ones member by member, so the fault lines come
// out in a repeatable order. An empty result means no rule failed, and before may be null.
std::vector<std::string> plan_faults(const member_set* before)
{
    std::vector<std::string> out;
    const std::vector<member> members = all_members();
    std::set<const FULL_MOBILE_TYPE*> pool;
    for (dblink* d = mob_start; d != nullptr; d = d->next)
        pool.insert(static_cast<const FULL_MOBILE_TYPE*>(d));
    for (const member& mb : members) {
        staging_rule(mb, before, out);
        units_rule(mb, pool, out);
        times_rule(mb, out);
    }
    unit_claims_rule(members, out);
    reservations_rule(members, out);
    spacing_rule(out);
    return out;
}

// Joins the faults one per line, each ending in a newline; no faults give an empty string.
std::string faults_text(const std::vector<std::string>& faults)
{
    std::string s;
    for (const std::string& f : faults)
        s += f + "\n";
    return s;
}

}  // namespace plan_check
