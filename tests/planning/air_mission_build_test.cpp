// Building a new air mission from the wizard's answers: flights, aircraft,
// routes per task family, targets, tanker search, and refusals that leave
// the plan as it was.
#include "planning/air_mission_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/time_distance.h"
#include "planning/air_wizard.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"

namespace {

struct wpt_row {
    int x, y, alt, action;
};

}  // namespace

class AirMissionBuild : public RulesTest {
protected:
    std::vector<shown_box> boxes;

    void SetUp() override
    {
        RulesTest::SetUp();
        box_record = &boxes;
        Global_Mode = 2;
        world_status_conf[0] = 0;
        world_status_conf[1] = 0;
    }
    void TearDown() override
    {
        box_record = nullptr;
        RulesTest::TearDown();
    }

    air_mission_request request(int mis_type, base* from, THR_POS_TYPE to, std::initializer_list<int> tasks)
    {
        air_mission_request r;
        r.side = from->allegiance;
        r.mis_type = mis_type;
        r.S = from->pos;
        r.D = to;
        for (int i = 0; i < airbase_qty; ++i)
            if (Airbase[i] == from)
                r.start_base = i;
        for (int t : tasks)
            r.included[t] = true;
        return r;
    }

    int build(const air_mission_request& r)
    {
        plane_mission* m = make_half_built_mission(r);
        return build_air_mission(m, r);
    }

    static THR_POS_TYPE pos(int x, int y)
    {
        THR_POS_TYPE p;
        p.x = x;
        p.y = y;
        return p;
    }

    static std::vector<wpt_row> route(const flight* f)
    {
        std::vector<wpt_row> out;
        for (int i = 0; i < f->wpt_count; ++i)
            out.push_back({f->wpts[i]->x, f->wpts[i]->y, f->wpts[i]->alt, f->wpts[i]->action});
        return out;
    }

    static void expect_route(const flight* f, const std::vector<wpt_row>& want)
    {
        ASSERT_EQ(f->wpt_count, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const FULL_WYPT_TYPE* w = f->wpts[i];
            EXPECT_EQ(w->x, want[i].x) << "waypoint " << i;
            EXPECT_EQ(w->y, want[i].y) << "waypoint " << i;
            if (want[i].alt >= 0) {
                EXPECT_EQ(w->alt, want[i].alt) << "waypoint " << i;
            }
            EXPECT_EQ(w->action, want[i].action) << "waypoint " << i;
        }
    }

    // Campaign mode at 08:00: NATO's B (100, 100) with two free SLX (range
    // 1090) and the Russian R (300, 300), 724 miles away: out and back is
    // out of their reach.
    base* far_target_world()
    {
        Global_Mode = 1;
        Global_Reserved_Sanctity = 1;  // the allocation then reports the best reach
        world_status_conf[1] = 8;
        base* B = airbase_at(0, 100, 100, 0);
        airbase_at(1, 300, 300, 1);
        unit_at(0, 5, 0, 0, 100, 100);
        unit_at(0, 5, 0, 0, 100, 100);
        return B;
    }

    // Everything a refusal must leave as it was.
    static std::string state()
    {
        std::string s = test_support::campaign_dump();
        s += " rows=" + std::to_string(Total_Air_Flights) + " qty=" + std::to_string(Qty_Pl_Ms) +
             " missions=" + std::to_string(Num_Missions) + " slot=" +
             std::to_string(plane_miss[Qty_Pl_Ms] != nullptr);
        for (int i = 0; i < airbase_qty; ++i)
            s += " tslots=" + std::to_string(Airbase[i]->tslot_qty);
        for (int r = 0; r < ZONE_ROWS; ++r)
            for (int c = 0; c < ZONE_COLS; ++c)
                if (zone_array[r][c] != 0)
                    s += " zone" + std::to_string(r) + "," + std::to_string(c) + "=" +
                         std::to_string(zone_array[r][c]);
        return s;
    }
};

