#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/battle_results.h"
#include "campaign/file_bytes.h"
#include "campaign/mission_builder.h"
#include "campaign/mission_recreate.h"
#include "campaign/results_intake.h"
#include "campaign/site_repair.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "campaign/turn.h"
#include "campaign_fixture.h"
#include "files/campaign_file.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/backdoor.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/supply_ledger.h"
#include "model/target.h"
#include "model/zone.h"
#include "support/campaign_dump.h"

namespace {

bool exists(const char* name)
{
    return std::filesystem::exists(name);
}

void summary(const std::vector<std::string>& lines)
{
    std::ofstream out("SUM0.TXT", std::ios::binary);
    for (const std::string& l : lines)
        out << l << "\r\n";
}

// The campaign of the file tests, saved at day 3, 8:00, with routes that end
// at sites of their own side and run past the next turn:
// - the ferry's two flights fly Kallax 8:00, (130, 130) 14:00, Boden 20:00;
// - the sea supply ship unloads at the Dock at 12:00;
// - the land supply trucks go Kallax 8:00, (110, 115) 12:00, the Depot
//   20:00 (unload);
// - the interdiction mission has no landing and stays where it is.
// The moving missions end at absolute hour 110 (day 4, 14:00).
class TurnTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        build();
    }

    void TearDown() override
    {
        reset_results_intake();
        CampaignTest::TearDown();
    }

    void build()
    {
        reset_results_intake();
        build_campaign();
        boden = site(SITE_AIRFIELD, 0, 150, 160, {{TGT_RUNWAY, 100}}, 1000);
        std::snprintf(boden->name, sizeof boden->name, "Boden");
        dock = site(SITE_PORT, 0, 60, 80, {{TGT_QUAY, 100}}, 1000);
        std::snprintf(dock->name, sizeof dock->name, "Dock");
        depot = site(SITE_TOWN, 0, 120, 130, {{TGT_SMALL_WAREHOUSE, 100}}, 500);
        std::snprintf(depot->name, sizeof depot->name, "Depot");
        for (int i = 0; i < 2; ++i) {
            flight* f = ferry->flights[i];
            set_wp(f->wpts[1], 130, 130, 14);
            set_wp(f->wpts[2], 150, 160, 20);
        }
        group* g = land->groups[0];
        FULL_WYPT_TYPE mid = wp(110, 115, 0, 12);
        mid.index = 1;
        g->Add_waypoint(mid);
        set_wp(g->wpts[2], 120, 130, 20);
        flight* strike = mission_flight(find_mission(2), 0);
        strike->ac_type = 8;
        strike->count = 1;
        for (mission* m : std::vector<mission*>{ferry, bai, sea, land}) {
            m->start_hour = 80;
            m->end_hour = 110;
        }
        link_crews();
        chk_4_dead_swede();
        ASSERT_EQ(continuing_cmpn, 1);
    }

    static void set_wp(FULL_WYPT_TYPE* w, int x, int y, int hour)
    {
        w->x = x;
        w->y = y;
        w->hour = hour;
    }

    // Every unit on a mission becomes its flight's aircraft or its group's
    // unit in its seat, as the campaign load links them.
    static void link_crews()
    {
        for (int i = 0; i < Num_Mobiles; ++i) {
            FULL_MOBILE_TYPE* u = Mobile[i];
            mission* m = u->mission == -1 ? nullptr : find_mission(u->mission);
            if (m == nullptr)
                continue;
            if (flight* f = mission_flight(m, u->index)) {
                f->aircraft[u->seat] = u;
                u->flight = f;
            } else if (group* g = mission_group(m, u->index)) {
                g->units[u->seat] = u;
                u->group = g;
            }
        }
    }

    void save()
    {
        ASSERT_EQ(save_situation("CAMPAIGN.SIT", 0), 1);
    }

    void clock(int day, int hour)
    {
        world_status_conf[0] = day;
        world_status_conf[1] = hour;
        world_status_conf[2] = 0;
    }

    // What every turn must leave behind.
    void expect_sound()
    {
        EXPECT_EQ(Sit, nullptr);
        for (dblink* d = tgts_start; d != nullptr; d = d->next) {
            const auto* s = static_cast<Target_Site*>(d);
            SCOPED_TRACE(s->name);
            EXPECT_GE(s->supply, 0);
            EXPECT_LE(s->supply, s->max_supply);
            EXPECT_GT(s->capacity, 0);
        }
        EXPECT_LE(Num_Missions, MAX_MISSIONS);
        EXPECT_LE(Num_Mobiles, MAX_MOBILES);
        std::set<const FULL_MOBILE_TYPE*> seen;
        for (dblink* d = flts_start; d != nullptr; d = d->next)
            for (const FULL_MOBILE_TYPE* u : static_cast<flight*>(d)->aircraft)
                EXPECT_TRUE(u == nullptr || seen.insert(u).second);
        for (dblink* d = grps_start; d != nullptr; d = d->next)
            for (const FULL_MOBILE_TYPE* u : static_cast<group*>(d)->units)
                EXPECT_TRUE(u == nullptr || seen.insert(u).second);
        for (dblink* d = mis_start; d != nullptr; d = d->next)
            EXPECT_LT(static_cast<mission*>(d)->number, 5000);
        EXPECT_EQ(verify_mobs_2_flts(), 1);
        ASSERT_GE(dead_swede_subsc, 0);
        EXPECT_STREQ(Mobile[dead_swede_subsc]->pilot.name, "\"DEADSWEDE\"");
    }

    int missions() const { return Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms; }

    // The trucks go from Kallax (8:00) by (100, 300) (12:00) to the Depot
    // (20:00, unload), their mission ending at hour 92; the Depot changes
    // sides and at day 3, 16:00 they are turned back at (100, 300).
    group* turned_back_convoy()
    {
        group* g = land->groups[0];
        set_wp(g->wpts[1], 100, 300, 12);
        set_wp(g->wpts[2], 120, 130, 20);
        land->end_hour = 92;
        save();
        clock(3, 16);
        depot->allegiance = 1;
        EXPECT_EQ(analyze_situation(0), 1);
        return g;
    }

    Target_Site* boden = nullptr;
    Target_Site* dock = nullptr;
    Target_Site* depot = nullptr;
};

TEST_F(TurnTest, FreshRoadStartsAfreshWithoutTheOldFiles)
{
    write_bytes("campaign.sit", {1, 2, 3});
    write_bytes("RESULTS.DAT", {1, 2, 3});
    continuing_cmpn = 0;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_FALSE(exists("campaign.sit"));
    EXPECT_FALSE(exists("RESULTS.DAT"));
    EXPECT_EQ(boden->supply, 3000);  // a new campaign's initial supply
    expect_sound();

    // The marker without its situation file: the same road, without the
    // initial supply.
    boden->supply = 1000;
    continuing_cmpn = 1;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(boden->supply, 1000);
    expect_sound();
}

// The sortie destroyed the convoy's first truck and the ferry's lead
// aircraft (dead in the campaign file), and the load finds no situation: no
// loss is taken in, but both leave their seats, the living closing up. The
// next sortie drives the convoy to its route's end, drops it and reports
// nothing: the load after it kills no truck. Nor does it when the situation
// was saved with the dead truck still in its seat: the dead truck is its
// record's loss, taken already.
TEST_F(TurnTest, AUnitLeftDeadLeavesItsSeatWithoutASituationAndNoOtherDiesForIt)
{
    for (const bool fresh_load : {true, false}) {
        SCOPED_TRACE(fresh_load ? "a load without a situation between" : "saved in its seat");
        TearDown();
        SetUp();
        group* g = land->groups[0];
        land->end_hour = 92;  // the route ends at 20:00
        const std::vector<FULL_MOBILE_TYPE*> trucks(g->units, g->units + 3);
        clock(3, 16);
        trucks[0]->status = UNIT_DEAD;
        trucks[0]->strength = 0;
        if (fresh_load) {
            flight* f = ferry->flights[0];
            FULL_MOBILE_TYPE* shot = f->aircraft[0];
            FULL_MOBILE_TYPE* wingman = f->aircraft[1];
            shot->status = UNIT_DEAD;
            shot->strength = 0;
            ASSERT_FALSE(exists("CAMPAIGN.SIT"));
            EXPECT_EQ(analyze_situation(0), 1);
            EXPECT_EQ(g->count, 2);
            EXPECT_EQ(g->units[0], trucks[1]);
            EXPECT_EQ(g->units[1], trucks[2]);
            EXPECT_EQ(g->units[2], nullptr);
            EXPECT_EQ(trucks[1]->seat, 0);
            EXPECT_EQ(trucks[0]->mission, -1);
            EXPECT_EQ(trucks[0]->group, nullptr);
            EXPECT_EQ(f->count, 1);
            EXPECT_EQ(f->aircraft[0], wingman);
            EXPECT_EQ(shot->mission, -1);
            EXPECT_EQ(shot->flight, nullptr);
            EXPECT_EQ(ferry->flights[1]->count, 2);
            expect_sound();
        }
        save();
        end_mission(land);
        for (FULL_MOBILE_TYPE* u : {trucks[1], trucks[2]}) {
            u->pilot.pos.x = 120;
            u->pilot.pos.y = 130;
        }
        clock(4, 0);
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(trucks[0]->status, UNIT_DEAD);
        for (const FULL_MOBILE_TYPE* u : {trucks[1], trucks[2]}) {
            EXPECT_EQ(u->status, UNIT_OK);
            EXPECT_EQ(u->mission, -1);
        }
        expect_sound();
    }
}

// The sortie destroyed the strike mission's aircraft (dead in the campaign
// file). A strike mission is never kept in the situation, so no loss of it
// is taken in; the dead aircraft leaves its seat all the same, after a
// period and at a reload at the situation's own clock.
TEST_F(TurnTest, ADeadUnitOfAMissionTheSituationDoesNotListLeavesItsSeat)
{
    for (const bool same_clock : {false, true}) {
        SCOPED_TRACE(same_clock ? "reloaded at the saved clock" : "a period later");
        plan_test::clear_test_plan();
        build();
        flight* f = mission_flight(find_mission(2), 0);
        ASSERT_NE(f, nullptr);
        save();
        FULL_MOBILE_TYPE* shot = f->aircraft[0];
        shot->status = UNIT_DEAD;
        shot->strength = 0;
        if (!same_clock)
            clock(3, 16);
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(shot->mission, -1);
        EXPECT_EQ(shot->flight, nullptr);
        EXPECT_EQ(f->count, 0);
        expect_sound();
    }
}

TEST_F(TurnTest, ReloadWithoutSortieMatchesEverythingAndTakesNothingIn)
{
    save();
    write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(4, 49, 1, 9, 0)}));
    summary({"Campaign Time is Day 4 at 00:00:00", "COLLISION TIME AT DAY 4 HOUR 7 MIN 50", "TARGET MISSION #0",
             "TARGET: HERCULES", "COLLISION RESULT DEAD"});
    const int before = missions();
    const int boden_supply = boden->supply;
    Sit_updated = 7;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_TRUE(messages.empty());  // the situation's clock is the campaign's: nothing passed over
    EXPECT_EQ(missions(), before);
    EXPECT_EQ(Sit_updated, 7);  // no intake ran
    EXPECT_TRUE(exists("RESULTS.DAT"));
    EXPECT_EQ(boden->supply, boden_supply);  // restored, no rate added
    expect_sound();

    // Reloading again changes nothing more.
    const std::string once = test_support::campaign_dump();
    save();
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(test_support::campaign_dump(), once);
}

