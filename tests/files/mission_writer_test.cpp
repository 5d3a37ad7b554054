// Write -> read -> write of the fixture missions in both forms, and the
// values the reader takes from them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "files/text_lines.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "support/plan_fixture.h"
#include "shell/globals.h"
#include "model/lists.h"

using namespace mf_test;
using MissionFileRoundTrip = PlanFileTest;
using MissionFileRead = PlanFileTest;

namespace {

// Reads a file into a fresh plan of the given mode and writes it out again.
std::string read_then_write(const std::string& in, const std::string& out, int mode)
{
    reset_plan();
    build_theatre();
    Global_Mode = mode;
    if (mode == 1)
        world_status_conf[1] = 10;
    EXPECT_EQ(read_mission_file(in.c_str()), 1) << in;
    if (mode == 2)
        sim_translate_bases(0);
    EXPECT_EQ(save_mission_file(out.c_str()), 1);
    return read_text_file(out);
}

}  // namespace

TEST_F(MissionFileRoundTrip, SimulatorFormIsAFixedPoint)
{
    TempDir dir;
    const std::string a = read_then_write(fixture("SIMPLE.CFG"), dir.file("A.CFG"), 2);
    const std::string b = read_then_write(dir.file("A.CFG"), dir.file("B.CFG"), 2);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(messages().empty());
    // Every line ends with CRLF.
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == '\n') {
            ++lf;
            crlf += i > 0 && a[i - 1] == '\r';
        }
    EXPECT_GT(lf, 100u);
    EXPECT_EQ(lf, crlf);
    // The fixture's own text comes back for the records the writer keeps as read.
    const std::string fx = read_text_file(fixture("SIMPLE.CFG"));
    for (const char* line : {"MISSION GBASED NATO AIR_DEFENSE OK -1 0 1\r\n;DKOVA_VC UGEN\r\n",
                             "WAYPOINT 99 0 0 0 0 0 NO_ACTION 0 0 0\r\n",
                             ";DKOVA FW CODE 2\r\n;WPT_LOOP 3\r\nWP_ROUTE 30 0 0\r\n",
                             "WAYPOINT 29 92 192 200 1024 1024 PATROL 0 0 0\r\n",
                             "LEAD TARGET AIRFIELD \"RUNWAY\" 10 20 0 0 0 0\r\n",
                             "ATTACK_NODE -50 60 1000 0 0 0 STRIKE_THEN_TURN\r\n",
                             ";DKOVA FW CODE 1\r\nWP_ROUTE 2 0 0\r\n",
                             "FLAK 1\r\n108 312 132 288\r\n",
                             "CONDITION LANDED 2 1 100\r\n",
                             "BASE NATO AIRFIELD BODO 0 6000 1.500000 3400 \r\n"}) {
        EXPECT_NE(fx.find(line), std::string::npos) << line;
        EXPECT_NE(a.find(line), std::string::npos) << line;
    }
}