TEST_F(AirMissionBuild, AirfieldDenialInSimulatorMode)
{
    base* B = airbase_at(0, 100, 100, 0);
    base* R = airbase_at(1, 200, 150, 1);
    air_mission_request r = request(3, B, R->pos, {0, 1, 2});
    r.picked = 1;
    r.target_kind = 18;
    ASSERT_EQ(build(r), 1);

    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(Num_Missions, 1);
    plane_mission* m = plane_miss[0];
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->vc_gen, 1);  // made by the user
    EXPECT_EQ(m->partner_mission, -1);
    EXPECT_EQ(Total_Air_Flights, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->flights[i]->task, i);
        EXPECT_EQ(m->flights[i]->count, 2);
        EXPECT_EQ(m->flights[i]->ac_type, 5);  // SLX, the first type of the lists in reach
        EXPECT_NE(m->flights[i]->pilots[0], nullptr);
        EXPECT_EQ(m->flights[i]->aircraft[0], nullptr);  // no units in simulator-mission mode
        EXPECT_EQ(air_mssns[i]->flt, m->flights[i]);
    }
    // The strike route (the ingress may follow the target's runway).
    const flight* strike = m->flights[2];
    EXPECT_EQ(strike->master, 1);
    ASSERT_EQ(strike->wpt_count, 7);
    EXPECT_EQ(strike->wpts[0]->action, 1);
    EXPECT_EQ(strike->wpts[1]->x, 102);
    EXPECT_EQ(strike->wpts[1]->y, 102);
    EXPECT_EQ(strike->wpts[2]->action, 3);
    EXPECT_EQ(strike->wpts[3]->x, 200);
    EXPECT_EQ(strike->wpts[3]->y, 150);
    EXPECT_EQ(strike->wpts[3]->alt, 6);
    EXPECT_EQ(strike->wpts[3]->action, 8);
    EXPECT_EQ(strike->wpts[4]->x, 195);
    EXPECT_EQ(strike->wpts[4]->y, 145);
    EXPECT_EQ(strike->wpts[5]->x, 102);
    EXPECT_EQ(strike->wpts[6]->action, 2);
    // The escorts fly the same route without the strike marks, at cruise
    // altitude where the strike drops to the attack altitude.
    for (int i : {0, 1}) {
        const flight* e = m->flights[i];
        EXPECT_EQ(e->master, 0);
        ASSERT_EQ(e->wpt_count, 7);
        EXPECT_EQ(e->wpts[3]->x, 200);
        EXPECT_EQ(e->wpts[3]->alt, 80);
        for (int k = 1; k < 6; ++k)
            EXPECT_EQ(e->wpts[k]->action, 0) << "flight " << i << " waypoint " << k;
    }
    // The success box shows the stored number plus one.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    EXPECT_EQ(boxes.back().lines.back(), "Mission Number 1 has been created.");
    EXPECT_EQ(Global_Air_Mission, 0);
    EXPECT_EQ(GAM_Subscript, 0);
}

TEST_F(AirMissionBuild, RouteShapesPerTaskFamily)
{
    base* B = airbase_at(0, 100, 100, 0);
    // CAP around (108, 100): the box corners, the fourth a patrol loop 4
    // hours later, the landing also 4 hours later; figure 46 for all.
    ASSERT_EQ(build(request(2, B, pos(108, 100), {0, 8})), 1);
    plane_mission* cap = plane_miss[0];
    const flight* icpt = cap->flights[1];
    expect_route(icpt, {{100, 100, -1, 1},
                        {106, 98, 250, 6},
                        {110, 98, 250, 6},
                        {110, 102, 250, 6},
                        {106, 102, 250, 7},
                        {100, 100, -1, 2}});
    EXPECT_EQ(icpt->loops, 46);
    EXPECT_EQ(cap->flights[0]->loops, 46);
    // The loop is flown hours after the take-off (the retiming places it).
    EXPECT_GT(wpt_digital(icpt->wpts[4]), 3 * 3600L);
    EXPECT_GE(wpt_digital(icpt->wpts[5]), wpt_digital(icpt->wpts[4]));

    // Standby: one standby waypoint at the start airbase.
    ASSERT_EQ(build(request(1, B, B->pos, {8})), 1);
    expect_route(plane_miss[1]->flights[0], {{100, 100, -1, 14}});

    // Ferry: the escort lands at the destination.
    base* F = airbase_at(2, 150, 160, 0);
    ASSERT_EQ(build(request(13, B, F->pos, {0})), 1);
    const flight* ferry = plane_miss[2]->flights[0];
    ASSERT_EQ(ferry->wpt_count, 4);
    EXPECT_EQ(ferry->wpts[3]->x, 150);
    EXPECT_EQ(ferry->wpts[3]->y, 160);
    EXPECT_EQ(ferry->wpts[2]->x, 148);  // destination less the leg offset

    // Refueller patrol: the racetrack at 250, the loop 7 hours later.
    ASSERT_EQ(build(request(8, B, pos(150, 150), {4})), 1);
    const flight* tk = plane_miss[3]->flights[0];
    expect_route(tk, {{100, 100, -1, 1},
                      {133, 150, 250, 6},
                      {134, 147, 250, 6},
                      {166, 147, 250, 6},
                      {167, 150, 250, 6},
                      {166, 153, 250, 6},
                      {134, 153, 250, 7},
                      {100, 100, -1, 2}});
    EXPECT_EQ(tk->loops, 52);

    // A ferry whose first flight is its WW flight: that flight leads and
    // lands at the destination as an escort would.
    ASSERT_EQ(build(request(13, B, F->pos, {1})), 1);
    const flight* ww = plane_miss[4]->flights[0];
    EXPECT_EQ(ww->task, TASK_WW);
    EXPECT_EQ(ww->master, 1);
    expect_route(ww, {{100, 100, -1, 1}, {104, 104, -1, 0}, {148, 158, -1, 0}, {150, 160, -1, 2}});
}

