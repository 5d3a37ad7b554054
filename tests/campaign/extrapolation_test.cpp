/*
 * Tests the campaign's damage extrapolation: gathering moving units from missions, stepping them
 * along their routes, sorting them into battle grids of three ranges, choosing weapons and hit
 * chances for pairs, resolving fights and bomb releases, and logging events to RESULTS.DAT. The
 * fixture builds missions with air and surface and makes hand-built unit records with rec. It
 * reads the log back from disk with events_on_disk, which decodes the fixed-size events that
 * follow the head. A test that logs must open the log with prgrss_create before resolving and
 * close it before reading, because only the file on disk is inspected. Several tests reset or
 * count random draws, so their outcomes are tied to one fixed draw sequence.
 */
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "campaign/battle_results.h"
#include "campaign/engagement.h"
#include "campaign/extrapolation.h"
#include "campaign/weapon_release.h"
#include "campaign_fixture.h"
#include "support/campaign_dump.h"

namespace {

// Waypoint action codes, then unit type codes, passed as plain ints into routes and missions.
constexpr int TAKEOFF = 1;
constexpr int LANDING = 2;
constexpr int PATROL = 6;
constexpr int PATROL_LOOP = 7;
constexpr int F16 = 8;
constexpr int F15 = 7;
constexpr int F117 = 12;
constexpr int COBRA = 3;
constexpr int C130 = 14;
constexpr int TANK = 60;
constexpr int TENT = 68;

// The five event fields the tests check. number is compared with a victim's unit subscript or a
// site's serial, index with a structure's place in its site, and result with 1 or EVENT_RELEASE.
struct Logged {
    int medium;
    int weapon;
    int number;
    int index;
    int result;
};

// Adds mission builders and log readers to the campaign fixture. Each test starts from the
// fixture's fresh campaign, so mission numbers can be reused across tests.
class ExtrapolationTest : public CampaignTest {
protected:
    // An air mission of one flight of `count` aircraft at (x, y) flying the route.
    plane_mission* air(int number, int side, int type, int task, int count, std::initializer_list<FULL_WYPT_TYPE> r,
                       int x, int y)
    {
        // Side is set on both the mission and its flight: rec takes the record's allegiance from
        // the mission, while the flight keeps its own copy.
        plane_mission* m = air_mission(number, 1);
        m->allegiance = side;
        flight* f = m->flights[0];
        f->allegiance = side;
        f->ac_type = type;
        f->task = task;
        f->count = count;
        // The start point (x, y) given to crew is separate from the route, which lets a test place
        // a unit partway along its route.
        route(f, r);
        crew(m, 0, type, count, x, y);
        return m;
    }

    // Builds a one-group ship mission when M is ship_mission and a ground mission for any other M;
    // the choice is made at compile time.
    template <class M>
    M* surface(int number, int side, int type, int count, std::initializer_list<FULL_WYPT_TYPE> r, int x, int y)
    {
        M* m = nullptr;
        // The medium is set here as well as being implied by the pool the group is taken from
        // (ship_miss or ground_miss).
        if constexpr (std::is_same_v<M, ship_mission>) {
            m = group_mission<ship_mission>(number, 1, ship_miss, Qty_Sh_Ms);
            m->medium = MEDIUM_SEA;
        } else {
            m = group_mission<ground_mission>(number, 1, ground_miss, Qty_Gr_Ms);
            m->medium = MEDIUM_GROUND;
        }
        m->allegiance = side;
        group* g = m->groups[0];
        g->allegiance = side;
        g->unit_type = type;
        g->count = count;
        route(g, r);
        crew(m, 0, type, count, x, y);
        return m;
    }

    // A hand-made record of a unit on flight or group 0 of mission m.
    template <class M>
    mobile_move_strct rec(M* m, int alt = 50, std::initializer_list<int> stores = {})
    {
        // Builds an active record by hand, the way gather_moving_units would, so that engagement
        // functions can be called directly without stepping a run.
        mobile_move_strct r;
        r.allegiance = m->allegiance;
        r.altitude = alt;
        r.state = MOVE_ACTIVE;
        // Scans every mobile and keeps the last one whose mission number matches. With several
        // units in the mission, the record gets the last of them; with none, unit keeps its
        // default.
        for (int i = 0; i < Num_Mobiles; ++i)
            if (Mobile[i]->mission == m->number)
                r.unit = Mobile[i];
        if constexpr (std::is_same_v<M, plane_mission>) {
            r.flt = m->flights[0];
            r.task = r.flt->task;
            // Stores fill the flight's stations from station 0 in list order. Stations beyond the
            // list keep whatever they held, which is why tests zero the pylons before each case.
            int s = 0;
            for (int w : stores)
                r.flt->pylons[s++] = static_cast<int8_t>(w);
            // The record points at the flight's own stations rather than a copy. A later rec on
            // the same mission therefore changes the stores seen by every earlier record of that
            // flight.
            r.stores = r.flt->pylons;
        } else {
            r.grp = m->groups[0];
        }
        return r;
    }

    // Closes the open log and returns its events.
    static std::vector<Logged> close_and_read()
    {
        // A close returns 1 only when a log was open; TheLogHoldsAtMost149Events shows a second
        // close returning 0.
        EXPECT_EQ(update_results_file(prgrss_close, nullptr, nullptr, 0, 0), 1);
        return events_on_disk();
    }