TEST_F(MissionFileRoundTrip, CampaignFormIsAFixedPoint)
{
    TempDir dir;
    const std::string a = read_then_write(fixture("CAMPAIGN.CFG"), dir.file("A.CFG"), 1);
    const std::string b = read_then_write(dir.file("A.CFG"), dir.file("B.CFG"), 1);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(a.rfind(";Conflict generator Mission file, campaign sample\r\n\r\nNUM_MISSIONS 4", 0), 0u);
    for (const char* line : {"NUM_MISSIONS 4 INCLUDE_PILOTS\r\n\r\nWORLD_STATUS 2 10 0 0 \r\n",
                             "MISSION GBASED FINNISH ANTI_ARMOUR OK 5 0 2\r\n;DKOVA_VC AGEN\r\n",
                             "\r\nATTACK_PATTERN LAYDOWN_ATTACK 1\r\nATTACK_ROUTE 2\r\n"
                             "ATTACK_NODE 10 20 300 0 0 0 PASS\r\nATTACK_NODE 0 0 100 4 5 6 STRIKE\r\n"
                             "\r\nPIL BRAVEHEART",
                             "MISSION SHIP SWEDISH SEA_SUPPLY OK 5 3 1\r\nGROUP 2 OIL_TANKER SUPPLY OK \r\n"
                             "3DP 399 60 0 0 0 0\r\nWP_ROUTE 2 0 0\r\n",
                             "WAYPOINT 1 390 70 0 300 400 UN_LOAD 14 0 0\r\nTARGET MISSION 1 GROUP 0\r\n\r\n"
                             "\r\n;all active missions end here\r\n\r\nNUM_BASES 3\r\n",
                             "GROUP 3 BEDFORD_1 SUPPLY OK \r\n", "GROUP 1 MOBRIDGE ESCORT RESERVED \r\n",
                             "LEAD TARGET RUNWAY \"\" 10 20 0 0 0 0\r\n",
                             "LEAD TARGET HANGAR8 \"30\" 40 0 1 2 3 -1\r\n",
                             "\r\nPIL BRAVEHEART 0 0 0 0 0 1 2 3 -4 5 6 \r\n",
                             "BASE NATO AIRFIELD BODO 7 6500 1.500000 3400 \r\n",
                             "BASE SWEDISH PORT NORDPORT 5 6500 0.250000 500 \r\n",
                             "TIMESLOT 0 11 0 LOAD SEA_SUPPLY 4 0\r\n"})
        EXPECT_NE(a.find(line), std::string::npos) << line;
    EXPECT_EQ(a.find("COMPLETION"), std::string::npos);
    EXPECT_EQ(a.find("OCCUPATION"), std::string::npos);
}

