// The supply advisor answered by script: the side choice, each proposal's
// lines, Yes building, No passing on, Cancel ending with what was built
// kept, the port shown in Site Status, and the thresholds of short sites,
// incoming supply and sources.
#include "campaign/advisors/supply_advisor.h"

#include <cstring>

#include "files/config_file.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "platform/fg.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"

namespace {

// Keys as the script sends them: 13 and 27 as character codes, and 80 as the Down arrow's scan
// code, sent with character 0.
constexpr unsigned char SA_ENTER = 13;
constexpr unsigned char SA_ESC = 27;
constexpr unsigned char DOWN = 80;
// Unit types used here: 14 for the air transport, 36 for the supply ship and 49 for the truck;
// units() gives 36 medium 2 and 49 medium 1.
constexpr int SA_C130 = 14;
constexpr int TRUCK = 49;
constexpr int SUPPLY_SHIP = 36;

using strings = std::vector<std::string>;

class SupplyAdvisor : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::fill_builtin_tables();
        plan_test::clear_test_plan();
        boxes.clear();
        // Every message box shown is recorded into boxes, which titles() and the checks read.
        box_record = &boxes;
        Global_Mode = 1;
        world_status_conf[1] = 8;
        // flags0 is kept because one test turns on UK spelling, and TearDown puts it back.
        kept_flags_ = File_Config.flags0;
    }
    void TearDown() override
    {
        File_Config.flags0 = kept_flags_;
        box_record = nullptr;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }

    // Bases take sequential ids from next_id_, so setting next_id_ first chooses a base's number.
    base* add_base(bool airfield, const char* name, int x, int y, int side, int supply)
    {
        auto* b = new base();
        b->kind = airfield ? SITE_AIRFIELD : SITE_PORT;
        b->site_id = next_id_++;
        b->allegiance = static_cast<int8_t>(side);
        b->pos.x = x;
        b->pos.y = y;
        b->supply = supply;
        // strncpy copies at most sizeof name - 1 bytes, so the last byte of the field is never
        // written.
        std::strncpy(b->name, name, sizeof b->name - 1);
        if (airfield)
            table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        else
            table_append(Port, port_qty, MAX_BASE_TABLE, b);
        return b;
    }
    base* airbase(const char* name, int x, int y, int supply, int side = 0) { return add_base(true, name, x, y, side, supply); }
    // circuit is the sea lane of a port, and edge 1 marks a port that the tests' own comments
    // place off the map.
    base* port(const char* name, int x, int y, int supply, int circuit, int edge, int side = 0)
    {
        base* p = add_base(false, name, x, y, side, supply);
        p->circuit = static_cast<int8_t>(circuit);
        p->edge = static_cast<int8_t>(edge);
        return p;
    }
    Target_Site* town(const char* name, int x, int y, int supply, int side = 0)
    {
        auto* s = new Target_Site();
        s->kind = 5;
        s->site_id = next_id_++;
        s->allegiance = static_cast<int8_t>(side);
        s->pos.x = x;
        s->pos.y = y;
        s->supply = supply;
        std::strncpy(s->name, name, sizeof s->name - 1);
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    }
    // n free units of the type homed at the site and standing there.
    void units(int type, int n, const Target_Site* at, int status = UNIT_OK)
    {
        for (int i = 0; i < n; ++i) {
            auto* u = new FULL_MOBILE_TYPE();
            u->type = type;
            // Medium comes from the type range: below 36 gives 0, 36 to 48 gives 2, and 49 and up
            // gives 1.
            u->medium = static_cast<int8_t>(type < 36 ? 0 : type < 49 ? 2 : 1);
            u->allegiance = at->allegiance;
            u->status = status;
            // home_site is a signed byte, so ids above 127 wrap; the test for a base numbered 200
            // relies on the advisor reading it as unsigned.
            u->home_site = static_cast<int8_t>(at->site_id);
            u->purpose = unit_purpose(type);
            u->pilot.pos = at->pos;
            // Each name carries the pool index, so no two units share a name.
            std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"S%d\"", Num_Mobiles);
            enter_mobile(u);
        }
    }
    // A supply mission of the side delivering count units of the type at
    // the site: a landing there by air, an unloading there on the ground.
    void incoming(int medium, int type, int count, const Target_Site* to, int side = 0)
    {
        // A single waypoint at the site carries the delivery: a landing for an air flight, an
        // unloading for a ground group.
        FULL_WYPT_TYPE w;
        w.x = to->pos.x;
        w.y = to->pos.y;
        if (medium == MEDIUM_AIR) {
            auto* m = new plane_mission();
            m->number = get_next_miss_num();
            // Type 17 is also what the advisor's Yes builds, as the first test checks.
            m->mis_type = 17;
            m->allegiance = side;
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
            m->create_new_flight();
            flight* f = m->flights[0];
            f->task = TASK_SUPPLY;
            f->ac_type = type;
            f->count = count;
            w.action = ACT_LANDING;
            f->Add_waypoint(w);
        } else {
            auto* m = new ground_mission();
            m->medium = MEDIUM_GROUND;
            m->number = get_next_miss_num();
            m->mis_type = 17;
            m->allegiance = side;
            table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
            m->create_new_group();
            group* g = m->groups[0];
            g->task = TASK_SUPPLY;
            g->unit_type = type;
            g->count = count;
            w.action = ACT_UNLOAD;
            g->Add_waypoint(w);
        }
        // Num_Missions is raised by hand alongside the table append.
        ++Num_Missions;
    }

    // ---- The script ----------------------------------------------------
    void pick_side(int index)
    {
        // Script steps are queued before run(), and each answers the next box in order;
        // script_done() confirms that all were used. This step moves index rows down the side
        // list, then presses Enter.
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < index; ++i)
            hb.key(0, DOWN);
        hb.key(SA_ENTER, 0);
    }
    void yes() { hb.wait_for(plat::kEventBox).key(SA_ENTER, 0); }
    void cancel() { hb.wait_for(plat::kEventBox).key(SA_ESC, 0); }
    // The " No " button of a titled Yes/No/Cancel box of `lines` lines.
    void no(int lines)
    {
        // The box is box_row() * (lines + 5) tall and centred; the click lands just inside No,
        // near the bottom row. The count passed is one more than the body lines, so the seven-line
        // airbase proposal takes no(8).
        const int H = box_row() * (lines + 5);
        const int top = fg_getmaxy() / 2 - H / 2;
        hb.wait_for(plat::kEventBox).click(fg_getmaxx() / 2 - 24 + 8, top + H - 25 + 4);
    }
    // A negative side makes the advisor ask for one first; run(0) goes straight to side 0.
    int run(int side = -1) { return Supply_Advisor_Dlg(side, advisor_dp, 2, 0); }

    // The proposals shown (the question boxes), as their lines.
    strings titles() const
    {
        strings out;
        for (const shown_box& b : boxes)
            if (b.buttons == 3)
                out.push_back(b.lines.empty() ? "" : b.lines[0] + " " + b.lines[2]);
        return out;
    }

    std::vector<shown_box> boxes;
    int next_id_ = 1;
    uint8_t kept_flags_ = 0;
};

