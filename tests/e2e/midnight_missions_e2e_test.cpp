// Missions asked for 23:45 on the sample world at day 2 16:00 (four periods
// flown by the sortie stand-in): Air Mission Control > Add Mission > NATO,
// an AIRFIELD DENIAL (landing after midnight, its hours past 24) and an
// AWACS PATROL (landing next morning), saved; then three times the sortie
// stand-in and a load with a save. At every load each mission is under way
// on the hours it was asked for, holding every reservation it was made
// with, or over and gone with its reservations, its aircraft free at a
// base; none is planned again for the same hours of a later day. Missions
// asked later at the same base are given none of the minutes held.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/add_flights.h"
#include "planning/air_wizard.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"
#include "kit/widget.h"
#include "support/campaign_dump.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/text_probe.h"
#include "support/shell_world.h"
#include "windows/content_widgets.h"
#include "views/flight_windows.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

constexpr unsigned char NIGHT_ENTER = 13;
constexpr unsigned char NIGHT_DOWN = 80;

// A mission the test asked for, as made.
struct asked_mission {
    const char* label = "";
    int mis_type = -1;
    int start_hour = 0, end_hour = 0;       // absolute hours
    long takeoff = 0, landing = 0;          // seconds of day 2, the landing on one clock with the take-off
    std::vector<std::string> pilots;        // its aircraft
    std::vector<std::string> slots;         // its reservations: base, day, time, action
};

// What one load found of it.
struct mission_found {
    bool under_way = false;                 // its aircraft still on it
    int start_hour = 0, end_hour = 0;
    long takeoff = 0, landing = 0;          // stored, seconds of the clock's day
    int free_at_base = 0;                   // aircraft on no mission, homed at an airbase and standing there
    std::vector<std::string> slots;         // the reservations of its mission
    std::vector<std::string> held;          // every airbase reservation, by base, day and minute
};

// The reservations of mission n at the airbases, sorted.
std::vector<std::string> slots_of(int n)
{
    std::vector<std::string> out;
    for (int b = 0; b < airbase_qty; ++b)
        for (int k = 0; k < Airbase[b]->tslot_qty; ++k)
            if (const TIMESLOT_TYPE* t = Airbase[b]->tslots[k]; t->mission == n)
                out.push_back(std::string(Airbase[b]->name) + " " + std::to_string(t->day) + " " +
                              std::to_string(t->hour) + ":" + std::to_string(t->minute) + " " +
                              std::to_string(t->action) + " " + std::to_string(t->index));
    std::sort(out.begin(), out.end());
    return out;
}

// The reservations of the airbases that share a minute: "BASE day h:m" for
// each minute held more than once. Empty when no two take-offs or landings
// at one base were given the same minute.
std::vector<std::string> shared_minutes()
{
    std::vector<std::string> out;
    for (int b = 0; b < airbase_qty; ++b) {
        std::map<std::string, int> held;
        for (int k = 0; k < Airbase[b]->tslot_qty; ++k) {
            const TIMESLOT_TYPE& t = *Airbase[b]->tslots[k];
            const std::string at = std::string(Airbase[b]->name) + " " + std::to_string(t.day) + " " +
                                   std::to_string(t.hour) + ":" + std::to_string(t.minute);
            if (++held[at] == 2)
                out.push_back(at);
        }
    }
    return out;
}

// Every reservation of the airbases, by base, day and minute.
std::vector<std::string> held_minutes()
{
    std::vector<std::string> out;
    for (int b = 0; b < airbase_qty; ++b)
        for (int k = 0; k < Airbase[b]->tslot_qty; ++k) {
            const TIMESLOT_TYPE& t = *Airbase[b]->tslots[k];
            out.push_back(std::string(Airbase[b]->name) + " " + std::to_string(t.day) + " " + std::to_string(t.hour) +
                          ":" + std::to_string(t.minute));
        }
    return out;
}

// The reservations among slots (as slots_of gives them) of the action, by
// base, day and minute only.
std::vector<std::string> minutes_of(const std::vector<std::string>& slots, int action)
{
    std::vector<std::string> out;
    for (const std::string& s : slots) {
        const size_t index = s.rfind(' '), act = s.rfind(' ', index - 1);
        if (std::stoi(s.substr(act + 1, index - act - 1)) == action)
            out.push_back(s.substr(0, act));
    }
    return out;
}

class MidnightMissionsOnWorld : public shell_test::SampleWorldRunTest {
protected:
    MidnightMissionsOnWorld() : SampleWorldRunTest("vk_e2e_midnight_") {}
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    // The start-time box's up arrow, as the dialog places it.
    static std::pair<int, int> up_arrow()
    {
        fgf_select(regsys);
        const int x = 640 / 2 - 80 + 10 + fgf_width("TIME:", 5) + 30;
        const int y = 400 / 2 - 80 + 10 + 20;
        return {x + fgf_width("00:00:00", 8) + 6 + 3, y + 4};
    }

    // Air Mission Control > Add Mission > NATO > the type, the base and
    // destination the pickers offer first, the start time `after` minutes
    // past the clock (by default 7:45, 23:45 at the clock's 16:00: 232 steps
    // of 2 minutes and 12 of 5 seconds), the flights offered; then `next`.
    void ask(asked_mission& a, std::function<void()> next, int after = 7 * 60 + 45)
    {
        ask_at(a, std::move(next), after * 60L);
    }