TEST_F(MissionFileRoundTrip, EightAircraftOnOneStructure)
{
    // The fixture's strike flight twice, every aircraft on ROVIK's runway:
    // the structure records six attackers, and all eight keep their target
    // through a read and a write.
    std::string text = read_text_file(fixture("SIMPLE.CFG"));
    const std::string hangar = "\"HANGAR8\" 30 40 0 1 2 3", runway = "\"RUNWAY\" 10 20 0 0 0 0";
    for (size_t at; (at = text.find(hangar)) != std::string::npos;)
        text.replace(at, hangar.size(), runway);
    const size_t strike = text.find("FLIGHT 4 SLX STRIKE OK"), escort = text.find("FLIGHT 2 F16 ESCORT OK");
    ASSERT_NE(escort, std::string::npos);
    text.insert(escort, text.substr(strike, escort - strike));
    const std::string two = "AF_KILL OK 0 2 2";
    text.replace(text.find(two), two.size(), "AF_KILL OK 0 2 3");
    TempDir dir;
    write_text_file(dir.file("E.CFG"), text);
    auto check = [](const char* when) {
        const target* rwy = Airbase[1]->targets[0];
        ASSERT_NE(plane_miss[0], nullptr) << when;
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(plane_miss[0]->flights[f]->assigned[k], rwy) << when << " " << f << " " << k;
        EXPECT_EQ(rwy->is_targeted(), 6) << when;
    };
    const std::string a = read_then_write(dir.file("E.CFG"), dir.file("A.CFG"), 2);
    check("first read");
    const std::string b = read_then_write(dir.file("A.CFG"), dir.file("B.CFG"), 2);
    check("second read");
    EXPECT_EQ(a, b);
    size_t lines = 0;
    for (size_t at = 0; (at = a.find(runway + "\r\n", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 8u);
}

TEST_F(MissionFileRead, SimulatorFixtureValues)
{
    reset_plan();
    build_theatre();
    Global_Mode = 2;
    ASSERT_EQ(read_mission_file(fixture("SIMPLE.CFG").c_str()), 1);
    EXPECT_EQ(Num_Missions, 4);
    EXPECT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(Qty_Sh_Ms, 1);
    EXPECT_EQ(Qty_Pl_Ms, 2);
    EXPECT_EQ(exit_on_cond, 1);
    EXPECT_EQ(num_cond, 3);
    EXPECT_EQ(sim_cond[0]->kind, 0);
    EXPECT_EQ(sim_cond[2]->kind, 4);
    EXPECT_EQ(winchester_array[1], 1);
    EXPECT_EQ(winchester_array[2], -1);
    // The remark after the last flight is read past by the flight's trailer.
    EXPECT_EQ(mis_file_rems_used, 3);

    // Ground group: offsets 1024 lower, the filler makes a route of 2.
    group* g = ground_miss[0]->groups[0];
    EXPECT_EQ(ground_miss[0]->vc_gen, 1);
    EXPECT_EQ(g->unit_type, 62);
    EXPECT_EQ(g->wpt_count, 2);
    EXPECT_EQ(g->pos.x_off, 0);
    EXPECT_EQ(g->wpts[1]->x_off, 476);
    EXPECT_EQ(g->wpts[1]->action, 12);

    // The air mission's base is the theatre airbase in the file base's sector.
    plane_mission* pm = plane_miss[0];
    EXPECT_EQ(pm->sim_base, 0);
    EXPECT_EQ(pm->start_site, 0);
    flight* f = pm->flights[0];
    EXPECT_EQ(f->home_base, 0);
    EXPECT_EQ(f->task, 2);  // STRIKE, then a target area
    EXPECT_EQ(f->pylons[4], 24);
    EXPECT_EQ(std::string(f->tgt_area_name), "ROVIK\n");
    ASSERT_NE(f->assigned[2], nullptr);
    EXPECT_EQ(f->assigned[2]->type, 44);
    EXPECT_EQ(f->assigned[0], Airbase[1]->targets[0]);
    EXPECT_EQ(f->attk_kind, 3);
    EXPECT_EQ(f->attk_routes[1]->node[0].action, 2);
    EXPECT_STREQ(f->pilots[3]->name, "trovlen");
    EXPECT_EQ(f->pilots[3]->values[2], 18);
    // Patrol loops: CODE 1 gives the written count plus one; CODE 2 the loop plus one.
    EXPECT_EQ(pm->flights[1]->wpt_count, 3);
    EXPECT_EQ(pm->flights[1]->wpts[2]->action, 7);
    EXPECT_EQ(plane_miss[1]->flights[0]->wpt_count, 4);
    EXPECT_EQ(plane_miss[1]->vc_gen, 4);
    // The escort targets flight 0 of mission 2.
    EXPECT_EQ(f->flts_tgt_here[0], pm->flights[1]);
    // The sea group targets mission 2, flight 1.
    EXPECT_EQ(pm->flights[1]->grps_tgt_here[0], ship_miss[0]->groups[0]);

    // Bases, flak and occupation.
    EXPECT_EQ(Airbase[0]->sim_num, 0);
    EXPECT_EQ(Airbase[0]->tslot_qty, 2);
    EXPECT_EQ(Airbase[0]->tslots[1]->action, 2);
    EXPECT_FLOAT_EQ(Airbase[0]->sim_real, 1.5f);
    EXPECT_EQ(Port[0]->supply, 6500);  // limited by the file base's maximum
    EXPECT_EQ(Port[0]->tslots[0]->action, 15);
    EXPECT_EQ(ship_miss[0]->groups[0]->Airbase_Number, 2);
    EXPECT_EQ(flak_areas, 1);
    EXPECT_EQ(flak_zone[0]->center_x, 120);
    EXPECT_EQ(flak_zone[0]->center_y, 300);
    EXPECT_EQ(Alleg_Mtx[0][0], 0);
    EXPECT_EQ(Alleg_Mtx[0][3], 6);  // a value outside 0 to 6 means no side
    EXPECT_EQ(Alleg_Mtx[5][1], 6);
    EXPECT_EQ(redo_allegiances, 1);
    // The file's base numbers are not the theatre's base ids: they make no
    // base records.
    EXPECT_EQ(base_ref[2], nullptr);
}

// A flight keeps the task its FLIGHT line names, also with a target area;
// only "STRIKE", which names both strike tasks, is the site strike then.
TEST_F(MissionFileRoundTrip, EveryFlightKeepsItsTaskBesideATargetArea)
{
    TempDir dir;
    const std::string fx = read_text_file(fixture("SIMPLE.CFG"));
    const std::string strike = "FLIGHT 4 SLX STRIKE OK";
    ASSERT_NE(fx.find(strike), std::string::npos);
    for (const char* task : {"SEAD_STRIKE", "WW", "STRIKE"}) {
        std::string text = fx;
        text.replace(text.find(strike), strike.size(), std::string("FLIGHT 4 SLX ") + task + " OK");
        write_text_file(dir.file("T.CFG"), text);
        const std::string a = read_then_write(dir.file("T.CFG"), dir.file("A.CFG"), 2);
        const flight* f = plane_miss[0]->flights[0];
        EXPECT_EQ(f->task, std::strcmp(task, "SEAD_STRIKE") == 0 ? TASK_SEAD_STRIKE
                           : std::strcmp(task, "WW") == 0    ? TASK_WW
                                                             : TASK_STRIKE)
            << task;
        EXPECT_EQ(f->tgt_area_specified, 1) << task;
        EXPECT_NE(a.find(std::string("FLIGHT 4 SLX ") + task + " OK"), std::string::npos) << task;
        EXPECT_NE(a.find("TARGET_AREA AIRFIELD ROVIK"), std::string::npos) << task;
        EXPECT_EQ(read_then_write(dir.file("A.CFG"), dir.file("B.CFG"), 2), a) << task;
    }
}

TEST_F(MissionFileRead, CampaignFixtureValues)
{
    reset_plan();
    build_theatre();
    Global_Mode = 1;
    ASSERT_EQ(read_mission_file(fixture("CAMPAIGN.CFG").c_str()), 1);
    // Eastern sides give the eastern types of the shared words.
    EXPECT_EQ(ground_miss[0]->groups[0]->unit_type, 63);
    EXPECT_EQ(ground_miss[0]->groups[1]->unit_type, 70);
    EXPECT_EQ(ground_miss[0]->start_site, 5);
    flight* f = plane_miss[0]->flights[0];
    EXPECT_EQ(f->home_base, 7);
    EXPECT_STREQ(f->pilots[0]->name, "BRAVEHEART");
    EXPECT_EQ(static_cast<int8_t>(f->pilots[0]->values[3]), -4);
    EXPECT_EQ(f->launch_state, 0);
    EXPECT_EQ(f->assigned[1], Airbase[1]->targets[1]);
    flight* ferry = plane_miss[1]->flights[0];
    EXPECT_EQ(ferry->launch_state, 2);  // the long form
    EXPECT_EQ(ferry->assigned[0], Airbase[1]->targets[1]);
    EXPECT_EQ(ground_miss[0]->groups[1]->flts_tgt_here[0], f);
    // Bases are updated in place, by name.
    EXPECT_EQ(Airbase[0]->site_id, 7);
    EXPECT_EQ(Airbase[0]->supply, 6500);
    EXPECT_EQ(Airbase[0]->capacity, 3400);
    EXPECT_EQ(Airbase[1]->allegiance, 5);
    EXPECT_EQ(Port[0]->edge, 1);
    EXPECT_EQ(Port[0]->max_supply, 32767);
    EXPECT_EQ(Port[0]->supply, 6500);
    EXPECT_EQ(Port[0]->tslots[0]->action, 10);
    EXPECT_EQ(Num_Bases, 3);
    // The sea mission and its group start from the port the file numbers 5.
    EXPECT_EQ(ship_miss[0]->start_site, 5);
    EXPECT_EQ(ship_miss[0]->groups[0]->Airbase_Number, 5);
    EXPECT_EQ(ship_miss[0]->groups[0]->wpts[1]->action, 9);
    EXPECT_EQ(ground_miss[0]->vc_gen, 2);
    EXPECT_EQ(f->attk_kind, 1);
    EXPECT_EQ(f->attk_routes[0]->node[1].p5, 6);
    EXPECT_EQ(mis_file_rems_used, 2);
}

// The writer's bytes for the fixture plans, held against the files an earlier
// writer produced from them: a rewrite of how the text is put together must
// not move a single byte. The third case gives two bases real values that
// print in exponent form and without decimals.
TEST_F(MissionFileRoundTrip, WrittenBytesMatchTheGoldenFiles)
{
    struct golden_case {
        const char* in;
        int mode;
        const char* golden;
        bool odd_reals;
    };
    for (const golden_case& c : {golden_case{"SIMPLE.CFG", 2, "SIMPLE_WRITTEN.CFG", false},
                                 golden_case{"CAMPAIGN.CFG", 1, "CAMPAIGN_WRITTEN.CFG", false},
                                 golden_case{"SIMPLE.CFG", 2, "SIMPLE_REALS_WRITTEN.CFG", true}}) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        reset_plan();
        build_theatre();
        Global_Mode = c.mode;
        if (c.mode == 1)
            world_status_conf[1] = 10;
        ASSERT_EQ(read_mission_file(fixture(c.in).c_str()), 1);
        if (c.mode == 2)
            sim_translate_bases(0);
        if (c.odd_reals) {
            ASSERT_GE(airbase_qty, 2);
            Airbase[0]->sim_real = 1e20f;
            Airbase[1]->sim_real = 7.0f;
        }
        ASSERT_EQ(save_mission_file(dir.file("OUT.CFG").c_str()), 1);
        const std::string written = read_text_file(dir.file("OUT.CFG"));
        EXPECT_TRUE(written == read_text_file(fixture(c.golden)));
    }
}

TEST_F(MissionFileRoundTrip, APositionTheReaderRefusesIsNeverWritten)
{
    // The campaign fixture's first air mission, one of its waypoints moved
    // to the theatre's edge: sector 0 is readable from offset 0 on, sector
    // 399 below offset 2048; one step further the save is refused before
    // anything is written, and the file there stays as it was.
    struct {
        int mode, x, x_off;
        bool written;
    } cases[] = {
        {1, 0, 0, true},   {1, 0, -1, false},   {1, -1, 0, false}, {1, 399, 2047, true},
        {1, 399, 2048, false}, {2, 0, 0, true}, {2, 0, -1, false}, {2, 400, 0, false},
    };
    TempDir dir;
    const std::string out = dir.file("OUT.CFG");
    for (const auto& c : cases) {
        reset_plan();
        build_theatre();
        Global_Mode = c.mode;
        world_status_conf[1] = 10;
        ASSERT_EQ(read_mission_file(fixture(c.mode == 1 ? "CAMPAIGN.CFG" : "SIMPLE.CFG").c_str()), 1);
        if (c.mode == 2)
            sim_translate_bases(0);
        flight* f = nullptr;
        for (int i = 0; i < Qty_Pl_Ms && f == nullptr; ++i)
            if (plane_miss[i]->count > 0 && plane_miss[i]->flights[0]->wpt_count > 1)
                f = plane_miss[i]->flights[0];
        ASSERT_NE(f, nullptr);
        f->wpts[1]->x = c.x;
        f->wpts[1]->x_off = c.x_off;
        write_text_file(out, "OLD");
        messages().clear();
        EXPECT_EQ(save_mission_file(out.c_str()), c.written ? 1 : 0) << c.mode << " " << c.x << " " << c.x_off;
        if (c.written) {
            EXPECT_TRUE(messages().empty());
            reset_plan();
            build_theatre();
            Global_Mode = c.mode;
            EXPECT_EQ(read_mission_file(out.c_str()), 1) << c.mode << " " << c.x << " " << c.x_off;
            continue;
        }
        EXPECT_EQ(read_text_file(out), "OLD");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0][0], "Save Failed!");
        EXPECT_EQ(messages()[0][1], "Mission " + std::to_string(f->mission->number + 1) +
                                        " has a waypoint outside the theatre;");
    }

    // A waypoint time the reader refuses is not written either; the last
    // hour it reads is.
    for (const int hour : {MAX_ROUTE_HOUR, MAX_ROUTE_HOUR + 1, -MAX_ROUTE_HOUR, -MAX_ROUTE_HOUR - 1}) {
        reset_plan();
        build_theatre();
        Global_Mode = 1;
        world_status_conf[1] = 10;
        ASSERT_EQ(read_mission_file(fixture("CAMPAIGN.CFG").c_str()), 1);
        flight* f = plane_miss[0]->flights[0];
        ASSERT_GT(f->wpt_count, 1);
        f->wpts[1]->hour = hour;
        write_text_file(out, "OLD");
        messages().clear();
        const bool readable = hour >= -MAX_ROUTE_HOUR && hour <= MAX_ROUTE_HOUR;
        EXPECT_EQ(save_mission_file(out.c_str()), readable ? 1 : 0) << hour;
        if (readable) {
            reset_plan();
            build_theatre();
            Global_Mode = 1;
            EXPECT_EQ(read_mission_file(out.c_str()), 1) << hour;
            continue;
        }
        EXPECT_EQ(read_text_file(out), "OLD");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0][1], "Mission " + std::to_string(f->mission->number + 1) +
                                        " has a waypoint time the file cannot hold;");
    }
}

