#include "planning/player_flight.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "files/config_file.h"
#include "files/file_services.h"
#include "files/player_flight_file.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/units.h"
#include "planning/air_wizard.h"
#include "planning/mission_lists.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/requests.h"

namespace {

// The aircraft and side of every player's flight (verify_flight_flyable).
constexpr int PLAYER_AC = 5;
constexpr const char* PLAYER_AC_NAME = "Stormlancer";
constexpr int PLAYER_SIDE = 0;
// The width of the boxes' longer texts, broken into lines.
constexpr size_t PLAYER_BOX_WIDTH = 46;
// The most lines of "No Player's Flight!", title included: a box holds
// twelve, and a caller adds up to two.
constexpr size_t PLAYER_BOX_LINES = 10;

// An OK box of the lines; the pointer hidden again after it.
void show_lines(const std::vector<std::string>& lines)
{
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    OK_Box(text.data(), static_cast<int>(text.size()), 1);
    set_mouse(0);
}

int take_player_flight(const flight* f, const plane_mission* m, int subscript)
{
    flight::player_flight = f->index;
    plane_mission::player_mission = m->number;
    plane_mission::player_mission_subscrpt = subscript;
    player_ac_set = 1;
    Narrowcast(WIN_AIR_MISSIONS);
    rebuild_screen = 1;
    return 1;
}

// Takes the first flight of the list of all flights that may be the
// player's and whose mission is in the table: 1, or 0 when none is.
int first_flyable_flight()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        if (!verify_flight_flyable(f))
            continue;
        for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
            if (plane_miss[i] != nullptr && plane_miss[i] == f->mission)
                return take_player_flight(f, plane_miss[i], i);
    }
    return 0;
}

}  // namespace

int Set_Player_AC_Dlg(int ask)
{
    if (ask == 0) {
        for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
            plane_mission* m = plane_miss[i];
            if (m != nullptr && m->number == 0 && verify_flight_flyable(mission_flight(m, 0)))
                return take_player_flight(m->flights[0], m, i);
        }
    }
    if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms || GAM_Subscript >= MAX_MISS_TABLE)
        return 0;
    plane_mission* sel = plane_miss[GAM_Subscript];
    if (flight* f = mission_flight(sel, Global_Air_Flight); verify_flight_flyable(f))
        return take_player_flight(f, sel, GAM_Subscript);
    if (ask == 1) {
        beep();
        const char* lines[] = {"Not a Stormlancer Flight!", "Please select a Stormlancer flight and",
                               "press the \"Set Player Flight\" again."};
        OK_Box(lines, 3, 1, 23);
        set_mouse(0);
        return 0;
    }
    return first_flyable_flight() ? 1 : player_ac_set ? 1 : 0;
}

int choose_player_flight()
{
    if (Set_Player_AC_Dlg(0) == 1)
        return 1;
    return first_flyable_flight();
}

int choose_player_flight_of_file()
{
    flight* named = nullptr;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr && plane_miss[i]->number == 0)
            named = mission_flight(plane_miss[i], 0);
    const int chosen = choose_player_flight();
    if (named != nullptr && !verify_flight_flyable(named))
        file_message_box(
            player_flight_changed_lines({"The file's player's flight, " + flight_text(named) + ",", "cannot be flown."},
                                        true));
    return chosen;
}

flight* current_player_flight()
{
    if (!player_ac_set)
        return nullptr;
    const int k = flight::player_flight;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m != nullptr && m->number == plane_mission::player_mission)
            return k >= 0 && k < m->count && k < MAX_MEMBERS ? m->flights[k] : nullptr;
    }
    return nullptr;
}

std::string player_flight_text()
{
    return flight_text(current_player_flight());
}

std::string flight_text(const flight* f)
{
    if (f == nullptr || f->mission == nullptr)
        return {};
    return "Ms " + std::to_string(f->mission->number + 1) + " Flt " + std::to_string(f->index + 1) + ": " +
           std::to_string(f->count) + " " + Abbr_AC_Type(f->ac_type) + " " + Flight_Type(f->task);
}