    // The same with the start time `after` seconds past the clock, on the
    // box's 5-second steps (2 minutes with the right button).
    void ask_at(asked_mission& a, std::function<void()> next, long after)
    {
        const Button& add = *Window[WIN_AIR_MISSIONS]->widgets->buttons[0];
        const int before = Qty_Pl_Ms;
        hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
        hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);  // NATO
        hb.wait_for(plat::kEventBox).marker([this, &a, before, next, after] {
            int counts[NUM_MISTYPES];
            count_available(0, counts);
            const std::vector<offered_type> types = offered_types(0, counts);
            size_t k = 0;
            while (k < types.size() && std::string(types[k].label) != a.label)
                ++k;
            ASSERT_LT(k, types.size()) << a.label;
            for (size_t i = 0; i < k; ++i)
                hb.key(0, NIGHT_DOWN);
            hb.key(NIGHT_ENTER, 0);
            hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);  // the start base
            hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);  // the target or patrol area
            hb.wait_for(plat::kEventBox).marker([this, &a, before, next, after] {
                const auto [ux, uy] = up_arrow();
                for (long i = 0; i < after / 120; ++i)
                    hb.click(ux, uy, 2).polls(2);
                for (long i = 0; i < after % 120 / 5; ++i)
                    hb.click(ux, uy).polls(2);
                hb.key(NIGHT_ENTER, 0);                              // OK
                hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);    // the flights
                hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);    // "Mission Request Successful."
                hb.polls(20).marker([&a, before, next] {
                    if (Qty_Pl_Ms == before + 1)
                        note_made(a, plane_miss[Qty_Pl_Ms - 1]);
                    next();
                });
            });
        });
    }

    static void note_made(asked_mission& a, plane_mission* m)
    {
        a.mis_type = m->mis_type;
        a.start_hour = m->start_hour;
        a.end_hour = m->end_hour;
        const flight* f = m->flights[0];
        if (f == nullptr || f->wpt_count < 2)
            return;
        a.takeoff = wpt_digital(f->wpts[0]);
        a.landing = wpt_digital(f->wpts[f->wpt_count - 1]);
        if (a.landing < a.takeoff)
            a.landing += DAY_SECONDS;
        for (int j = 0; j < m->count; ++j)
            for (const FULL_MOBILE_TYPE* u : m->flights[j]->aircraft)
                if (u != nullptr)
                    a.pilots.emplace_back(u->pilot.name);
        a.slots = slots_of(m->number);
    }

    // The mission of the asked one's aircraft at this load, and where its
    // aircraft are.
    static mission_found find(const asked_mission& a)
    {
        mission_found s;
        s.held = held_minutes();
        std::map<std::string, const FULL_MOBILE_TYPE*> by_name;
        for (int i = 0; i < Num_Mobiles; ++i)
            by_name[Mobile[i]->pilot.name] = Mobile[i];
        for (const std::string& p : a.pilots) {
            const auto it = by_name.find(p);
            if (it == by_name.end())
                continue;
            const FULL_MOBILE_TYPE* u = it->second;
            if (u->mission >= 0 && u->flight != nullptr && u->flight->mission != nullptr &&
                u->flight->mission->mis_type == a.mis_type) {
                const mission* m = u->flight->mission;
                const flight* f = mission_flight(const_cast<mission*>(m), 0);
                s.under_way = true;
                s.start_hour = m->start_hour;
                s.end_hour = m->end_hour;
                s.takeoff = wpt_digital(f->wpts[0]);
                s.landing = wpt_digital(f->wpts[f->wpt_count - 1]);
                s.slots = slots_of(m->number);
            } else if (u->mission < 0) {
                for (int b = 0; b < airbase_qty; ++b)
                    if (homed_at(*u, Airbase[b]->site_id) && u->pilot.pos.x == Airbase[b]->pos.x &&
                        u->pilot.pos.y == Airbase[b]->pos.y)
                        ++s.free_at_base;
            }
        }
        return s;
    }

    // Saves with Ctrl+S and leaves. Once the periods have flown the
    // player's flights, the save names the flight it gives the role to, or
    // says that none is left: its box is answered.
    void save_and_leave()
    {
        hb.press('s', plat::kCtrl).answer_boxes(NIGHT_ENTER, 0).polls(5).press('x', plat::kAlt);
    }

    // The stand-in flies a period; the program loads, the test looks, the
    // program saves.
    mission_found next_period(const asked_mission& a, int* day, int* hour)
    {
        EXPECT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
        shell_test::release_program();
        shell_test::reset_program_state();
        mission_found found;
        // The load tells of the player's flight the sortie flew.
        hb.answer_boxes(NIGHT_ENTER, 0);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            *day = world_status_conf[0];
            *hour = world_status_conf[1];
            found = find(a);
            save_and_leave();
        });
        EXPECT_EQ(run({}), 0);
        return found;
    }

    void ask_then_fly(asked_mission& a, std::vector<mission_found>& loads);
};

// Asks for the mission at day 2 16:00 and saves; then three periods flown
// and loaded. The mission, as made, first; then what each load found.
void MidnightMissionsOnWorld::ask_then_fly(asked_mission& a, std::vector<mission_found>& loads)
{
    campaign(4);
    int day = -1, hour = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        day = world_status_conf[0];
        hour = world_status_conf[1];
        ask(a, [this] { save_and_leave(); });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(day, 1);  // day 2 as shown
    ASSERT_EQ(hour, 16);
    ASSERT_FALSE(a.pilots.empty()) << a.label;
    // It leaves after 23:45 and before midnight, and lands after midnight.
    EXPECT_GE(a.takeoff, 23 * 3600 + 45 * 60);
    EXPECT_LT(a.takeoff, DAY_SECONDS);
    EXPECT_GT(a.landing, DAY_SECONDS);
    EXPECT_EQ(a.start_hour, 24 + 23);
    EXPECT_EQ(a.end_hour, 24 + static_cast<int>(a.landing / 3600));
    for (const int expected_hour : {0, 8, 16}) {
        loads.push_back(next_period(a, &day, &hour));
        EXPECT_EQ(day, 2);
        EXPECT_EQ(hour, expected_hour);
    }
}

// At day 3 00:00 the mission is under way on the hours it was asked for, its
// route now counted from the new day (its take-off one of the day before).
// It holds every reservation it was made with, each on the day and at the
// time it was made for.
void expect_under_way(const asked_mission& a, const mission_found& f)
{
    EXPECT_TRUE(f.under_way);
    EXPECT_EQ(f.slots, a.slots);
    EXPECT_EQ(f.start_hour, a.start_hour);
    EXPECT_EQ(f.end_hour, a.end_hour);
    EXPECT_EQ(f.takeoff, a.takeoff - DAY_SECONDS);
    EXPECT_EQ(f.landing, a.landing - DAY_SECONDS);
}

// Once over, it is gone and its aircraft are free at their base; its
// reservations have gone with it.
void expect_over(const asked_mission& a, const mission_found& f)
{
    EXPECT_FALSE(f.under_way);
    EXPECT_EQ(f.free_at_base, static_cast<int>(a.pilots.size()));
    for (const int action : {1, 2})
        for (const std::string& at : minutes_of(a.slots, action))
            EXPECT_EQ(std::find(f.held.begin(), f.held.end(), at), f.held.end()) << at;
}

TEST_F(MidnightMissionsOnWorld, AnAirfieldDenialAskedAtAQuarterToMidnightFliesOnItsOwnHoursThenEnds)
{
    asked_mission denial{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}};
    std::vector<mission_found> loads;
    ask_then_fly(denial, loads);
    ASSERT_EQ(denial.mis_type, 3);
    // Landing after 01:00 of day 3 (its hours past 24).
    EXPECT_LT(denial.landing, DAY_SECONDS + 8 * 3600);
    ASSERT_EQ(loads.size(), 3u);
    expect_under_way(denial, loads[0]);
    expect_over(denial, loads[1]);
    expect_over(denial, loads[2]);
}