TEST_F(AirMissionBuild, ThePatrolLoopIsLaterThanItsScaffoldTime)
{
    // Flights from 09:00: the patrol points before the loop are untimed, the
    // loop comes about 4 hours (CAP) or 7 hours (racetrack) after the start,
    // before the landing.
    base* B = airbase_at(0, 100, 100, 0);
    world_status_conf[1] = 9;
    struct Case {
        int mis_type, task, loop, hours;
    } cases[] = {{2, 8, 4, 4}, {8, 4, 6, 7}};
    for (const Case& c : cases) {
        air_mission_request r = request(c.mis_type, B, pos(150, 150), {c.task});
        ASSERT_EQ(build(r), 1) << c.mis_type;
        const flight* f = plane_miss[Qty_Pl_Ms - 1]->flights[0];
        const long loop = wpt_digital(f->wpts[c.loop]);
        EXPECT_EQ(wpt_digital(f->wpts[c.loop - 1]), 0) << c.mis_type;
        EXPECT_GE(loop, (8 + c.hours) * 3600L) << c.mis_type;
        EXPECT_LE(loop, wpt_digital(f->wpts[c.loop + 1])) << c.mis_type;
    }
}

TEST_F(AirMissionBuild, ShortMissionHalvesTheOffsets)
{
    base* B = airbase_at(0, 100, 100, 0);
    base* R = airbase_at(1, 104, 102, 1);  // 2 x distance below 25
    ASSERT_LT(2 * distance(B->pos, R->pos), 25);
    air_mission_request r = request(16, B, R->pos, {7});  // anti-ship: far and near offsets
    r.picked = -1;
    ASSERT_EQ(build(r), 1);
    const flight* f = plane_miss[0]->flights[0];
    // W1 with leg offset 1, far 5, near 2, all toward the start.
    expect_route(f, {{100, 100, -1, 1},
                     {101, 101, -1, 0},
                     {99, 97, 120, 0},
                     {102, 100, 120, 0},
                     {99, 97, 120, 0},
                     {101, 101, -1, 0},
                     {100, 100, -1, 2}});
}

TEST_F(AirMissionBuild, ShapedPointsStayInsideTheTheatre)
{
    base* B = airbase_at(0, 390, 395, 0);
    ASSERT_EQ(build(request(8, B, pos(392, 398), {4})), 1);
    for (const wpt_row& w : route(plane_miss[0]->flights[0])) {
        EXPECT_GE(w.x, 0);
        EXPECT_LE(w.x, 399);
        EXPECT_GE(w.y, 0);
        EXPECT_LE(w.y, 399);
    }
}

TEST_F(AirMissionBuild, SeadWithoutStrikeFlight)
{
    base* B = airbase_at(0, 100, 100, 0);
    Target_Site* sam = site_at(16, 160, 130, 1, "SAM");
    air_mission_request r = request(11, B, sam->pos, {0, 3});
    r.picked = 0;
    ASSERT_EQ(build(r), 1);
    plane_mission* m = plane_miss[0];
    ASSERT_EQ(m->count, 2);
    const flight* sead = m->flights[1];
    EXPECT_EQ(sead->task, 3);
    EXPECT_EQ(sead->master, 1);  // the main flight and the template
    EXPECT_EQ(sead->wpt_count, 7);
    EXPECT_EQ(m->flights[0]->wpt_count, 7);
}

TEST_F(AirMissionBuild, RefusalsLeaveThePlanAsItWas)
{
    base* B = far_target_world();
    base* R = Airbase[1];
    // A tanker patrol of the side far from the target.
    plane_mission* tanker = air(0, 8, 0, 0);
    add_flight(tanker, 4, 17, 1, {wp(100, 100, 0, 1, 8), wp(10, 10, 250, 7, 9), wp(100, 100, 0, 2, 15)});
    const std::string before = state();

    // Escort and strike: the escort gets its aircraft, the strike finds no
    // free ones left: the whole mission goes.
    air_mission_request r = request(3, B, pos(120, 120), {0, 2});
    r.picked = 1;
    EXPECT_EQ(build(r), 0);
    EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
    EXPECT_EQ(boxes.back().lines[0], "There are insufficient free assets");
    EXPECT_EQ(state(), before);

    // Out of reach, and the side's tanker cannot help: the miles line.
    r = request(3, B, R->pos, {2});
    r.picked = 1;
    EXPECT_EQ(build(r), 0);
    const shown_box& b = boxes.back();
    ASSERT_GE(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[0], "A refueller must be placed within");
    EXPECT_EQ(b.lines[1], "366 miles of the target to bring any");  // 1090 - 1448 / 2
    EXPECT_EQ(state(), before);

    // With reserves never used the boxes end with the hint.
    Global_Reserved_Sanctity = 2;
    EXPECT_EQ(build(r), 0);
    EXPECT_EQ(boxes.back().lines.back(), "Releasing your reserves may help.");
    EXPECT_EQ(state(), before);
}