TEST_F(TurnTest, PeriodWithSummaryMovesTheMissionsAndMatchesUnmovedTwins)
{
    save();
    clock(3, 16);
    // The sea supply ship was sunk: the simulator marks it dead in the
    // campaign file and reports it.
    sea->groups[0]->units[0]->status = UNIT_DEAD;
    summary({"SORTIE SUMMARY", "Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40",
             "TARGET MISSION #3", "TARGET: SUPPLY SHIP", "COLLISION RESULT DEAD"});
    const int before = missions();
    const int dock_supply = dock->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(Sit_updated, 0);
    // The unmoved twins (the interdiction, the finished sea route) were
    // matched: no mission doubled.
    EXPECT_EQ(missions(), before);
    // No ship survived to unload: the Dock gains only its rate.
    EXPECT_EQ(dock->supply, std::min(dock->max_supply, dock_supply + dock->supply_rate));
    // The ferry flights are a third of the way from (130, 130) at 14:00 to
    // Boden at 20:00.
    for (flight* f : {ferry->flights[0], ferry->flights[1]}) {
        EXPECT_EQ(f->cur_wpt, 1);
        EXPECT_EQ(f->pos.x, 136);
        EXPECT_EQ(f->pos.y, 140);
        EXPECT_EQ(f->end_edit, 3);
    }
    // The trucks are half way from (110, 115) at 12:00 to the Depot at
    // 20:00, and so are their units.
    group* g = land->groups[0];
    EXPECT_EQ(g->cur_wpt, 1);
    EXPECT_EQ(g->pos.x, 115);
    EXPECT_EQ(g->pos.y, 122);
    for (int i = 0; i < g->count; ++i) {
        EXPECT_EQ(g->units[i]->pilot.pos.x, 115);
        EXPECT_EQ(g->units[i]->pilot.pos.y, 122);
    }
    expect_sound();
}

TEST_F(TurnTest, PeriodWithoutSummaryTakesTheBattleResults)
{
    // The trucks unload at the Depot at 12:00, within the period.
    land->groups[0]->wpts[2]->hour = 12;
    land->groups[0]->wpts[1]->hour = 10;
    save();
    clock(3, 16);
    // One truck killed at 10:00; on this road only ground kills count, so
    // the ferry's loss is left aside.
    write_bytes("RESULTS.DAT", results_file(2, 3, 8, {kill(4, 49, 1, 10, 0), kill(0, 14, 0, 10, 0)}));
    const int depot_supply = depot->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(Sit_updated, 1);
    // Two trucks of three survived; from an airfield they carry 25 each.
    EXPECT_EQ(depot->supply,
              std::min(depot->max_supply, depot_supply + 2 * Unit_Supply_Capacity(49) + depot->supply_rate));
    // One period of repair for the town's warehouses (13 periods each).
    EXPECT_EQ(town->strengths[0], 77);
    EXPECT_EQ(town->strengths[1], 7);
    expect_sound();
}

TEST_F(TurnTest, ClockBehindOrDamagedSituationLeavesThePlanAsLoaded)
{
    save();
    // An hour before the situation's clock: the turn is passed over, and
    // the user is told so, with the file and both times.
    clock(3, 7);
    const std::string loaded = test_support::campaign_dump();
    EXPECT_EQ(analyze_situation(0), -1);
    EXPECT_EQ(test_support::campaign_dump(), loaded);
    EXPECT_TRUE(exists("CAMPAIGN.SIT"));
    EXPECT_EQ(Sit, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (std::vector<std::string>{"Turn Passed Over!", "The situation file CAMPAIGN.SIT is later",
                                                     "(DAY 4 HOUR 08:00) than the campaign's",
                                                     "clock (DAY 4 HOUR 07:00). No turn is run:",
                                                     "no sortie results are taken in and no",
                                                     "mission moves on. The next save replaces",
                                                     "the situation file.", "To run that turn, restore the files",
                                                     "saved with it (File, Campaign, Restore",
                                                     "Campaign...) before the next save."}));
    messages.clear();

    clock(3, 16);
    write_bytes("CAMPAIGN.SIT", {1, 0, 0, 0, 8});
    EXPECT_EQ(analyze_situation(0), 0);
    EXPECT_EQ(test_support::campaign_dump(), loaded);
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Sit, nullptr);
}

TEST_F(TurnTest, DestinationLostToTheEnemyTurnsTheTrucksBack)
{
    save();
    clock(3, 16);
    depot->allegiance = 1;
    EXPECT_EQ(analyze_situation(0), 1);
    group* g = land->groups[0];
    ASSERT_EQ(g->wpt_count, 3);
    EXPECT_EQ(g->wpts[2]->x, 100);
    EXPECT_EQ(g->wpts[2]->y, 100);
    EXPECT_EQ(g->wpts[2]->action, ACT_LANDING);
    EXPECT_GT(g->Get_waypoint_time_digital(2), 12 * 3600L);
    // Home before the clock: the trucks stand at home, not past it.
    ASSERT_LT(g->Get_waypoint_time_digital(2), 16 * 3600L);
    EXPECT_EQ(g->cur_wpt, 2);
    EXPECT_EQ(g->pos.x, 100);
    EXPECT_EQ(g->pos.y, 100);
    for (int i = 0; i < g->count; ++i)
        if (g->units[i] != nullptr && g->units[i]->status == UNIT_OK) {
            EXPECT_EQ(g->units[i]->pilot.pos.x, 100);
            EXPECT_EQ(g->units[i]->pilot.pos.y, 100);
        }
    expect_sound();
}

// Boden, where the ferry lands at 20:00, changed sides. A flight still on
// its way is turned back as a group is: its route from its current waypoint
// goes back the way it came and lands at its first waypoint, Kallax.
TEST_F(TurnTest, AFlightBoundForAnAirfieldLostToTheEnemyTurnsBack)
{
    save();
    clock(3, 16);
    boden->allegiance = 1;
    EXPECT_EQ(analyze_situation(0), 1);
    for (flight* f : {ferry->flights[0], ferry->flights[1]}) {
        ASSERT_EQ(f->wpt_count, 3);
        EXPECT_EQ(f->wpts[2]->x, 100);
        EXPECT_EQ(f->wpts[2]->y, 100);
        EXPECT_EQ(f->wpts[2]->action, ACT_LANDING);
        // At cruising speed the way back is over before 16:00: the flight
        // stands at Kallax, not beyond it.
        ASSERT_LE(f->Get_waypoint_time_digital(2), 16 * 3600L);
        EXPECT_EQ(f->cur_wpt, 2);
        EXPECT_EQ(f->pos.x, 100);
        EXPECT_EQ(f->pos.y, 100);
    }
    expect_sound();
}

// The trucks go from Kallax (8:00) by (100, 300) (12:00) to the Depot
// (20:00, unload), their mission ending at day 3, 20:00 (hour 92). The Depot
// changes sides: at 16:00 they turn back at (100, 300), 200 sectors from
// home, and drive the 512 units back at 25 an hour: home at 32:28:48 on
// day 3, absolute hour 104. The convoy stays in the plan and drives on home
// over the turns that follow, and ends only when the way home is over, its
// trucks free at Kallax.
TEST_F(TurnTest, ATurnedBackConvoyDrivesHomeOverTheNextTurnsAndEndsThere)
{
    group* g = turned_back_convoy();
    ASSERT_EQ(g->wpt_count, 3);
    EXPECT_EQ(g->wpts[2]->action, ACT_LANDING);
    EXPECT_EQ(g->Get_waypoint_time_digital(2), 32 * 3600L + 28 * 60 + 48);
    EXPECT_EQ(land->end_hour, 104);
    // 4 of its 20.48 hours home: 300 - 200 x 0.195, cut to 260.
    EXPECT_EQ(g->pos.y, 260);
    expect_sound();

    // Day 4, 0:00 and 8:00: still on its way (its landing at 8:28 lies
    // ahead), each turn nearer home.
    int y = g->pos.y;
    for (int hour : {0, 8}) {
        SCOPED_TRACE(hour);
        save();
        clock(4, hour);
        EXPECT_EQ(analyze_situation(0), 1);
        ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);
        EXPECT_EQ(land->end_hour, 104);
        EXPECT_EQ(g->cur_wpt, 1);
        EXPECT_LT(g->pos.y, y);
        EXPECT_GT(g->pos.y, 100);
        for (int i = 0; i < g->count; ++i)
            EXPECT_EQ(g->units[i]->pilot.pos.y, g->pos.y);
        y = g->pos.y;
        expect_sound();
    }

    // Day 4, 16:00: the way home ended within the period; the convoy has
    // left the plan and its trucks stand free at Kallax.
    save();
    clock(4, 16);
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_LT(table_find(ground_miss, Qty_Gr_Ms, land), 0);
    int home = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49) {
            EXPECT_EQ(u->mission, -1);
            home += u->pilot.pos.x == 100 && u->pilot.pos.y == 100 && u->owning_site == airfield;
        }
    EXPECT_EQ(home, 3);
    expect_sound();
}

// A road network of its own for one test: the given nodes linked in a
// line, every other node far away without links; the built-in network comes
// back at the end.
class RoadLine {
public:
    explicit RoadLine(const std::vector<std::pair<int, int>>& nodes)
    {
        for (int i = 0; i < NUM_ROAD_NODES; ++i) {
            saved_[i] = route[i];
            node_type n;
            n.index = i;
            n.x = 399;
            n.y = 399;
            n.level = 0;
            n.side = 0;
            const int k = static_cast<int>(nodes.size());
            if (i < k) {
                n.x = nodes[static_cast<size_t>(i)].first;
                n.y = nodes[static_cast<size_t>(i)].second;
                int j = 0;
                if (i > 0)
                    n.links[j++] = i - 1;
                if (i + 1 < k)
                    n.links[j++] = i + 1;
            }
            route[i] = n;
        }
        forget_land_mask();
    }
    ~RoadLine()
    {
        for (int i = 0; i < NUM_ROAD_NODES; ++i)
            route[i] = saved_[i];
        forget_land_mask();
    }
    RoadLine(const RoadLine&) = delete;
    RoadLine& operator=(const RoadLine&) = delete;

private:
    node_type saved_[NUM_ROAD_NODES];
};