TEST_F(MidnightMissionsOnWorld, AnAwacsPatrolLandingNextMorningFliesPastMidnightAndIsOverByEight)
{
    asked_mission awacs{"AWACS PATROL", -1, 0, 0, 0, 0, {}, {}};
    std::vector<mission_found> loads;
    ask_then_fly(awacs, loads);
    ASSERT_EQ(awacs.mis_type, 6);
    EXPECT_LE(awacs.landing, DAY_SECONDS + 8 * 3600);
    ASSERT_EQ(loads.size(), 3u);
    expect_under_way(awacs, loads[0]);
    EXPECT_FALSE(loads[0].slots.empty());  // its landing, on day 3
    expect_over(awacs, loads[1]);
    expect_over(awacs, loads[2]);
}

// The files a save writes are written again byte for byte by a load and a
// save at the same clock: right after the patrol was asked (its landing
// stored as an hour of the next day), and twice after the sortie over
// midnight, where the first load counted the routes from the new day and
// the second must not count them a day lower again.
TEST_F(MidnightMissionsOnWorld, LoadedAndSavedAgainAtOneClockTheFilesStayAsTheyWere)
{
    asked_mission awacs{"AWACS PATROL", -1, 0, 0, 0, 0, {}, {}};
    campaign(4);
    hb.wait_for(plat::kEventMainLoop).marker([&] { ask(awacs, [this] { save_and_leave(); }); });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(awacs.pilots.empty());
    // After a sortie the load first tells of the player's flight it flew.
    auto load_and_save = [this](mission_found* found, const asked_mission& a, bool after_sortie) {
        shell_test::release_program();
        shell_test::reset_program_state();
        if (after_sortie)
            hb.answer_boxes(NIGHT_ENTER, 0);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            *found = find(a);
            save_and_leave();
        });
        EXPECT_EQ(run({}), 0);
    };
    mission_found found;
    const std::string cfg = read_text_file("MISSION.CFG"), cg = read_text_file("CAMPAIGN.CG");
    load_and_save(&found, awacs, false);
    EXPECT_EQ(read_text_file("MISSION.CFG"), cfg);
    EXPECT_EQ(read_text_file("CAMPAIGN.CG"), cg);

    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    load_and_save(&found, awacs, true);
    const std::string cfg_next = read_text_file("MISSION.CFG"), cg_next = read_text_file("CAMPAIGN.CG");
    load_and_save(&found, awacs, false);
    EXPECT_TRUE(found.under_way);
    EXPECT_EQ(found.takeoff, awacs.takeoff - DAY_SECONDS);
    EXPECT_EQ(read_text_file("MISSION.CFG"), cfg_next);
    EXPECT_EQ(read_text_file("CAMPAIGN.CG"), cg_next);
}

// At day 2 00:00, on the campaign as the stand-in left it, a refueller
// patrol asked for 07:00 from the first base offered (RYGGE, which holds
// the take-offs of the missions built at the load) would patrol until
// 14:46: it is pulled back to the window's end, 08:00, and no further.
TEST_F(MidnightMissionsOnWorld, ARefuellerPatrolPastTheWindowLandsAtItsEnd)
{
    campaign(2);
    asked_mission patrol{"REFUELLER PATROL", -1, 0, 0, 0, 0, {}, {}};
    int day = -1, hour = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        day = world_status_conf[0];
        hour = world_status_conf[1];
        ask(patrol, [this] { save_and_leave(); }, 7 * 60);
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(day, 1);
    ASSERT_EQ(hour, 0);
    ASSERT_FALSE(patrol.pilots.empty());
    EXPECT_EQ(patrol.mis_type, 8);
    EXPECT_GE(patrol.takeoff, 7 * 3600);
    EXPECT_LT(patrol.takeoff, 7 * 3600 + 15 * 60);
    EXPECT_EQ(patrol.landing, 8 * 3600);
    ASSERT_FALSE(patrol.slots.empty());
    for (const std::string& slot : patrol.slots)
        EXPECT_EQ(slot.rfind("RYGGE 1 ", 0), 0u) << slot;
    EXPECT_NE(std::find(patrol.slots.begin(), patrol.slots.end(), "RYGGE 1 8:0 2 0"), patrol.slots.end());
}

// The lines of the first `flights` flights of air mission `number` in a
// saved mission file: from its first FLIGHT line up to the next flight after
// them, or the next mission.
std::vector<std::string> flight_lines(const std::string& file, int number, int flights)
{
    std::istringstream in(file);
    std::vector<std::string> out;
    bool in_mission = false;
    int seen = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool mission_line = line.rfind("MISSION ", 0) == 0;
        if (mission_line && seen > 0)
            break;
        if (mission_line) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string x; words >> x;)
                w.push_back(x);
            in_mission = w.size() >= 3 && w[1] == "PLANE" && w[w.size() - 2] == std::to_string(number);
        }
        if (in_mission && line.rfind("FLIGHT ", 0) == 0 && ++seen > flights)
            break;
        if (seen > 0)
            out.push_back(line);
    }
    return out;
}

// The waypoint times of the mission's flights, in seconds of the clock's
// day, flight after flight.
std::vector<long> route_times(const plane_mission* m)
{
    std::vector<long> t;
    for (int j = 0; j < m->count; ++j)
        for (int k = 0; k < m->flights[j]->wpt_count; ++k)
            t.push_back(wpt_digital(m->flights[j]->wpts[k]));
    return t;
}