TEST_F(AirMissionBuild, ARefusalPutsBackTheReservesAnEarlierFlightTook)
{
    base* B = far_target_world();
    // Two reserves standing at B, homed nowhere: the escort takes them (made
    // active at B), the strike then finds nothing and the mission goes.
    for (int i = 0; i < Num_Mobiles; ++i) {
        Mobile[i]->status = UNIT_RESERVED;
        Mobile[i]->home_site = -1;
    }
    const std::string before = state();
    air_mission_request r = request(3, B, pos(120, 120), {0, 2});
    r.picked = 1;
    EXPECT_EQ(build(r), 0);
    EXPECT_EQ(boxes.back().lines[0], "There are insufficient free assets");
    EXPECT_EQ(state(), before);
    for (int i = 0; i < Num_Mobiles; ++i) {
        EXPECT_EQ(Mobile[i]->status, UNIT_RESERVED) << i;
        EXPECT_EQ(Mobile[i]->home_site, -1) << i;
    }
}

// A base with fewer aircraft of one type than a flight asks for (the
// allocation, using reserves as necessary, then takes none, whatever the
// distance) is told it is short, not out of range, and where the side has
// aircraft for the flight. One SLX short of what the flights need: refused
// for a standby and a combat air patrol (the interception flight's two),
// and for close air support, its mobile strike alone (two) or with its
// escort and WW flights (six: the mobile strike, last, finds one); with
// one SLX more each is made.
TEST_F(AirMissionBuild, ABaseOneAircraftShortIsToldItIsShort)
{
    auto world = [this](int at_b, bool other_base) {
        plan_test::clear_test_plan();
        boxes.clear();
        Global_Mode = 1;
        Global_Reserved_Sanctity = 0;
        world_status_conf[1] = 8;
        base* B = airbase_at(0, 100, 100, 0);
        base* C = airbase_at(1, 150, 150, 0);
        std::strncpy(C->name, "Bodo", sizeof C->name - 1);
        for (int i = 0; i < at_b; ++i)
            unit_at(0, 5, 0, 0, 100, 100);
        for (int i = 0; other_base && i < 2; ++i)
            unit_at(0, 5, 0, 1, 150, 150);
        return B;
    };
    struct Case {
        int mis_type;
        std::initializer_list<int> tasks;
        int needed;  // SLX at the base that build the mission
        bool other_base;
        const char* where;
    };
    const Case cases[] = {{1, {8}, 2, true, "BODO has free aircraft for it."},
                          {2, {8}, 2, true, "BODO has free aircraft for it."},
                          {1, {8}, 2, false, "No base of this side has them free."},
                          {23, {11}, 2, true, "BODO has free aircraft for it."},
                          {23, {0, 1, 11}, 6, true, "BODO has free aircraft for it."}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mistype " + std::to_string(c.mis_type) + ", " + std::to_string(c.tasks.size()) +
                     " flights" + (c.other_base ? ", other base" : ""));
        const THR_POS_TYPE to = c.mis_type == 1 ? pos(100, 100) : pos(110, 100);  // the base, or near it
        base* B = world(c.needed - 1, c.other_base);
        const std::string before = state();
        EXPECT_EQ(build(request(c.mis_type, B, to, c.tasks)), 0);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
        EXPECT_EQ(boxes.back().lines,
                  (std::vector<std::string>{"There are insufficient free assets", "at this base to execute this task:",
                                            "it needs 2 aircraft of one type.", c.where}));
        EXPECT_EQ(state(), before);

        B = world(c.needed, c.other_base);
        ASSERT_EQ(build(request(c.mis_type, B, to, c.tasks)), 1);
        EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
        ASSERT_NE(plane_miss[0], nullptr);
        EXPECT_EQ(plane_miss[0]->count, static_cast<int>(c.tasks.size()));
    }
}