// The computer's supply planning sends three trucks by road from Kallax to
// a depot 134 sectors south at day 3, 0:00. Its convoy unloads there at
// 13:43 and drives the same road home, where its route ends with no action
// at 28:11 (day 4, 4:11). The turn at day 4, 0:00 finds the unloading
// passed and the day changed: the convoy still moves on and its hours count
// from day 4. The next turn ends it at home, its trucks free at Kallax.
TEST_F(TurnTest, AComputerConvoyOnItsWayHomeCrossesTheDayAndEndsAtHome)
{
    end_mission(land);
    Target_Site* far = site(SITE_TOWN, 0, 100, 234, {{TGT_SMALL_WAREHOUSE, 100}}, 500);
    std::snprintf(far->name, sizeof far->name, "Far Depot");
    const RoadLine road({{101, 101}, {100, 170}, {101, 233}});
    for (int i = 0; i < 3; ++i)
        unit_of(49, 0, airfield);
    airfield->idle_supply_units[MEDIUM_GROUND] = 3;
    reset_zone_array();
    clock(3, 0);
    backdoor |= BACKDOOR_SUPPLY_BUILD;
    ASSERT_EQ(Create_Mission(MEDIUM_GROUND, 0, MT_LAND_SUPPLY, -1, airfield->pos, far->pos, -1, -1, -1, -1, 0), 1);
    backdoor = 0;
    mission* convoy = ground_miss[Qty_Gr_Ms - 1];
    group* g = mission_group(convoy, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->count, 3);
    const std::vector<FULL_MOBILE_TYPE*> trucks(g->units, g->units + 3);
    const int last = g->wpt_count - 1;
    ASSERT_EQ(g->wpts[last]->action, ACT_NONE);
    ASSERT_EQ(g->wpts[last]->x, 100);
    ASSERT_EQ(g->wpts[last]->y, 100);
    const long home = g->Get_waypoint_time_digital(last);
    ASSERT_EQ(home, 28 * 3600L + 11 * 60 + 24);

    // Day 3, 8:00 and 16:00: on its way, then unloaded.
    for (int hour : {8, 16}) {
        save();
        clock(3, hour);
        EXPECT_EQ(analyze_situation(0), 1);
        ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, convoy), 0) << hour;
    }

    // Day 4, 0:00: the day changed after the unloading. The convoy moves on
    // home and its hours now count from day 4.
    const int y = g->pos.y;
    save();
    clock(4, 0);
    EXPECT_EQ(analyze_situation(0), 1);
    ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, convoy), 0);
    EXPECT_EQ(convoy->created_at[0], 4);
    EXPECT_EQ(g->Get_waypoint_time_digital(last), home - 24 * 3600L);
    EXPECT_LT(g->pos.y, y);
    EXPECT_GT(g->pos.y, 100);
    for (FULL_MOBILE_TYPE* u : trucks)
        EXPECT_EQ(u->pilot.pos.y, g->pos.y);
    expect_sound();

    // Day 4, 8:00: home since 4:11, the convoy has ended and its trucks
    // stand free at Kallax.
    save();
    clock(4, 8);
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_LT(table_find(ground_miss, Qty_Gr_Ms, convoy), 0);
    for (const FULL_MOBILE_TYPE* u : trucks) {
        EXPECT_EQ(u->mission, -1);
        EXPECT_EQ(u->status, UNIT_OK);
        EXPECT_EQ(u->pilot.pos.x, 100);
        EXPECT_EQ(u->pilot.pos.y, 100);
        EXPECT_EQ(u->owning_site, airfield);
    }
    expect_sound();
}

// The user set an unloading on a point of the road (110, 115), on no site,
// at 18:00; the convoy unloads at the Depot at 22:00 and its route ends at
// Kallax at 30:00 (day 4, 6:00). The turn at day 4, 0:00 finds both
// unloadings in its period: the first delivers nothing, the Depot gets its
// load, and the convoy moves on with its hours counted from day 4. The next
// turn ends it at Kallax.
TEST_F(TurnTest, AnUnloadingOnNoSiteDeliversNothingAndTheConvoyGoesOn)
{
    group* g = land->groups[0];
    g->wpts[1]->action = ACT_UNLOAD;
    g->wpts[1]->hour = 18;
    g->wpts[2]->hour = 22;
    FULL_WYPT_TYPE home = wp(100, 100, ACT_NONE, 30);
    home.index = 3;
    g->Add_waypoint(home);
    land->end_hour = 102;
    depot->supply = 0;
    clock(3, 16);
    save();
    clock(4, 0);
    EXPECT_EQ(analyze_situation(0), 1);
    // Three trucks out of an airfield carry 25 each.
    EXPECT_EQ(depot->supply, 3 * Unit_Supply_Capacity(49) + depot->supply_rate);
    ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);
    EXPECT_EQ(land->created_at[0], 4);
    ASSERT_EQ(g->wpt_count, 4);
    EXPECT_EQ(g->wpts[3]->hour, 6);
    // A quarter of the way from the Depot (22:00) home to Kallax (6:00).
    EXPECT_EQ(g->cur_wpt, 2);
    EXPECT_EQ(g->pos.x, 115);
    EXPECT_EQ(g->pos.y, 122);
    for (int i = 0; i < g->count; ++i)
        EXPECT_EQ(g->units[i]->pilot.pos.y, 122);
    expect_sound();

    save();
    clock(4, 8);
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_LT(table_find(ground_miss, Qty_Gr_Ms, land), 0);
    int home_free = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49) {
            EXPECT_EQ(u->mission, -1);
            home_free += u->pilot.pos.x == 100 && u->pilot.pos.y == 100 && u->owning_site == airfield;
        }
    EXPECT_EQ(home_free, 3);
    expect_sound();
}

// As above, but Kallax too changes sides while the trucks are on their way
// home: they do not drive on into it; they stand where the last turn left
// them, their hours counted from the new day as every carried route's.
TEST_F(TurnTest, AConvoyOnItsWayHomeStopsShortOfAHomeLostToTheEnemy)
{
    group* g = turned_back_convoy();
    ASSERT_EQ(g->wpts[2]->action, ACT_LANDING);
    const int y = g->pos.y;
    expect_sound();

    save();
    clock(4, 8);
    airfield->allegiance = 1;
    EXPECT_EQ(analyze_situation(0), 1);
    ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);
    EXPECT_EQ(g->pos.y, y);
    for (int i = 0; i < g->count; ++i)
        EXPECT_EQ(g->units[i]->pilot.pos.y, y);
    EXPECT_EQ(land->created_at[0], 4);
    EXPECT_EQ(g->Get_waypoint_time_digital(2), 8 * 3600L + 28 * 60 + 48);
    expect_sound();
}

// The ferry's route was over (it landed at Boden at 20:00) when the turn
// finds Boden on the other side: its aircraft are neither homed nor placed
// there.
TEST_F(TurnTest, NoUnitIsHomedAtAnAirfieldOfAnotherSide)
{
    save();
    clock(4, 0);
    boden->allegiance = 1;
    EXPECT_EQ(analyze_situation(0), 1);
    for (flight* f : {ferry->flights[0], ferry->flights[1]})
        for (int i = 0; i < f->count; ++i) {
            EXPECT_NE(f->aircraft[i]->home_site, static_cast<int8_t>(boden->site_id));
            EXPECT_FALSE(f->aircraft[i]->pilot.pos.x == boden->pos.x && f->aircraft[i]->pilot.pos.y == boden->pos.y);
        }
    expect_sound();
}

// The interdiction mission's route is over by 11:00 (hour 83); the turn at
// 16:00 advances it and ends it. Its aircraft, whose home the load cleared
// at its launch, is free and homed at the airfield of its side where it
// stands, so that the airfield allocates it again; standing at an airfield
// of another side, or in the open, it is homed nowhere, and one that kept a
// home keeps it.
TEST_F(TurnTest, AnInterdictionEndedByTheTurnLeavesItsAircraftHomedWhereTheyStand)
{
    struct Case {
        const char* what;
        int x, y;
        bool homed_at_boden;
        int expected;  // 0 Kallax, 1 Boden, -1 none
    };
    const Case cases[] = {
        {"at Kallax", 100, 100, false, 0},
        {"at an airfield of the enemy", 300, 300, false, -1},
        {"in the open", 180, 190, false, -1},
        {"at Kallax, homed at Boden", 100, 100, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        site(SITE_AIRFIELD, 1, 300, 300, {{TGT_RUNWAY, 100}}, 1000);
        bai->end_hour = 83;
        FULL_MOBILE_TYPE* u = bai->flights[0]->aircraft[0];
        ASSERT_NE(u, nullptr);
        u->pilot.pos.x = c.x;
        u->pilot.pos.y = c.y;
        u->home_site = static_cast<int8_t>(c.homed_at_boden ? boden->site_id : -1);
        save();
        clock(3, 16);
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_LT(table_find(plane_miss, Qty_Pl_Ms, bai), 0);
        EXPECT_EQ(u->mission, -1);
        EXPECT_EQ(u->pilot.pos.x, c.x);
        const int home = c.expected == 0 ? airfield->site_id : c.expected == 1 ? boden->site_id : -1;
        EXPECT_EQ(u->home_site, static_cast<int8_t>(home));
        expect_sound();
        if (c.expected != 0)
            continue;
        int seat = 0, type = -1, count = 1;
        long time = 9 * 3600L, range = 0;
        ASSERT_EQ(static_cast<base*>(airfield)->Get_AC(4, TASK_STRIKE, 7, 0, &seat, &type, &count, &time, nullptr,
                                                       &range),
                  1);
        EXPECT_EQ(u->mission, 7);
    }
}

TEST_F(TurnTest, AMissionAcrossMidnightKeepsItsDayOverTwoTurns)
{
    // The ferry takes off at 20:00 and lands at Boden at 02:00 next day.
    for (flight* f : {ferry->flights[0], ferry->flights[1]}) {
        set_wp(f->wpts[0], 100, 100, 20);
        set_wp(f->wpts[1], 130, 130, 22);
        set_wp(f->wpts[2], 150, 160, 26);
        f->cur_wpt = 0;
    }
    ferry->end_hour = 120;
    clock(3, 16);
    save();
    clock(4, 0);
    EXPECT_EQ(analyze_situation(0), 1);
    flight* f = ferry->flights[0];
    EXPECT_EQ(f->wpts[0]->hour, -4);
    EXPECT_EQ(f->wpts[2]->hour, 2);
    EXPECT_EQ(f->cur_wpt, 1);
    EXPECT_EQ(ferry->created_at[0], 4);

    // The next turn finds the landing at Boden within its period and
    // delivers the ferried aircraft's supply there.
    save();
    clock(4, 8);
    const int boden_supply = boden->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(boden->supply, std::min(boden->max_supply, boden_supply + 4 * Unit_Supply_Capacity(14) +
                                                             boden->supply_rate));
    // Landed, the ferry has ended: its aircraft are free at Boden, homed
    // there.
    EXPECT_LT(table_find(plane_miss, Qty_Pl_Ms, ferry), 0);
    int at_boden = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 14) {
            EXPECT_EQ(u->mission, -1);
            at_boden += u->pilot.pos.x == 150 && u->pilot.pos.y == 160 && u->home_site == boden->site_id;
        }
    EXPECT_EQ(at_boden, 4);
    expect_sound();
}