// The AWACS patrol asked for 23:45 at day 2 16:00 is in the air at the
// sitting of day 3 00:00 after the sortie. An escort is added to it as the
// Air advisor adds one ("Would you like me add an escort flight?"), from the
// patrol's base, and Ctrl+S saves: the patrol's flights are saved as they
// were before, their take-off, loop and landing unchanged, and the escort
// leaves from the clock on.
TEST_F(MidnightMissionsOnWorld, AnEscortAddedToThePatrolInTheAirLeavesThePatrolsTimes)
{
    asked_mission awacs{"AWACS PATROL", -1, 0, 0, 0, 0, {}, {}};
    campaign(4);
    hb.wait_for(plat::kEventMainLoop).marker([&] { ask(awacs, [this] { save_and_leave(); }); });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(awacs.mis_type, 6);
    ASSERT_FALSE(awacs.pilots.empty());
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    shell_test::release_program();
    shell_test::reset_program_state();
    if (shell_test::names_player_flight(dir))
        hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);

    int hour = -1, number = -1, flights = 0, added = -1;
    std::vector<long> before, after, escort;
    long patrol_lands = -1, escort_lands = -1;
    std::map<long, int> minutes;
    std::string saved_before, saved_after;
    plane_mission* m = nullptr;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hour = world_status_conf[1];
        for (int i = 0; i < Num_Mobiles && m == nullptr; ++i)
            if (Mobile[i]->pilot.name == awacs.pilots[0] && Mobile[i]->flight != nullptr)
                m = Mobile[i]->flight->mission;
        if (m == nullptr) {
            hb.press('x', plat::kAlt);
            return;
        }
        number = m->number;
        flights = m->count;
        before = route_times(m);
        hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
            saved_before = read_text_file("MISSION.CFG");
            int index = 0;
            while (index < Qty_Pl_Ms && plane_miss[index] != m)
                ++index;
            added = add_flight(2, m->allegiance, m->start_site, index, TASK_ESCORT);
            after = route_times(m);
            if (added == 1) {
                const flight* f = m->flights[m->count - 1];
                escort = {wpt_digital(f->wpts[0]), wpt_digital(f->wpts[f->wpt_count - 1])};
                // Landings on the routes' clock, counted from each take-off.
                for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
                    const flight* g = m->flights[i];
                    if (g == nullptr || g->wpt_count < 2)
                        continue;
                    const long lands =
                        time_on_route(wpt_digital(g->wpts[g->wpt_count - 1]), wpt_digital(g->wpts[0]));
                    if (g == f)
                        escort_lands = lands;
                    else
                        patrol_lands = std::max(patrol_lands, lands);
                }
                // Every take-off and landing minute at the base, each read
                // on its day.
                if (const base* b = find_airbase(m->start_site))
                    for (int i = 0; i < b->tslot_qty; ++i)
                        if (b->tslots[i]->action == 1 || b->tslots[i]->action == 2)
                            ++minutes[tslot_time(*b->tslots[i]) / 60];
            }
            hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
                saved_after = read_text_file("MISSION.CFG");
                hb.press('x', plat::kAlt);
            });
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(hour, 0);
    ASSERT_GE(number, 0);
    // In the air since before midnight, landing in the morning.
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before.front(), awacs.takeoff - DAY_SECONDS);
    EXPECT_LT(before.front(), 0);
    ASSERT_EQ(added, 1);
    ASSERT_GT(after.size(), before.size());
    after.resize(before.size());
    EXPECT_EQ(after, before);
    ASSERT_EQ(escort.size(), 2u);
    EXPECT_GE(escort[0], 0);
    EXPECT_LT(escort[0], 8 * 3600L);
    EXPECT_GT(escort[1], escort[0]);
    // It lands after the patrol, and no minute at the base holds two
    // flights' take-offs or landings.
    ASSERT_GE(patrol_lands, 0);
    EXPECT_GT(escort_lands, patrol_lands);
    ASSERT_FALSE(minutes.empty());
    for (const auto& [minute, n] : minutes)
        EXPECT_EQ(n, 1) << "minute " << minute;
    // The patrol's flights are saved line for line as before the escort.
    const std::vector<std::string> patrol = flight_lines(saved_before, number, flights);
    ASSERT_FALSE(patrol.empty());
    EXPECT_NE(std::find_if(patrol.begin(), patrol.end(),
                           [](const std::string& l) { return l.find("PATROL_LOOP") != std::string::npos; }),
              patrol.end());
    EXPECT_EQ(flight_lines(saved_after, number, flights), patrol);
    EXPECT_NE(flight_lines(saved_after, number, flights + 1), patrol);
}

// Everything a refused request must leave as it was: the plan, every
// airbase's reservations and the change counts.
std::string plan_state()
{
    std::string s = test_support::campaign_dump();
    s += " missions=" + std::to_string(Qty_Pl_Ms) + " rows=" + std::to_string(Total_Air_Flights);
    for (int b = 0; b < airbase_qty; ++b)
        for (int k = 0; k < Airbase[b]->tslot_qty; ++k) {
            const TIMESLOT_TYPE& t = *Airbase[b]->tslots[k];
            s += " " + std::to_string(b) + ":" + std::to_string(t.day) + "/" + std::to_string(t.hour) + ":" +
                 std::to_string(t.minute) + "/" + std::to_string(t.action) + "/" + std::to_string(t.mis_type) +
                 "/" + std::to_string(t.mission) + "/" + std::to_string(t.index);
        }
    for (const int c : changes)
        s += " " + std::to_string(c);
    return s;
}

// At day 2 00:00 the same patrol's route, out through its patrol area and
// home, takes 45 minutes. Asked at 07:30 it could not be home by 08:00;
// asked at 07:45 it could not reach its area before it must turn home.
// Both are refused for that reason, though RYGGE's slots are free, leave
// the plan as it was, and advise the latest start that builds, counted from
// the time asked (its take-off comes some minutes later, and the later of
// its two flights decides). Asked one step of the box after that advice it
// is refused alike; asked at the advice it is made and lands at 08:00.
// Each is asked on the campaign as loaded, so that the picker offers the
// same patrol area.
TEST_F(MidnightMissionsOnWorld, ARefuellerPatrolWhoseRouteCannotLandByTheWindowsEndIsRefused)
{
    campaign(2);
    std::vector<shown_box> boxes;
    box_record = &boxes;
    long after[4] = {(7 * 60 + 30) * 60L, (7 * 60 + 45) * 60L, -1, -1};
    asked_mission asked[4];
    std::string before[4], left[4];
    shown_box told[4];
    long advised = -1;
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            // The advice, on the box's 5-second steps: one step later, then
            // at it.
            int h = 0, m = 0, sec = 0;
            ASSERT_EQ(std::sscanf(told[0].lines.back().c_str(), "Start it at %d:%d:%d or earlier.", &h, &m, &sec), 3)
                << told[0].lines.back();
            advised = h * 3600L + m * 60L + sec;
            after[3] = advised / 5 * 5;
            after[2] = after[3] + 5;
        }
        asked[i].label = "REFUELLER PATROL";
        if (i > 0) {
            shell_test::release_program();
            shell_test::reset_program_state();
        }
        hb.wait_for(plat::kEventMainLoop).marker([&, i] {
            before[i] = plan_state();
            ask_at(asked[i], [&, i] {
                left[i] = plan_state();
                told[i] = boxes.back();
                save_and_leave();
            }, after[i]);
        });
        ASSERT_EQ(run({}), 0) << after[i];
    }
    // The latest start lies minutes before 08:00 less the route's 45.
    EXPECT_EQ(advised, 7 * 3600L + 9 * 60 + 59);
    char latest[64];
    std::snprintf(latest, sizeof latest, "Start it at %02ld:%02ld:%02ld or earlier.", advised / 3600,
                  advised / 60 % 60, advised % 60);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(after[i]);
        EXPECT_TRUE(asked[i].pilots.empty());
        EXPECT_EQ(told[i].title, "Mission Request Failed!");
        EXPECT_EQ(told[i].lines, (std::vector<std::string>{"The patrol's route takes 45 min:",
                                                           "it cannot reach its area and land",
                                                           "before the planning window ends at 08:00.", latest}));
        EXPECT_EQ(left[i], before[i]);
    }
    ASSERT_FALSE(asked[3].pilots.empty());
    EXPECT_EQ(told[3].title, "Mission Request Successful.");
    EXPECT_EQ(asked[3].landing, 8 * 3600);
    EXPECT_NE(std::find(asked[3].slots.begin(), asked[3].slots.end(), "RYGGE 1 8:0 2 0"), asked[3].slots.end());
}