namespace {

// The hours of a player's flight: "08:00 and lands by 15:59" (the verb
// given: "lands" or "land").
std::string player_hours(const char* lands)
{
    const int hour = world_status_conf[1];
    char hours[48];
    std::snprintf(hours, sizeof hours, "%02d:00 and %s by %02d:59", hour % 24, lands, (hour + 7) % 24);
    return hours;
}

// What a flight must be to be the player's: "a Nato flight of Stormlancers
// (SLX) that takes off at or after 08:00 and lands by 15:59", and its size
// when the configuration asks for one.
std::string player_flight_rule()
{
    std::string rule = std::string("a ") + Alleg_Name(PLAYER_SIDE) + " flight of " + PLAYER_AC_NAME + "s (" +
                       Abbr_AC_Type(PLAYER_AC) + ") that takes off at or after " + player_hours("lands");
    if (File_Config.player_rule & 0x01)
        rule += ", of at least " + std::to_string((File_Config.player_rule >> 1) & 0x07) + " aircraft";
    return rule;
}

bool of_player_type(const flight* f)
{
    return f->ac_type == PLAYER_AC && f->allegiance == PLAYER_SIDE;
}

// Whether the flight, of the player's aircraft and side, fails only by its
// hours: setting its times is then a way to a player's flight.
bool fails_by_hours(flight* f)
{
    const std::string why = why_not_flyable(f);
    return why.rfind("it takes off at ", 0) == 0 || why.rfind("it lands at ", 0) == 0;
}

// The way to a player's flight when none can be chosen: setting the times of
// a flight that fails by its hours alone, planning one where a Stormlancer
// is free to fly it, or, where none is, that none is (and the reserves
// that could give one). rule_told: the rule was told just before, and the
// way says "such a flight".
std::string way_to_player_flight(bool rule_told)
{
    bool hours = false;
    for (dblink* d = flts_start; d != nullptr && !hours; d = d->next)
        if (auto* f = static_cast<flight*>(d); of_player_type(f) && f->mission != nullptr)
            hours = fails_by_hours(f);
    const std::string choose = ", then choose it with Set Player Flight.";
    const std::string set_times =
        std::string("set a ") + PLAYER_AC_NAME + " flight's times " +
        (rule_told ? std::string("within those hours") : "to take off at or after " + player_hours("land"));
    const std::string plan = "plan a mission with " + (rule_told ? std::string("such a flight") : player_flight_rule()) +
                             " (a STANDBY/INTERCEPT does not land)";
    if (free_aircraft_of_type(PLAYER_SIDE, PLAYER_AC))
        return hours ? set_times + ", or " + plan + choose : plan + choose;
    bool alive = false;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES && !alive; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i])
            alive = u->medium == MEDIUM_AIR && u->type == PLAYER_AC && u->allegiance == PLAYER_SIDE &&
                    u->status != UNIT_DEAD;
    const std::string aircraft = std::string(PLAYER_AC_NAME) + " (" + Abbr_AC_Type(PLAYER_AC) + ") of " +
                                 Alleg_Name(PLAYER_SIDE) + "'s";
    std::string none = !alive ? "no " + aircraft + " is left to fly one"
                              : "no " + aircraft + " is free to fly " + (hours ? "another" : "one");
    if (alive && reserves_to_release(PLAYER_SIDE, PLAYER_AC))
        none += " but those in reserve (Manage Reserves returns them)";
    return hours ? set_times + choose + " Otherwise " + none + "." : none + ".";
}

}  // namespace