TEST_F(AirMissionBuild, TankerBringsAFarTargetInReach)
{
    base* B = far_target_world();
    base* R = Airbase[1];
    // The side's tanker orbits near the target from 08:30 to 16:00.
    plane_mission* tanker = air(0, 8, 0, 0);
    add_flight(tanker, 4, 17, 1,
               {wp(100, 100, 0, 1, 8, 30), wp(280, 280, 250, 7, 9), wp(100, 100, 0, 2, 16)});

    air_mission_request r = request(3, B, R->pos, {2});
    r.picked = 1;
    r.target_kind = 18;
    ASSERT_EQ(build(r), 1);
    plane_mission* m = plane_miss[1];
    EXPECT_EQ(m->partner_mission, 0);
    bool told = false;
    for (const shown_box& b : boxes)
        told |= !b.lines.empty() && b.lines[0] == "A refuelling waypoint has been added";
    EXPECT_TRUE(told);
    const flight* f = m->flights[0];
    ASSERT_EQ(f->wpt_count, 8);  // the refuelling leg
    EXPECT_EQ(f->wpts[2]->action, 5);
    EXPECT_EQ(f->wpts[2]->x, 280);
    // The units the allocation marked are the flight's aircraft.
    for (int i = 0; i < f->count; ++i) {
        ASSERT_NE(f->aircraft[i], nullptr);
        EXPECT_EQ(f->aircraft[i]->flight, f);
        EXPECT_EQ(f->aircraft[i]->seat, i);
    }
}

class WizardRules : public RulesTest {};

TEST_F(WizardRules, AvailabilityByPurposeAndReservePolicy)
{
    // Campaign mode: free aircraft counted by purpose; reserves only while
    // they may be used.
    FULL_MOBILE_TYPE* tanker = unit_at(0, 17, 0, 0, 10, 10);  // purpose 1
    tanker->purpose = 0;                                       // worked out and kept
    unit_at(0, 7, 0, 0, 10, 10, UNIT_RESERVED);                // a fighter in reserve
    unit_at(0, 7, 1, 0, 10, 10);                               // another side's
    unit_at(0, 7, 0, 0, 10, 10)->mission = 3;                  // taken
    int counts[NUM_MISTYPES];
    Global_Reserved_Sanctity = 0;
    count_available(0, counts);
    EXPECT_EQ(tanker->purpose, 1);
    EXPECT_EQ(counts[8], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[13], 2);  // every counted aircraft can ferry
    EXPECT_EQ(counts[22], 0);  // capture base and CAS: simulator missions only
    std::vector<std::string> labels;
    for (const offered_type& t : offered_types(0, counts))
        labels.push_back(t.label);
    // One fighter is not enough for a standby; one aircraft is for a ferry.
    EXPECT_EQ(labels, (std::vector<std::string>{"FERRY", "REFUELLER PATROL"}));

    Global_Reserved_Sanctity = 2;
    count_available(0, counts);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[13], 1);
    tanker->mission = 5;
    EXPECT_EQ(usable_aircraft(0), 0);  // only a reserve is left, never to be used
    Global_Reserved_Sanctity = 1;
    EXPECT_EQ(usable_aircraft(0), 1);

    // Simulator-mission mode: everything but the destroy types, which need
    // missions of other sides; no JSTARS for the sides 1 and 4.
    Global_Mode = 2;
    count_available(1, counts);
    labels.clear();
    for (const offered_type& t : offered_types(1, counts))
        labels.push_back(t.label);
    EXPECT_EQ(labels.size(), 11u);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "JSTARS PATROL"), 0);
    air(0, 8, 0, 0);  // a NATO tanker patrol
    labels.clear();
    for (const offered_type& t : offered_types(1, counts))
        labels.push_back(t.label);
    EXPECT_EQ(labels.back(), "REFUELLER DESTROY");
}

TEST_F(WizardRules, LabelsBackToMissionTypes)
{
    struct { const char* label; int mis_type; bool range; } cases[] = {
        {"CAS", 23, true},          {"CAP", 2, false},        {"CAPTURE BASE", 22, true},
        {"STANDBY/INTERCEPT", 1, false}, {"SEAD", 11, true},  {"AWACS/JSTAR DESTROY", 12, true},
        {"RESUPPLY", 17, true},     {"JSTARS PATROL", 7, false}, {"NONSENSE", -1, false},
    };
    for (const auto& c : cases) {
        bool range = false;
        EXPECT_EQ(label_mistype(c.label, &range), c.mis_type) << c.label;
        EXPECT_EQ(range, c.range) << c.label;
    }
    // Every offered flight list has its locked main flight, and every
    // offered flight the task its label stands for.
    const std::map<std::string, int> task_of = {
        {"ESCORT", 0}, {"WW", 1},        {"STRIKE", 2},    {"SEAD STRIKE", 3},   {"REFUEL", 4},  {"AWACS", 5},
        {"JSTAR", 6},  {"ANTI SHIP", 7}, {"INTERCEPT", 8}, {"EECM", 9}, {"MOBILE STRIKE", 11}, {"SUPPLY", 12},
    };
    for (int mt : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 16, 17, 22, 23}) {
        int locked = 0;
        for (const offered_flight& f : offered_flights(mt)) {
            locked += f.state == 2;
            ASSERT_EQ(task_of.count(f.label), 1u) << mt << " " << f.label;
            EXPECT_EQ(f.task, task_of.at(f.label)) << mt << " " << f.label;
        }
        EXPECT_EQ(locked, 1) << mt;
    }
}