// Flight Control on the asked mission's first flight, its take-off chosen:
// the mission found by its aircraft.
bool select_in_flight_control(const asked_mission& a)
{
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (a.pilots.empty() || a.pilots[0] != u->pilot.name || u->flight == nullptr)
            continue;
        for (int k = 0; k < Qty_Pl_Ms; ++k)
            if (plane_miss[k] == u->flight->mission) {
                GAM_Subscript = k;
                Global_Air_Mission = plane_miss[k]->number;
                Global_Air_Flight = u->flight->index;
                Global_Air_Wypt = 0;
                show_window(WIN_FLIGHT_CONTROL);
                Broadcast();
                return true;
            }
    }
    return false;
}

// What Flight Control shows of the selected flight: its take-off and
// landing times as the strip gives them, whether each shows whole on the
// strip's row of times, and whether the day under the Time label reads
// `day`.
struct strip_seen {
    std::string up, down;
    bool up_shown = false, down_shown = false, day_shown = false;
};

strip_seen look_at_flight_control(const char* day)
{
    strip_seen s;
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    flight* f = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
    const std::vector<long> t = route_times(f);
    s.up = upper_case(time_day_text(t.front(), 0).c_str());
    s.down = upper_case(time_day_text(t.back(), 0).c_str());
    fgf_select(tiny);
    // A time raised on the row's background, wherever along the row.
    auto shown = [&w](const std::string& text) {
        const int width = fgf_width(text.c_str(), static_cast<int>(text.size()));
        for (int x = w.x + 36; x + width <= w.x + 355; ++x)
            if (shell_test::shows_text({x - 1, x + width, w.y + 107, w.y + 113}, 151, tiny, -1, 1, x, w.y + 109,
                                       text.c_str()))
                return true;
        return false;
    };
    s.up_shown = shown(s.up);
    s.down_shown = shown(s.down);
    s.day_shown = shell_test::shows_text_over(
        {w.x + 320, w.x + 348, w.y + 44, w.y + 51},
        [&w, day] {
            fg_setcolor(249);
            fg_clprect(w.x + 320, w.x + 348, w.y + 44, w.y + 51);
            fgf_select(tiny);
            fgf_justify(-1, 1);
            printflat(w.x + 320, w.y + 45, day);
        },
        tiny, -1, 1, 0, 0, "");
    return s;
}

// The airfield denial asked at 23:45 of day 2, in Flight Control: at 16:00
// its landing after midnight reads with its day on the strip; at day 3
// 00:00, under way since the day before, its take-off with "-1 DAY" and its
// landing are both on the strip, and the Time field on the take-off says
// its day.
TEST_F(MidnightMissionsOnWorld, FlightControlShowsBothEndsOfTheDenialAcrossMidnight)
{
    asked_mission denial{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}};
    strip_seen before, after;
    campaign(4);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ask(denial, [&] {
            ASSERT_TRUE(select_in_flight_control(denial));
            hb.polls(20).marker([&] {
                before = look_at_flight_control("");
                save_and_leave();
            });
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    shell_test::release_program();
    shell_test::reset_program_state();
    if (shell_test::names_player_flight(dir))
        hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);
    int day = -1, hour = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        day = world_status_conf[0];
        hour = world_status_conf[1];
        ASSERT_TRUE(select_in_flight_control(denial));
        hb.polls(20).marker([&] {
            after = look_at_flight_control("-1 DAY");
            save_and_leave();
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(day, 2);
    ASSERT_EQ(hour, 0);

    EXPECT_EQ(before.up, "23:55");
    EXPECT_EQ(before.down.substr(5), " +1 DAY");
    EXPECT_TRUE(before.up_shown);
    EXPECT_TRUE(before.down_shown) << before.down;
    EXPECT_TRUE(before.day_shown);  // nothing under the label on the clock's day

    EXPECT_EQ(after.up, "23:55 -1 DAY");
    EXPECT_EQ(after.down, before.down.substr(0, 5));
    EXPECT_TRUE(after.up_shown);
    EXPECT_TRUE(after.down_shown) << after.down;
    EXPECT_TRUE(after.day_shown);
}

// At day 2 00:00 a refueller patrol from RYGGE asked for 07:00 is pulled
// back to land at the window's end, 08:00 and 08:02. Saved, and loaded in a
// new sitting, RYGGE still holds those landings; a second patrol asked for
// 06:30 and saved lands at 07:45 and 07:47, as it would in one sitting.
TEST_F(MidnightMissionsOnWorld, APatrolLandingAtTheWindowsEndKeepsItsMinutesThroughASave)
{
    campaign(2);
    asked_mission first{"REFUELLER PATROL", -1, 0, 0, 0, 0, {}, {}};
    asked_mission second = first;
    hb.wait_for(plat::kEventMainLoop).marker([&] { ask(first, [this] { save_and_leave(); }, 7 * 60); });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(first.pilots.empty());
    const std::vector<std::string> landings = minutes_of(first.slots, 2);
    EXPECT_EQ(landings, (std::vector<std::string>{"RYGGE 1 8:0", "RYGGE 1 8:2"}));

    shell_test::release_program();
    shell_test::reset_program_state();
    mission_found loaded, after;
    std::vector<std::string> shared;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        loaded = find(first);
        ask(second, [&] {
            after = find(first);
            shared = shared_minutes();
            save_and_leave();
        }, 6 * 60 + 30);
    });
    ASSERT_EQ(run({}), 0);
    EXPECT_TRUE(loaded.under_way);
    EXPECT_EQ(loaded.slots, first.slots);  // every reservation, as made
    ASSERT_FALSE(second.pilots.empty());
    EXPECT_EQ(after.slots, first.slots);
    // Pulled back to the latest free quarter hour, as in one sitting.
    const std::vector<std::string> second_landings = minutes_of(second.slots, 2);
    EXPECT_EQ(second_landings, (std::vector<std::string>{"RYGGE 1 7:45", "RYGGE 1 7:47"}));
    for (const std::string& at : second_landings)
        EXPECT_EQ(std::find(landings.begin(), landings.end(), at), landings.end()) << at;
    EXPECT_EQ(shared, std::vector<std::string>{});
    // The file holds both patrols' landings.
    const std::string cfg = read_text_file("MISSION.CFG");
    EXPECT_NE(cfg.find("TIMESLOT 1 8 0 LANDING"), std::string::npos);
    EXPECT_NE(cfg.find("TIMESLOT 1 8 2 LANDING"), std::string::npos);
}