std::vector<std::string> player_flies_now_lines(const std::string& lost)
{
    const std::string now = player_flight_text();
    // A renumbering may have given the flight in its place the name the
    // lost one had: it is told as another flight.
    if (!now.empty() && now == lost)
        return box_lines("The player now flies another flight of that name, " + now + ".", PLAYER_BOX_WIDTH);
    if (!now.empty())
        return {"The player now flies " + now + "."};
    return box_lines("No flight the player can fly is left: " + way_to_player_flight(false), PLAYER_BOX_WIDTH);
}

std::vector<std::string> no_player_flight_lines()
{
    const std::string rule = "The player flies " + player_flight_rule() + ".";
    // The flight of the player's aircraft that comes closest says why it is
    // none: the first whose only fault is its hours, else the first.
    flight* closest = nullptr;
    int others = 0;
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        if (!of_player_type(f) || f->mission == nullptr || verify_flight_flyable(f))
            continue;
        if (closest == nullptr || (!fails_by_hours(closest) && fails_by_hours(f)))
            closest = f;
        ++others;
    }
    std::string way = way_to_player_flight(true);
    way[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(way[0])));
    std::string why = "No flight is one.";
    std::string nor;
    if (closest != nullptr) {
        why = flight_text(closest) + " cannot be: " + why_not_flyable(closest);
        if (--others > 0)
            nor = " (nor can " + std::to_string(others) + " other " + PLAYER_AC_NAME +
                  (others == 1 ? " flight)" : " flights)");
    }
    auto lines = [&rule](const std::string& because, const std::string& then) {
        return with_lines(with_lines(with_lines({"No Player's Flight!"}, box_lines(rule, PLAYER_BOX_WIDTH)),
                                     box_lines(because, PLAYER_BOX_WIDTH)),
                          box_lines(then, PLAYER_BOX_WIDTH));
    };
    // The box leaves room for the callers' two lines after it (a box holds
    // twelve): the count of the other flights goes first, then the reason.
    std::vector<std::string> out = lines(why + nor + (closest != nullptr ? "." : ""), way);
    if (out.size() > PLAYER_BOX_LINES && !nor.empty())
        out = lines(why + ".", way);
    if (out.size() > PLAYER_BOX_LINES && closest != nullptr)
        out = lines(flight_text(closest) + " cannot be one.", way);
    return out;
}

std::vector<std::string> player_flight_changed_lines(const std::vector<std::string>& what, bool role_moved,
                                                     const std::string& lost)
{
    std::vector<std::string> lines = with_lines({"Player's Flight Changed!"}, what);
    return role_moved ? with_lines(lines, player_flies_now_lines(lost)) : lines;
}

void tell_player_flight_changed(const std::vector<std::string>& what, bool role_moved)
{
    show_lines(player_flight_changed_lines(what, role_moved));
}

std::vector<std::string> no_longer_flown_lines(const std::string& why, size_t width)
{
    return box_lines("can no longer be flown" + (why.empty() ? std::string() : ": " + why) + ".", width);
}

std::string why_not_flyable(flight* f)
{
    if (f == nullptr || f->mission == nullptr)
        return "it is no longer in the plan";
    if (verify_flight_flyable(f))
        return {};
    if (f->ac_type != PLAYER_AC)
        return std::string("it flies ") + Abbr_AC_Type(f->ac_type) + "s, which the player cannot fly";
    if (f->allegiance != PLAYER_SIDE)
        return std::string("it is not a ") + Alleg_Name(PLAYER_SIDE) + " flight";
    if (f->wpt_count < 2)
        return f->mission->mis_type == 1 ? "its route has no landing (a STANDBY/INTERCEPT stands by at its base)"
                                         : "its route has no landing";
    const int hour = world_status_conf[1];
    // A time of another day than the clock's says which ("16:24 -1 day").
    auto at = [](const auto& t) { return time_day_text(t.hour * 3600L + t.minute * 60L + t.second, 0); };
    char clock[48];
    const auto take_off = f->Get_waypoint_time(0);
    if (take_off.hour < hour) {
        std::snprintf(clock, sizeof clock, ", before the clock's %02d:00", hour % 24);
        return "it takes off at " + at(take_off) + clock;
    }
    const auto landing = f->Get_waypoint_time(f->wpt_count - 1);
    if (landing.hour > hour + 7) {
        std::snprintf(clock, sizeof clock, ", after %02d:59, the end of the period", (hour + 7) % 24);
        return "it lands at " + at(landing) + clock;
    }
    const int minimum = (File_Config.player_rule >> 1) & 0x07;
    if ((File_Config.player_rule & 0x01) && f->count < minimum)
        return "it has " + std::to_string(f->count) + " aircraft, fewer than the " + std::to_string(minimum) +
               " a player's flight must have";
    return "it is no flight the player may fly";
}