    static std::vector<Logged> events_on_disk()
    {
        // Decodes the log from disk. A missing or short file gives no events instead of failing.
        const std::vector<unsigned char> b = read_bytes("RESULTS.DAT");
        std::vector<Logged> out;
        if (b.size() < RESULTS_HEAD_SIZE)
            return out;
        // The head's first 4 bytes hold the event count, and the file must be exactly head plus
        // that many events.
        EXPECT_EQ(b.size(), RESULTS_HEAD_SIZE + RESULT_EVENT_SIZE * get_i32(b.data()));
        // Only whole events are read. A trailing partial event is skipped, and the size check
        // above then fails.
        for (size_t at = RESULTS_HEAD_SIZE; at + RESULT_EVENT_SIZE <= b.size(); at += RESULT_EVENT_SIZE)
            out.push_back({get_i32(&b[at + 18]), get_i32(&b[at + 46]), get_i32(&b[at + 10]), get_i8(&b[at + 8]),
                           get_i32(&b[at + 50])});
        return out;
    }
};

// A PATROL_LOOP waypoint sends the flight back to its first PATROL waypoint until its end time. A
// route that goes from PATROL straight to LANDING finishes at the last patrol point instead.
TEST_F(ExtrapolationTest, PatrolLoopsBackAndAPatrolBeforeLandingFinishes)
{
    // Takeoff at 10:00, patrol points at 10:10 and 10:20, the loop point at 10:30, landing at
    // 12:00.
    plane_mission* looping = air(0, 0, F16, 0, 1,
                                 {wp(100, 100, TAKEOFF, 10), wp(112, 100, PATROL, 10, 10), wp(112, 112, PATROL, 10, 20),
                                  wp(100, 112, PATROL_LOOP, 10, 30), wp(100, 100, LANDING, 12)},
                                 100, 100);
    // The same patrol without the loop point.
    air(1, 0, F16, 0, 1,
        {wp(100, 100, TAKEOFF, 10), wp(112, 100, PATROL, 10, 10), wp(112, 112, PATROL, 10, 20),
         wp(100, 100, LANDING, 12)},
        100, 100);
    // The run window is given in seconds of the day, here 36000 to 43200.
    std::vector<mobile_move_strct> recs = gather_moving_units(10 * 3600, 12 * 3600);
    ASSERT_EQ(recs.size(), 2u);
    std::vector<int> visited[2];
    // Steps every 90 s up to and including 12:00. After each step, a waypoint index is noted only
    // when it changes while the unit is active.
    for (long t = 10 * 3600; t <= 12 * 3600; t += 90) {
        extrapolation_step(recs, t);
        for (int i = 0; i < 2; ++i)
            if (recs[i].state == MOVE_ACTIVE && (visited[i].empty() || visited[i].back() != recs[i].current->index))
                visited[i].push_back(recs[i].current->index);
    }
    // Indices 1, 2, 3, 1, 2, 3 show that the loop point at index 3 leads back to index 1 and not
    // to takeoff at 0.
    ASSERT_GE(visited[0].size(), 8u);
    EXPECT_EQ(std::vector<int>(visited[0].begin(), visited[0].begin() + 8),
              (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(recs[0].state, MOVE_FINISHED);  // at its end time
    // The second flight never heads for its landing waypoint (index 3). It finishes at index 2's
    // position, (112, 112).
    EXPECT_EQ(visited[1], (std::vector<int>{1, 2}));
    EXPECT_EQ(recs[1].state, MOVE_FINISHED);
    EXPECT_EQ(recs[1].x, 112);
    EXPECT_EQ(recs[1].y, 112);
    (void)looping;
}

// A patrol leaving at 18:00 loops until 01:36 and lands at 01:46, both kept
// as times of the next day: it patrols through the whole run from 16:00.
TEST_F(ExtrapolationTest, APatrolPastMidnightPatrolsToTheRunsEnd)
{
    // All later waypoint times are earlier than the 18:00 takeoff, so they are read as times of
    // the next day.
    air(0, 0, F16, 0, 1,
        {wp(100, 100, TAKEOFF, 18), wp(112, 100, PATROL, 0), wp(112, 112, PATROL, 0),
         wp(100, 112, PATROL_LOOP, 1, 36), wp(100, 100, LANDING, 1, 46)},
        100, 100);
    std::vector<mobile_move_strct> recs = gather_moving_units(16 * 3600, 24 * 3600);
    ASSERT_EQ(recs.size(), 1u);
    // 86400 + 3600 + 46 * 60 = 92760 s, that is 01:46 of the next day.
    EXPECT_EQ(recs[0].end_time, 86400 + 3600 + 46 * 60);
    // The last step is at 23:58:30, so the record's end time is never reached.
    for (long t = 16 * 3600; t < 24 * 3600; t += 90)
        extrapolation_step(recs, t);
    EXPECT_EQ(recs[0].state, MOVE_ACTIVE);
}

// Shows each kind of record changing state over time: waiting until its first waypoint's time,
// active, finished at its last time, or never moving at all.
TEST_F(ExtrapolationTest, UnitsWaitStartAndFinishByTheirRoutes)
{
    // Under way from an earlier turn: active at once, heading for its
    // current waypoint.
    plane_mission* under_way = air(0, 0, F16, 0, 1,
                                   {wp(10, 10, TAKEOFF, 9), wp(20, 20, 0, 9, 30), wp(30, 30, 0, 11),
                                    wp(10, 10, LANDING, 12)},
                                   20, 20);
    // Mission 0 is already past waypoint 1, so it starts active and heading for index 2.
    under_way->flights[0]->cur_wpt = 2;
    // Waits until its 11:00 takeoff.
    air(1, 0, F16, 0, 1, {wp(10, 10, TAKEOFF, 11), wp(10, 10, LANDING, 12)}, 10, 10);
    // Waits until 10:30 and finishes at 11:00.
    surface<ground_mission>(2, 0, TANK, 1, {wp(40, 40, 0, 10, 30), wp(90, 90, 0, 11)}, 40, 40);
    FULL_MOBILE_TYPE* lost = unit(MEDIUM_AIR, 9, 0);  // its mission does not exist
    lost->pilot.pos.x = lost->pilot.pos.y = 10;
    // One record per unit: three mission units and the unit without a mission.
    std::vector<mobile_move_strct> recs = gather_moving_units(10 * 3600, 12 * 3600);
    // The unit without a mission still gets a record, the fourth, marked MOVE_NEVER as soon as it
    // is gathered.
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[3].state, MOVE_NEVER);

    // Each call steps the same records further, so calls must come in increasing time.
    auto states_at = [&](long t) {
        extrapolation_step(recs, t);
        return std::vector<int>{recs[0].state, recs[1].state, recs[2].state};
    };
    EXPECT_EQ(states_at(10 * 3600), (std::vector<int>{MOVE_ACTIVE, MOVE_WAITING, MOVE_WAITING}));
    EXPECT_EQ(recs[0].current->index, 2);
    // At 10:30 the ground group reaches its first waypoint's time and becomes active.
    EXPECT_EQ(states_at(10 * 3600 + 1800), (std::vector<int>{MOVE_ACTIVE, MOVE_WAITING, MOVE_ACTIVE}));
    // At 11:00 the second flight takes off and the ground group reaches its last waypoint's time.
    EXPECT_EQ(states_at(11 * 3600), (std::vector<int>{MOVE_ACTIVE, MOVE_ACTIVE, MOVE_FINISHED}));
    // Ground units never move.
    EXPECT_EQ(recs[2].x, 40);
    EXPECT_EQ(recs[2].y, 40);
    EXPECT_EQ(recs[3].state, MOVE_NEVER);
}

// Sub-sector movement gathers in x_carry until it makes a whole sector.
TEST_F(ExtrapolationTest, ShortSharesGatherInTheCarryAndLoseTheRemainder)
{
    // Ten sectors in 1800 seconds from the first moving step: half a sector
    // a step at first.
    surface<ship_mission>(0, 0, 38, 1, {wp(100, 100, 0, 10), wp(110, 100, 0, 10, 31, 30)}, 100, 100);
    // The ship's only leg runs 100 -> 110 between 10:00 and 10:31:30.
    std::vector<mobile_move_strct> recs = gather_moving_units(10 * 3600, 11 * 3600);
    std::vector<int> xs;
    // Five steps at 10:00, 10:01:30, 10:03, 10:04:30 and 10:06.
    for (int k = 0; k < 5; ++k) {
        extrapolation_step(recs, 10 * 3600 + 90L * k);
        xs.push_back(recs[0].x);
    }
    // The 10:00 step moves nothing. Each later step adds half a sector to the carry: 0.5, then
    // 1.0, which moves x to 101; then 0.5, then 1.0, which moves it to 102.
    EXPECT_EQ(xs, (std::vector<int>{100, 100, 101, 101, 102}));
    EXPECT_FLOAT_EQ(recs[0].x_carry, 0.0f);
}

// A full cell keeps its first CELL_MAX records in gathering order and drops the rest.
TEST_F(ExtrapolationTest, CellsTakeTwentySevenAndGroundUnitsStayPut)
{
    // A ground group without waypoints is active in place all the time; a
    // flight of one waypoint never.
    surface<ground_mission>(0, 0, TANK, 30, {}, 50, 50);
    // A route of one waypoint gives both aircraft MOVE_NEVER, so only the 30 tanks go into the
    // grids.
    air(1, 0, F16, 0, 2, {wp(50, 50, TAKEOFF, 10)}, 50, 50);
    std::vector<mobile_move_strct> recs = gather_moving_units(10 * 3600, 11 * 3600);
    // 30 tanks plus 2 aircraft, each aircraft with its own record.
    ASSERT_EQ(recs.size(), 32u);
    extrapolation_step(recs, 10 * 3600);
    extrapolation_step(recs, 10 * 3600 + 90);
    // All 30 tanks share one cell at every range, so each grid's cell is capped at CELL_MAX.
    EXPECT_EQ(long_range.count(grid_cell(50, LONG_CELLS), grid_cell(50, LONG_CELLS)), CELL_MAX);
    EXPECT_EQ(med_range.count(grid_cell(50, MED_CELLS), grid_cell(50, MED_CELLS)), CELL_MAX);
    // cell returns a copy of the cell's count and pointers.
    const mobs_array_strct cell = short_range.cell(grid_cell(50, SHORT_CELLS), grid_cell(50, SHORT_CELLS));
    ASSERT_EQ(cell.count, CELL_MAX);
    // The first 27 in the order of the records.
    for (int k = 0; k < CELL_MAX; ++k)
        EXPECT_EQ(cell.mobs[k], &recs[static_cast<size_t>(k)]);
    EXPECT_EQ(recs[0].state, MOVE_ACTIVE);
    EXPECT_EQ(recs[0].x, 50);
    EXPECT_EQ(recs[30].state, MOVE_NEVER);
    // A coordinate on a cell boundary can fall into the cell below.
    EXPECT_EQ(grid_cell(70, LONG_CELLS), 6);
    EXPECT_EQ(grid_cell(399, SHORT_CELLS), 119);
}

// A grid whose pool fills while cells already hold records: they keep their
// records, in order, as the pool grows; a clear empties every cell, and the
// cells filled again take fresh blocks.
TEST(BattleGrid, CellsKeepTheirRecordsWhileThePoolGrowsAndAClearEmptiesThem)
{
    // 300 records give distinct addresses; only pointer identity is checked.
    std::vector<mobile_move_strct> recs(300);
    battle_grid grid(LONG_CELLS);
    // The second round refills a grid that has been cleared, so block reuse after clear is
    // covered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 200 cells of one record each, then 30 more into cell (2, 7) of
        // which it takes 27 in all, then one more record into each of the
        // first 60 cells.
        for (int i = 0; i < 200; ++i)
            grid.enter(i / LONG_CELLS, i % LONG_CELLS, &recs[static_cast<size_t>(i)]);
        // Cell (2, 7) already holds one record from the loop above, so only 26 of these 30 fit and
        // recs[226..229] are dropped.
        for (int i = 200; i < 230; ++i)
            grid.enter(2, 7, &recs[static_cast<size_t>(i)]);
        for (int i = 0; i < 60; ++i)
            grid.enter(i / LONG_CELLS, i % LONG_CELLS, &recs[static_cast<size_t>(230 + i)]);
        int cells = 0;
        // each_filled visits every non-empty cell once and passes its records as a span.
        grid.each_filled([&cells](std::span<mobile_move_strct* const>) { ++cells; });
        EXPECT_EQ(cells, 200);
        for (int i = 0; i < 200; ++i) {
            const mobs_array_strct cell = grid.cell(i / LONG_CELLS, i % LONG_CELLS);
            // Cell (2, 7) is full and may also have been offered a record by the third loop, which
            // was dropped.
            if (i == 2 * LONG_CELLS + 7) {
                ASSERT_EQ(cell.count, CELL_MAX);
                EXPECT_EQ(cell.mobs[0], &recs[static_cast<size_t>(i)]);
                for (int k = 1; k < CELL_MAX; ++k)
                    EXPECT_EQ(cell.mobs[k], &recs[static_cast<size_t>(199 + k)]) << k;
                continue;
            }
            // The first 60 cells received a second record, which must follow the first even though
            // the pool grew in between.
            ASSERT_EQ(cell.count, i < 60 ? 2 : 1) << i;
            EXPECT_EQ(cell.mobs[0], &recs[static_cast<size_t>(i)]) << i;
            if (i < 60) {
                EXPECT_EQ(cell.mobs[1], &recs[static_cast<size_t>(230 + i)]) << i;
            }
        }
        // After clear, every cell reads as empty through each_filled, count and records.
        grid.clear();
        cells = 0;
        grid.each_filled([&cells](std::span<mobile_move_strct* const>) { ++cells; });
        EXPECT_EQ(cells, 0);
        EXPECT_EQ(grid.count(2, 7), 0);
        EXPECT_TRUE(grid.records(0, 0).empty());
    }
}

// engagement_weapon returns the store a shooter would use on a target at a range: -1 when it
// cannot engage, 0 for a ground shooter firing its own weapon, and NO_WEAPON for an aircraft
// engaging at short range with empty stations.
TEST_F(ExtrapolationTest, WhoCanFireAtWhom)
{
    plane_mission* fighter = air(0, 0, F16, 0, 1, {}, 10, 10);
    plane_mission* transport = air(1, 1, C130, 12, 1, {}, 10, 10);
    // One check: a shooter type, its stores, a target type, a range and the expected result.
    struct Case {
        const char* what;
        int shooter;  // unit type; aircraft shoot from `fighter`
        std::initializer_list<int> stores;
        int target;
        collide_rg rg;
        int weapon;
    };
    const Case cases[] = {
        {"MAVERICK at a tank, long", F16, {MAVERICK}, TANK, long_rg, -1},
        {"MAVERICK at a tank, medium", F16, {MAVERICK}, TANK, medium_rg, MAVERICK},
        {"ALARM at an SA-11, long", F16, {ALARM}, 68, long_rg, ALARM},
        {"ALARM at a tank, long", F16, {ALARM}, TANK, long_rg, -1},
        {"first fitting station, short", F16, {0, CRV_7, 0, MK_82}, TANK, short_rg, CRV_7},
        {"SEA_EAGLE at a ship", F16, {SEA_EAGLE}, 38, long_rg, SEA_EAGLE},
        {"empty station at an aircraft, short", F16, {}, C130, short_rg, NO_WEAPON},
        {"empty station at an aircraft, medium", F16, {}, C130, medium_rg, -1},
        {"AMRAAM at an aircraft, long", F16, {AMRAAM}, C130, long_rg, AMRAAM},
        {"a transport never fires at aircraft", C130, {AIM_9S}, F16, short_rg, -1},
        {"Vulcan never", 53, {}, F16, short_rg, -1},
        {"SA-6 at medium", 69, {}, F16, medium_rg, 0},
        {"SA-6 not at long", 69, {}, F16, long_rg, -1},
        {"Patriot at long", 54, {}, F16, long_rg, 0},
        {"Roland at short", 52, {}, F16, short_rg, 0},
        {"Roland not at medium", 52, {}, F16, medium_rg, -1},
        {"SAM at a ship", 54, {}, 38, long_rg, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rec only writes the listed stations, so the stores left by the previous case are wiped
        // first.
        for (int8_t& p : fighter->flights[0]->pylons)
            p = 0;
        // Only the C130 shooter uses the transport's flight; every other aircraft shooter uses the
        // fighter.
        plane_mission* shooter_mission = c.shooter == C130 ? transport : fighter;
        mobile_move_strct shooter = rec(shooter_mission, 50, c.stores);
        FULL_MOBILE_TYPE* su = unit(MEDIUM_GROUND);
        FULL_MOBILE_TYPE* tu = unit(MEDIUM_GROUND);
        mobile_move_strct target;
        // Types from FIRST_SHIP_TYPE up are surface shooters. The record's unit is swapped for a
        // ground unit of that type, and its stores are cleared so that only the type decides.
        if (c.shooter >= FIRST_SHIP_TYPE) {
            su->type = c.shooter;
            shooter.unit = su;
            shooter.stores = nullptr;
        }
        tu->type = c.target;
        tu->purpose = unit_purpose(c.target);
        // Aircraft targets use the real mission units, so their flights come through. Any other
        // target is the fresh ground unit, whose purpose is given by unit_purpose.
        target.unit = c.target == F16 ? rec(fighter).unit : c.target == C130 ? rec(transport).unit : tu;
        // In the "first fitting station" case the stations are tried in order, so CRV_7 in station
        // 1 wins over MK_82 in station 3.
        EXPECT_EQ(engagement_weapon(shooter, target, c.rg), c.weapon);
    }
}

// engagement_chances gives each side of a pair its chance to hit, where 10 is the certain chance
// that later tests rely on. The expected values show how task, target, altitude, stealth and
// helicopters raise or lower it.
TEST_F(ExtrapolationTest, ChancesOfAPair)
{
    // Missions 0 to 3 differ in task; mission 4 is the only one of type 54, and mission 7
    // intercepts.
    plane_mission* zero = air(0, 0, F16, 0, 1, {}, 10, 10);
    plane_mission* weasel = air(1, 0, F16, 1, 1, {}, 10, 10);
    plane_mission* striker = air(2, 0, F117, 2, 1, {}, 10, 10);
    plane_mission* mover = air(3, 0, F16, 11, 1, {}, 10, 10);
    ground_mission* patriot = surface<ground_mission>(4, 1, 54, 1, {}, 10, 10);
    ground_mission* tanks = surface<ground_mission>(5, 1, TANK, 1, {}, 10, 10);
    ground_mission* shilka = surface<ground_mission>(6, 1, 62, 1, {}, 10, 10);
    plane_mission* interceptor = air(7, 1, F15, TASK_INTCPT, 1, {}, 10, 10);
    plane_mission* cobra = air(8, 0, COBRA, 0, 1, {}, 10, 10);
    // Each record points at its flight's stations, so each pair is judged
    // as soon as it is made.
    auto expect = [](const char* what, const mobile_move_strct& i, const mobile_move_strct& j, collide_rg rg,
                     int ci, int cj) {
        SCOPED_TRACE(what);
        // -99 marks an output that engagement_chances never wrote.
        int got_i = -99, got_j = -99;
        engagement_chances(i, j, rg, got_i, got_j);
        EXPECT_EQ(got_i, ci);
        EXPECT_EQ(got_j, cj);
    };
    // Points the interceptor at flight 0 of tgt_mission and returns its record armed with AIM_9S
    // and AMRAAM.
    auto intc = [&](int tgt_mission, int alt) {
        interceptor->flights[0]->tgt_mission = tgt_mission;
        interceptor->flights[0]->tgt_index = 0;
        return rec(interceptor, alt, {AIM_9S, AMRAAM});
    };
    // The altitude of 4 is the "low" case. The Patriot gets 0 against the aircraft.
    expect("a WW aircraft low against a Patriot, long", rec(weasel, 4, {ALARM}), rec(patriot), long_rg, 10, 0);
    expect("a mobile strike against a tank that cannot fire, medium", rec(mover, 40, {MAVERICK}), rec(tanks),
           medium_rg, 10, 0);
    expect("a stealth striker against a Shilka, short", rec(striker, 50, {GBU_12}), rec(shilka), short_rg, 9, 7);
    // Mission 5 is the tanks, so the weasel is not the interceptor's target and the interceptor
    // gets 7.
    expect("an interceptor meets another flight", intc(5, 50), rec(weasel, 50, {AIM_9S}), short_rg, 7, 10);
    expect("an interceptor meets its target", intc(1, 50), rec(weasel, 50, {AIM_9S}), short_rg, 15, 10);
    // With the same target mission, a flight from mission 0 leaves the interceptor at 10, not 7.
    expect("an interceptor meets mission 0", intc(5, 50), rec(zero, 50, {AIM_9S}), short_rg, 10, 10);
    // The deductions give 2 for the weasel and 5 for the interceptor at altitude 4.
    expect("long range, low and busy", rec(weasel, 40, {AMRAAM}), intc(5, 4), long_rg, 10 - 2 - 1 - 1 - 2 - 2,
           10 - 2 - 3);
    // 7 and 4, with both sides lowered by 3 against the stealth striker.
    expect("a stealth aircraft lowers both", rec(striker, 50, {AIM_9S}), intc(5, 50), short_rg, 10 - 3, 10 - 3 - 3);
    expect("a helicopter is easier to hit", rec(cobra, 50, {AIM_9S}), intc(5, 50), short_rg, 10, 10 - 3 - 1);
}

// resolve_battles forms pairs from the cell's records only where one can fire at the other and the
// sides' attitudes allow it.
TEST_F(ExtrapolationTest, PairsFormByTheFirstUnitsAttitude)
{
    plane_mission* a = air(0, 0, F16, 0, 1, {}, 10, 10);
    plane_mission* b = air(1, 1, F16, 0, 1, {}, 10, 10);
    plane_mission* c = air(2, 0, C130, 12, 1, {}, 10, 10);
    plane_mission* d = air(3, 1, C130, 12, 1, {}, 10, 10);
    // Puts every record into one short-range cell and resolves it at 36000 s, 10:00.
    auto run = [&](std::vector<mobile_move_strct>& recs) {
        mobs_array_strct cell;
        for (mobile_move_strct& r : recs)
            cell.mobs[cell.count++] = &r;
        resolve_battles(&cell, short_rg, 36000);
    };
    // The log is opened because a resolved pair may write events.
    ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
    // Transports cannot fire at each other: nothing happens.
    std::vector<mobile_move_strct> transports = {rec(c), rec(d), rec(c)};
    // c appears twice. Three transports give no pair that can fire, so none is engaged.
    run(transports);
    for (const mobile_move_strct& r : transports)
        EXPECT_EQ(r.engaged, 0);
    // One side friendly, the other not: the pair forms when the hostile side
    // comes first.
    attitude(0, 1, 1);
    // rec(c) writes no stores, so the fighters' stations keep AIM_9S.
    std::vector<mobile_move_strct> fighters = {rec(a, 50, {AIM_9S}), rec(b, 50, {AIM_9S}), rec(c)};
    run(fighters);
    EXPECT_EQ(fighters[0].engaged, short_rg);
    EXPECT_EQ(fighters[1].engaged, short_rg);
    // Friendly both ways: no pair.
    attitude(1, 0, 1);
    std::vector<mobile_move_strct> friends = {rec(a, 50, {AIM_9S}), rec(b, 50, {AIM_9S}), rec(c)};
    run(friends);
    EXPECT_EQ(friends[0].engaged, 0);
    EXPECT_EQ(friends[1].engaged, 0);
    // Six counts passed to fight_indicated; after attitude(1, 0, 1) they give no fight, and after
    // attitude(1, 0, 0) they give one.
    int counts[6] = {1, 1, 0, 0, 0, 0};
    EXPECT_EQ(fight_indicated(counts), 0);
    attitude(1, 0, 0);
    EXPECT_EQ(fight_indicated(counts), 1);
    // Closes the log; its events are not checked here.
    close_and_read();
}

// Each kill writes exactly one event naming the victim, and a destroyed record is left out of
// further pairing.
TEST_F(ExtrapolationTest, EveryKillIsLoggedOnceAndTheDeadArePairedNoMore)
{
    // Three fighters that always hit each other at short range: one of side
    // 0 against two of side 1, over many exchanges.
    plane_mission* missions[] = {air(0, 0, F16, 0, 1, {}, 10, 10), air(1, 1, F16, 0, 1, {}, 10, 10),
                                 air(2, 1, F16, 0, 1, {}, 10, 10)};
    // Reset once, so each of the 300 runs uses a later stretch of the same draw sequence.
    plat::rand_reset();
    int kills = 0;
    int both_died = 0;
    for (int run = 0; run < 300; ++run) {
        std::vector<mobile_move_strct> recs;
        for (plane_mission* m : missions)
            recs.push_back(rec(m, 50, {AIM_9S}));
        mobs_array_strct cell;
        for (mobile_move_strct& r : recs)
            cell.mobs[cell.count++] = &r;
        // A new log for each run, so each run's events are counted alone.
        ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
        resolve_battles(&cell, short_rg, 36000);
        const std::vector<Logged> events = close_and_read();
        // Each destroyed unit is the victim of exactly one event, and no
        // event names a unit still flying.
        int dead = 0;
        for (const mobile_move_strct& r : recs) {
            int logged = 0;
            for (const Logged& e : events)
                logged += e.number == r.unit->subscript ? 1 : 0;
            EXPECT_EQ(logged, r.state == MOVE_DESTROYED ? 1 : 0) << "run " << run;
            dead += r.state == MOVE_DESTROYED ? 1 : 0;
        }
        // No event here is anything but a kill, so the event count equals the number of dead.
        EXPECT_EQ(events.size(), static_cast<size_t>(dead));
        // Counts runs in which slots 0 and 1, the two opponents of one exchange, both die.
        both_died += recs[0].state == MOVE_DESTROYED && recs[1].state == MOVE_DESTROYED ? 1 : 0;
        kills += dead;
    }
    // Over 300 runs the fighters kill more than 50 times.
    EXPECT_GT(kills, 50);
    EXPECT_GT(both_died, 0);  // the two shots of one exchange are simultaneous

    // A unit already destroyed in the cell is paired with nobody.
    std::vector<mobile_move_strct> recs = {rec(missions[0], 50, {AIM_9S}), rec(missions[1], 50, {AIM_9S})};
    recs[1].state = MOVE_DESTROYED;
    mobs_array_strct cell;
    for (mobile_move_strct& r : recs)
        cell.mobs[cell.count++] = &r;
    ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
    // Twenty resolves with one live unit and one destroyed unit give no event and no engagement.
    for (int k = 0; k < 20; ++k)
        resolve_battles(&cell, short_rg, 36000);
    EXPECT_TRUE(close_and_read().empty());
    EXPECT_EQ(recs[0].engaged, 0);
    EXPECT_EQ(recs[1].engaged, 0);
}

// Drives one exchange by choosing where in the draw sequence it starts, then checks the result
// against draws read ahead.
TEST_F(ExtrapolationTest, BothHitAndEveryKillingShotOfTheExchangeIsLogged)
{
    // Two hostile fighters at short range, both certain to hit (chance 10):
    // after the two hit draws, one draw picks the first shooter (0 the unit
    // in the first slot), then each shot kills when a draw mod 3 is 0 and a
    // further draw mod 2 is 0. The draws are read ahead to find an exchange
    // of each kind; the cell must then end as those draws say.
    plane_mission* ma = air(0, 0, F16, 0, 1, {}, 10, 10);
    plane_mission* mb = air(1, 1, F16, 0, 1, {}, 10, 10);
    struct exchange {
        int first;  // slot of the first shooter
        bool first_kills, return_kills;
    };
    // Resets and reads ahead as the exchange would draw after skip draws: two hit draws, the
    // first-shooter draw, then a kill test for each shot.
    auto read_ahead = [](int skip) {
        plat::rand_reset();
        for (int k = 0; k < skip + 2; ++k)
            plat::rand_draw();
        exchange e;
        e.first = plat::rand_draw() % 2;
        // && reads the second draw only when the first passes, so the read-ahead stays in step
        // only if the exchange draws the same way.
        auto shot = [] { return plat::rand_draw() % 3 == 0 && plat::rand_draw() % 2 == 0; };
        e.first_kills = shot();
        e.return_kills = shot();
        return e;
    };
    for (const bool first_kills : {false, true}) {
        for (const int first : {0, 1}) {
            int skip = 0;
            exchange e = read_ahead(skip);
            // Searches up to 2000 start points for the wanted first slot and kill pattern, with
            // the return shot always killing.
            while (!(e.first == first && e.first_kills == first_kills && e.return_kills) && skip < 2000)
                e = read_ahead(++skip);
            ASSERT_LT(skip, 2000);
            SCOPED_TRACE(std::string(first_kills ? "both shots kill" : "only the return shot kills") +
                         ", first shooter in slot " + std::to_string(first));

            std::vector<mobile_move_strct> recs = {rec(ma, 50, {AIM_9S}), rec(mb, 50, {AIM_9S})};
            mobs_array_strct cell;
            for (mobile_move_strct& r : recs)
                cell.mobs[cell.count++] = &r;
            ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
            // Replays the chosen start point so resolve_battles takes the draws that were read
            // ahead.
            plat::rand_reset();
            for (int k = 0; k < skip; ++k)
                plat::rand_draw();
            resolve_battles(&cell, short_rg, 36000);
            const std::vector<Logged> events = close_and_read();

            // The return shot always kills, so the first shooter always dies; the returner dies
            // only when the first shot also kills.
            const mobile_move_strct& shooter = recs[static_cast<size_t>(first)];
            const mobile_move_strct& returner = recs[static_cast<size_t>(1 - first)];
            EXPECT_EQ(shooter.state, MOVE_DESTROYED);
            EXPECT_EQ(returner.state, first_kills ? MOVE_DESTROYED : MOVE_ACTIVE);
            std::vector<int> victims;
            for (const Logged& e2 : events) {
                victims.push_back(e2.number);
                EXPECT_EQ(e2.medium, MEDIUM_AIR);
                EXPECT_EQ(e2.weapon, AIM_9S);
                EXPECT_EQ(e2.result, 1);
            }
            std::vector<int> expect;
            // When both shots kill, the returner, hit by the first shot, is logged before the
            // first shooter.
            if (first_kills)
                expect.push_back(returner.unit->subscript);
            expect.push_back(shooter.unit->subscript);
            EXPECT_EQ(victims, expect);
            EXPECT_EQ(recs[0].engaged, short_rg);
            EXPECT_EQ(recs[1].engaged, short_rg);
        }
    }
}

// resolve_bomb_drop releases one store onto the flight's assigned structure. Guided stores come
// before unguided ones, and tanks and pods never release.
TEST_F(ExtrapolationTest, ReleasesPickTheStoreByTheStructure)
{
    Target_Site* field = site(SITE_AIRFIELD, 1, 10, 10, {{TGT_RUNWAY, 100}, {TENT, 100}});
    std::snprintf(field->name, sizeof field->name, "\"Rovaniemi\"");
    plane_mission* m = air(0, 0, F16, TASK_STRIKE, 1, {}, 10, 10);
    flight* f = m->flights[0];
    f->tgt_area_name = new char[16];
    std::snprintf(f->tgt_area_name, 16, "Rovaniemi\n");
    struct Case {
        const char* what;
        int structure;  // index in the field, -1 none assigned
        std::initializer_list<int> stores;
        int seat;
        int expected;  // -1 never released
        bool always;   // released every time the two gates pass
        int state = MOVE_ACTIVE;
    };
    // Each case runs 40 drop attempts from a fresh log and station set.
    const Case cases[] = {
        {"guided store preferred to an unguided one", 0, {MK_83, 0, 0, GBU_16}, 0, GBU_16, true},
        {"an unguided store only with its station draw", 0, {MK_83}, 0, MK_83, false},
        {"a guided air-to-air missile against a tent", 1, {AIM_9S, MK_83}, 0, AIM_9S, true},
        {"tanks and pods release nothing", 0, {WING_FUEL, ECM_POD, LASER_POD}, 0, -1, false},
        {"no structure assigned", -1, {GBU_16}, 0, -1, false},
        {"no seat", 0, {GBU_16}, -1, -1, false},
        {"shot down in this step", 0, {GBU_16}, 0, -1, false, MOVE_DESTROYED},
        {"landed already", 0, {GBU_16}, 0, -1, false, MOVE_FINISHED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroes the stations so stores from the previous case do not carry over.
        for (int8_t& p : f->pylons)
            p = 0;
        // A structure index of -1 leaves the flight with no assigned target.
        f->assigned[0] = c.structure >= 0 ? field->targets[c.structure] : nullptr;
        mobile_move_strct r = rec(m, 50, c.stores);
        r.x = r.y = 10;
        // A seat of -1 is the "no seat" case.
        r.unit->seat = static_cast<int8_t>(c.seat);
        r.state = c.state;
        // Empties the short-range grid so that no other records share the release cell;
        // TenEnemiesAroundPreventAnyRelease shows that such records matter.
        short_range.clear();
        ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
        for (int k = 0; k < 40; ++k)
            resolve_bomb_drop(&r, 36000);
        const std::vector<Logged> events = close_and_read();
        // Cases expected never to release must write nothing in any of the 40 attempts.
        if (c.expected < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // With chance 10, 7 in 10 pass the gates.
        EXPECT_GT(events.size(), c.always ? 20u : 5u);
        // Out of 40 attempts about 28 pass both gates. A store that also needs its station draw
        // passes fewer times, hence the lower band.
        EXPECT_LT(events.size(), c.always ? 35u : 25u);
        for (const Logged& e : events) {
            EXPECT_EQ(e.medium, EVENT_STRUCTURE);
            EXPECT_EQ(e.weapon, c.expected);
            EXPECT_EQ(e.number, field->serial);
            EXPECT_EQ(e.index, c.structure);
            EXPECT_EQ(e.result, EVENT_RELEASE);
        }
    }
    // Unlinks the flight from the site before the fixture tears down.
    f->assigned[0] = nullptr;
}

// A strike whose base lies within reach of its target must not release while still waiting on the
// ground.
TEST_F(ExtrapolationTest, AStrikeWaitingNearItsTargetKeepsItsReleaseUntilAirborne)
{
    // Ten single-aircraft strikes wait at a base one sector from their
    // target until 10:00 (the run starts at 8:00), then fly out and back.
    Target_Site* field = site(SITE_AIRFIELD, 1, 11, 11, {{TGT_RUNWAY, 100}});
    std::snprintf(field->name, sizeof field->name, "\"Rovaniemi\"");
    std::vector<plane_mission*> strikes;
    for (int n = 0; n < 10; ++n) {
        plane_mission* m = air(n, 0, F16, TASK_STRIKE, 1,
                               {wp(10, 10, TAKEOFF, 10), wp(50, 50, 0, 10, 30), wp(10, 10, LANDING, 11)},
                               10, 10);
        // The full run below is expected to take its missions from Num_Missions, so each mission
        // built here is counted.
        ++Num_Missions;
        flight* f = m->flights[0];
        f->pylons[0] = GBU_16;
        f->assigned[0] = field->targets[0];
        // The target area's position is the site's own, one sector from the base.
        f->tgt_area_pos = new THR_POS_TYPE(field->pos);
        f->tgt_area_name = new char[16];
        std::snprintf(f->tgt_area_name, 16, "Rovaniemi\n");
        strikes.push_back(m);
    }
    // A full eight-hour run, 28800 s, from 8:00; it writes RESULTS.DAT itself.
    ASSERT_EQ(extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 0), 1);
    const std::vector<unsigned char> b = read_bytes("RESULTS.DAT");
    ASSERT_GE(b.size(), RESULTS_HEAD_SIZE);
    const int n = get_i32(b.data());
    // 7 in 10 pass the gates: every one of them releases once, right after
    // take-off, when it first passes within reach in the air.
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 10);
    for (int e = 0; e < n; ++e) {
        const unsigned char* at = &b[RESULTS_HEAD_SIZE + RESULT_EVENT_SIZE * static_cast<size_t>(e)];
        EXPECT_EQ(get_i32(at + 18), EVENT_STRUCTURE);
        EXPECT_EQ(get_i32(at + 46), GBU_16);
        // Hour at offset 34 and minute at offset 38 must give 10:00, the takeoff time.
        EXPECT_EQ(get_i32(at + 34) * 60 + get_i32(at + 38), 10 * 60);
    }
    for (plane_mission* m : strikes)
        m->flights[0]->assigned[0] = nullptr;
}

// Ten hostile records sharing the release cell stop every one of the 40 release attempts.
TEST_F(ExtrapolationTest, TenEnemiesAroundPreventAnyRelease)
{
    Target_Site* field = site(SITE_AIRFIELD, 1, 10, 10, {{TGT_RUNWAY, 100}});
    plane_mission* m = air(0, 0, F16, TASK_STRIKE, 1, {}, 10, 10);
    ground_mission* guards = surface<ground_mission>(1, 1, TANK, 1, {}, 10, 10);
    m->flights[0]->assigned[0] = field->targets[0];
    mobile_move_strct r = rec(m, 50, {GBU_16});
    r.x = r.y = 10;
    mobile_move_strct enemy = rec(guards);
    // All records go into the short cell of (10, 10), where the striker stands.
    const int cell = grid_cell(10, SHORT_CELLS);
    short_range.clear();
    short_range.enter(cell, cell, &r);
    // The same enemy record is entered ten times; only the number of entries matters here.
    for (int i = 0; i < 10; ++i)
        short_range.enter(cell, cell, &enemy);
    ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
    for (int k = 0; k < 40; ++k)
        resolve_bomb_drop(&r, 36000);
    EXPECT_TRUE(close_and_read().empty());
    short_range.clear();
    m->flights[0]->assigned[0] = nullptr;
}

// Two hostile units alone in a cell are never paired; a third aircraft of any side makes them
// fight.
TEST_F(ExtrapolationTest, TwoHostileUnitsAloneInACellNeverFight)
{
    // Two hostile fighters hold the same place for five hours: alone they
    // never fight; a third aircraft of any side in the cell makes them.
    auto hold = [this](int number, int side, int type) {
        plane_mission* m = air(number, side, type, 0, 1,
                               {wp(100, 100, TAKEOFF, 8), wp(100, 100, 0, 12), wp(100, 100, LANDING, 13)}, 100, 100);
        // Both fighters carry AIM_9S, so they could fire at each other.
        m->flights[0]->pylons[0] = AIM_9S;
        // Counted so that extrapolate_damage includes the mission.
        ++Num_Missions;
        return m;
    };
    hold(0, 0, F16);
    hold(1, 1, F16);
    // extrapolate_damage writes and closes the log itself, so it is read straight from disk.
    ASSERT_EQ(extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 0), 1);
    EXPECT_TRUE(events_on_disk().empty());
    // A transport of side 0 joins the same spot, and the next run logs events.
    hold(2, 0, C130);
    ASSERT_EQ(extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 0), 1);
    EXPECT_FALSE(events_on_disk().empty());
}