TEST_F(TurnTest, AnUnloadAtTheClockHourIsDeliveredOnceInTheNextTurn)
{
    // The trucks reach the Depot at 16:00, the end of the first period, and
    // their route ends there.
    group* g = land->groups[0];
    g->wpts[2]->hour = 16;
    land->end_hour = 88;
    save();
    clock(3, 16);
    const int before = depot->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(depot->supply, std::min(depot->max_supply, before + depot->supply_rate));
    ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);

    save();
    clock(4, 0);
    const int next = depot->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    // Three trucks out of an airfield carry 25 each.
    EXPECT_EQ(depot->supply, std::min(depot->max_supply, next + 3 * Unit_Supply_Capacity(49) + depot->supply_rate));
    // Its route over, the convoy has left the plan; its trucks stand free at
    // the Depot.
    EXPECT_LT(table_find(ground_miss, Qty_Gr_Ms, land), 0);
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49) {
            EXPECT_EQ(u->mission, -1);
            EXPECT_EQ(u->pilot.pos.x, 120);
            EXPECT_EQ(u->pilot.pos.y, 130);
        }

    save();
    clock(4, 8);
    const int last = depot->supply;
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(depot->supply, std::min(depot->max_supply, last + depot->supply_rate));
    expect_sound();
}

// The trucks arrive at the Depot at 6:00 and leave at 10:00, two unloading
// waypoints there, and drive home to Kallax by 16:00. Their load is handed
// over once, at the first unloading that a turn delivers: at 6:00 when the
// turn of the period 0:00 to 8:00 ran from a situation; else (the campaign's
// clock began at 8:00, or that period was loaded without a situation) at
// 10:00 in the next period. A reload without a sortie, whose mission file
// keeps no mark of the delivery, does not make the second deliver. The mark
// is not the views' selection flag: the delivered waypoint is not shown
// selected, and one selected when saved is not taken as delivered.
TEST_F(TurnTest, ATrucksLoadIsHandedOverAtTheFirstUnloadingATurnDelivers)
{
    struct Case {
        const char* what;
        bool first_turn;  // the period 0:00 to 8:00 is run from a situation
        bool situation;   // and, if not, loaded without one (else before the first clock)
        bool reload;      // loaded again at 8:00 from the files
        bool selected;    // the first unloading selected in a view when saved at 8:00
    };
    for (const Case& c : {Case{"before the campaign's first clock", false, false, false, false},
                          Case{"after a load without a situation", false, true, false, false},
                          Case{"the first unloading delivered", true, true, false, false},
                          Case{"the first delivered, then a reload", true, true, true, false},
                          Case{"the first selected, not delivered", false, false, false, true}}) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        build();
        group* g = land->groups[0];
        set_wp(g->wpts[0], 100, 100, 0);
        set_wp(g->wpts[1], 120, 130, 6);
        g->wpts[1]->action = ACT_UNLOAD;
        set_wp(g->wpts[2], 120, 130, 10);
        FULL_WYPT_TYPE home = wp(100, 100, ACT_NONE, 16);
        home.index = 3;
        g->Add_waypoint(home);
        land->start_hour = 72;
        depot->supply = 0;
        depot->max_supply = 5000;
        const int load = 3 * Unit_Supply_Capacity(49);
        if (c.first_turn || c.situation) {
            clock(3, 0);
            save();
        }
        clock(3, 8);
        if (!c.first_turn)
            std::filesystem::remove("CAMPAIGN.SIT");
        const int before = depot->supply;
        EXPECT_EQ(analyze_situation(0), 1);
        if (c.first_turn) {
            EXPECT_EQ(depot->supply, before + load + depot->supply_rate);
        }
        EXPECT_EQ(g->wpts[1]->load_handed_over, c.first_turn);
        EXPECT_EQ(g->wpts[1]->reserved1, 0);
        if (c.selected)
            g->wpts[1]->reserved1 = 1;
        save();
        if (c.reload) {
            // What a load of the mission file leaves.
            for (FULL_WYPT_TYPE* w : g->wpts)
                if (w != nullptr)
                    w->load_handed_over = false;
            EXPECT_EQ(analyze_situation(0), 1);
            EXPECT_TRUE(g->wpts[1]->load_handed_over);
            EXPECT_EQ(g->wpts[1]->reserved1, 0);
            save();
        }
        clock(3, 16);
        const int next = depot->supply;
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(depot->supply, next + (c.first_turn ? 0 : load) + depot->supply_rate);
        ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);
        expect_sound();
    }
}

// The two files disagree on an hour of a carried route (the mission file's
// or the situation's), or the situation's clock was set to the campaign's
// after a sortie moved the missions: each saved mission still finds the live
// mission its own ship or trucks serve on (the trucks, which have no names,
// by their place in the pool). One mission each is kept and none is made
// from free units; after a period the route takes the situation's hours.
TEST_F(TurnTest, ASavedMissionFindsTheMissionItsUnitsServeOnWhateverTheFilesSayOfItsHours)
{
    struct Case {
        const char* what;
        bool in_situation;  // the situation's hour differs, else the plan's
        bool same_clock;
    };
    const Case cases[] = {
        {"an hour of the mission file", false, false},
        {"an hour of the situation", true, false},
        {"the situation's clock at the campaign's after the sortie", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        build();
        // A spare ship and spare trucks at the places of the saved ones.
        unit_of(36, 0, port);
        for (int i = 0; i < 3; ++i)
            unit_of(49, 0, airfield);
        group* ship = sea->groups[0];
        group* trucks = land->groups[0];
        sea->created_at[0] = 3;
        land->created_at[0] = 3;
        const std::vector<FULL_MOBILE_TYPE*> crews = {ship->units[0], trucks->units[0], trucks->units[1],
                                                      trucks->units[2]};
        auto serving = [] {
            int n = 0;
            for (int i = 0; i < Num_Mobiles; ++i)
                n += Mobile[i]->mission != -1 && Mobile[i]->status == UNIT_OK;
            return n;
        };
        const int missions_before = missions();
        const int ships_before = Qty_Sh_Ms;
        const int serving_before = serving();
        if (c.in_situation) {
            ship->wpts[0]->hour = -1;
            trucks->wpts[1]->hour = 13;
        }
        save();
        ship->wpts[0]->hour = c.in_situation ? 8 : -1;
        trucks->wpts[1]->hour = c.in_situation ? 12 : 13;
        if (c.same_clock) {
            // The sortie moved them along their routes.
            ship->pos.x = 55;
            ship->pos.y = 70;
            trucks->pos.x = 105;
            trucks->pos.y = 107;
            trucks->cur_wpt = 0;
        } else {
            clock(3, 16);
        }
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(missions(), missions_before);
        EXPECT_EQ(Qty_Sh_Ms, ships_before);
        EXPECT_EQ(serving(), serving_before);
        ASSERT_GE(table_find(ship_miss, Qty_Sh_Ms, sea), 0);
        ASSERT_GE(table_find(ground_miss, Qty_Gr_Ms, land), 0);
        EXPECT_EQ(ship->units[0], crews[0]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(trucks->units[i], crews[1 + i]);
        if (!c.same_clock) {
            EXPECT_EQ(ship->wpts[0]->hour, c.in_situation ? -1 : 8);
            EXPECT_EQ(trucks->wpts[1]->hour, c.in_situation ? 13 : 12);
        }
        expect_sound();
    }
}

// A saved mission whose units serve on a live mission that cannot be its
// twin (the mission file made it of another kind) is neither matched nor
// made again from free units.
TEST_F(TurnTest, NoSecondMissionIsMadeForUnitsThatServeOnAnother)
{
    for (bool ferry_kind : {true, false}) {
        SCOPED_TRACE(ferry_kind ? "another mission type" : "another task");
        plan_test::clear_test_plan();
        build();
        unit_of(36, 0, port);  // a spare ship
        save();
        if (ferry_kind)
            sea->mis_type = MT_FERRY;
        else
            sea->groups[0]->task = TASK_STRIKE;
        const int missions_before = missions();
        clock(3, 16);
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(missions(), missions_before);
        EXPECT_EQ(Qty_Sh_Ms, 1);
        for (int i = 0; i < Num_Mobiles; ++i) {
            if (Mobile[i]->type == 36) {
                EXPECT_EQ(Mobile[i]->mission == -1, Mobile[i] != sea->groups[0]->units[0]);
            }
        }
        expect_sound();
    }
}

// The sortie hands back the sea convoy as a ferry, or the convoy's trucks
// with another task, so the saved mission's units serve on a live mission
// that is not its twin; the summary or the battle results report one of
// its units destroyed.
// Whether the saved mission is still under way or ended by the clock, the
// loss falls on its own unit (a ship by its name, a truck by its place in
// the pool) where it serves, also when that was its only unit: it dies and
// leaves its seat, no other unit dies, and no mission is built for the
// saved one.
TEST_F(TurnTest, AHeldMissionsLossFallsOnItsOwnUnitWhereItServes)
{
    struct Case {
        const char* what;
        bool trucks;
        bool ended;
        bool alone = false;  // the mission's one unit is the one destroyed
    };
    const Case cases[] = {
        {"a ship, under way", false, false},
        {"a ship, ended", false, true},
        {"a ship alone, under way", false, false, true},
        {"a ship alone, ended", false, true, true},
        {"a truck, under way", true, false},
        {"a truck, ended", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        mission* held = c.trucks ? static_cast<mission*>(land) : sea;
        group* g = mission_group(held, 0);
        if (!c.trucks && !c.alone) {
            crew(sea, 0, 36, 1, 50, 60)[0]->seat = 1;
            g->count = 2;
            link_crews();
        }
        const std::vector<FULL_MOBILE_TYPE*> units(g->units, g->units + g->count);
        if (c.ended)
            held->end_hour = 85;  // before 16:00 (hour 88)
        save();
        if (c.trucks)
            g->task = TASK_STRIKE;
        else
            sea->mis_type = MT_FERRY;
        clock(3, 16);
        const int type = c.trucks ? 49 : 36;
        // The battle results tell of vehicles only; a ship's loss comes in
        // the summary.
        if (c.trucks)
            write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(held->number, type, held->medium, 10, 0)}));
        else
            summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40",
                     "TARGET MISSION #3", "TARGET: SUPPLY SHIP", "COLLISION RESULT DEAD"});
        const int number = held->number;
        const int missions_before = missions();
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(Sit_updated, c.trucks ? 1 : 0);
        EXPECT_EQ(missions(), missions_before);  // none built for the saved one
        EXPECT_EQ(units[0]->status, UNIT_DEAD);
        EXPECT_EQ(units[0]->mission, -1);
        EXPECT_EQ(units[0]->group, nullptr);
        EXPECT_EQ(g->count, static_cast<int>(units.size()) - 1);
        for (size_t i = 1; i < units.size(); ++i) {
            EXPECT_EQ(units[i]->status, UNIT_OK);
            EXPECT_EQ(units[i]->mission, number);
            EXPECT_EQ(g->units[i - 1], units[i]);
        }
        int dead = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            dead += Mobile[i]->type == type && Mobile[i]->status == UNIT_DEAD;
        EXPECT_EQ(dead, 1);
        expect_sound();
    }
}