player_role_watch::player_role_watch() : before_(current_player_flight()), text_(flight_text(before_)) {}

bool player_role_watch::moved() const
{
    return before_ != nullptr && (player_ac_set == 0 || current_player_flight() != before_);
}

std::vector<std::string> player_role_watch::moved_lines(const std::vector<std::string>& how)
{
    if (before_ == nullptr)
        return {};
    if (player_ac_set == 0)
        choose_player_flight();
    if (!moved())
        return {};
    return player_flight_changed_lines(with_lines({"The player's flight, " + text_ + ","}, how), true, text_);
}

bool player_role_watch::tell_if_moved(const std::vector<std::string>& how)
{
    const std::vector<std::string> lines = moved_lines(how);
    if (lines.empty())
        return false;
    show_lines(lines);
    return true;
}

namespace {

// Exchanges the values a and b (a becomes b, b becomes a); any other value,
// -1 among them, stays. Returns whether v changed.
template <class T>
bool exchange(T& v, int a, int b)
{
    if (v == a)
        v = static_cast<T>(b);
    else if (v == b)
        v = static_cast<T>(a);
    else
        return false;
    return true;
}

// Calls f on every reservation at base b (a missing
// entry within the count is reported and skipped).
template <class F>
void each_timeslot(base* b, F&& f)
{
    if (b == nullptr)
        return;
    for (int i = 0; i < b->tslot_qty && i < MAX_TSLOTS; ++i) {
        if (b->tslots[i] == nullptr) {
            std::puts("Timeslot doesn't exist!");
            continue;
        }
        f(*b->tslots[i]);
    }
}

// The simulator's victory conditions in use.
template <class F>
void each_sim_cond(F&& f)
{
    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i)
        if (sim_cond[i] != nullptr)
            f(*sim_cond[i]);
}

// A member is recorded as an attacker when its target is a flight or group:
// then a reference (0, 0) is member 0 of mission 0, else it is no target.
template <class X>
bool aims_at_member(const X* x)
{
    return !x->held_by_flts.empty() || !x->held_by_grps.empty();
}

// Calls f(mission number, index, whether (0, 0) names member 0 of mission 0)
// on the target reference of every flight of every air mission and every
// group of every sea and ground mission.
template <class F>
void each_target_reference(F&& f)
{
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_mission* m = plane_miss[i])
            for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k)
                if (flight* fl = m->flights[k])
                    f(fl->tgt_mission, fl->tgt_index, aims_at_member(fl));
    auto groups = [&f](auto* const* table, int qty) {
        for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
            if (auto* m = table[i])
                for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k)
                    if (group* g = m->groups[k])
                        f(g->tgt_mission, g->tgt_index, aims_at_member(g));
    };
    groups(ship_miss, Qty_Sh_Ms);
    groups(ground_miss, Qty_Gr_Ms);
}

// The selection follows the player's flight, and every window shows it.
int rebuild_on_player_flight(int subscript)
{
    reset_scanner_wins();
    Global_Air_Flight = 0;
    GAM_Subscript = subscript;
    Global_Air_Mission = 0;
    Broadcast();
    return 1;
}

}  // namespace