// Every reservation is written on its day, as an hour of that day, and
// stays in the plan, wherever it lies from the clock: the minute before and
// the minute at clock + 8, a landing after midnight, the take-off of the
// day before of a mission still under way, and a port's. Read back, the
// file gives the same reservations and is written again byte for byte. The
// campaign's clock is 10:00 of day 2; the simulation (the fixture's, whose
// BODO holds 01:00 and 02:00) runs from 00:00 of day 0.
TEST_F(MissionFileRoundTrip, EveryReservationIsWrittenOnItsDayAndReadBack)
{
    struct row {
        int day, hour, minute, action;
    };
    struct Case {
        int mode, clock_day, clock_hour;
        const char* fixture;
        std::vector<row> airfield;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {1, 2, 10, nullptr, {{1, 23, 45, 1}, {2, 17, 59, 1}, {2, 18, 0, 2}, {3, 1, 20, 2}},
         {"TIMESLOTS 4\r\nTIMESLOT 1 23 45 TAKE_OFF AF_KILL 0 0\r\nTIMESLOT 2 17 59 TAKE_OFF AF_KILL 0 0\r\n"
          "TIMESLOT 2 18 0 LANDING AF_KILL 0 0\r\nTIMESLOT 3 1 20 LANDING AF_KILL 0 0\r\n",
          "TIMESLOTS 1\r\nTIMESLOT 2 20 0 LOAD SEA_SUPPLY 1 0\r\n"}},
        {2, 0, 0, "SIMPLE.CFG", {{0, 7, 59, 1}, {0, 8, 0, 2}, {1, 1, 20, 2}},
         {"TIMESLOTS 5\r\nTIMESLOT 0 1 0 TAKE_OFF AF_KILL 2 0\r\nTIMESLOT 0 2 0 LANDING AF_KILL 2 0\r\n"
          "TIMESLOT 0 7 59 TAKE_OFF AF_KILL 0 0\r\nTIMESLOT 0 8 0 LANDING AF_KILL 0 0\r\n"
          "TIMESLOT 1 1 20 LANDING AF_KILL 0 0\r\n",
          "TIMESLOT 0 20 0 LOAD SEA_SUPPLY 1 0\r\n"}},
    };
    auto held = [] {
        std::string s;
        for (base* b : {Airbase[0], Port[0]})
            for (int i = 0; i < b->tslot_qty; ++i)
                s += std::to_string(b->tslots[i]->day) + "/" + std::to_string(b->tslots[i]->hour) + ":" +
                     std::to_string(b->tslots[i]->minute) + " ";
        return s;
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        reset_plan();
        build_theatre();
        Global_Mode = c.mode;
        if (c.fixture != nullptr) {
            ASSERT_EQ(read_mission_file(fixture(c.fixture).c_str()), 1);
        }
        world_status_conf[0] = c.clock_day;
        world_status_conf[1] = c.clock_hour;
        for (const row& r : c.airfield)
            ASSERT_EQ(Airbase[0]->Add_Timeslot(timeslot_at(r.day, r.hour * 3600L + r.minute * 60L, r.action, 3, 0, 0)), 1);
        ASSERT_EQ(Port[0]->Add_Timeslot(timeslot_at(c.clock_day, 20 * 3600L, 10, 5, 1, 0)), 1);
        if (c.mode == 2)
            sim_translate_bases(0);
        const std::string before = held();
        const std::string first = dir.file("FIRST.CFG"), second = dir.file("SECOND.CFG");
        ASSERT_EQ(save_mission_file(first.c_str()), 1);
        const std::string text = read_text_file(first);
        for (const char* line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        EXPECT_EQ(held(), before);

        reset_plan();
        build_theatre();
        Global_Mode = c.mode;
        ASSERT_EQ(read_mission_file(first.c_str()), 1);
        if (c.mode == 2)
            sim_translate_bases(0);
        EXPECT_EQ(held(), before);
        ASSERT_EQ(save_mission_file(second.c_str()), 1);
        EXPECT_EQ(read_text_file(second), text);
    }
}

// A campaign base whose number the reader refuses (-1: no BASE record named
// it) stops the save before anything is written; the last numbers it reads
// are written.
TEST_F(MissionFileRoundTrip, ABaseNumberTheReaderRefusesIsNeverWritten)
{
    TempDir dir;
    const std::string out = dir.file("OUT.CFG");
    for (const int number : {-1, 0, MAX_BASE_TABLE - 1, MAX_BASE_TABLE}) {
        SCOPED_TRACE(number);
        reset_plan();
        build_theatre();
        Global_Mode = 1;
        world_status_conf[1] = 10;
        ASSERT_EQ(read_mission_file(fixture("CAMPAIGN.CFG").c_str()), 1);
        Airbase[1]->site_id = number;
        write_text_file(out, "OLD");
        messages().clear();
        const bool readable = number >= 0 && number < MAX_BASE_TABLE;
        EXPECT_EQ(save_mission_file(out.c_str()), readable ? 1 : 0);
        if (readable) {
            EXPECT_TRUE(messages().empty());
            continue;
        }
        EXPECT_EQ(read_text_file(out), "OLD");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0][0], "Save Failed!");
        EXPECT_EQ(messages()[0][1], "Base ROVIK has the number " + std::to_string(number) + ";");
        EXPECT_EQ(messages()[0][3], out);
    }
}