TEST_F(TurnTest, AFinishedMissionEndsItsOwnTwinWhetherTheSortieHandsItBackOrNot)
{
    auto run = [this](bool handed_back) {
        // The trucks unload at the Depot at 11:00, the end of their route.
        group* g = land->groups[0];
        g->wpts[1]->hour = 10;
        g->wpts[2]->hour = 11;
        land->end_hour = 83;
        // A second convoy of the side, on a route of other waypoints.
        auto* other = group_mission<ground_mission>(5, 1, ground_miss, Qty_Gr_Ms);
        other->medium = MEDIUM_GROUND;
        other->mis_type = MT_LAND_SUPPLY;
        other->start_hour = 80;
        other->end_hour = 94;
        ++Num_Missions;
        group* og = other->groups[0];
        og->unit_type = 49;
        og->count = 2;
        og->task = TASK_SUPPLY;
        route(og, {wp(100, 100, 0, 8), wp(120, 130, 9, 22)});
        crew(other, 0, 49, 2, 100, 100);
        link_crews();
        save();
        // The sortie drops the second convoy from its files (its units stay
        // where they were); the first, whose route is over, it hands back or
        // drops as well.
        end_mission(other);
        if (!handed_back)
            end_mission(land);
        clock(3, 16);
        EXPECT_EQ(analyze_situation(0), 1);
        // Which site owns a unit is not kept in the files (the load works it
        // out afresh): the plan compared is the plan as saved.
        return std::regex_replace(test_support::campaign_dump(), std::regex(" owner=-?[0-9]+"), "");
    };
    const std::string back = run(true);
    // The finished convoy has gone; the second is built anew on its own
    // route, not on the first one's twin.
    ASSERT_EQ(Qty_Gr_Ms, 1);
    group* g = ground_miss[0]->groups[0];
    ASSERT_EQ(g->wpt_count, 2);
    EXPECT_EQ(g->wpts[1]->hour, 22);
    EXPECT_EQ(g->count, 2);
    int free_at_depot = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49 && u->mission == -1)
            free_at_depot += u->pilot.pos.x == 120 && u->pilot.pos.y == 130;
    EXPECT_EQ(free_at_depot, 3);
    expect_sound();

    TearDown();
    SetUp();
    EXPECT_EQ(run(false), back);
}

// The convoy's three trucks unload at the Depot within the period; the
// sortie killed some of them, dead in the campaign file, and the summary
// reports some of those by mission and type (or none, maybe with a kill of
// another mission). Whichever trucks they
// were, those alive hand over their load and stand at the Depot when the
// route is over, and no dead truck is placed there.
TEST_F(TurnTest, TheDepotGetsTheSameWhicheverTruckOfTheConvoyWasKilled)
{
    struct killing {
        std::vector<int> killed;
        int reported;
        bool elsewhere = false;
    };
    for (const killing& c : {killing{{0}, 1}, killing{{1}, 1}, killing{{2}, 1}, killing{{1}, 0},
                             killing{{0, 2}, 1}, killing{{1, 2}, 1}, killing{{1, 2}, 2}, killing{{2}, 0},
                             killing{{1}, 0, true}, killing{{0, 2}, 0, true}}) {
        std::string trace = "reported " + std::to_string(c.reported) + (c.elsewhere ? " and elsewhere" : "") + ", killed";
        for (int k : c.killed)
            trace += " " + std::to_string(k);
        SCOPED_TRACE(trace);
        TearDown();
        SetUp();
        group* g = land->groups[0];
        g->wpts[1]->hour = 10;
        g->wpts[2]->hour = 11;
        land->end_hour = 83;
        depot->supply = 0;
        depot->max_supply = 5000;
        save();
        std::vector<FULL_MOBILE_TYPE*> lost;
        for (int k : c.killed) {
            lost.push_back(g->units[k]);
            g->units[k]->status = UNIT_DEAD;
            g->units[k]->strength = 0;
        }
        clock(3, 16);
        std::vector<std::string> lines = {"Campaign Time is Day 4 at 08:00:00"};
        for (int i = 0; i < c.reported; ++i)
            lines.insert(lines.end(), {"COLLISION TIME AT DAY 4 HOUR 15 MIN 40", "TARGET MISSION #4", "TARGET: BEDFORD",
                                       "COLLISION RESULT DEAD"});
        if (c.elsewhere)
            lines.insert(lines.end(), {"COLLISION TIME AT DAY 4 HOUR 15 MIN 40", "TARGET MISSION #0", "TARGET: HERCULES",
                                       "COLLISION RESULT DEAD"});
        summary(lines);
        EXPECT_EQ(analyze_situation(0), 1);
        // A summary of no kill leaves the losses to the campaign file and
        // the system's own results.
        EXPECT_EQ(Sit_updated, c.reported > 0 || c.elsewhere ? 0 : 1);
        const int alive = 3 - static_cast<int>(c.killed.size());
        EXPECT_EQ(depot->supply, alive * Unit_Supply_Capacity(49) + depot->supply_rate);
        int alive_at_depot = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49 && u->status != UNIT_DEAD)
                alive_at_depot += u->pilot.pos.x == 120 && u->pilot.pos.y == 130;
        EXPECT_EQ(alive_at_depot, alive);
        for (const FULL_MOBILE_TYPE* u : lost) {
            EXPECT_EQ(u->status, UNIT_DEAD);
            EXPECT_FALSE(u->pilot.pos.x == 120 && u->pilot.pos.y == 130);
        }
        expect_sound();
    }
}

// The supply ship sank in the sortie (dead in the campaign file): its
// mission, on its way to the Dock, stays in the plan until its route ends,
// but from the turn on it holds no incoming-supply slot at the Dock and no
// reservation at either port. The trucks, alive, keep the Depot's slot.
TEST_F(TurnTest, AMissionOfNoLivingUnitHoldsNoSupplySlotNorPortReservation)
{
    group* ship = sea->groups[0];
    group* trucks = land->groups[0];
    mark_dest_site(ship);
    mark_dest_site(trucks);
    ASSERT_EQ(dock->being_supplied(), 1);
    ASSERT_EQ(depot->being_supplied(), 1);
    add_tslot(static_cast<base*>(port), sea->number, 0, 15);
    add_tslot(static_cast<base*>(dock), sea->number, 0, 2);
    // Another mission's reservations at the same ports stay.
    add_tslot(static_cast<base*>(port), land->number, 0, 16);
    add_tslot(static_cast<base*>(dock), land->number, 0, 3);
    save();
    ship->units[0]->status = UNIT_DEAD;
    ship->units[0]->strength = 0;
    clock(3, 16);
    EXPECT_EQ(analyze_situation(0), 1);
    ASSERT_GE(table_find(ship_miss, Qty_Sh_Ms, sea), 0);
    EXPECT_EQ(ship->count, 0);
    EXPECT_EQ(dock->being_supplied(), 0);
    EXPECT_EQ(depot->being_supplied(), 1);
    EXPECT_EQ(depot->supply_missions[0], land);
    int held = 0;
    int others = 0;
    for (const Target_Site* s : {port, dock})
        for (int i = 0; i < static_cast<const base*>(s)->tslot_qty; ++i) {
            held += static_cast<const base*>(s)->tslots[i]->mission == sea->number;
            others += static_cast<const base*>(s)->tslots[i]->mission == land->number;
        }
    EXPECT_EQ(held, 0);
    EXPECT_EQ(others, 2);
    expect_sound();
}

// A second convoy is on its way to the needy Depot beside the trucks, so
// the Depot expects two supply missions; the sortie destroyed all of its
// trucks. It brings nothing, so in the same turn the computer sends the
// Depot a new convoy from the Dock's free trucks: the dead convoy lets go of
// its slot before the supply missions are drawn up, with a situation to
// take in and without one.
TEST_F(TurnTest, ADepotAwaitingAConvoyOfNoLivingTruckGetsAnotherConvoyInTheSameTurn)
{
    for (const bool with_situation : {true, false}) {
        SCOPED_TRACE(with_situation ? "a period later" : "a load without a situation");
        TearDown();
        SetUp();
        ground_mission* dead = group_mission<ground_mission>(5, 1, ground_miss, Qty_Gr_Ms);
        dead->medium = MEDIUM_GROUND;
        dead->mis_type = MT_LAND_SUPPLY;
        dead->start_hour = 80;
        dead->end_hour = 110;
        group* g = dead->groups[0];
        g->unit_type = 49;
        g->count = 2;
        g->task = TASK_SUPPLY;
        route(g, {wp(100, 100, 0, 8), wp(110, 115, 0, 12), wp(120, 130, 9, 20)});
        const std::vector<FULL_MOBILE_TYPE*> trucks = crew(dead, 0, 49, 2, 100, 100);
        Num_Missions = 6;
        link_crews();
        mark_dest_site(land->groups[0]);
        mark_dest_site(g);
        depot->supply = 0;
        for (int i = 0; i < 2; ++i)
            unit_of(49, 0, dock);
        ASSERT_EQ(depot->being_supplied(), 2);
        if (with_situation) {
            save();
            clock(3, 16);
        }
        for (FULL_MOBILE_TYPE* u : trucks) {
            u->status = UNIT_DEAD;
            u->strength = 0;
        }
        EXPECT_EQ(analyze_situation(0), 1);
        // The Depot awaits the trucks and a new convoy, not the dead one.
        std::vector<const mission*> awaited;
        for (const mission* m : depot->supply_missions)
            if (m != nullptr)
                awaited.push_back(m);
        ASSERT_EQ(awaited.size(), 2u);
        EXPECT_NE(std::find(awaited.begin(), awaited.end(), land), awaited.end());
        EXPECT_EQ(std::find(awaited.begin(), awaited.end(), dead), awaited.end());
        const mission* fresh = awaited[0] == land ? awaited[1] : awaited[0];
        EXPECT_EQ(fresh->mis_type, MT_LAND_SUPPLY);
        EXPECT_EQ(fresh->medium, MEDIUM_GROUND);
        EXPECT_EQ(Qty_Gr_Ms, 3);
        EXPECT_EQ(depot->being_supplied(), 2);
        expect_sound();
    }
}

// The trucks unload at the Depot at 11:00, the end of their route, so their
// mission ends within the period; one of the three is destroyed at 10:00,
// told by the battle results or by the summary. Whether the sortie hands
// the finished mission back or drops it, the destroyed truck dies in the
// pool and only the two living ones are placed at the Depot.
TEST_F(TurnTest, ATruckDestroyedOnAMissionEndingInThePeriodStaysDestroyed)
{
    for (const bool summary_road : {false, true})
        for (const bool handed_back : {true, false}) {
            SCOPED_TRACE(std::string(summary_road ? "summary" : "battle results") +
                         (handed_back ? ", handed back" : ", dropped"));
            TearDown();
            SetUp();
            group* g = land->groups[0];
            g->wpts[1]->hour = 10;
            g->wpts[2]->hour = 11;
            land->end_hour = 83;
            save();
            FULL_MOBILE_TYPE* lost = g->units[0];
            if (!handed_back)
                end_mission(land);
            clock(3, 16);
            // The simulator marks the truck it reports dead in the campaign
            // file as well; the battle results are the program's own.
            if (summary_road) {
                lost->status = UNIT_DEAD;
                lost->strength = 0;
                summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40",
                         "TARGET MISSION #4", "TARGET: BEDFORD", "COLLISION RESULT DEAD"});
            }
            else
                write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(4, 49, 1, 10, 0)}));
            EXPECT_EQ(analyze_situation(0), 1);
            EXPECT_EQ(Sit_updated, summary_road ? 0 : 1);
            EXPECT_EQ(Qty_Gr_Ms, 0);
            int dead = 0, at_depot = 0;
            for (int i = 0; i < Num_Mobiles; ++i)
                if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 49) {
                    EXPECT_EQ(u->mission, -1);
                    dead += u->status == UNIT_DEAD;
                    at_depot += u->pilot.pos.x == 120 && u->pilot.pos.y == 130;
                    if (u->status == UNIT_DEAD) {
                        EXPECT_EQ(u->strength, 0);
                        EXPECT_FALSE(u->pilot.pos.x == 120 && u->pilot.pos.y == 130);
                    }
                }
            EXPECT_EQ(dead, 1);
            EXPECT_EQ(at_depot, 2);
            expect_sound();
        }
}