int set_player_flight_zero()
{
    if (Global_Mode != 2)
        return 1;
    const int N = plane_mission::player_mission;
    const int F = flight::player_flight;
    const int sub = plane_mission::player_mission_subscrpt;
    const bool valid = sub >= 0 && sub < Qty_Pl_Ms && sub < MAX_MISS_TABLE && plane_miss[sub] != nullptr;
    if (valid && N == 0 && F == 0)
        return 1;
    if (!player_ac_set || !valid)
        return 0;
    plane_mission* M = plane_miss[sub];

    // The player's flight takes slot 0 of its mission, the flight there
    // takes the player's slot.
    const bool exchanged =
        F > 0 && F < M->count && F < MAX_MEMBERS && M->flights[0] != nullptr && M->flights[F] != nullptr;
    if (exchanged) {
        std::swap(M->flights[0], M->flights[F]);
        std::swap(M->flights[0]->index, M->flights[F]->index);
        flight::player_flight = 0;
    }
    // The player's mission takes number 0, the mission numbered 0 takes N.
    mission* other = nullptr;
    if (N != 0) {
        auto find_zero = [&other](auto* const* table, int qty) {
            for (int i = 0; i < qty && i < MAX_MISS_TABLE && other == nullptr; ++i)
                if (table[i] != nullptr && table[i]->number == 0)
                    other = table[i];
        };
        find_zero(ground_miss, Qty_Gr_Ms);
        find_zero(ship_miss, Qty_Sh_Ms);
        find_zero(plane_miss, Qty_Pl_Ms);
        if (other == nullptr)
            corner_write("Can't find the zero mission!");
    }
    const bool renumbered = other != nullptr;
    if (!exchanged && !renumbered)
        return N == 0 ? 1 : 0;
    if (renumbered) {
        other->number = N;
        M->number = 0;
    }
    note_change();

    // Every stored mission number and member index follows its mission and
    // member: the values below are those before the exchange.
    auto number = [N, renumbered](int n) {
        if (renumbered && n == N)
            return 0;
        if (renumbered && n == 0)
            return N;
        return n;
    };
    auto index = [N, F, exchanged](int n, int i) {
        if (exchanged && n == N && i == 0)
            return F;
        if (exchanged && n == N && i == F)
            return 0;
        return i;
    };
    bool conditions_changed = false;
    each_sim_cond([&](SIM_COND_TYPE& c) {
        const SIM_COND_TYPE was = c;
        c.index = index(was.mission, was.index);
        c.mission = number(was.mission);
        conditions_changed = conditions_changed || c.index != was.index || c.mission != was.mission;
    });
    each_base([&](base* b) {
        each_timeslot(b, [&](TIMESLOT_TYPE& t) {
            const int n = t.mission;
            t.index = static_cast<int8_t>(index(n, t.index));
            t.mission = number(n);
        });
    });
    each_target_reference([&](int& m, int& i, bool aimed) {
        if (m == 0 && i == 0 && !aimed)
            return;  // no target
        const int n = m;
        i = index(n, i);
        m = number(n);
    });
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (FULL_MOBILE_TYPE* u = Mobile[i]; u != nullptr && u->mission >= 0) {
            const int n = u->mission;
            u->index = static_cast<int8_t>(index(n, u->index));
            u->mission = number(n);
        }
    for (dblink* d = mis_start; d != nullptr; d = d->next)
        if (auto* pm = dynamic_cast<plane_mission*>(static_cast<mission*>(d)))
            pm->partner_mission = number(pm->partner_mission);
    Global_Sea_Mission = number(Global_Sea_Mission);
    Global_Grd_Mission = number(Global_Grd_Mission);
    // The briefing describes the conditions by their missions and members:
    // a condition renumbered is a briefing to write again. The conditions
    // themselves are the same: what made it due is the player's flight
    // moved to the first slot, so that is the cause named.
    if (conditions_changed)
        briefing_due_for_player_flight();

    if (!renumbered) {
        if (N != 0)
            return 0;
        // Mission 0 keeps its number: its rows and the selection follow the
        // exchanged flights all the same.
        return rebuild_on_player_flight(sub);
    }
    flight::player_flight = 0;
    const int zero_sub = mission_subscript(ROWS_AIR, 0);
    plane_mission::player_mission_subscrpt = zero_sub;
    plane_mission::player_mission = 0;
    return rebuild_on_player_flight(zero_sub);
}