// At day 2 16:00 an airfield denial from RYGGE asked for 23:45 lands after
// 01:00 of day 3. Saved, flown past midnight by the stand-in and loaded at
// day 3 00:00, it is under way and RYGGE holds every reservation it was
// made with, its landings on day 3 within the eight hours Air Base Control
// shows; a resupply from RYGGE asked there for 01:18 takes off at none of
// its landing minutes, and no minute at any airbase is given twice.
TEST_F(MidnightMissionsOnWorld, AnAirfieldDenialKeepsItsLandingsAfterMidnightThroughTheSaveAndTheLoad)
{
    campaign(4);
    asked_mission denial{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}};
    hb.wait_for(plat::kEventMainLoop).marker([&] { ask(denial, [this] { save_and_leave(); }); });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(denial.pilots.empty());
    const std::vector<std::string> landings = minutes_of(denial.slots, 2);
    ASSERT_FALSE(landings.empty());
    for (const std::string& at : landings)
        EXPECT_EQ(at.rfind("RYGGE 2 1:", 0), 0u) << at;  // 01:xx of day 3

    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    shell_test::release_program();
    shell_test::reset_program_state();
    if (shell_test::names_player_flight(dir))
        hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);
    asked_mission later{"RESUPPLY", -1, 0, 0, 0, 0, {}, {}};
    mission_found loaded;
    int day = -1, hour = -1;
    std::vector<long> on_bar;
    std::vector<std::string> shared;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        day = world_status_conf[0];
        hour = world_status_conf[1];
        loaded = find(denial);
        for (int b = 0; b < airbase_qty; ++b)
            if (std::string(Airbase[b]->name) == "RYGGE")
                for (int k = 0; k < Airbase[b]->tslot_qty; ++k)
                    if (const long t = tslot_time(*Airbase[b]->tslots[k]);
                        Airbase[b]->tslots[k]->action == 2 && t >= hour * 3600L && t <= hour * 3600L + WINDOW_SECONDS)
                        on_bar.push_back(t);
        ask(later, [&] {
            shared = shared_minutes();
            save_and_leave();
        }, 78);
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(day, 2);
    ASSERT_EQ(hour, 0);
    EXPECT_TRUE(loaded.under_way);
    EXPECT_EQ(loaded.slots, denial.slots);
    // Its landings lie in the eight hours from the clock that Air Base
    // Control's timeline shows.
    for (const std::string& at : landings) {
        const long t = std::stoi(at.substr(8, at.find(':') - 8)) * 3600L + std::stoi(at.substr(at.find(':') + 1)) * 60L;
        EXPECT_NE(std::find(on_bar.begin(), on_bar.end(), t), on_bar.end()) << at;
    }
    ASSERT_FALSE(later.pilots.empty());
    ASSERT_FALSE(minutes_of(later.slots, 1).empty());
    for (const std::string& at : minutes_of(later.slots, 1)) {
        EXPECT_EQ(at.rfind("RYGGE 2 1:", 0), 0u) << at;
        EXPECT_EQ(std::find(landings.begin(), landings.end(), at), landings.end()) << at;
    }
    EXPECT_EQ(shared, std::vector<std::string>{});
}

// At day 2 16:00 an AWACS patrol asked for 23:45 lands the next morning.
// Alt+6 makes a simulation of the campaign running from 00:00: TEMP2.CFG
// holds every reservation of the campaign, the patrol's landings 24 - 16
// hours on from their hour of the next day, on day 0; saved again by
// Ctrl+S, the file is as the conversion wrote it.
TEST_F(MidnightMissionsOnWorld, AltSixKeepsThePatrolsLandingsOfTheNextDay)
{
    campaign(4);
    asked_mission awacs{"AWACS PATROL", -1, 0, 0, 0, 0, {}, {}};
    int reserved = -1;
    std::string converted, saved;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ask(awacs, [&] {
            reserved = 0;
            for (int b = 0; b < airbase_qty; ++b)
                reserved += Airbase[b]->tslot_qty;
            for (int b = 0; b < port_qty; ++b)
                reserved += Port[b]->tslot_qty;
            hb.polls(2).press('6', plat::kAlt);
            hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);  // Changes Made!: Yes
            hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);  // the victory conditions
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 2);
                converted = read_text_file("TEMP2.CFG");
                hb.press('s', plat::kCtrl).polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                    saved = read_text_file("TEMP2.CFG");
                    hb.press('x', plat::kAlt);
                });
            });
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(awacs.pilots.empty());
    const std::vector<std::string> landings = minutes_of(awacs.slots, 2);
    ASSERT_FALSE(landings.empty());
    int lines = 0;
    for (size_t at = converted.find("\nTIMESLOT "); at != std::string::npos; at = converted.find("\nTIMESLOT ", at + 1))
        ++lines;
    EXPECT_EQ(lines, reserved);
    for (const std::string& at : landings) {
        ASSERT_EQ(at.rfind("RYGGE 2 ", 0), 0u) << at;  // of day 3
        const int hour = std::stoi(at.substr(8, at.find(':') - 8));
        const std::string line = "TIMESLOT 0 " + std::to_string(hour + 24 - 16) + " " + at.substr(at.find(':') + 1) +
                                 " LANDING ";
        EXPECT_NE(converted.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(saved, converted);
}

}  // namespace