// The sortie dropped the finished convoy and left its three trucks at the
// Depot, its route's end, away from the place the situation saved (or, as
// another sortie might, where they stood when saved, a place that shares a
// sector coordinate with the route's end); the program's own battle results
// destroyed one of them: it dies there, and the survivors are placed at the
// Depot. A free truck that stood at the saved place since the save, never
// on the convoy, lives there, free: it is no survivor to place; so does one
// that stood at the Depot itself, ahead of the convoy's trucks in the pool
// (a depot's own free trucks).
TEST_F(TurnTest, ATruckDestroyedOnADroppedMissionDiesWhereItsRouteEnded)
{
    struct Case {
        const char* what;
        int x, y;  // where the trucks stood at the save
        bool left_at_end;
        bool spare_first;  // the free truck at the Depot, first in the pool
    };
    const Case cases[] = {
        {"left at the route's end", 100, 100, true, false},
        {"left where saved, in the end's column", 120, 100, false, false},
        {"left where saved, in the end's row", 100, 130, false, false},
        {"left at the route's end, a free truck there first", 100, 100, true, true},
        {"left where saved, a free truck at the end first", 120, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        build();
        group* g = land->groups[0];
        g->wpts[1]->hour = 10;
        g->wpts[2]->hour = 11;
        land->end_hour = 83;
        std::vector<FULL_MOBILE_TYPE*> trucks(g->units, g->units + g->count);
        ASSERT_EQ(trucks.size(), 3u);
        FULL_MOBILE_TYPE* spare = unit_of(49, 0, airfield);
        if (c.spare_first) {
            // The convoy's first truck leaves it, and the truck made now
            // takes its seat: the free one stands before every truck of the
            // convoy in the pool.
            std::swap(spare, trucks[0]);
            FULL_MOBILE_TYPE* seated = trucks[0];
            seated->mission = spare->mission;
            seated->index = spare->index;
            seated->seat = spare->seat;
            seated->group = g;
            g->units[spare->seat] = seated;
            spare->mission = -1;
            spare->index = -1;
            spare->group = nullptr;
            ASSERT_LT(spare->subscript, trucks[1]->subscript);
        }
        auto place = [](FULL_MOBILE_TYPE* u, int x, int y) {
            u->pilot.pos.x = x;
            u->pilot.pos.y = y;
        };
        for (FULL_MOBILE_TYPE* u : trucks)
            place(u, c.x, c.y);
        if (c.spare_first)
            place(spare, 120, 130);
        else
            place(spare, c.x, c.y);
        save();
        end_mission(land);
        if (c.left_at_end)
            for (FULL_MOBILE_TYPE* u : trucks)
                place(u, 120, 130);
        clock(3, 16);
        write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(4, 49, 1, 10, 0)}));
        EXPECT_EQ(analyze_situation(0), 1);
        // The survivors stand free at the Depot; the dead one where it died.
        int dead = 0;
        for (const FULL_MOBILE_TYPE* u : trucks) {
            EXPECT_EQ(u->mission, -1);
            const bool lost = u->status == UNIT_DEAD;
            EXPECT_EQ(u->pilot.pos.x, lost && !c.left_at_end ? c.x : 120);
            EXPECT_EQ(u->pilot.pos.y, lost && !c.left_at_end ? c.y : 130);
            dead += lost;
        }
        EXPECT_EQ(dead, 1);
        EXPECT_EQ(spare->status, UNIT_OK);
        EXPECT_EQ(spare->mission, -1);
        EXPECT_EQ(spare->pilot.pos.x, c.spare_first ? 120 : c.x);
        EXPECT_EQ(spare->pilot.pos.y, c.spare_first ? 130 : c.y);
        expect_sound();
    }
}

// A unit of a mission under way is reported destroyed; the sortie hands the
// mission back, or drops it and leaves its units free where they stood. The
// turn builds a dropped mission again with the reported seat empty, and the
// loss falls on the record's own unit: one unit dies, never none and never
// a second. The battle results name a truck; the summary names a type, its
// kill falling on the first record of it: an aircraft the campaign file left
// alive dies by its record, while a truck the simulator marked dead in the
// campaign file is the loss itself (which record stands for it cannot be
// told), so no other truck dies for it.
TEST_F(TurnTest, AUnitDestroyedOnAMissionDroppedUnderWayDiesOnce)
{
    enum class Told { battle_results, summary_truck, summary_aircraft };
    struct Case {
        const char* what;
        Told told;
        bool dropped;
    };
    const Case cases[] = {
        {"a truck in the battle results, handed back", Told::battle_results, false},
        {"a truck in the battle results, dropped", Told::battle_results, true},
        {"a truck in the summary and the campaign file, dropped", Told::summary_truck, true},
        {"an aircraft in the summary, dropped", Told::summary_aircraft, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        build();
        save();
        const bool aircraft = c.told == Told::summary_aircraft;
        mission* hit = aircraft ? static_cast<mission*>(ferry) : land;
        std::vector<FULL_MOBILE_TYPE*> units;
        if (aircraft)
            for (flight* f : {ferry->flights[0], ferry->flights[1]})
                units.insert(units.end(), f->aircraft, f->aircraft + f->count);
        else
            units.assign(land->groups[0]->units, land->groups[0]->units + 3);
        const int number = hit->number;
        if (c.dropped)
            end_mission(hit);
        clock(3, 16);
        FULL_MOBILE_TYPE* expected = units[0];
        switch (c.told) {
        case Told::battle_results:
            write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(number, 49, MEDIUM_GROUND, 10, 0)}));
            break;
        case Told::summary_truck:
            expected = units[1];
            expected->status = UNIT_DEAD;
            expected->strength = 0;
            summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40",
                     "TARGET MISSION #" + std::to_string(number), "TARGET: BEDFORD", "COLLISION RESULT DEAD"});
            break;
        case Told::summary_aircraft:
            summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40",
                     "TARGET MISSION #" + std::to_string(number), "TARGET: HERCULES", "COLLISION RESULT DEAD"});
            break;
        }
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(Sit_updated, c.told == Told::battle_results ? 1 : 0);
        for (const FULL_MOBILE_TYPE* u : units) {
            EXPECT_EQ(u->status, u == expected ? UNIT_DEAD : UNIT_OK);
            if (u == expected) {
                EXPECT_EQ(u->strength, 0);
                EXPECT_EQ(u->mission, -1);
            }
        }
        ASSERT_EQ(missions(), 5);
        messages.clear();
        expect_sound();
    }
}

// The ferry lands at Boden at 12:00, within the period, and the sortie drops
// it; its summary reports one of its aircraft destroyed (the campaign file
// leaves it alive), which the sortie sent home to Kallax: neither the
// route's end nor the place the situation saved. It is found by its name
// there and dies; the others land at Boden.
TEST_F(TurnTest, AFerryAircraftDestroyedAndSentHomeElsewhereIsFoundByItsName)
{
    for (flight* f : {ferry->flights[0], ferry->flights[1]}) {
        set_wp(f->wpts[1], 130, 130, 10);
        set_wp(f->wpts[2], 150, 160, 12);
    }
    ferry->end_hour = 83;
    std::vector<FULL_MOBILE_TYPE*> aircraft;
    for (flight* f : {ferry->flights[0], ferry->flights[1]})
        aircraft.insert(aircraft.end(), f->aircraft, f->aircraft + f->count);
    ASSERT_EQ(aircraft.size(), 4u);
    save();
    end_mission(ferry);
    // The summary names the type; the first record of it takes the loss,
    // the record of the ferry's first aircraft.
    FULL_MOBILE_TYPE* lost = aircraft[0];
    lost->pilot.pos.x = 100;
    lost->pilot.pos.y = 100;
    clock(3, 16);
    summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40", "TARGET MISSION #0",
             "TARGET: HERCULES", "COLLISION RESULT DEAD"});
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(lost->status, UNIT_DEAD);
    EXPECT_EQ(lost->strength, 0);
    EXPECT_EQ(lost->mission, -1);
    EXPECT_EQ(lost->pilot.pos.x, 100);
    EXPECT_EQ(lost->pilot.pos.y, 100);
    for (size_t i = 1; i < aircraft.size(); ++i) {
        EXPECT_EQ(aircraft[i]->status, UNIT_OK);
        EXPECT_EQ(aircraft[i]->pilot.pos.x, 150);
        EXPECT_EQ(aircraft[i]->pilot.pos.y, 160);
    }
    expect_sound();
}