// Replays the same draws with 0, 1 and 2 enemies in the release cell. One enemy leaves the
// releases unchanged; two lower them.
TEST_F(ExtrapolationTest, TwoUnitsInTheReleaseCellDoNotLowerItsChance)
{
    Target_Site* field = site(SITE_AIRFIELD, 1, 10, 10, {{TGT_RUNWAY, 100}});
    plane_mission* m = air(0, 0, F16, TASK_STRIKE, 1, {}, 10, 10);
    ground_mission* guards = surface<ground_mission>(1, 1, TANK, 1, {}, 10, 10);
    m->flights[0]->assigned[0] = field->targets[0];
    mobile_move_strct r = rec(m, 50, {GBU_16});
    r.x = r.y = 10;
    mobile_move_strct enemy = rec(guards);
    const int cell = grid_cell(10, SHORT_CELLS);
    // The same draws for the aircraft alone, with one enemy, with two.
    auto releases = [&](int enemies) {
        short_range.clear();
        short_range.enter(cell, cell, &r);
        for (int i = 0; i < enemies; ++i)
            short_range.enter(cell, cell, &enemy);
        // The same draws for each call, so any difference comes only from who shares the cell.
        plat::rand_reset();
        EXPECT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
        for (int k = 0; k < 60; ++k)
            resolve_bomb_drop(&r, 36000);
        return close_and_read().size();
    };
    // 60 attempts alone give at least one release.
    const size_t alone = releases(0);
    EXPECT_GT(alone, 0u);
    // One enemy in the cell does not lower the chance.
    EXPECT_EQ(releases(1), alone);
    // Two enemies lower it.
    EXPECT_LT(releases(2), alone);
    short_range.clear();
    m->flights[0]->assigned[0] = nullptr;
}