// A value the reader refuses stops the save before anything is written, and
// the box names the mission (or what else holds it) and what to change; the
// last value the reader takes is written and reads back.
TEST_F(MissionFileRoundTrip, AValueTheReaderRefusesStopsTheSaveAndSaysWhatToChange)
{
    struct Case {
        const char* name;
        int mode;
        std::function<void()> change;
        const char* told;  // empty: written and read back
        const char* last;  // the box's last line
    };
    auto air = [](int m, int k) { return plane_miss[m]->flights[k]; };
    // The refuelling flight's patrol, cut to `n` waypoints, the last a loop.
    auto patrol_of = [](int n) {
        flight* f = plane_miss[1]->flights[0];
        while (f->wpt_count > n)
            f->Del_waypoint(f->wpt_count - 1);
        f->wpts[n - 1]->action = 7;
    };
    const Case cases[] = {
        {"flight at its last waypoint", 2, [&] { air(0, 0)->cur_wpt = air(0, 0)->wpt_count - 1; }, "", ""},
        {"flight one past its route", 2, [&] { air(0, 0)->cur_wpt = air(0, 0)->wpt_count; },
         "Mission 3 has a flight starting outside its route;", "Set Start)."},
        {"flight below its route", 2, [&] { air(0, 1)->cur_wpt = -1; },
         "Mission 3 has a flight starting outside its route;", "Set Start)."},
        {"ground group at its last waypoint", 2, [] { ground_miss[0]->groups[0]->cur_wpt = 1; }, "", ""},
        {"ground group at the filler", 2, [] { ground_miss[0]->groups[0]->cur_wpt = 2; },
         "Mission 1 has a group starting outside its route;", "Strt Wpt)."},
        {"sea group one past its route", 2, [] { ship_miss[0]->groups[0]->cur_wpt = 2; },
         "Mission 2 has a group starting outside its route;", "Strt Wpt)."},
        {"campaign flight past its route", 1, [] { plane_miss[0]->flights[0]->cur_wpt = 2; },
         "Mission 2 has a flight starting outside its route;", "a backup of the campaign."},
        {"seven aircraft", 2, [&] { air(0, 1)->count = 7; }, "Mission 3 has a flight of 7 aircraft;",
         "Control, Del Flight)."},
        {"ten units", 2, [] { ship_miss[0]->groups[0]->count = 10; }, "Mission 2 has a group of 10 units;",
         "Delete the mission."},
        {"six conditions", 2, [] { num_cond = 6; }, "", ""},
        {"seven conditions", 2, [] { num_cond = 7; }, "The simulation has 7 victory conditions;",
         "Conditions...)."},
        {"patrol of two waypoints", 2, [&] { patrol_of(2); }, "", ""},
        {"patrol of one waypoint", 2, [&] { patrol_of(1); },
         "Mission 4 has a refuelling patrol of one waypoint;", "its patrol (Flight Control, Add)."},
        {"base numbered 150", 2, [] { Airbase[0]->sim_num = MAX_BASE_TABLE; },
         "The simulation has a base numbered 150, past 149;", "or of some bases."},
        {"campaign counting a base too many", 1, [] { Num_Bases = airbase_qty + port_qty + 1; },
         "The campaign has a count of 4 bases for 3;", "Restore a backup of the campaign."},
    };
    TempDir dir;
    const std::string out = dir.file("OUT.CFG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_plan();
        build_theatre();
        Global_Mode = c.mode;
        world_status_conf[1] = 10;
        ASSERT_EQ(read_mission_file(fixture(c.mode == 1 ? "CAMPAIGN.CFG" : "SIMPLE.CFG").c_str()), 1);
        if (c.mode == 2)
            sim_translate_bases(0);
        c.change();
        write_text_file(out, "OLD");
        messages().clear();
        const bool written = c.told[0] == '\0';
        EXPECT_EQ(save_mission_file(out.c_str()), written ? 1 : 0);
        if (written) {
            EXPECT_TRUE(messages().empty());
            reset_plan();
            build_theatre();
            Global_Mode = c.mode;
            EXPECT_EQ(read_mission_file(out.c_str()), 1);
            EXPECT_TRUE(messages().empty());
            continue;
        }
        EXPECT_EQ(read_text_file(out), "OLD");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0][0], "Save Failed!");
        EXPECT_EQ(messages()[0][1], c.told);
        EXPECT_EQ(messages()[0][3], out);
        EXPECT_EQ(messages()[0].back(), c.last);
    }
}