// A damaged situation lists the trucks' mission twice: under its own number
// (its records went with the first listing), or as a copy under another
// number, with copies of its unit records or with none; or three times, two
// copies without records; or its copy without records comes first. The
// convoy's own listing finds its twin (or, dropped by the sortie, builds it
// again from its own trucks), or ends it with its route; the copies are
// passed over: no second convoy is built, of free trucks or of nobody, the
// Depot takes the convoy's load once, the turn goes on and the user is told
// which mission was listed again, and how many times.
TEST_F(TurnTest, ASituationListingOneMissionTwiceKeepsOneMission)
{
    struct Case {
        const char* name;
        int number;  // the copies' number; -1 the convoy's own
        bool records;
        int copies;
        bool first;  // the copy listed before the convoy
    };
    for (const Case& c : {Case{"its own number", -1, false, 1, false},
                          Case{"another number, records copied", 9, true, 1, false},
                          Case{"another number, no records", 9, false, 1, false},
                          Case{"two copies, no records", 9, false, 2, false},
                          Case{"a copy without records listed first", 9, false, 1, true}})
        for (const bool ended : {false, true})
            for (const bool dropped : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (ended ? ", ended" : ", under way") +
                             (dropped ? ", dropped by the sortie" : ", handed back"));
                plan_test::clear_test_plan();
                Global_Mode = 1;  // missions made at the campaign's clock
                build();
                const std::vector<FULL_MOBILE_TYPE*> trucks(land->groups[0]->units, land->groups[0]->units + 3);
                // A free truck beside the convoy, which a copy would draw.
                FULL_MOBILE_TYPE* spare = unit_of(49, 0, airfield);
                // The trucks unload at the Depot at 20:00, within the period,
                // and end there or go on; the Depot has room for two loads.
                land->end_hour = ended ? 92 : 110;
                depot->supply = 0;
                save();
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(read_file_bytes("CAMPAIGN.SIT", bytes));
                situation twice;
                std::string why;
                ASSERT_TRUE(decode_situation(bytes.data(), bytes.size(), twice, why)) << why;
                const int listed = twice.mssn_qty;
                int convoy = -1;
                for (int i = 0; i < listed; ++i)
                    if (twice.mssns[i]->mis_num == land->number)
                        convoy = i;
                ASSERT_GE(convoy, 0);
                for (int k = 0; k < c.copies; ++k) {
                    ASSERT_EQ(twice.add_svd_Missions(*twice.mssns[convoy]), 1);
                    if (c.number != -1)
                        twice.mssns[listed + k]->mis_num = c.number + k;
                }
                ASSERT_EQ(twice.mssn_qty, listed + c.copies);
                if (c.first)
                    for (int i = listed; i > convoy; --i)
                        std::swap(twice.mssns[i], twice.mssns[i - 1]);
                if (c.records) {
                    const int units = twice.mob_qty;
                    for (int i = 0; i < units; ++i)
                        if (twice.mobs[i]->mission == land->number) {
                            SIT_MOBILE_TYPE r = *twice.mobs[i];
                            r.mission = c.number;
                            ASSERT_EQ(twice.add_mob(r), 1);
                        }
                    ASSERT_EQ(twice.mob_qty, units + 3);
                }
                write_bytes("CAMPAIGN.SIT", encode_situation(twice));
                const int pool = Num_Mobiles;
                const int depot_supply = depot->supply;
                const std::string number = std::to_string(land->number + 1);
                if (dropped)
                    end_mission(land);
                clock(3, 22);
                EXPECT_EQ(analyze_situation(0), 1);
                if (ended) {
                    EXPECT_EQ(Qty_Gr_Ms, 0);
                    for (const FULL_MOBILE_TYPE* u : trucks) {
                        EXPECT_EQ(u->mission, -1);
                        EXPECT_EQ(u->status, UNIT_OK);
                    }
                } else {
                    ASSERT_EQ(Qty_Gr_Ms, 1);
                    const group* g = ground_miss[0]->groups[0];
                    ASSERT_EQ(g->count, 3);
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_EQ(g->units[i], trucks[i]);
                        EXPECT_EQ(trucks[i]->mission, ground_miss[0]->number);
                    }
                }
                EXPECT_EQ(spare->mission, -1);
                EXPECT_EQ(Num_Mobiles, pool);
                EXPECT_EQ(depot->supply, depot_supply + 3 * Unit_Supply_Capacity(49) + depot->supply_rate);
                EXPECT_LT(depot->supply + 3 * Unit_Supply_Capacity(49), depot->max_supply);
                ASSERT_EQ(messages.size(), 1u);
                const std::string them = c.copies == 1 ? "it" : "them";
                EXPECT_EQ(messages[0],
                          (std::vector<std::string>{
                              "Missions Passed Over!", "The situation file CAMPAIGN.SIT lists", "copies of missions:",
                              "Saved as mission " + number + ", Nato Supply: " + (c.copies == 1 ? "a copy" : "2 copies"),
                              "The turn passes " + them + " over and runs on;",
                              "the next save leaves " + them + " out. If a", "mission is missing, restore a backup."}));
                messages.clear();
                expect_sound();
            }
}

// The box names at most MISSIONS_NAMED missions, each by the number it was
// saved with (the loaded lists may number it otherwise), with its side,
// kind and copies (or no units); past them it names one fewer and says how
// many more there are.
TEST(MissionsPassedOverBox, NamesEachMissionUpToItsLimitThenHowManyMore)
{
    for (const size_t n : {size_t{1}, MISSIONS_NAMED, MISSIONS_NAMED + 1}) {
        SCOPED_TRACE(n);
        std::vector<passed_over_mission> missions;
        for (size_t i = 0; i < n; ++i)
            missions.push_back({static_cast<int>(i) + 10, static_cast<int>(i % 2), i % 2 == 0 ? MT_LAND_SUPPLY : MT_FERRY,
                                i == 0 ? 1 : 3, i == 1});
        std::vector<std::string> expected{"Missions Passed Over!", "The situation file CAMPAIGN.SIT lists",
                                          n == 1 ? "copies of missions:" : "copies, and missions with no units:",
                                          "Saved as mission 11, Nato Supply: a copy"};
        if (n > 1)
            expected.push_back("Saved as mission 12, Russian Ferry: no units");
        for (size_t i = 2; i < n && i < MISSIONS_NAMED - (n > MISSIONS_NAMED ? 1 : 0); ++i)
            expected.push_back("Saved as mission " + std::to_string(i + 11) + ", " + (i % 2 == 0 ? "Nato Supply" : "Russian Ferry") +
                               ": 3 copies");
        if (n > MISSIONS_NAMED)
            expected.push_back("and 2 more.");
        const std::string them = n == 1 ? "it" : "them";
        expected.insert(expected.end(), {"The turn passes " + them + " over and runs on;",
                                         "the next save leaves " + them + " out. If a",
                                         "mission is missing, restore a backup."});
        EXPECT_EQ(missions_passed_over_lines("CAMPAIGN.SIT", missions), expected);
    }
}

// The supply planner sends two convoys alike but for their numbers from one
// place to one depot, each of its own trucks. The sortie drops both, under
// way or at their route's end, and reports one truck of the second destroyed
// or nothing. Both are carried: no convoy is taken for a copy of the other,
// each keeps its own trucks, and both deliver their loads.
TEST_F(TurnTest, TwoAlikeConvoysOfTheirOwnTrucksAreBothCarried)
{
    for (const bool with_loss : {false, true})
        for (const bool ended : {false, true}) {
            SCOPED_TRACE(std::string(ended ? "ended" : "under way") + (with_loss ? ", a loss" : ", deliveries"));
            plan_test::clear_test_plan();
            Global_Mode = 1;
            build();
            ground_mission* second = group_mission<ground_mission>(5, 1, ground_miss, Qty_Gr_Ms);
            second->medium = MEDIUM_GROUND;
            second->mis_type = MT_LAND_SUPPLY;
            group* g2 = second->groups[0];
            g2->unit_type = 49;
            g2->count = 3;
            g2->task = TASK_SUPPLY;
            route(g2, {wp(100, 100, 0, 8), wp(110, 115, 0, 12), wp(120, 130, 9, 20)});
            crew(second, 0, 49, 3, 100, 100);
            Num_Missions = 6;
            link_crews();
            // Ended by the clock before the unload (a loss at 10:00) or after
            // it (deliveries at 20:00), or still under way.
            land->end_hour = second->end_hour = ended ? (with_loss ? 85 : 92) : 110;
            second->start_hour = land->start_hour;
            depot->supply = 0;
            depot->max_supply = 10 * Unit_Supply_Capacity(49);
            save();
            const std::vector<FULL_MOBILE_TYPE*> trucks(g2->units, g2->units + 3);
            const int number = second->number;
            end_mission(second);
            end_mission(land);
            if (with_loss) {
                clock(3, 16);
                write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(number, 49, MEDIUM_GROUND, 10, 0)}));
            } else {
                clock(3, 22);
            }
            EXPECT_EQ(analyze_situation(0), 1);
            int dead = 0, serving = 0;
            for (const FULL_MOBILE_TYPE* u : trucks) {
                dead += u->status == UNIT_DEAD;
                serving += u->mission != -1;
            }
            EXPECT_EQ(dead, with_loss ? 1 : 0);
            if (!ended) {
                EXPECT_EQ(Qty_Gr_Ms, 2);
                EXPECT_EQ(serving, with_loss ? 2 : 3);
            }
            if (!with_loss) {
                EXPECT_EQ(depot->supply, 6 * Unit_Supply_Capacity(49) + depot->supply_rate);
            }
            EXPECT_TRUE(messages.empty());
            messages.clear();
            expect_sound();
        }
}

// The sea supply mission is listed a second time under another number with
// its ship's record copied: the copy's record names the ship the first
// listing carries, no unit of its own. Whether the sortie hands the mission
// back or drops it, the copy is passed over: one sea mission, of its own
// ship, no ship made for the copy, and the user is told.
TEST_F(TurnTest, ACopyWhoseRecordsNameTheFirstListingsShipIsPassedOver)
{
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped by the sortie" : "handed back");
        plan_test::clear_test_plan();
        Global_Mode = 1;
        build();
        FULL_MOBILE_TYPE* ship = sea->groups[0]->units[0];
        save();
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(read_file_bytes("CAMPAIGN.SIT", bytes));
        situation twice;
        std::string why;
        ASSERT_TRUE(decode_situation(bytes.data(), bytes.size(), twice, why)) << why;
        const int listed = twice.mssn_qty;
        for (int i = 0; i < listed; ++i)
            if (twice.mssns[i]->mis_num == sea->number) {
                ASSERT_EQ(twice.add_svd_Missions(*twice.mssns[i]), 1);
                twice.mssns[listed]->mis_num = 9;
            }
        const int records = twice.mob_qty;
        for (int i = 0; i < records; ++i)
            if (twice.mobs[i]->mission == sea->number) {
                SIT_MOBILE_TYPE r = *twice.mobs[i];
                r.mission = 9;
                ASSERT_EQ(twice.add_mob(r), 1);
            }
        ASSERT_EQ(twice.mob_qty, records + 1);
        write_bytes("CAMPAIGN.SIT", encode_situation(twice));
        const int pool = Num_Mobiles;
        const std::string number = std::to_string(sea->number + 1);
        if (dropped)
            end_mission(sea);
        clock(3, 16);
        EXPECT_EQ(analyze_situation(0), 1);
        ASSERT_EQ(Qty_Sh_Ms, 1);
        EXPECT_EQ(ship_miss[0]->groups[0]->units[0], ship);
        EXPECT_EQ(ship->mission, ship_miss[0]->number);
        EXPECT_EQ(Num_Mobiles, pool);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0][3], "Saved as mission " + number + ", Nato Sea Sply: a copy");
        messages.clear();
        expect_sound();
    }
}

// The sea supply mission's end hour (83) passed before the period's end,
// and the ferry lands at Boden at 12:00, within the period: the first ends
// when it is recreated, the second in the advance. The missions numbered
// above them follow down with their units: the trucks, now mission 2, are
// still moved along their road, and the next turn matches them again.
TEST_F(TurnTest, MissionsEndingInOnePeriodLeaveAndTheOthersFollowDown)
{
    for (flight* f : {ferry->flights[0], ferry->flights[1]}) {
        set_wp(f->wpts[1], 130, 130, 10);
        set_wp(f->wpts[2], 150, 160, 12);
    }
    sea->end_hour = 83;
    save();
    clock(3, 16);
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_LT(table_find(plane_miss, Qty_Pl_Ms, ferry), 0);
    EXPECT_LT(table_find(ship_miss, Qty_Sh_Ms, sea), 0);
    EXPECT_EQ(bai->number, 0);
    EXPECT_EQ(bai->flights[0]->aircraft[0]->mission, 0);
    EXPECT_EQ(land->number, 2);
    group* g = land->groups[0];
    EXPECT_EQ(g->pos.x, 115);  // half way from (110, 115) at 12:00 to the Depot at 20:00
    EXPECT_EQ(g->pos.y, 122);
    for (int i = 0; i < g->count; ++i) {
        EXPECT_EQ(g->units[i]->mission, 2);
        EXPECT_EQ(g->units[i]->pilot.pos.y, 122);
    }
    for (int i = 0; i < Num_Mobiles; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->type == 14) {
            EXPECT_EQ(u->mission, -1);
            EXPECT_EQ(u->pilot.pos.x, 150);
            EXPECT_EQ(u->pilot.pos.y, 160);
        }
    expect_sound();

    const int before = missions();
    save();
    clock(4, 0);
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(missions(), before);
    EXPECT_EQ(land->number, 2);
    expect_sound();
}