// Appends need an open log, and once MAX_RESULT_EVENTS events have been stored, further appends
// are refused.
TEST_F(ExtrapolationTest, TheLogHoldsAtMost149Events)
{
    plane_mission* a = air(0, 0, F16, 0, 1, {}, 10, 10);
    plane_mission* b = air(1, 1, F16, 0, 1, {}, 10, 10);
    mobile_move_strct attacker = rec(a);
    mobile_move_strct victim = rec(b);
    victim.state = MOVE_DESTROYED;
    // Before any create, an append returns 0 and stores nothing.
    EXPECT_EQ(update_results_file(prgrss_append, &attacker, &victim, AIM_9S, 36000), 0);  // nothing open
    ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
    int stored = 0;
    // 152 appends a minute apart; each returns 1 if stored and 0 if refused.
    for (int i = 0; i < 152; ++i)
        stored += update_results_file(prgrss_append, &attacker, &victim, AIM_9S, 36000 + 60 * i);
    // Only MAX_RESULT_EVENTS of the 152 are stored, and the file then holds 149.
    EXPECT_EQ(stored, MAX_RESULT_EVENTS);
    const std::vector<Logged> events = close_and_read();
    ASSERT_EQ(events.size(), 149u);
    EXPECT_EQ(events[0].medium, MEDIUM_AIR);
    EXPECT_EQ(events[0].number, victim.unit->subscript);
    EXPECT_EQ(events[0].result, 1);
    // The first record field by field; its reserved bytes are 0.
    const std::vector<unsigned char> file = read_bytes("RESULTS.DAT");
    const unsigned char* e = &file[RESULTS_HEAD_SIZE];
    EXPECT_EQ(get_i32(e), 1);
    EXPECT_EQ(get_i32(e + 4), 0);
    EXPECT_EQ(get_i8(e + 8), 0);
    EXPECT_EQ(get_i8(e + 9), 0);
    EXPECT_EQ(get_i32(e + 14), attacker.unit->subscript);
    EXPECT_EQ(get_i32(e + 22), F16);
    EXPECT_EQ(get_i32(e + 26), F16);
    EXPECT_EQ(get_i32(e + 34), 10);
    EXPECT_EQ(get_i32(e + 38), 0);
    EXPECT_EQ(get_i32(e + 42), 0);
    EXPECT_EQ(get_i32(e + 46), AIM_9S);
    // The second event was logged at 36060 s, so its minute field reads 1.
    EXPECT_EQ(get_i32(e + RESULT_EVENT_SIZE + 38), 1);
    // The log is already closed, so a second close returns 0.
    EXPECT_EQ(update_results_file(prgrss_close, nullptr, nullptr, 0, 0), 0);
    // An operation value other than create, append or close returns 1 here.
    EXPECT_EQ(update_results_file(7, nullptr, nullptr, 0, 0), 1);
}