TEST_F(AirMissionBuild, WrittenAndReadBackAsAUserMission)
{
    plan_test::build_theatre();  // NATO's BODO (100, 200), Russian ROVIK (120, 300)
    air_mission_request r = request(3, Airbase[0], Airbase[1]->pos, {0, 1, 2});
    r.picked = 1;
    r.target_kind = 18;
    ASSERT_EQ(build(r), 1);
    TempDir dir("wizard");
    const std::string file = dir.file("ADD.CFG");
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file(file.c_str()), 1);
    const std::string text = read_text_file(file);
    EXPECT_NE(text.find(";DKOVA_VC UGEN"), std::string::npos);

    delete_mission_tables();
    clear_missions();
    ASSERT_EQ(read_mission_file(file.c_str()), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    const plane_mission* m = plane_miss[0];
    EXPECT_EQ(m->mis_type, 3);
    EXPECT_EQ(m->vc_gen, 1);
    ASSERT_EQ(m->count, 3);
    const flight* strike = m->flights[2];
    EXPECT_EQ(strike->task, 2);
    ASSERT_EQ(strike->wpt_count, 7);
    EXPECT_EQ(strike->wpts[3]->action, 8);
    EXPECT_EQ(strike->wpts[3]->x, 120);
    EXPECT_EQ(strike->wpts[3]->y, 300);
    EXPECT_EQ(m->flights[0]->wpts[3]->action, 0);
}

// A base capture aims its striking flights at the enemy base, the lead at
// a structure other than the runway it means to use, and lands its supply
// flight there.
TEST_F(AirMissionBuild, ACaptureAimsItsStrikersAtTheBaseButNotItsRunway)
{
    plan_test::build_theatre();  // NATO's BODO (100, 200), Russian ROVIK (120, 300)
    base* rovik = Airbase[1];
    rovik->Set_ActualTgts(rovik->target_qty);
    air_mission_request r = request(22, Airbase[0], rovik->pos, {3, 12});
    r.picked = 1;
    ASSERT_EQ(build(r), 1);
    const plane_mission* m = plane_miss[0];
    ASSERT_EQ(m->count, 2);
    const flight* sead = m->flights[0];
    ASSERT_EQ(sead->task, TASK_SEAD_STRIKE);
    EXPECT_EQ(sead->tgt_area_specified, 1);
    EXPECT_EQ(sead->tgt_area_type, SITE_AIRFIELD);
    ASSERT_NE(sead->tgt_area_name, nullptr);
    EXPECT_STREQ(sead->tgt_area_name, "ROVIK");
    EXPECT_EQ(sead->assigned[0], rovik->targets[1]);  // the lead: the hangar
    for (int k = 1; k < sead->count; ++k)
        EXPECT_NE(sead->assigned[k], nullptr) << k;
    const flight* supply = m->flights[1];
    ASSERT_EQ(supply->task, TASK_SUPPLY);
    EXPECT_EQ(supply->wpts[supply->wpt_count - 1]->x, 120);
    EXPECT_EQ(supply->wpts[supply->wpt_count - 1]->y, 300);
}

TEST_F(AirMissionBuild, FirstLegPointFromEastOfTheTarget)
{
    // W1 lies a leg offset from the start when the start is west (south)
    // of the target, but a leg offset short of the target when it is east
    // (north): the strike returns over a point next to the target.
    base* B = airbase_at(0, 200, 150, 0);
    base* R = airbase_at(1, 100, 100, 1);
    air_mission_request r = request(3, B, R->pos, {2});
    r.picked = 1;
    r.target_kind = 18;
    ASSERT_EQ(build(r), 1);
    const flight* f = plane_miss[0]->flights[0];
    EXPECT_EQ(f->wpts[1]->x, 98);
    EXPECT_EQ(f->wpts[1]->y, 98);
    EXPECT_EQ(f->wpts[5]->x, 98);
    EXPECT_EQ(f->wpts[4]->x, 105);  // egress past the target, toward the start
    EXPECT_EQ(f->wpts[4]->y, 105);
}