TEST_F(SupplyAdvisor, AirProposalLinesAndYesBuilds)
{
    airbase("NEEDY", 100, 100, 400);
    base* src = airbase("RICH", 150, 100, 5000);
    units(SA_C130, 6, src);  // the builder's supply flight wants six
    pick_side(0);
    yes();
    hb.wait_for(plat::kEventBox).key(SA_ENTER, 0);  // the builder's success message
    // Returns 1 once the proposal is accepted and no other site is short.
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Supply Advisor");
    EXPECT_EQ(boxes[0].buttons, 3);
    EXPECT_EQ(boxes[0].lines, (strings{"Undersupplied Airbase!", " ", "NEEDY is in dire need of supplies.",
                                       "Without immediate action, it will unable to support",
                                       "continued operations. There is a surplus of supplies at",
                                       "RICH as well as air assets to deliver them.",
                                       "Shall I assign these units to a resupply mission?"}));
    EXPECT_EQ(boxes[1].title, "Mission Request Successful.");
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(plane_miss[0]->mis_type, 17);
    EXPECT_EQ(plane_miss[0]->start_site, src->site_id);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(SupplyAdvisor, NoPassesOnAndCancelEndsKeepingWhatWasBuilt)
{
    airbase("FIRST", 100, 100, 100);
    airbase("SECOND", 100, 150, 100);
    airbase("THIRD", 100, 200, 100);
    base* src = airbase("RICH", 150, 100, 9000);
    units(SA_C130, 12, src);
    pick_side(0);
    // No on FIRST, then Yes on SECOND with its success box acknowledged, then Cancel on THIRD.
    no(8);
    yes();
    hb.wait_for(plat::kEventBox).key(SA_ENTER, 0);
    cancel();
    rebuild_screen = 0;
    // Cancel returns 0 yet keeps the mission built before it, and asks for the screen to be
    // rebuilt.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(titles(), (strings{"Undersupplied Airbase! FIRST is in dire need of supplies.",
                                 "Undersupplied Airbase! SECOND is in dire need of supplies.",
                                 "Undersupplied Airbase! THIRD is in dire need of supplies."}));
    EXPECT_EQ(Qty_Pl_Ms, 1) << "the mission accepted stays";
    EXPECT_EQ(rebuild_screen, 1);
    EXPECT_TRUE(hb.script_done());

    // Cancelling the side choice ends at once.
    boxes.clear();
    hb.wait_for(plat::kEventBox).key(SA_ESC, 0);
    EXPECT_EQ(run(), 0);
    // Escaping the side choice records no box at all.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(hb.script_done());
}