// Flight Control on the asked mission's first flight, waypoint `w` chosen
// (-1: its landing); the Time field's up (or down) arrow clicked `clicks`
// times with `button`: 2 (right) steps a minute, 1 (left) five seconds (a
// click the field does not take as due moves nothing).
void step_time_in_flight_control(plat::headless::HeadlessBackend& hb, const asked_mission& a, int w, bool later,
                                 int clicks, int button, std::function<void()> next)
{
    ASSERT_TRUE(select_in_flight_control(a));
    Global_Air_Wypt = w >= 0 ? w : plane_miss[GAM_Subscript]->flights[Global_Air_Flight]->wpt_count - 1;
    Broadcast();
    hb.polls(20).marker([&hb, later, clicks, button, next] {
        CountBox& time = *Window[WIN_FLIGHT_CONTROL]->widgets->counters[4];
        const Button& arrow = later ? time.get_increment() : time.get_decrement();
        for (int i = 0; i < clicks; ++i)
            hb.click(arrow.x + arrow.get_width() / 2, arrow.y + arrow.get_height() / 2, button).polls(5);
        hb.polls(10).marker(next);
    });
}

void step_landing_in_flight_control(plat::headless::HeadlessBackend& hb, const asked_mission& a, bool later, int clicks,
                                    std::function<void()> next)
{
    step_time_in_flight_control(hb, a, -1, later, clicks, 2, std::move(next));
}

// The minute of time t (seconds of the clock's day) as slots_of gives it at
// `base`: "BASE day h:m".
std::string minute_at(const char* base, long t)
{
    const long days = t / DAY_SECONDS;
    const long s = t % DAY_SECONDS;
    return std::string(base) + " " + std::to_string(world_status_conf[0] + days) + " " + std::to_string(s / 3600) +
           ":" + std::to_string(s / 60 % 60);
}

// At day 2 16:00 the airfield denial asked for 23:45 has its landing, after
// midnight, brought a few minutes earlier in Flight Control's Time field,
// and Ctrl+S saves. Loaded again, RYGGE holds the new landing minute on
// day 3 and no longer the old one. Flown past midnight and loaded at day 3
// 00:00, the denial still holds its take-off of the day before and the new
// landing; a resupply from RYGGE asked to take off at that minute is kept
// off it. Its landing moved later there and saved, and loaded once more,
// the take-off of the day before is still held.
TEST_F(MidnightMissionsOnWorld, AnEditedLandingAfterMidnightStaysReservedThroughSavesAndLoads)
{
    campaign(4);
    asked_mission denial{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}};
    long edited = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ask(denial, [&] {
            step_landing_in_flight_control(hb, denial, false, 3, [&] {
                const flight* f = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
                edited = wpt_digital(f->wpts[f->wpt_count - 1]);
                EXPECT_EQ(f->end_edit, 2);
                save_and_leave();
            });
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(denial.pilots.empty());
    EXPECT_LT(edited, denial.landing);  // whole minutes earlier
    EXPECT_EQ((denial.landing - edited) % 60, 0);
    const std::vector<std::string> takeoffs = minutes_of(denial.slots, 1);
    ASSERT_FALSE(takeoffs.empty());

    // Loaded at the same clock: the landing's new minute, on day 3.
    shell_test::release_program();
    shell_test::reset_program_state();
    mission_found loaded;
    std::string old_minute, new_minute;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        loaded = find(denial);
        old_minute = minute_at("RYGGE", denial.landing);
        new_minute = minute_at("RYGGE", loaded.landing);
        save_and_leave();
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_TRUE(loaded.under_way);
    EXPECT_GE(loaded.landing, edited);  // where the edit put it, or the first free minute after
    EXPECT_LT(loaded.landing, denial.landing);
    EXPECT_EQ(new_minute.rfind("RYGGE 2 1:", 0), 0u) << new_minute;
    const std::vector<std::string> landings = minutes_of(loaded.slots, 2);
    EXPECT_NE(std::find(landings.begin(), landings.end(), new_minute), landings.end()) << new_minute;
    EXPECT_EQ(std::find(loaded.slots.begin(), loaded.slots.end(), old_minute + " 2 0"), loaded.slots.end())
        << old_minute;
    EXPECT_EQ(minutes_of(loaded.slots, 1), takeoffs);
    EXPECT_EQ(loaded.slots.size(), denial.slots.size());
    EXPECT_EQ(shared_minutes(), std::vector<std::string>{});

    // Past midnight: a resupply asked for the landing's minute.
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    shell_test::release_program();
    shell_test::reset_program_state();
    if (shell_test::names_player_flight(dir))
        hb.wait_for(plat::kEventBox).key(NIGHT_ENTER, 0);
    asked_mission later{"RESUPPLY", -1, 0, 0, 0, 0, {}, {}};
    mission_found at_midnight;
    int day = -1, hour = -1;
    std::vector<std::string> shared;
    long moved = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        day = world_status_conf[0];
        hour = world_status_conf[1];
        at_midnight = find(denial);
        ask_at(later, [&] {
            shared = shared_minutes();
            // The denial's landing a few minutes later, in Flight Control.
            step_landing_in_flight_control(hb, denial, true, 2, [&] {
                const flight* f = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
                moved = wpt_digital(f->wpts[f->wpt_count - 1]);
                save_and_leave();
            });
        }, loaded.landing - DAY_SECONDS);
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(day, 2);
    ASSERT_EQ(hour, 0);
    EXPECT_TRUE(at_midnight.under_way);
    EXPECT_EQ(at_midnight.takeoff, denial.takeoff - DAY_SECONDS);  // of the day before
    EXPECT_EQ(at_midnight.slots, loaded.slots);
    ASSERT_FALSE(later.pilots.empty());
    ASSERT_FALSE(minutes_of(later.slots, 1).empty());
    for (const std::string& at : minutes_of(later.slots, 1))
        EXPECT_EQ(std::find(landings.begin(), landings.end(), at), landings.end()) << at;
    EXPECT_EQ(shared, std::vector<std::string>{});
    EXPECT_GT(moved, at_midnight.landing);
    EXPECT_EQ((moved - at_midnight.landing) % 60, 0);

    // Loaded again: the take-off of the day before stays, the landing is
    // held where it went, and no minute is given twice.
    shell_test::release_program();
    shell_test::reset_program_state();
    mission_found again;
    std::string moved_minute;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        again = find(denial);
        moved_minute = minute_at("RYGGE", again.landing);
        shared = shared_minutes();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_TRUE(again.under_way);
    EXPECT_EQ(minutes_of(again.slots, 1), takeoffs);
    EXPECT_GE(again.landing, moved);
    const std::vector<std::string> held = minutes_of(again.slots, 2);
    EXPECT_NE(std::find(held.begin(), held.end(), moved_minute), held.end()) << moved_minute;
    EXPECT_EQ(again.slots.size(), denial.slots.size());
    EXPECT_EQ(shared, std::vector<std::string>{});
}

// The selected flight's route in order, on the routes' clock (patrol
// waypoints without a time left out), and whether every leg goes forward.
bool route_forward(flight* f)
{
    const std::vector<long> t = route_times(f);
    for (size_t k = 1; k < t.size(); ++k) {
        const FULL_WYPT_TYPE* w = f->wpts[k];
        if ((w->action == ACT_PATROL || w->action == ACT_PATROL_LOOP) && wpt_digital(w) == 0)
            continue;
        if (t[k] < t[0] || (k > 1 && t[k] < t[k - 1]))
            return false;
    }
    return true;
}

// At day 2 16:00 the airfield denial asked for 23:45 takes off at 23:55,
// 23:57 and 23:59. Its first flight's take-off moved five seconds later in
// Flight Control's Time field comes within the spacing of the second's;
// Ctrl+S re-reserves it at the first free time, 24:01:05, and its route
// moves with it: no waypoint before the take-off, every leg as long as
// before, the landing reserved again on day 3, and the Time field showing
// the time kept. Loaded again, the route is as saved, and no minute at
// RYGGE is held twice.
TEST_F(MidnightMissionsOnWorld, ATakeOffNudgedIntoTheNextFlightsMinuteTakesItsRouteAlong)
{
    campaign(4);
    asked_mission denial{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}};
    std::vector<long> asked, nudged, saved, loaded;
    long shown = -1;
    bool forward = false, forward_loaded = false;
    double speed = 0;
    std::vector<std::string> shared, held;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ask(denial, [&] {
            asked = route_times(plane_miss[Qty_Pl_Ms - 1]->flights[0]);
            step_time_in_flight_control(hb, denial, 0, true, 1, 1, [&] {
                flight* f = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
                nudged = route_times(f);
                EXPECT_EQ(f->end_edit, 1);
                hb.press('s', plat::kCtrl).answer_boxes(NIGHT_ENTER, 0).polls(20).marker([&] {
                    flight* g = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
                    saved = route_times(g);
                    forward = route_forward(g);
                    shown = Window[WIN_FLIGHT_CONTROL]->widgets->counters[4]->get_current();
                    held = slots_of(g->mission->number);
                    shared = shared_minutes();
                    hb.press('x', plat::kAlt);
                });
            });
        });
    });
    ASSERT_EQ(run({}), 0);
    ASSERT_FALSE(denial.pilots.empty());
    ASSERT_GE(asked.size(), 3u);
    auto hms = [](long h, long m, long sec = 0) { return h * 3600 + m * 60 + sec; };
    EXPECT_EQ(asked[0], hms(23, 55));
    EXPECT_EQ(nudged[0], hms(23, 55, 5));
    EXPECT_EQ(std::vector<long>(nudged.begin() + 1, nudged.end()), std::vector<long>(asked.begin() + 1, asked.end()));
    ASSERT_EQ(saved.size(), asked.size());
    EXPECT_EQ(saved[0], hms(24, 1, 5));
    for (size_t k = 1; k + 1 < saved.size(); ++k)
        EXPECT_EQ(saved[k], nudged[k] + saved[0] - nudged[0]) << k;  // moved by the same amount
    EXPECT_GE(saved.back(), nudged.back() + saved[0] - nudged[0]);   // only ever later
    EXPECT_TRUE(forward);
    EXPECT_EQ(shown, saved[0]);
    EXPECT_NE(std::find(held.begin(), held.end(), "RYGGE 2 0:1 1 0"), held.end());
    EXPECT_EQ(shared, std::vector<std::string>{});

    shell_test::release_program();
    shell_test::reset_program_state();
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_TRUE(select_in_flight_control(denial));
        flight* f = plane_miss[GAM_Subscript]->flights[Global_Air_Flight];
        loaded = route_times(f);
        forward_loaded = route_forward(f);
        speed = f->Get_Wpt_Speed(1);
        shared = shared_minutes();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run({}), 0);
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(forward_loaded);
    EXPECT_GT(speed, 0);  // not "SPD REQD: -1"
    EXPECT_EQ(shared, std::vector<std::string>{});
}