// The start time a timing refusal advises ("Start it at hh:mm:ss or
// earlier."), in seconds of the day; -1 when the box advises none.
long advised_start(const shown_box& b)
{
    int h = 0, m = 0, sec = 0;
    if (b.lines.empty() || std::sscanf(b.lines.back().c_str(), "Start it at %d:%d:%d or earlier.", &h, &m, &sec) != 3)
        return -1;
    return h * 3600L + m * 60L + sec;
}

// Late start times in a campaign, three flights of an airfield denial from a
// base that another mission uses: at day 2 16:00 (the window ending at
// midnight) and at 08:00 (ending at 16:00). Each request either makes a
// mission whose flights leave 120 s apart with a reservation for every
// take-off and landing on its waypoint's time, or is refused with a box that
// advises the latest start time that builds, leaving the plan as it was:
// asked at that time the mission is made, a second later it is refused.
// (The three take-offs, 120 s apart, and the other mission's take-off
// decide: a later start can build where an earlier one is refused.)
TEST_F(AirMissionBuild, ALateStartIsTimedWholeOrRefused)
{
    struct Case {
        int hour, minute;
        const char* advised;  // empty when made
    };
    const Case cases[] = {{16, 23 * 60 + 45, ""}, {16, 23 * 60 + 52, "23:51:59"}, {16, 23 * 60 + 59, "23:54:59"},
                          {8, 15 * 60 + 45, ""},  {8, 15 * 60 + 52, "15:51:59"}, {8, 15 * 60 + 59, "15:54:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minute / 60) + ":" + std::to_string(c.minute % 60));
        base* B = nullptr;
        std::string before;
        auto ask = [&](long start) {
            plan_test::clear_test_plan();
            boxes.clear();
            Global_Mode = 1;
            Global_Reserved_Sanctity = 1;
            world_status_conf[0] = 2;
            world_status_conf[1] = c.hour;
            B = airbase_at(0, 100, 100, 0);
            base* R = airbase_at(1, 160, 160, 1);
            for (int i = 0; i < 6; ++i)
                unit_at(0, 5, 0, 0, 100, 100);
            B->Add_Timeslot(timeslot_at(2, c.hour * 3600L + 3600, 1, 3, 40, 0));  // another mission's take-off
            before = state();
            air_mission_request r = request(3, B, R->pos, {0, 1, 2});
            r.picked = 1;
            r.target_kind = 18;
            r.start_offset = start - c.hour * 3600L;
            return build(r);
        };
        const int made = ask(c.minute * 60L);
        ASSERT_EQ(made, *c.advised == '\0' ? 1 : 0);
        ASSERT_FALSE(boxes.empty());
        if (*c.advised != '\0') {
            EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
            EXPECT_EQ(boxes.back().lines, (std::vector<std::string>{
                                              "No free take-off and landing times", "at this base before the planning",
                                              c.hour == 16 ? "window ends at 00:00." : "window ends at 16:00.",
                                              std::string("Start it at ") + c.advised + " or earlier."}));
            EXPECT_EQ(state(), before);
            const long advised = advised_start(boxes.back());
            EXPECT_EQ(ask(advised + 1), 0);
            EXPECT_EQ(state(), before);
            EXPECT_EQ(ask(advised), 1);
            EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
            continue;
        }
        const plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
        ASSERT_EQ(m->count, 3);
        long first = -1;
        for (int i = 0; i < 3; ++i) {
            const flight* f = m->flights[i];
            const long t0 = wpt_digital(f->wpts[0]);
            const long land = wpt_digital(f->wpts[f->wpt_count - 1]);
            if (i == 0)
                first = t0;
            EXPECT_EQ(t0, first + 120 * i);  // escort, WW, strike
            EXPECT_GE(t0, c.minute * 60L);
            EXPECT_GT(land, t0);
            int takeoffs = 0, landings = 0;
            for (int k = 0; k < B->tslot_qty; ++k) {
                const TIMESLOT_TYPE& t = *B->tslots[k];
                if (t.mission != m->number || t.index != f->index)
                    continue;
                takeoffs += t.action == 1 && tslot_time(t) == t0;
                landings += t.action == 2 && tslot_time(t) == land;
            }
            EXPECT_EQ(takeoffs, 1) << " flight " << i;
            EXPECT_EQ(landings, 1) << " flight " << i;
        }
        EXPECT_EQ(B->tslot_qty, 7);
    }
}

// A refueller patrol whose natural end (28000 s after its take-off) comes
// past the planning window's end is brought back to land by that end, so it
// must fly its route once, out through its patrol points and home, before
// it. The patrol area at (111, 106) makes that route 45 min exactly, at the
// tanker's 310 mph; its take-off is 2 min after the start asked, on the
// whole minute. Asked at 07:13:59 it takes off at 07:15 and lands at the end;
// a second later, or so late that it would turn home before reaching its
// area, it is refused for its route with that time as the latest start,
// leaving the plan as it was. With every landing slot after the take-off
// taken the base is the cause, and the box says so. At 16:00 the window ends
// at midnight, and a patrol ending after it is not brought back: it keeps
// its landing of the next morning.
TEST_F(AirMissionBuild, APatrolBroughtBackIntoTheWindowMustFlyItsRouteBeforeItsEnd)
{
    struct Case {
        int hour;
        long asked;              // the start asked, seconds of the day
        std::vector<int> taken;  // other missions' reservations, minutes of the day
        const char* first_line;  // of the refusal; empty when made
        const char* change;      // its last line
        long landing;            // seconds, of the landing's own day
        int landing_day;
    };
    const std::string route = "The patrol's route takes 45 min:";
    const std::string slots = "No free take-off and landing times";
    const std::string latest = "Start it at 07:13:59 or earlier.";
    const Case cases[] = {
        {0, 7 * 3600L + 13 * 60 + 59, {}, "", "", 8 * 3600L, 2},
        {0, 7 * 3600L + 14 * 60, {}, route.c_str(), latest.c_str(), 0, 0},
        // Later still it would turn home before it reached its area.
        {0, 7 * 3600L + 53 * 60, {}, route.c_str(), latest.c_str(), 0, 0},
        // Every landing quarter hour from 07:15 on is taken: pulled back to
        // 07:00, a start up to 06:47:59 still reaches its area before.
        {0, 7 * 3600L - 2 * 60, {7 * 60 + 15, 7 * 60 + 30, 7 * 60 + 45, 8 * 60}, slots.c_str(),
         "Start it at 06:47:59 or earlier.", 0, 0},
        {8, 15 * 3600L + 13 * 60 + 59, {}, "", "", 16 * 3600L, 2},
        {8, 15 * 3600L + 14 * 60, {}, route.c_str(), "Start it at 15:13:59 or earlier.", 0, 0},
        {16, 23 * 3600L + 14 * 60, {}, "", "", 7 * 3600L + 2 * 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":00, asked " + std::to_string(c.asked / 60 / 60) + ":" +
                     std::to_string(c.asked / 60 % 60) + ":" + std::to_string(c.asked % 60));
        base* B = nullptr;
        std::string before;
        auto ask = [&](long start) {
            plan_test::clear_test_plan();
            boxes.clear();
            Global_Mode = 1;
            Global_Reserved_Sanctity = 1;
            world_status_conf[0] = 2;
            world_status_conf[1] = c.hour;
            B = airbase_at(0, 100, 100, 0);
            unit_at(0, 17, 0, 0, 100, 100);
            for (const int t : c.taken)
                B->Add_Timeslot(timeslot_at(2, t * 60L, 2, 3, 40, 0));
            before = state();
            air_mission_request r = request(8, B, pos(111, 106), {4});
            r.start_offset = start - c.hour * 3600L;
            return build(r);
        };
        const int made = ask(c.asked);
        ASSERT_FALSE(boxes.empty());
        if (*c.first_line != '\0') {
            EXPECT_EQ(made, 0);
            const std::string end = c.hour == 0 ? "08:00." : "16:00.";
            EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
            if (c.first_line != slots)
                EXPECT_EQ(boxes.back().lines,
                          (std::vector<std::string>{c.first_line, "it cannot reach its area and land",
                                                    "before the planning window ends at " + end, c.change}));
            else
                EXPECT_EQ(boxes.back().lines, (std::vector<std::string>{slots, "at this base before the planning",
                                                                        "window ends at " + end, c.change}));
            EXPECT_EQ(state(), before);
            // The advice holds at its second.
            const long advised = advised_start(boxes.back());
            if (advised >= 0) {
                EXPECT_EQ(ask(advised + 1), 0);
                EXPECT_EQ(ask(advised), 1);
            }
            continue;
        }
        ASSERT_EQ(made, 1);
        const flight* f = plane_miss[Qty_Pl_Ms - 1]->flights[0];
        EXPECT_EQ(wpt_digital(f->wpts[0]), (c.asked + 120) / 60 * 60);
        EXPECT_EQ(wpt_digital(f->wpts[f->wpt_count - 1]), c.landing);
        int landings = 0;
        for (int k = 0; k < B->tslot_qty; ++k) {
            const TIMESLOT_TYPE& t = *B->tslots[k];
            if (t.action == 2 && t.mission == plane_miss[Qty_Pl_Ms - 1]->number) {
                EXPECT_EQ(t.hour * 3600L + t.minute * 60L, c.landing);
                EXPECT_EQ(t.day, c.landing_day);
                ++landings;
            }
        }
        EXPECT_EQ(landings, 1);
        EXPECT_EQ(B->tslot_qty, 2);
    }
}