TEST_F(SupplyAdvisor, GroundSourceIsTheNearestOnMapSiteWithTrucks)
{
    airbase("NEEDY", 100, 100, 500);
    incoming(MEDIUM_AIR, SA_C130, 2, Airbase[0]);  // 250 on its way: 750, still short
    Target_Site* near = town("NEAR", 110, 100, 4001);
    Target_Site* nearer_poor = town("POOR", 105, 100, 4000);  // exactly 4000: never
    Target_Site* off = port("EDGE", 100, 0, 9000, 0, 1);       // off the map
    units(TRUCK, 4, near);
    units(TRUCK, 4, nearer_poor);
    units(TRUCK, 4, off);
    // A rich airbase with no transports gives no air proposal, so the ground source is the one
    // named.
    airbase("RICH BUT NO AIRCRAFT", 150, 100, 9000);
    cancel();
    EXPECT_EQ(run(0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines[5], "NEAR as well as ground assets to deliver them.");
}

TEST_F(SupplyAdvisor, ShortAirbaseThresholds)
{
    struct row {
        int supply;
        int c130s_coming;
        bool short_;
    };
    // Rows give supply and incoming transports. At supply 500, two incoming (750) keep the base
    // short and three do not; 501 with none incoming is not short; 0 with six incoming is still
    // short.
    for (const row& r : {row{500, 2, true}, row{500, 3, false}, row{501, 0, false}, row{0, 6, true}}) {
        // TearDown then SetUp gives each row a clean plan and a fresh box record.
        TearDown();
        SetUp();
        base* a = airbase("NEEDY", 100, 100, r.supply);
        if (r.c130s_coming > 0)
            incoming(MEDIUM_AIR, SA_C130, r.c130s_coming, a);
        base* src = airbase("RICH", 150, 100, 5000);
        units(SA_C130, 2, src);
        cancel();
        run(0);
        EXPECT_EQ(titles().size(), r.short_ ? 1u : 0u) << r.supply << " + " << r.c130s_coming;
    }
}

TEST_F(SupplyAdvisor, TallyStopsAtOneHundredAndFiftyDeliveries)
{
    base* a = airbase("NEEDY", 100, 100, 500);
    base* other = airbase("OTHER", 120, 100, 6000);
    // 150 deliveries elsewhere fill the tally, so the six bound for NEEDY are not counted and it
    // stays short.
    for (int i = 0; i < 150; ++i)
        incoming(MEDIUM_AIR, SA_C130, 1, other);
    incoming(MEDIUM_AIR, SA_C130, 6, a);  // 750 more: would make it not short
    base* src = airbase("RICH", 150, 100, 5000);
    units(SA_C130, 2, src);
    cancel();
    run(0);
    EXPECT_EQ(titles(), strings{"Undersupplied Airbase! NEEDY is in dire need of supplies."});
}

TEST_F(SupplyAdvisor, AnAircraftBasedAndStandingThereCountsOnce)
{
    airbase("NEEDY", 100, 100, 100);
    base* src = airbase("RICH", 150, 100, 5000);
    units(SA_C130, 1, src);  // homed there and standing there
    cancel();
    run(0);
    // One transport, counted once though it is both homed and standing at RICH, is too few for a
    // proposal.
    EXPECT_TRUE(titles().empty());
    // A second one, a reserve standing there, makes two.
    units(SA_C130, 1, src, UNIT_RESERVED);
    cancel();
    run(0);
    EXPECT_EQ(titles().size(), 1u);
}

// Home site ids are bytes read as unsigned: a base numbered above 127 still
// finds the transports homed there, away from it and with reserves unused.
TEST_F(SupplyAdvisor, TransportsHomedAtABaseNumberedAbove127)
{
    airbase("NEEDY", 100, 100, 100);
    // Ids from 200 on put RICH at 200 and AWAY at 201, both past 127.
    next_id_ = 200;
    base* src = airbase("RICH", 150, 100, 5000);
    base* away = airbase("AWAY", 300, 300, 0);
    units(SA_C130, 2, away);
    // The transports stand at AWAY but are rehomed to RICH, stored as a wrapped signed byte.
    for (int i = 0; i < Num_Mobiles; ++i)
        Mobile[i]->home_site = static_cast<int8_t>(src->site_id);
    const int kept = Global_Reserved_Sanctity;
    // Set to 2 only for this run and restored after it, so later tests see the old value.
    Global_Reserved_Sanctity = 2;
    cancel();
    run(0);
    Global_Reserved_Sanctity = kept;
    EXPECT_EQ(titles(), strings{"Undersupplied Airbase! NEEDY is in dire need of supplies."});
}

TEST_F(SupplyAdvisor, PortSuppliedBySeaFromTheEdgeOfItsLane)
{
    port("HARBOUR", 120, 120, 4500, 0, 0);
    // A rich port on another circuit is not a source; OUTER shares circuit 0 and lies on the edge.
    base* wrong_lane = port("OTHER LANE", 121, 0, 9000, 1, 1);
    base* edge = port("OUTER", 200, 0, 9000, 0, 1);
    units(SUPPLY_SHIP, 2, wrong_lane);
    units(SUPPLY_SHIP, 2, edge);
    // No on the six-line proposal; with nothing left to ask, the run returns 1.
    no(7);
    EXPECT_EQ(run(0), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Supply Advisor");
    EXPECT_EQ(boxes[0].lines, (strings{"Port needs Supply!", " ", "HARBOUR is in need of supplies.",
                                       "There is a surplus of supplies at",
                                       "OUTER as well as sea assets to deliver them.",
                                       "Shall I assign these units to a resupply mission?"}));
    // 1 more on its way and the port is not short.
    boxes.clear();
    incoming(MEDIUM_GROUND, TRUCK, 1, Port[0]);
    // No box at all: the incoming truck lifts the port out of short, and the run still returns 1.
    EXPECT_EQ(run(0), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SupplyAdvisor, OffMapPortIsNeverItsOwnSourceAndCanBeSeen)
{
    base* p = port("FAR HARBOUR", 200, 0, 4200, 0, 1);
    units(SUPPLY_SHIP, 2, p);
    // UK spelling changes the last word of the fourth line, which is checked both ways.
    File_Config.flags0 |= CFG0_UK_SPELLING;
    // Yes here opens Site Status on the port with category box 4 set, and the run returns 0.
    yes();
    EXPECT_EQ(run(0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines, (strings{"Port Needs Supplies!", " ", "FAR HARBOUR is in dire need of supplies.",
                                       "I can find no assets outside the theatre", "to provide them.  Would you like to see",
                                       "this site's information?"}));
    // GP_Subscript 0 and Global_Port choose the port the window shows.
    EXPECT_EQ(GP_Subscript, 0);
    EXPECT_EQ(Global_Port, p->site_id);
    mwindow* w = Window[WIN_SITE_STATUS];
    EXPECT_EQ(w->state, WIN_OPEN);
    EXPECT_EQ(w->focus_level, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box_state(w->cat_boxes[i]), i == 4 ? 1 : 0) << i;

    File_Config.flags0 &= static_cast<uint8_t>(~CFG0_UK_SPELLING);
    boxes.clear();
    cancel();
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(boxes[0].lines[3], "I can find no assets outside the theater");
}

TEST_F(SupplyAdvisor, AllButRussianInOrder)
{
    // Sides are created in reverse order, each with a short base and a source holding two
    // transports.
    for (int side : {2, 1, 0}) {
        airbase(("NEEDY " + std::to_string(side)).c_str(), 100 + 50 * side, 100, 100, side);
        base* src = airbase("RICH", 100 + 50 * side, 150, 5000, side);
        units(SA_C130, 2, src);
    }
    // The seventh entry of the side list covers sides 0 and 2 only, asked in side order.
    pick_side(6);
    no(8);
    no(8);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(titles(), (strings{"Undersupplied Airbase! NEEDY 0 is in dire need of supplies.",
                                 "Undersupplied Airbase! NEEDY 2 is in dire need of supplies."}));
}

TEST_F(SupplyAdvisor, GroundSourceNearestOfSeveralWithTiesToTheEarlier)
{
    // Three towns with trucks and supply to spare: the farthest first in the
    // list, the nearest next, and one as near as it after it.
    airbase("NEEDY", 100, 100, 500);
    Target_Site* far = town("FAR", 130, 100, 9000);
    Target_Site* near = town("NEAR", 110, 100, 4001);
    Target_Site* tie = town("TIE", 90, 100, 4001);
    for (Target_Site* s : {far, near, tie})
        units(TRUCK, 4, s);
    // NEAR and TIE lie at the same distance, and the one earlier in the table wins; FAR is passed
    // over despite more supply.
    ASSERT_EQ(distance(near->pos, Airbase[0]->pos), distance(tie->pos, Airbase[0]->pos));
    cancel();
    EXPECT_EQ(run(0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines[5], "NEAR as well as ground assets to deliver them.");
}

}  // namespace