player_flight_undo::player_flight_undo() : cond_set_(sim_vic_cond_set)
{
    auto keep = [this](int& v) { ints_.emplace_back(&v, v); };
    for (int* v : {&plane_mission::player_mission, &plane_mission::player_mission_subscrpt, &flight::player_flight,
                   &player_ac_set, &global_regen_brf, &regen_brf_player, &regen_brf_conds, &Global_Air_Mission,
                   &GAM_Subscript, &Global_Air_Flight, &Global_Sea_Mission, &Global_Grd_Mission})
        keep(*v);
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr)
            continue;
        keep(m->number);
        keep(m->partner_mission);
        for (int k = 0; k < MAX_MEMBERS; ++k) {
            slots_.push_back({m, k, m->flights[k]});
            if (m->flights[k] != nullptr)
                keep(m->flights[k]->index);
        }
    }
    auto numbers = [&keep](auto* const* table, int qty) {
        for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
            if (table[i] != nullptr)
                keep(table[i]->number);
    };
    numbers(ship_miss, Qty_Sh_Ms);
    numbers(ground_miss, Qty_Gr_Ms);
    each_target_reference([&keep](int& m, int& i, bool) {
        keep(m);
        keep(i);
    });
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (FULL_MOBILE_TYPE* u = Mobile[i]; u != nullptr && u->mission >= 0)
            units_.push_back({u, u->mission, u->index});
    auto reservations = [this](base* const* table, int qty) {
        for (int b = 0; b < qty && b < MAX_BASE_TABLE; ++b)
            if (table[b] != nullptr)
                for (int i = 0; i < table[b]->tslot_qty && i < MAX_TSLOTS; ++i)
                    if (const TIMESLOT_TYPE* t = table[b]->tslots[i])
                        reservations_.push_back({table[b], t, t->mission, t->index});
    };
    reservations(Airbase, airbase_qty);
    reservations(Port, port_qty);
    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i)
        if (sim_cond[i] != nullptr)
            conds_.push_back(*sim_cond[i]);
}

void player_flight_undo::restore() const
{
    for (const slot& s : slots_)
        s.m->flights[s.k] = s.f;
    for (const auto& [where, value] : ints_)
        *where = value;
    for (const unit& u : units_) {
        u.u->mission = u.mission;
        u.u->index = u.index;
    }
    for (const reservation& r : reservations_)
        for (int i = 0; i < r.b->tslot_qty && i < MAX_TSLOTS; ++i)
            if (TIMESLOT_TYPE* t = r.b->tslots[i]; t == r.t) {
                t->mission = r.mission;
                t->index = r.index;
            }
    for (int i = 0; i < MAX_SIM_COND; ++i) {
        delete sim_cond[i];
        sim_cond[i] = nullptr;
    }
    num_cond = 0;
    for (const SIM_COND_TYPE& c : conds_)
        sim_cond[num_cond++] = new SIM_COND_TYPE(c);
    sim_vic_cond_set = cond_set_;
    // The lists are rebuilt from the numbers put back; the selection then
    // is the one taken.
    const int air_mission = Global_Air_Mission;
    const int subscript = GAM_Subscript;
    const int air_flight = Global_Air_Flight;
    reset_scanner_wins();
    Global_Air_Mission = air_mission;
    GAM_Subscript = subscript;
    Global_Air_Flight = air_flight;
    Broadcast();
}