// A busy theatre: forty flights of three sides that cross one another over
// a wide area at staggered times, and ground groups along their ways, so
// that many cells of every grid fight in the same steps. The run is pinned
// to what it logged, how every unit ended and how many draws it took: the
// grids may be swept in any way, the cells fight in the same order with the
// same draws.
TEST_F(ExtrapolationTest, ABusyRunKeepsItsResultsAndDraws)
{
    // Mission numbers run from 0 across flights and ground groups, and Num_Missions is set from
    // the total.
    int number = 0;
    for (int i = 0; i < 40; ++i) {
        const int side = i % 3;
        // Starts spread over 40..339. For example, i = 1 gives (77, 93), heading for (322, 306) at
        // hour 9.
        const int x0 = 40 + (i * 37) % 300;
        const int y0 = 40 + (i * 53) % 300;
        // The far point mirrors the start through the middle, so x0 + x1 is always 399 and every
        // middle waypoint's x is 199.
        const int x1 = 399 - x0;
        const int y1 = 399 - y0;
        // Takeoff hours run from 8 to 11.
        const int h = 8 + i % 4;
        plane_mission* m = air(number++, side, i % 2 == 0 ? F16 : F15, 0, 3,
                               {wp(x0, y0, TAKEOFF, h), wp((x0 + x1) / 2, y0, 0, h, 40, 0, 50),
                                wp(x1, y1, 0, h + 1, 30, 0, 80), wp(x0, y0, LANDING, h + 3)},
                               x0, y0);
        m->flights[0]->pylons[0] = AIM_9S;
        m->flights[0]->pylons[1] = AMRAAM;
    }
    // 16 pairs of tank groups: one on the line x + y = 399 and one on y = 200, at x = 60, 78, ...,
    // 330.
    for (int i = 0; i < 16; ++i) {
        const int at = 60 + i * 18;
        // Sides alternate between the two groups of each pair.
        surface<ground_mission>(number++, i % 2, TANK, 4, {}, at, 399 - at);
        surface<ground_mission>(number++, (i + 1) % 2, TANK, 3, {}, at, 200);
    }
    // 40 flights plus 32 ground groups, 72 missions.
    Num_Missions = number;

    // Reset before gathering, so the run's draws, and the draw taken after it, are fixed.
    plat::rand_reset();
    std::vector<mobile_move_strct> recs = gather_moving_units(8 * 3600, 8 * 3600 + 28800);
    ASSERT_EQ(update_results_file(prgrss_create, nullptr, nullptr, 0, 0), 1);
    for (long t = 8 * 3600; t < 8 * 3600 + 28800; t += 90)
        extrapolation_step(recs, t);
    ASSERT_EQ(update_results_file(prgrss_close, nullptr, nullptr, 0, 0), 1);

    // Folds the whole log and every record's final state, position and altitude into one 64-bit
    // value by xor and multiply.
    uint64_t hash = 1469598103934665603ull;
    // Each value is folded as its 8 low bytes, lowest first.
    auto mix = [&hash](long v) {
        for (int b = 0; b < 8; ++b) {
            hash ^= static_cast<uint64_t>(v >> (8 * b)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    const std::vector<unsigned char> file = read_bytes("RESULTS.DAT");
    // The file is folded first, then the records in gathering order, so the pinned value depends
    // on both orders.
    for (unsigned char c : file)
        mix(c);
    int destroyed = 0;
    for (const mobile_move_strct& r : recs) {
        mix(r.state);
        mix(r.x);
        mix(r.y);
        mix(r.altitude);
        destroyed += r.state == MOVE_DESTROYED;
    }
    // 69 events and 69 destroyed units: every event in this run is a kill.
    EXPECT_EQ(get_i32(file.data()), 69);
    EXPECT_EQ(destroyed, 69);
    // The next draw shows how many draws the run used.
    EXPECT_EQ(plat::rand_draw(), 1823030364);
    EXPECT_EQ(hash, 9846943317929188742ull);
}

// A small war: the campaign's missions, a strike on the town and fighters of
// both sides over it.
class BattleRunTest : public ExtrapolationTest {
protected:
    // Builds the fixture's campaign, then adds a two-aircraft strike on the town, four CAP
    // missions of side 1 over it and a ground group at the town.
    void SetUp() override
    {
        ExtrapolationTest::SetUp();
        // build_campaign runs first, so the missions below are added on top of the campaign's own.
        build_campaign();
        // Takes off at 8:00, reaches the town at 9:00 and lands at 10:00.
        plane_mission* strike = air(5, 0, F16, TASK_STRIKE, 2,
                                    {wp(100, 100, TAKEOFF, 8), wp(200, 210, 8, 9), wp(100, 100, LANDING, 10)}, 100,
                                    100);
        flight* f = strike->flights[0];
        // The target area's position is the town's own (200, 210).
        f->tgt_area_pos = new THR_POS_TYPE{200, 210, 0, 0, 0, 0};
        f->tgt_area_name = new char[8];
        std::snprintf(f->tgt_area_name, 8, "Oulu");
        f->assigned[0] = town->targets[0];
        f->assigned[1] = town->targets[1];
        f->pylons[0] = AIM_9S;
        f->pylons[1] = MK_83;
        f->pylons[2] = GBU_16;
        // Missions 6 to 9: two F15s each, patrolling between the town and (150, 150) until 9:00,
        // then landing at 12:00.
        for (int i = 0; i < 4; ++i) {
            plane_mission* cap = air(6 + i, 1, F15, 0, 2,
                                     {wp(200, 210, TAKEOFF, 8), wp(150, 150, PATROL, 8, 30),
                                      wp(200, 210, PATROL_LOOP, 9), wp(200, 210, LANDING, 12)},
                                     200, 210);
            cap->flights[0]->pylons[0] = AIM_9S;
            cap->flights[0]->pylons[1] = AMRAAM;
        }
        // Two units of type 54 at the town, on side 1.
        surface<ground_mission>(10, 1, 54, 2, {}, 200, 210);
        // Mission numbers here reach 10, so 11 covers them.
        Num_Missions = 11;
    }
};

// Two runs from the same draws write identical files, and neither run changes the campaign.
TEST_F(BattleRunTest, TheSameRunWritesTheSameFileAndChangesNothing)
{
    // The dump is taken before the run and compared after it, so any change the run makes to
    // campaign state shows up.
    const std::string before = test_support::campaign_dump();
    plat::rand_reset();
    ASSERT_EQ(extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 1), 1);
    const std::vector<unsigned char> first = read_bytes("RESULTS.DAT");
    const std::vector<Logged> events = events_on_disk();
    // The run leaves the campaign as it found it.
    EXPECT_EQ(test_support::campaign_dump(), before);
    plat::rand_reset();
    ASSERT_EQ(extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 1), 1);
    // Byte-for-byte equal on the second run.
    EXPECT_EQ(read_bytes("RESULTS.DAT"), first);
    EXPECT_TRUE(messages.empty());

    // The head holds the clock; kills and at most one release per aircraft.
    EXPECT_EQ(get_i32(&first[4]), 3);
    // The head field at offset 8 is 8, the run's start hour.
    EXPECT_EQ(get_i32(&first[8]), 8);
    EXPECT_FALSE(events.empty());
    int releases = 0;
    for (const Logged& e : events) {
        if (e.medium == EVENT_STRUCTURE) {
            ++releases;
            EXPECT_EQ(e.number, town->serial);
        } else {
            EXPECT_TRUE(e.result == 0 || e.result == 1);
        }
    }
    // The strike has two aircraft, so at most two releases.
    EXPECT_LE(releases, 2);
}

// A run whose start equals its end logs nothing but still writes a head with a count of 0.
TEST_F(BattleRunTest, AnEmptyRunLeavesTheHeadAlone)
{
    // Start and end are both 36000 s.
    ASSERT_EQ(extrapolate_damage(36000, 36000, 0), 1);
    EXPECT_EQ(read_bytes("RESULTS.DAT").size(), RESULTS_HEAD_SIZE);
    EXPECT_EQ(get_i32(read_bytes("RESULTS.DAT").data()), 0);
}

// When the log cannot be written, extrapolate_damage returns 0, reports one message and leaves the
// old file as it was.
TEST_F(BattleRunTest, AFailedWriteKeepsTheOldFileAndReportsIt)
{
    // Three bytes stand in as the old file, so any rewrite would show.
    write_bytes("RESULTS.DAT", {7, 7, 7});
    int result = -1;
    {
        // ro lives only for the run; the checks below run after it is gone.
        ReadOnlyCwd ro;
        if (!ro.usable())
            GTEST_SKIP() << "cannot make the directory read-only";
        result = extrapolate_damage(8 * 3600, 8 * 3600 + 900, 1);
    }
    // 0 reports the failed write.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Problem!");
    EXPECT_EQ(messages[0][1], "Cannot write results.dat file.");
    // The old three bytes are untouched.
    EXPECT_EQ(read_bytes("RESULTS.DAT"), (std::vector<unsigned char>{7, 7, 7}));
}

}  // namespace