// The sea supply mission's escort of two Type 42 sails on with the supply
// ship's mission. Each sortie the simulator sinks one (dead in the campaign
// file) and its summary names the type only, which the intake puts on the
// first living record of the type.
TEST_F(TurnTest, SunkShipsStaySunkAndTheirGroupKeepsOnlyItsLivingUnits)
{
    sea->create_new_group();
    group* escort = sea->groups[1];
    escort->task = TASK_ESCORT;
    escort->unit_type = 38;
    escort->count = 2;
    escort->allegiance = sea->allegiance;
    escort->Airbase_Number = port->site_id;
    route(escort, {wp(50, 60, 0, 8), wp(60, 80, 0, 12), wp(90, 90, 0, 40)});
    const std::vector<FULL_MOBILE_TYPE*> ships = crew(sea, escort->index, 38, 2, 50, 60);
    link_crews();
    auto sortie = [this](FULL_MOBILE_TYPE* sunk, int day, int hour, const char* start, const char* collision) {
        save();
        clock(day, hour);
        sunk->status = UNIT_DEAD;
        sunk->strength = 0;
        summary({"SORTIE SUMMARY", std::string("Campaign Time is ") + start, collision, "TARGET MISSION #3",
                 "TARGET: TYPE 42", "COLLISION RESULT DEAD"});
        EXPECT_EQ(analyze_situation(0), 1);
        EXPECT_EQ(Sit_updated, 0);
    };

    // The second ship is sunk; the first sails on alone in the first seat.
    sortie(ships[1], 3, 16, "Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 15 MIN 40");
    EXPECT_EQ(escort->count, 1);
    EXPECT_EQ(escort->status, STATUS_OK);
    EXPECT_EQ(escort->units[0], ships[0]);
    EXPECT_EQ(escort->units[1], nullptr);
    EXPECT_EQ(ships[0]->status, UNIT_OK);
    EXPECT_EQ(ships[0]->seat, 0);
    EXPECT_EQ(ships[0]->pilot.pos.x, escort->pos.x);  // moved on with its group
    EXPECT_EQ(ships[1]->status, UNIT_DEAD);
    EXPECT_EQ(ships[1]->mission, -1);
    EXPECT_EQ(ships[1]->group, nullptr);
    EXPECT_EQ(ships[1]->pilot.pos.x, 50);  // where it sank
    expect_sound();

    // The other is sunk in the next sortie: the group has none left.
    sortie(ships[0], 4, 0, "Day 4 at 16:00:00", "COLLISION TIME AT DAY 4 HOUR 23 MIN 40");
    EXPECT_EQ(escort->count, 0);
    EXPECT_EQ(escort->status, STATUS_DEAD);
    EXPECT_EQ(escort->units[0], nullptr);
    expect_sound();

    // Two more periods without a summary: neither comes back (the mission
    // may end with its route meanwhile, and its groups leave the plan).
    for (int hour : {8, 16}) {
        save();
        std::filesystem::remove("SUM0.TXT");
        clock(4, hour);
        EXPECT_EQ(analyze_situation(0), 1);
        for (const FULL_MOBILE_TYPE* u : ships) {
            EXPECT_EQ(u->status, UNIT_DEAD);
            EXPECT_EQ(u->strength, 0);
            EXPECT_EQ(u->mission, -1);
        }
        expect_sound();
    }
}

// The supply ships of the sea mission wait in port at Lulea for a route
// that begins at 20:00; a spare ship of their type and side stands free
// beside them. The sortie sinks the second ship: dead in the campaign file
// and reported in the summary, alone (the summary's only target) or beside
// a target it missed (then the campaign file's dead count as well). The
// load ties the groups to the pool afresh, then the turn runs: the one loss
// kills the one ship, the group keeps its two living ships and the spare
// stays free.
TEST_F(TurnTest, OneLossReportedInBothFilesKillsOneShipAndDraftsNoSpare)
{
    for (const bool missed_one : {false, true}) {
        SCOPED_TRACE(missed_one);
        TearDown();
        SetUp();
        group* g = sea->groups[0];
        g->count = 3;
        g->pos.x = 50;
        g->pos.y = 60;
        for (int k = 0; k < 2; ++k) {
            g->wpts[k]->hour = 20 + 3 * k;
            g->wpts[k]->minute = 0;
        }
        std::vector<FULL_MOBILE_TYPE*> ships{g->units[0]};
        for (FULL_MOBILE_TYPE* u : crew(sea, 0, 36, 2, 50, 60))
            ships.push_back(u);
        for (int i = 0; i < 3; ++i)
            ships[static_cast<size_t>(i)]->seat = static_cast<int8_t>(i);
        link_crews();
        FULL_MOBILE_TYPE* spare = unit_of(36, sea->allegiance, port);
        auto living_ships = [this] {
            int n = 0;
            for (int i = 0; i < Num_Mobiles; ++i)
                n += Mobile[i]->type == 36 && Mobile[i]->allegiance == sea->allegiance &&
                     Mobile[i]->status == UNIT_OK;
            return n;
        };
        ASSERT_EQ(living_ships(), 4);
        save();

        clock(3, 16);
        ships[1]->status = UNIT_DEAD;
        ships[1]->strength = 0;
        std::vector<std::string> lines{"SORTIE SUMMARY", "Campaign Time is Day 4 at 08:00:00",
                                       "COLLISION TIME AT DAY 4 HOUR 15 MIN 40", "TARGET MISSION #3",
                                       "TARGET: SUPPLY SHIP", "COLLISION RESULT DEAD"};
        if (missed_one)
            for (const char* l : {"TARGET MISSION #4", "TARGET: BEDFORD", "COLLISION RESULT DAMAGED"})
                lines.emplace_back(l);
        summary(lines);
        // The load: the groups' seats are filled from the pool afresh.
        for (dblink* d = grps_start; d != nullptr; d = d->next) {
            auto* each = static_cast<group*>(d);
            for (FULL_MOBILE_TYPE*& u : each->units)
                if (u != nullptr) {
                    u->group = nullptr;
                    u = nullptr;
                }
        }
        ASSERT_EQ(match_missions_2_pilots(0), 1);
        EXPECT_EQ(analyze_situation(0), 1);

        EXPECT_EQ(living_ships(), 3);
        EXPECT_EQ(ships[1]->status, UNIT_DEAD);
        EXPECT_EQ(spare->mission, -1);
        EXPECT_EQ(spare->group, nullptr);
        EXPECT_EQ(spare->status, UNIT_OK);
        EXPECT_EQ(g->count, 2);
        EXPECT_EQ(g->units[0], ships[0]);
        EXPECT_EQ(g->units[1], ships[2]);
        expect_sound();
    }
}

// A unit the battle results or the campaign file report destroyed leaves
// its flight or group: the first ferried aircraft was shot down (dead in the
// campaign file), a truck was destroyed in the battle results. The survivors
// close ranks, pilots with their aircraft, and deliver as the living units.
TEST_F(TurnTest, DestroyedUnitsLeaveTheirFlightsAndGroupsOnTheBattleResultsRoad)
{
    flight* f = ferry->flights[0];
    for (int i = 0; i < 2; ++i) {
        PILOT_MISSNFILE_TYPE p{};
        std::snprintf(p.name, sizeof p.name, "%s", f->aircraft[i]->pilot.name);
        f->Set_Pilot(i, p);
    }
    FULL_MOBILE_TYPE* shot = f->aircraft[0];
    FULL_MOBILE_TYPE* wingman = f->aircraft[1];
    group* trucks = land->groups[0];
    save();
    clock(3, 16);
    shot->status = UNIT_DEAD;
    shot->strength = 0;
    write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(4, 49, 1, 10, 0)}));
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(Sit_updated, 1);

    EXPECT_EQ(f->count, 1);
    EXPECT_EQ(f->aircraft[0], wingman);
    EXPECT_EQ(f->aircraft[1], nullptr);
    EXPECT_EQ(wingman->seat, 0);
    ASSERT_NE(f->pilots[0], nullptr);
    EXPECT_STREQ(f->pilots[0]->name, wingman->pilot.name);
    EXPECT_EQ(f->pilots[1], nullptr);
    EXPECT_EQ(shot->mission, -1);
    EXPECT_EQ(shot->flight, nullptr);
    EXPECT_EQ(ferry->flights[1]->count, 2);

    // The battle results named no truck: the first of the three dies.
    EXPECT_EQ(trucks->count, 2);
    int dead_trucks = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        dead_trucks += Mobile[i]->type == 49 && Mobile[i]->status == UNIT_DEAD ? 1 : 0;
    EXPECT_EQ(dead_trucks, 1);
    for (int i = 0; i < trucks->count; ++i) {
        EXPECT_EQ(trucks->units[i]->status, UNIT_OK);
        EXPECT_EQ(trucks->units[i]->seat, i);
    }
    expect_sound();

    // Reloaded at the same clock, nothing changes.
    save();
    const std::string once = test_support::campaign_dump();
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(test_support::campaign_dump(), once);
}

// The clock at 8:00: the period that has just ended is 0:00 to 8:00, and a
// kill at 0:00 itself belongs to it.
TEST_F(TurnTest, ATurnEndingAtEightTakesTheBattleResultsFromMidnight)
{
    clock(3, 0);
    save();
    clock(3, 8);
    write_bytes("RESULTS.DAT", results_file(2, 3, 0, {kill(4, 49, 1, 0, 0), kill(4, 49, 1, 7, 59)}));
    EXPECT_EQ(analyze_situation(0), 1);
    EXPECT_EQ(Sit_updated, 1);
    EXPECT_EQ(land->groups[0]->count, 1);
    expect_sound();
}

TEST_F(TurnTest, TheSameFilesGiveTheSameTurn)
{
    auto run = [this]() {
        save();
        // The sortie did not hand the ferry back, its route not yet over:
        // it is built anew (units, pilots and stores included).
        end_mission(ferry);
        clock(3, 16);
        summary({"Campaign Time is Day 4 at 08:00:00", "COLLISION TIME AT DAY 4 HOUR 9 MIN 40", "TARGET MISSION #4",
                 "TARGET: BEDFORD", "COLLISION RESULT DEAD"});
        write_bytes("RESULTS.DAT", results_file(1, 3, 8, {kill(4, 49, 1, 10, 0)}));
        EXPECT_EQ(analyze_situation(0), 1);
        save();
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(read_file_bytes("CAMPAIGN.SIT", bytes));
        return test_support::campaign_dump() + std::string(bytes.begin(), bytes.end());
    };
    const std::string first = run();
    EXPECT_EQ(missions(), 5);
    EXPECT_EQ(Qty_Pl_Ms, 3);
    // Everything afresh: plan, generator, files.
    TearDown();
    SetUp();
    EXPECT_EQ(run(), first);
}

}  // namespace