// Far on in a campaign, at day 129 16:00 (the clock's day 128, which the
// file's byte keeps as -128): an airfield denial from RYGGE asked for
// 17:00, saved; in the next sitting a resupply from RYGGE asked for the
// denial's first take-off minute. They take off and land apart, as at day
// 2: no minute is held twice, and so it stays through the saves and loads.
TEST_F(MidnightMissionsOnWorld, FarOnInACampaignTwoMissionsAskedForOneMinuteStayApart)
{
    campaign(4);
    asked_mission asked[2] = {{"AIRFIELD DENIAL", -1, 0, 0, 0, 0, {}, {}}, {"RESUPPLY", -1, 0, 0, 0, 0, {}, {}}};
    std::vector<std::string> shared[3];
    int day[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            shell_test::release_program();
            shell_test::reset_program_state();
            hb.answer_boxes(NIGHT_ENTER, 0);
        }
        hb.wait_for(plat::kEventMainLoop).marker([&, i] {
            if (i == 0)
                world_status_conf[0] = 128;
            day[i] = world_status_conf[0];
            if (i == 2) {
                shared[i] = shared_minutes();
                hb.press('x', plat::kAlt);
                return;
            }
            const long after = i == 0 ? 60 * 60L : asked[0].takeoff - world_status_conf[1] * 3600L;
            ask_at(asked[i], [&, i] {
                shared[i] = shared_minutes();
                save_and_leave();
            }, after);
        });
        ASSERT_EQ(run({}), 0) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(day[i], 128) << i;
        EXPECT_EQ(shared[i], std::vector<std::string>{}) << i;
    }
    ASSERT_FALSE(asked[0].pilots.empty());
    ASSERT_FALSE(asked[1].pilots.empty());
    EXPECT_GE(asked[1].takeoff, asked[0].takeoff + 3 * 120);  // after the denial's three take-offs
    EXPECT_FALSE(minutes_of(asked[1].slots, 1).empty());
    for (const std::string& at : minutes_of(asked[1].slots, 1))
        EXPECT_EQ(at.rfind("RYGGE -128 ", 0), 0u) << at;
}
