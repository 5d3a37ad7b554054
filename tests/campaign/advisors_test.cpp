// The air, sea and ground advisors on a desktop of real windows, every box
// answered by script: the side choice, each check found and not found with
// its box lines, Yes building the remedy, No going on, Cancel and the "see"
// answers ending the review, and a refused remedy leaving the plan alone.
#include "campaign/advisors/advisor.h"
#include "campaign/advisors/site_status.h"
#include "campaign/advisors/supply_advisor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/alleg_array.h"
#include "model/bottlenecks.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "platform/fg.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"

namespace {

constexpr unsigned char ENTER = 13;
constexpr unsigned char ESC = 27;
constexpr unsigned char UP = 72;

constexpr int SLX = 5;        // a fighter
constexpr int TORNADO = 18;   // Wild Weasel, not a fighter
constexpr int SAM = 52;       // ground air defence
constexpr int JSTARS = 15;
constexpr int A50 = 20;
constexpr int E767 = 4;

THR_POS_TYPE at(int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    return p;
}

}  // namespace

class Advisors : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::fill_builtin_tables();
        plan_test::clear_test_plan();
        box_record = &boxes;
        Global_Mode = 1;
        world_status_conf[0] = 0;
        world_status_conf[1] = 8;
        world_status_conf[2] = 0;
        Global_Reserved_Sanctity = 0;
        saved_bottlenecks = bottlenecks;
        for (auto& row : bottlenecks)
            row.fill(-1);
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const shown_box& b : boxes)
                std::fprintf(stderr, "box: %s | %s\n", b.title.c_str(), b.lines.empty() ? "" : b.lines[0].c_str());
        box_record = nullptr;
        bottlenecks = saved_bottlenecks;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }

    // ---- The plan ----------------------------------------------------------
    base* airbase(int id, const char* name, int x, int y, int side)
    {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->site_id = id;
        b->allegiance = static_cast<int8_t>(side);
        b->pos = at(x, y);
        b->supply = 2000;
        std::strncpy(b->name, name, sizeof b->name - 1);
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        return b;
    }
    Target_Site* site(int kind, const char* name, int x, int y, int side, int id = -1)
    {
        auto* s = new Target_Site();
        s->kind = kind;
        s->site_id = id;
        s->allegiance = static_cast<int8_t>(side);
        s->pos = at(x, y);
        std::strncpy(s->name, name, sizeof s->name - 1);
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    }
    FULL_MOBILE_TYPE* unit(int medium, int type, int side, int home, int x, int y, int status = UNIT_OK,
                           int mission = -1)
    {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(medium);
        u->type = type;
        u->allegiance = side;
        u->home_site = static_cast<int8_t>(home);
        u->status = status;
        u->mission = mission;
        u->pilot.pos = at(x, y);
        u->purpose = unit_purpose(type);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "Crew %d", Num_Mobiles);
        enter_mobile(u);
        return u;
    }
    void units(int n, int medium, int type, int side, int home, int x, int y, int status = UNIT_OK)
    {
        for (int i = 0; i < n; ++i)
            unit(medium, type, side, home, x, y, status);
    }
    plane_mission* air(int type, int side, int start_site = -1)
    {
        auto* m = new plane_mission();
        m->number = Num_Missions++;
        m->mis_type = type;
        m->allegiance = side;
        m->start_site = start_site;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        return m;
    }
    flight* flight_of(plane_mission* m, int task, int count, std::initializer_list<THR_POS_TYPE> route = {})
    {
        m->create_new_flight();
        flight* f = m->flights[m->count - 1];
        f->task = task;
        f->ac_type = SLX;
        f->count = count;
        f->allegiance = m->allegiance;
        f->home_base = m->start_site;
        int i = 0;
        for (THR_POS_TYPE p : route) {
            FULL_WYPT_TYPE w = wypt_from_pos(p, i++);
            f->Add_waypoint(w);
        }
        return f;
    }
    static void target(flight* f, const Target_Site* x)
    {
        f->tgt_area_pos = new THR_POS_TYPE(x->pos);
        f->tgt_area_name = new char[sizeof x->name];
        std::memcpy(f->tgt_area_name, x->name, sizeof x->name);
    }
    plane_mission* strike(int side, const Target_Site* x, int start_site = -1)
    {
        plane_mission* m = air(3, side, start_site);
        target(flight_of(m, TASK_STRIKE, 2, {at(10, 10), x->pos, at(10, 10)}), x);
        return m;
    }
    template <class M>
    M* group_mission(M** table, int& qty, int type, int side)
    {
        auto* m = new M();
        m->number = Num_Missions++;
        m->mis_type = type;
        m->allegiance = side;
        table_append(table, qty, MAX_MISS_TABLE, m);
        return m;
    }
    template <class M>
    group* group_of(M* m, int task, int count, THR_POS_TYPE pos, std::initializer_list<FULL_WYPT_TYPE> route = {})
    {
        m->create_new_group();
        group* g = m->groups[m->count - 1];
        g->task = task;
        g->count = count;
        g->allegiance = m->allegiance;
        g->pos = pos;
        int i = 0;
        for (FULL_WYPT_TYPE w : route) {
            w.index = i++;
            g->Add_waypoint(w);
        }
        return g;
    }

    // ---- The script --------------------------------------------------------
    void yes() { hb.wait_for(plat::kEventBox).key(ENTER, 0); }
    void cancel() { hb.wait_for(plat::kEventBox).key(ESC, 0); }
    // The " No " button of a titled Yes/No/Cancel box of `lines` lines.
    void no(int lines)
    {
        fgf_select(regsys);
        const int H = box_row() * (lines + 5);
        const int top = fg_getmaxy() / 2 - H / 2;
        hb.wait_for(plat::kEventBox).click(fg_getmaxx() / 2 - 24 + 8, top + H - 25 + 4);
    }
    // The side dialog: `ups` steps up from "Nato" ("All" is one up).
    void side(int ups)
    {
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < ups; ++i)
            hb.key(0, UP);
        hb.key(ENTER, 0);
    }
    void ok() { hb.wait_for(plat::kEventBox).key(ENTER, 0); }

    int run(int medium, int allegiance) { return Advisor_Dlg(medium, allegiance, advisor_dp, 2, 0); }

    // The finding boxes shown (the side dialog and the summary boxes left out).
    std::vector<shown_box> findings() const
    {
        std::vector<shown_box> out;
        for (const shown_box& b : boxes)
            if (b.buttons == 3)
                out.push_back(b);
        return out;
    }
    std::vector<std::string> summaries() const
    {
        std::vector<std::string> out;
        for (const shown_box& b : boxes)
            if (b.buttons == 1)
                out.push_back(b.title + "|" + std::to_string(b.lines.size()));
        return out;
    }

    // A NATO convoy of two ships sailing north from (100, 40) at 9:00,
    // hunted by a Russian anti-ship flight of two from (100, 100) at 8:30
    // to (100, 50) at 9:00.
    ship_mission* hunted_convoy()
    {
        ship_mission* convoy = group_mission(ship_miss, Qty_Sh_Ms, 5, 0);
        group_of(convoy, 0, 2, at(100, 40), {wp(100, 40, 0, 0, 9), wp(100, 60, 0, 0, 10)});
        plane_mission* hunt = air(16, 1);
        flight* f = flight_of(hunt, TASK_ANTISHIP, 2);
        FULL_WYPT_TYPE a = wp(100, 100, 0, 0, 8, 30), b = wp(100, 50, 0, 0, 9);
        a.index = 0;
        b.index = 1;
        f->Add_waypoint(a);
        f->Add_waypoint(b);
        f->tgt_mission = convoy->number;
        return convoy;
    }

    std::vector<shown_box> boxes;
    bottleneck_table saved_bottlenecks;
};

// ---- The run ----------------------------------------------------------------

TEST_F(Advisors, SideChoiceAndTheSummaryForms)
{
    // Cancel: nothing shown beyond the dialog, nothing touched.
    hb.wait_for(plat::kEventBox).key(ESC, 0);
    rebuild_screen = 0;
    EXPECT_EQ(run(0, -1), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(rebuild_screen, 0);

    // No side given and none to ask for: both kinds of advisor review
    // nothing and show nothing.
    EXPECT_EQ(Advisor_Dlg(0, -1, advisor_dp, 0, 0), 0);
    EXPECT_EQ(Supply_Advisor_Dlg(-1, advisor_dp, 0, 0), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(rebuild_screen, 0);

    // "All but Russian" on an empty plan: five long summaries in order,
    // each after its one-second wait.
    boxes.clear();
    side(2);
    for (int i = 0; i < 5; ++i)
        ok();
    const long before = fg_getclock();
    EXPECT_EQ(run(1, -1), 1);
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Ground Advisor|3", "Swedish Ground Advisor|3",
                                                     "Finnish Ground Advisor|3", "Baltic Ground Advisor|3",
                                                     "Danish Ground Advisor|3"}));
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Advisor Review Completed.", "Everything Checks Out!",
                                                        "Nothing to Suggest."}));
    EXPECT_GE(fg_getclock() - before, 5 * 18);
    EXPECT_EQ(rebuild_screen, 1);

    // "Danish", the last single side: its review alone.
    boxes.clear();
    side(3);
    ok();
    EXPECT_EQ(run(2, -1), 1);
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Danish Sea Advisor|3"}));

    // "All", with a finding for NATO: every later side gets the short form.
    boxes.clear();
    airbase(0, "HOME", 100, 100, 0);
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    site(SITE_AIRFIELD, "REDFIELD", 150, 150, 1, 7);
    side(1);
    no(8);
    for (int i = 0; i < 6; ++i)
        ok();
    EXPECT_EQ(run(0, -1), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|1", "Russian Air Advisor|1",
                                                     "Swedish Air Advisor|1", "Finnish Air Advisor|1",
                                                     "Baltic Air Advisor|1", "Danish Air Advisor|1"}));
    EXPECT_EQ(Qty_Pl_Ms, 0);
}

// ---- Underdefended site --------------------------------------------------

TEST_F(Advisors, UnderdefendedSiteInEachAdvisor)
{
    Target_Site* dump = site(2, "DUMP", 120, 120, 0);
    units(2, MEDIUM_GROUND, SAM, 0, -1, 120, 120);
    unit(MEDIUM_GROUND, 51, 0, -1, 120, 120, UNIT_OK, 40);  // on a mission
    strike(1, dump);
    strike(1, dump);  // the second strike on the same site is passed over

    // Ground: the air-defence proposal, Yes builds the ground mission.
    yes();
    ok();  // the builder's announcement
    ok();
    EXPECT_EQ(run(1, 0), 1);
    std::vector<shown_box> f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].title, "Nato Ground Advisor");
    EXPECT_EQ(f[0].lines, (std::vector<std::string>{"Underdefended Supply Dump!", " ",
                                                    "Our site DUMP is poorly defended",
                                                    "and would be an easy target for the enemy. There are",
                                                    "unassigned ground air defense assets available in the",
                                                    "area.  Shall I assign these units to active air",
                                                    "defense of the site?"}));
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(ground_miss[0]->mis_type, 10);
    EXPECT_EQ(ground_miss[0]->groups[0]->unit_type, SAM);

    // The sea and air advisors scan the same strike and show nothing.
    boxes.clear();
    ok();
    EXPECT_EQ(run(2, 0), 1);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
}

TEST_F(Advisors, DefendedOrUnassetedSites)
{
    Target_Site* held = site(2, "HELD", 120, 120, 0);
    for (int i = 0; i < 3; ++i)
        unit(MEDIUM_GROUND, SAM, 0, -1, 120, 120, UNIT_OK, 40 + i);
    strike(1, held);
    Target_Site* bare = site(4, "TOWN", 130, 130, 0);
    strike(1, bare);

    // Three units on missions defend HELD; TOWN has nothing: see the site.
    yes();
    EXPECT_EQ(run(1, 0), 0);
    std::vector<shown_box> f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].lines[4], "There are no available ground assets!");
    EXPECT_EQ(f[0].lines[5], "Would you like to see the site's info?");
    EXPECT_EQ(GT_Subscript, 1);
    EXPECT_EQ(Window[WIN_SITE_STATUS]->focus_level, 1);
    EXPECT_TRUE(summaries().empty());
}

TEST_F(Advisors, ReservesCompleteTheDefenceByPolicy)
{
    Target_Site* dump = site(2, "DUMP", 120, 120, 0);
    units(2, MEDIUM_GROUND, SAM, 0, -1, 120, 120);
    unit(MEDIUM_GROUND, SAM, 0, -1, 120, 120, UNIT_RESERVED);
    strike(1, dump);
    for (int policy : {0, 2}) {
        boxes.clear();
        Global_Reserved_Sanctity = policy;
        if (policy == 0)
            no(8);
        else
            no(7);  // no type: the site without ground assets
        ok();
        EXPECT_EQ(run(1, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        EXPECT_EQ(findings()[0].lines.size(), policy == 0 ? 7u : 6u) << policy;
    }
    EXPECT_EQ(Qty_Gr_Ms, 0);
}

TEST_F(Advisors, CapOverAThreatenedAirfield)
{
    base* field = airbase(3, "KEFLA", 200, 100, 0);
    units(3, MEDIUM_AIR, SLX, 0, 3, 200, 100);
    strike(1, field);

    yes();
    ok();  // the builder's announcement
    ok();
    EXPECT_EQ(run(0, 0), 1);
    std::vector<shown_box> f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].lines, (std::vector<std::string>{"Underdefended Airfield!", " ",
                                                    "Our site KEFLA is poorly defended",
                                                    "and would be an easy target for the enemy. There are",
                                                    "unassigned fighters at the base.  Shall I assign these",
                                                    "units to a CAP mission?"}));
    // The patrol flies its box around the field.
    ASSERT_EQ(Qty_Pl_Ms, 2);
    const flight* cap = plane_miss[1]->flights[0];
    EXPECT_EQ(plane_miss[1]->mis_type, 2);
    ASSERT_GE(cap->wpt_count, 5);
    EXPECT_EQ(cap->wpts[1]->x, 198);
    EXPECT_EQ(cap->wpts[1]->y, 98);

    EXPECT_EQ(cap->count, 2);

    // That patrol of 2 and one air-defence unit on a mission at the field
    // defend it.
    unit(MEDIUM_GROUND, SAM, 0, -1, 200, 100, UNIT_OK, 40);
    boxes.clear();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
}

TEST_F(Advisors, AirfieldWithoutFightersOffersTheBase)
{
    base* field = airbase(3, "KEFLA", 200, 100, 0);
    strike(1, field);
    yes();
    EXPECT_EQ(run(0, 0), 0);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[0], "      Underdefended Airbase!        ");
    EXPECT_EQ(GAB_Subscript, 0);
    EXPECT_EQ(Global_Airbase, 3);
    EXPECT_EQ(Window[WIN_SITE_STATUS]->focus_level, 1);
}

TEST_F(Advisors, SeeingASiteTicksTheFilterOfItsKind)
{
    // The Site Status filter of each site kind 0 to 18.
    const int filter[19] = {0, 1, 5, 1, 2, 2, 2, 0, 0, 5, 5, 5, 4, 2, 5, 0, 0, 5, 3};
    for (int kind = 0; kind < 19; ++kind) {
        Target_Site* x = nullptr;
        if (kind == SITE_AIRFIELD) {
            x = airbase(kind, "SEEN", 150, 150, 0);
        } else if (kind == SITE_PORT) {
            auto* p = new base();
            p->kind = SITE_PORT;
            p->site_id = kind;
            table_append(Port, port_qty, MAX_BASE_TABLE, p);
            x = p;
        } else {
            x = site(kind, "SEEN", 150, 150, 0);
        }
        see_site_status(x);
        const mwindow* w = Window[WIN_SITE_STATUS];
        EXPECT_EQ(w->focus_level, 1) << kind;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(box_state(w->cat_boxes[i]), i == filter[kind] ? 1 : 0) << "kind " << kind << ", box " << i;
    }
}

// ---- Flight in danger ----------------------------------------------------

TEST_F(Advisors, HuntedPatrolGetsAnEscortNoLargerThanAFlight)
{
    base* home = airbase(4, "HOME", 100, 100, 0);
    (void)home;
    units(10, MEDIUM_AIR, SLX, 0, 4, 100, 100);
    plane_mission* awacs = air(6, 0, 4);
    flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
    plane_mission* hunt = air(12, 1);
    flight_of(hunt, TASK_INTCPT, 6, {at(300, 300), at(140, 140), at(300, 300)});

    // Escort 0, hunters 6: K reaches 7; the new flight takes six.
    yes();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    std::vector<shown_box> f = findings();
    ASSERT_GE(f.size(), 1u);
    EXPECT_EQ(f[0].lines, (std::vector<std::string>{"Flight in Danger!", " ",
                                                    "Intelligence indicates that the AEW flight (Mission 1)",
                                                    "may have a difficult time in its current location.",
                                                    "Would you like me add an escort flight?"}));
    ASSERT_EQ(awacs->count, 2);
    EXPECT_EQ(awacs->flights[1]->task, TASK_ESCORT);
    EXPECT_EQ(awacs->flights[1]->count, 6);

    // Escort 6 against 6: still reported, and with the only escort flight
    // full the offer is again a new flight.
    boxes.clear();
    no(6);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "Would you like me add an escort flight?");
}

TEST_F(Advisors, HuntedPatrolsEscortStrengthenedByTheRoomLeft)
{
    airbase(4, "HOME", 100, 100, 0);
    units(4, MEDIUM_AIR, SLX, 0, 4, 100, 100);
    plane_mission* awacs = air(6, 0, 4);
    flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
    flight_of(awacs, TASK_ESCORT, 5, {at(140, 140), at(150, 140)});
    plane_mission* hunt = air(12, 1);
    flight_of(hunt, TASK_INTCPT, 6, {at(140, 140)});

    // Escort 5, hunters 6: K stops at 2 (2 + 5 exceeds 6); the flight of
    // five takes one.
    yes();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "Would you like me to strengthen its escort?     ");
    EXPECT_EQ(awacs->count, 2);
    EXPECT_EQ(awacs->flights[1]->count, 6);
    int free = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        free += Mobile[i]->mission == -1;
    EXPECT_EQ(free, 3);
}

// The advisor asks the builder for no more than a flight can hold: a base
// whose means cover exactly that count still gets its escort.
TEST_F(Advisors, EscortAskedForFitsAFlightAtTheBasesExactMeans)
{
    // A new flight: K reaches 7 against six hunters, and the base pays for
    // six aircraft exactly (6 x 20), not for seven.
    base* home = airbase(4, "HOME", 100, 100, 0);
    home->supply = 120;
    units(10, MEDIUM_AIR, SLX, 0, 4, 100, 100);
    plane_mission* awacs = air(6, 0, 4);
    flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
    plane_mission* hunt = air(12, 1);
    flight_of(hunt, TASK_INTCPT, 6, {at(300, 300), at(140, 140), at(300, 300)});
    yes();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(awacs->count, 2);
    EXPECT_EQ(awacs->flights[1]->task, TASK_ESCORT);
    EXPECT_EQ(awacs->flights[1]->count, 6);
}

TEST_F(Advisors, EscortStrengthenedByTheRoomLeftAtTheZonesExactRoom)
{
    // K stops at 2 against an escort of five; the flight has room for one,
    // and the base's zone holds weight for exactly one more aircraft.
    base* home = airbase(4, "HOME", 100, 100, 0);
    units(4, MEDIUM_AIR, SLX, 0, 4, 100, 100);
    plane_mission* awacs = air(6, 0, 4);
    flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
    flight_of(awacs, TASK_ESCORT, 5, {at(140, 140), at(150, 140)});
    plane_mission* hunt = air(12, 1);
    flight_of(hunt, TASK_INTCPT, 6, {at(140, 140)});
    int row = 0, col = 0;
    get_zone(home->pos, &row, &col);
    zone_array[row][col] = ZONE_CAPACITY - 1;
    yes();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_EQ(awacs->flights[1]->count, 6);
}

// A Yes whose escort the builder cannot add says so, and why where it
// knows, and leaves the plan as it was; at the base's exact means the escort
// is added and nothing more is shown.
TEST_F(Advisors, EscortThatCannotBeAddedIsTold)
{
    struct row {
        const char* name;
        bool strengthen;  // an escort flight of five is there
        int supply;
        int zone_room;    // weight left in the base's zone
        int escort_after; // aircraft in the escort flight afterwards; 0 none
        std::vector<std::string> told;  // the refusal's lines after its title; none
    };
    const row rows[] = {
        // K reaches 7 against six hunters: a new flight of six, 6 x 20.
        {"new flight, exact supply", false, 120, ZONE_CAPACITY, 6, {}},
        {"new flight, one short", false, 119, ZONE_CAPACITY, 0, {"No flight has been added."}},
        // K stops at 2 against an escort of five; the flight takes one.
        {"strengthened, exact room", true, 2000, 1, 6, {}},
        {"strengthened, no room", true, 2000, 0, 5,
         {"No aircraft have been added:", "too many units are under way", "in the area of the base."}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        boxes.clear();
        base* home = airbase(4, "HOME", 100, 100, 0);
        home->supply = r.supply;
        units(r.strengthen ? 4 : 10, MEDIUM_AIR, SLX, 0, 4, 100, 100);
        plane_mission* awacs = air(6, 0, 4);
        flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
        if (r.strengthen)
            flight_of(awacs, TASK_ESCORT, 5, {at(140, 140), at(150, 140)});
        plane_mission* hunt = air(12, 1);
        flight_of(hunt, TASK_INTCPT, 6, {at(300, 300), at(140, 140), at(300, 300)});
        int zr = 0, zc = 0;
        get_zone(home->pos, &zr, &zc);
        zone_array[zr][zc] = ZONE_CAPACITY - r.zone_room;
        const std::string before = test_support::campaign_dump();

        yes();
        if (!r.told.empty())
            ok();
        ok();
        EXPECT_EQ(run(0, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        if (!r.told.empty()) {
            EXPECT_EQ(summaries(), (std::vector<std::string>{"Mission Request Failed!|" + std::to_string(r.told.size()),
                                                             "Nato Air Advisor|1"}));
            EXPECT_EQ(boxes[1].lines, r.told);
            EXPECT_EQ(test_support::campaign_dump(), before);
        } else {
            EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|1"}));
        }
        if (r.escort_after == 0) {
            EXPECT_EQ(awacs->count, 1);
        } else {
            ASSERT_EQ(awacs->count, 2);
            EXPECT_EQ(awacs->flights[1]->task, TASK_ESCORT);
            EXPECT_EQ(awacs->flights[1]->count, r.escort_after);
        }
    }
}

// An escort flight takes only aircraft of its own type. Fighters of another
// type at the base count as none for it: the advisor offers to show the
// patrol rather than an escort it cannot add, and a No leaves the plan as it
// was. One fighter of the flight's type among them is counted and added.
TEST_F(Advisors, EscortIsStrengthenedOnlyWithTheFlightsOwnType)
{
    constexpr int F16 = 8;  // a fighter of another type than the escort's
    for (const int own : {0, 1}) {
        SCOPED_TRACE(own ? "one of its type" : "none of its type");
        plan_test::clear_test_plan();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        boxes.clear();
        airbase(4, "HOME", 100, 100, 0);
        units(3, MEDIUM_AIR, F16, 0, 4, 100, 100);
        if (own)
            units(1, MEDIUM_AIR, SLX, 0, 4, 100, 100);
        plane_mission* awacs = air(6, 0, 4);
        flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
        flight_of(awacs, TASK_ESCORT, 4, {at(140, 140), at(150, 140)});
        plane_mission* hunt = air(12, 1);
        flight_of(hunt, TASK_INTCPT, 6, {at(300, 300), at(140, 140), at(300, 300)});
        const std::string before = test_support::campaign_dump();
        if (own) {
            yes();
        } else {
            no(6);
        }
        ok();
        EXPECT_EQ(run(0, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        EXPECT_EQ(findings()[0].lines[4], own ? "Would you like me to strengthen its escort?     "
                                              : "Would you like to see this mission?");
        EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|1"}));
        ASSERT_EQ(awacs->count, 2);
        EXPECT_EQ(awacs->flights[1]->count, own ? 5 : 4);
        if (!own) {
            EXPECT_EQ(test_support::campaign_dump(), before);
        }
    }
}

// With fighters enough at the base, the escort is strengthened until it
// outnumbers the hunters by exactly one: 2 escorts against 4 hunters take
// 3 of the 6 fighters based there, not all the room left in the flight;
// and as many when reserves may never be drawn on, where the fighters
// based there are the only ones counted.
TEST_F(Advisors, EscortIsStrengthenedToOneMoreThanTheHunters)
{
    for (const int policy : {0, 2}) {
        SCOPED_TRACE(policy);
        plan_test::clear_test_plan();
        boxes.clear();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        Global_Reserved_Sanctity = policy;
        airbase(4, "HOME", 100, 100, 0);
        units(6, MEDIUM_AIR, SLX, 0, 4, 100, 100);
        plane_mission* awacs = air(6, 0, 4);
        flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
        flight_of(awacs, TASK_ESCORT, 2, {at(140, 140), at(150, 140)});
        plane_mission* hunt = air(12, 1);
        flight_of(hunt, TASK_INTCPT, 4, {at(300, 300), at(140, 140), at(300, 300)});
        yes();
        ok();
        EXPECT_EQ(run(0, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        EXPECT_EQ(findings()[0].lines[4], "Would you like me to strengthen its escort?     ");
        ASSERT_EQ(awacs->count, 2);
        EXPECT_EQ(awacs->flights[1]->count, 5);
    }
}

TEST_F(Advisors, EscortOutnumberingTheHuntersOrAnotherSidesPatrol)
{
    airbase(4, "HOME", 100, 100, 0);
    units(5, MEDIUM_AIR, SLX, 0, 4, 100, 100);
    plane_mission* awacs = air(6, 0, 4);
    flight_of(awacs, TASK_AWACS, 1, {at(140, 140), at(150, 140)});
    flight_of(awacs, TASK_ESCORT, 4, {at(140, 140), at(150, 140)});
    plane_mission* tanker = air(8, 0, 4);  // refuellers only for type 9 hunters
    flight_of(tanker, TASK_REFUEL, 1, {at(140, 140)});
    plane_mission* hunt = air(12, 1);
    flight_of(hunt, TASK_INTCPT, 3, {at(140, 140)});
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());

    // Hunters 4 against escort 4: reported; a bare patrol offers to be seen.
    boxes.clear();
    hunt->flights[0]->count = 4;
    for (int i = 0; i < Num_Mobiles; ++i)
        Mobile[i]->status = UNIT_DEAD;
    yes();
    EXPECT_EQ(run(0, 0), 0);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "Would you like to see this mission?");
    EXPECT_EQ(GAM_Subscript, 0);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 1);
}

// ---- Convoy in danger ----------------------------------------------------

TEST_F(Advisors, HuntedConvoyAndTheRangeOfTheInterceptors)
{
    // The hunters' waypoint before the one nearest the convoy is 30 minutes
    // ahead of the clock (8:00): range 300 miles.
    base* far = airbase(5, "FAR", 100, 100 + 118, 0);   // 302 miles from (100, 100)
    base* near = airbase(6, "NEAR", 100, 100 + 116, 0); // 296 miles
    units(2, MEDIUM_AIR, SLX, 0, 5, far->pos.x, far->pos.y);
    units(2, MEDIUM_AIR, SLX, 0, 6, near->pos.x, near->pos.y);
    ship_mission* convoy = hunted_convoy();
    ASSERT_EQ(distance(near->pos, at(100, 100)), 296);
    ASSERT_EQ(distance(far->pos, at(100, 100)), 302);

    yes();
    ok();  // the builder's announcement
    ok();
    EXPECT_EQ(run(2, 0), 1);
    std::vector<shown_box> fb = findings();
    ASSERT_EQ(fb.size(), 1u);
    EXPECT_EQ(fb[0].title, "Nato Sea Advisor");
    EXPECT_EQ(fb[0].lines, (std::vector<std::string>{"Convoy in Danger!", " ",
                                                     "Intelligence reports that the convoy (Mission 1)",
                                                     "is extremely vulnerable in its current location.",
                                                     "We have air assets at NEAR",
                                                     "that can provide CAP.  Would you like me to assign them?"}));
    ASSERT_EQ(Qty_Pl_Ms, 2);
    EXPECT_EQ(plane_miss[1]->mis_type, 1);
    EXPECT_EQ(plane_miss[1]->start_site, 6);

    // An escort of 3 is left alone.
    boxes.clear();
    convoy->groups[0]->count = 3;
    ok();
    EXPECT_EQ(run(2, 0), 1);
    EXPECT_TRUE(findings().empty());
}

TEST_F(Advisors, HuntedConvoysInterceptorsNeedTwoFighters)
{
    // Two airbases within the 300 miles: the first in the table has one
    // homed fighter, so the second, with two, is offered; a reserve standing
    // on the first makes its second fighter (reserves used freely, so that
    // the builder takes it too).
    Global_Reserved_Sanctity = 1;
    base* first = airbase(5, "FIRST", 100, 100 + 100, 0);
    base* second = airbase(6, "SECOND", 100, 100 + 110, 0);
    unit(MEDIUM_AIR, SLX, 0, 5, first->pos.x, first->pos.y);
    units(2, MEDIUM_AIR, SLX, 0, 6, second->pos.x, second->pos.y);
    hunted_convoy();

    auto offered = [&] {
        boxes.clear();
        no(7);
        ok();
        EXPECT_EQ(run(2, 0), 1);
        const std::vector<shown_box> fb = findings();
        return fb.size() == 1 ? fb[0].lines[4] : std::string("no finding");
    };
    EXPECT_EQ(offered(), "We have air assets at SECOND");
    unit(MEDIUM_AIR, SLX, 0, -1, first->pos.x, first->pos.y, UNIT_RESERVED);
    EXPECT_EQ(offered(), "We have air assets at FIRST");
    EXPECT_EQ(Qty_Pl_Ms, 1) << "No built nothing";
}

TEST_F(Advisors, ConvoyWhoseCurrentWaypointIsBelowZeroIsReadFromItsFirst)
{
    // A convoy's current waypoint below 0 counts as its first: the expected
    // position, the meeting and the interceptors are those of waypoint 0.
    for (int current : {-1, 0}) {
        SCOPED_TRACE(current);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        boxes.clear();
        airbase(5, "FAR", 100, 100 + 118, 0);
        base* near = airbase(6, "NEAR", 100, 100 + 116, 0);
        units(2, MEDIUM_AIR, SLX, 0, 5, 100, 218);
        units(2, MEDIUM_AIR, SLX, 0, 6, near->pos.x, near->pos.y);
        hunted_convoy()->groups[0]->cur_wpt = current;

        yes();
        ok();  // the builder's announcement
        ok();
        EXPECT_EQ(run(2, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        EXPECT_EQ(findings()[0].lines[4], "We have air assets at NEAR");
        ASSERT_EQ(Qty_Pl_Ms, 2);
        EXPECT_EQ(plane_miss[1]->mis_type, 1);
        EXPECT_EQ(plane_miss[1]->start_site, 6);
    }
}

// ---- Untargeted enemies --------------------------------------------------

TEST_F(Advisors, AnAttackBaseNeedsTwoFightersInEitherSweep)
{
    // The farthest airbase within range wins, but only with two fighters:
    // homed ones in the first sweep, standing ones in the second.
    airbase(0, "NEARB", 100, 100, 0);
    airbase(1, "FARB", 100, 250, 0);
    site(SITE_PORT, "DOCKS", 140, 110, 1, 14);
    auto offered = [&] {
        boxes.clear();
        no(8);
        ok();
        EXPECT_EQ(run(0, 0), 1);
        const std::vector<shown_box> fb = findings();
        return fb.size() == 1 ? fb[0].lines[4] : std::string("no finding");
    };
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    unit(MEDIUM_AIR, SLX, 0, 1, 100, 250);
    EXPECT_EQ(offered(), "air assets at NEARB");

    // No homed fighters: those standing, reserves too, in the second sweep.
    // Only reserves are taken by the builder from a base they are not homed
    // at (used freely here): active fighters standing there without a home
    // give a base it cannot build from, which is not offered.
    Global_Reserved_Sanctity = 1;
    for (int i = 0; i < Num_Mobiles; ++i)
        Mobile[i]->home_site = -1;
    Mobile[2]->status = UNIT_RESERVED;
    boxes.clear();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
    Mobile[0]->status = UNIT_RESERVED;
    Mobile[1]->status = UNIT_RESERVED;
    EXPECT_EQ(offered(), "air assets at NEARB");
    unit(MEDIUM_AIR, SLX, 0, -1, 100, 250, UNIT_RESERVED);
    EXPECT_EQ(offered(), "air assets at FARB");
}


TEST_F(Advisors, UntargetedSitesByPassFromTheFarthestBase)
{
    airbase(0, "NEARB", 100, 100, 0);
    airbase(1, "FARB", 100, 250, 0);
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    units(2, MEDIUM_AIR, SLX, 0, 1, 100, 250);
    site(3, "BRIDGE", 110, 110, 1, 12);
    site(3, "CROSSING", 120, 110, 1, 13);
    site(3, "NOID", 130, 110, 1, -1);
    site(SITE_PORT, "DOCKS", 140, 110, 1, 14);
    bottlenecks[2][5] = 13;  // the other entries are empty (-1)

    for (int i = 0; i < 4; ++i)
        no(8);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    std::vector<std::string> heads;
    for (const shown_box& b : findings())
        heads.push_back(b.lines[0] + "/" + b.lines[2] + "/" + b.lines[4]);
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "Untargeted Enemy Port!/TAC AIR reports that DOCKS/air assets at FARB",
                         "Untargeted Enemy Priority Choke Point!/TAC AIR reports that CROSSING/air assets at FARB",
                         "Untargeted Enemy Choke Point!/TAC AIR reports that BRIDGE/air assets at FARB",
                         "Untargeted Enemy Choke Point!/TAC AIR reports that NOID/air assets at FARB"}));
    EXPECT_EQ(Qty_Pl_Ms, 0);
}

TEST_F(Advisors, UntargetedPortStrikeAndTargetedSitesPassedOver)
{
    airbase(0, "HOME", 100, 100, 0);
    units(8, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    Target_Site* docks = site(SITE_PORT, "DOCKS", 120, 120, 1, 9);
    for (int type : {12, 13}) {
        auto* t = new ::target();
        t->type = type;
        docks->targets[docks->target_qty++] = t;
    }
    docks->Set_ActualTgts(docks->target_qty);
    yes();
    ok();  // the builder's announcement
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(plane_miss[0]->mis_type, 4);  // INTERD on a port
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines,
              (std::vector<std::string>{"Untargeted Enemy Port!", " ", "TAC AIR reports that DOCKS",
                                        "has not yet been targeted.  We have appropriate", "air assets at HOME",
                                        "to cover the mission.  Would you like me to", "assign them?"}));
    // The strike now targets it: nothing more to suggest.
    boxes.clear();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
}

TEST_F(Advisors, UntargetedPatrolAndConvoy)
{
    airbase(0, "HOME", 100, 100, 0);
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    plane_mission* jstars = air(7, 1);
    flight_of(jstars, TASK_JSTAR, 1, {at(150, 150), at(160, 150)});
    ship_mission* convoy = group_mission(ship_miss, Qty_Sh_Ms, 5, 1);
    group_of(convoy, 0, 1, at(130, 90));
    group_of(convoy, TASK_SUPPLY, 2, at(130, 90));

    // Air: the patrol in phase A, the convoy in phase D.
    no(8);
    no(8);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    std::vector<shown_box> f = findings();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].lines[0], "Untargeted Enemy JSTARS Patrol!");
    EXPECT_EQ(f[0].lines[2], "TAC AIR reports that a likely enemy air patrol");
    EXPECT_EQ(f[1].lines[0], "Untargeted Enemy Convoy! ");
    EXPECT_EQ(f[1].lines[2], "Intelligence reports that an enemy supply convoy");

    // Ground: the convoy only, under its own title; a neutral side's hunter
    // of the patrol counts as targeting it.
    boxes.clear();
    plane_mission* neutral = air(12, 3);
    flight_of(neutral, TASK_INTCPT, 2, {at(150, 150)});
    no(8);
    ok();
    EXPECT_EQ(run(1, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].title, "Nato Ground Advisor");
    EXPECT_EQ(findings()[0].lines[0], "Untargeted Enemy Convoy! ");
    boxes.clear();
    no(8);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u) << "the patrol is targeted by the neutral hunter";
    EXPECT_EQ(findings()[0].lines[0], "Untargeted Enemy Convoy! ");
}

TEST_F(Advisors, AConvoyIsTargetedOnlyByAHunterPassingItsSector)
{
    airbase(0, "HOME", 100, 100, 0);
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    for (int y : {90, 120}) {
        ship_mission* convoy = group_mission(ship_miss, Qty_Sh_Ms, 5, 1);
        group_of(convoy, TASK_SUPPLY, 2, at(130, y));
    }
    // The hunter passes the first convoy's sector and the second's row only.
    flight_of(air(16, 0), TASK_ANTISHIP, 2, {at(100, 100), at(130, 90), at(131, 120), at(100, 100)});
    no(8);
    ok();
    EXPECT_EQ(run(2, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[0], "Untargeted Enemy Convoy! ");
}

// ---- Strike into a trap --------------------------------------------------

TEST_F(Advisors, StrikeIntoATrapGetsWildWeasels)
{
    airbase(0, "HOME", 100, 100, 0);
    units(5, MEDIUM_AIR, TORNADO, 0, 0, 100, 100);
    unit(MEDIUM_AIR, 14, 0, 0, 100, 100);  // a C-130 never counts
    Target_Site* bridge = site(3, "BRIDGE", 150, 150, 1, 3);
    ground_mission* sam = group_mission(ground_miss, Qty_Gr_Ms, 10, 1);
    group_of(sam, 0, 1, bridge->pos);
    plane_mission* m = strike(0, bridge, 0);

    no(7);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    std::vector<shown_box> f = findings();
    ASSERT_EQ(f.size(), 1u);  // the bridge is targeted by the strike itself
    EXPECT_EQ(f[0].lines, (std::vector<std::string>{"Strike Mission 2 Headed into a Trap!",
                                                    "!Currently No Wild Weasel Support for this mission!!!",
                                                    "BRIDGE is well defended",
                                                    "by enemy anti-air ground units. There are unassigned",
                                                    "Wild Weasel aircraft available at the originating base.",
                                                    "Shall I assign these units to an escort flight?"}));
    EXPECT_EQ(m->count, 1);
}

TEST_F(Advisors, StrikeIntoATrapYesAddsTheFlightAndWeaselsEnough)
{
    airbase(0, "HOME", 100, 100, 0);
    units(5, MEDIUM_AIR, TORNADO, 0, 0, 100, 100);
    Target_Site* bridge = site(3, "BRIDGE", 150, 150, 1, 3);
    ground_mission* sam = group_mission(ground_miss, Qty_Gr_Ms, 10, 1);
    group_of(sam, 0, 1, bridge->pos);
    plane_mission* m = strike(0, bridge, 0);
    yes();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(m->count, 2);
    EXPECT_EQ(m->flights[1]->task, TASK_WW);
    EXPECT_EQ(m->flights[1]->count, 2);  // D 1 becomes 2

    // Two weasels against two defenders: nothing shown.
    boxes.clear();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());

    // Against three, the weasels already flying leave a blank second line.
    sam->groups[0]->count = 3;
    boxes.clear();
    no(7);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[1], " ");
    EXPECT_EQ(m->count, 2);
}

// Seven defenders and seven free Wild Weasels: K reaches 7, and the flight
// asked for holds six, which a base paying for exactly six can afford. One
// supply short, Yes adds nothing and says so.
TEST_F(Advisors, TrapsWildWeaselFlightAtTheBasesExactMeans)
{
    for (const int supply : {120, 119}) {
        SCOPED_TRACE(supply);
        const bool pays = supply == 120;
        plan_test::clear_test_plan();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        boxes.clear();
        base* home = airbase(0, "HOME", 100, 100, 0);
        home->supply = supply;
        units(7, MEDIUM_AIR, TORNADO, 0, 0, 100, 100);
        Target_Site* bridge = site(3, "BRIDGE", 150, 150, 1, 3);
        ground_mission* sam = group_mission(ground_miss, Qty_Gr_Ms, 10, 1);
        group_of(sam, 0, 7, bridge->pos);
        plane_mission* m = strike(0, bridge, 0);
        const std::string before = test_support::campaign_dump();

        yes();
        if (!pays)
            ok();
        ok();
        EXPECT_EQ(run(0, 0), 1);
        ASSERT_EQ(findings().size(), 1u);
        if (pays) {
            EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|1"}));
            ASSERT_EQ(m->count, 2);
            EXPECT_EQ(m->flights[1]->task, TASK_WW);
            EXPECT_EQ(m->flights[1]->count, 6);
            EXPECT_EQ(home->supply, 0);
        } else {
            EXPECT_EQ(summaries(), (std::vector<std::string>{"Mission Request Failed!|1", "Nato Air Advisor|1"}));
            EXPECT_EQ(boxes[1].lines, (std::vector<std::string>{"No flight has been added."}));
            EXPECT_EQ(m->count, 1);
            EXPECT_EQ(test_support::campaign_dump(), before);
        }
    }
}

// ---- Surveillance aloft --------------------------------------------------

// A patrol the builder would refuse is not proposed, and asking leaves the
// plan as it was; once the base can pay, both are proposed.
TEST_F(Advisors, SurveillancePatrolsTheBuilderWouldRefuseAreNotProposed)
{
    base* home = airbase(0, "HOME", 100, 100, 0);
    unit(MEDIUM_AIR, JSTARS, 0, 0, 100, 100);
    FULL_MOBILE_TYPE* a50 = unit(MEDIUM_AIR, A50, 0, -1, 100, 100, UNIT_RESERVED);
    home->supply = 100;  // below what an air mission needs: refused
    const std::string before = test_support::campaign_dump();

    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|3"}));  // nothing found
    EXPECT_EQ(a50->status, UNIT_RESERVED);
    EXPECT_EQ(test_support::campaign_dump(), before);
    EXPECT_EQ(Qty_Pl_Ms, 0);

    // Cancel in the JSTARS box ends the review before the AWACS box.
    home->supply = 100000;
    boxes.clear();
    cancel();
    EXPECT_EQ(run(0, 0), 0);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines, (std::vector<std::string>{"No JSTARS aloft!", " ",
                                                             "TAC AIR reports that no JSTARS mission has been",
                                                             "tasked.  We have appropriate air assets at",
                                                             "HOME to cover the mission.", "Would you like me to assign them?"}));
    EXPECT_TRUE(summaries().empty());
    EXPECT_EQ(Qty_Pl_Ms, 0);
}

TEST_F(Advisors, SurveillanceAircraftWithoutAHomeIsNotProposed)
{
    // The JSTARS aircraft stands on the airfield without being homed there:
    // that base's allocation takes only its own aircraft, so the builder
    // would build nothing and nothing is proposed; the aircraft stays as it
    // was.
    airbase(0, "HOME", 100, 100, 0);
    FULL_MOBILE_TYPE* j = unit(MEDIUM_AIR, JSTARS, 0, -1, 100, 100);
    plane_mission* aw = air(6, 0, 0);
    flight_of(aw, TASK_AWACS, 1, {at(100, 100)});
    const std::string before = test_support::campaign_dump();
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Nato Air Advisor|3"}));  // nothing found
    EXPECT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(j->status, UNIT_OK);
    EXPECT_EQ(test_support::campaign_dump(), before);
}

TEST_F(Advisors, SurveillancePatrolBuiltWhenTheBaseCanPay)
{
    airbase(0, "HOME", 100, 100, 0);
    plane_mission* jp = air(7, 0, 0);
    flight_of(jp, TASK_JSTAR, 1, {at(100, 100)});
    FULL_MOBILE_TYPE* aew = unit(MEDIUM_AIR, E767, 0, 0, 100, 100, UNIT_RESERVED);
    Global_Reserved_Sanctity = 1;
    yes();
    ok();  // the builder's announcement
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[0], "No AWACS aloft!");
    EXPECT_EQ(aew->status, UNIT_OK);
    ASSERT_EQ(Qty_Pl_Ms, 2);
    EXPECT_EQ(plane_miss[1]->mis_type, 6);

    // With the policy "never" the reserve is not offered.
    plan_test::clear_test_plan();
    boxes.clear();
    airbase(0, "HOME", 100, 100, 0);
    unit(MEDIUM_AIR, E767, 0, 0, 100, 100, UNIT_RESERVED);
    Global_Reserved_Sanctity = 2;
    ok();
    EXPECT_EQ(run(0, 0), 1);
    EXPECT_TRUE(findings().empty());
}

TEST_F(Advisors, EnemiesByBlocInEveryAdvisor)
{
    // Side 4 holds with Russia (both attitudes above 99), side 2 with
    // nobody: only side 4's convoy is an enemy's.
    signed char rows[ALLEG_SIDES][ALLEG_ROW] = {};
    signed char* kept[ALLEG_SIDES];
    for (int s = 0; s < ALLEG_SIDES; ++s) {
        kept[s] = Alleg_Array[s];
        Alleg_Array[s] = rows[s];
    }
    rows[1][1 + 4] = 100;
    rows[4][1 + 1] = 100;
    airbase(0, "HOME", 100, 100, 0);
    units(2, MEDIUM_AIR, SLX, 0, 0, 100, 100);
    for (int side : {2, 4}) {
        ship_mission* convoy = group_mission(ship_miss, Qty_Sh_Ms, 5, side);
        group_of(convoy, TASK_SUPPLY, 2, at(130, 90 + side));
    }
    no(8);
    ok();
    EXPECT_EQ(run(2, 0), 1);
    for (int s = 0; s < ALLEG_SIDES; ++s)
        Alleg_Array[s] = kept[s];
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].title, "Nato Sea Advisor");
    EXPECT_EQ(super_alleg[4], -1);
    EXPECT_EQ(super_alleg[2], 0);
}

TEST_F(Advisors, FightersHomedAtABaseNumberedAbove127)
{
    airbase(130, "HIGHNUM", 100, 100, 0);
    units(2, MEDIUM_AIR, SLX, 0, 130, 100, 100);  // the byte reads -126 signed
    site(SITE_AIRFIELD, "REDFIELD", 150, 150, 1, 7);
    Global_Reserved_Sanctity = 2;  // no second sweep over the fighters standing there
    no(8);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "air assets at HIGHNUM");
}

TEST_F(Advisors, ReserveFightersHomedAtABaseAreNotItsHomedFighters)
{
    // NEARB holds one active fighter and one reserve, both homed there; only
    // the active one is homed, so NEARB is no attack base in the first
    // sweep, and in the second the farther FARB with two reserves standing
    // wins (reserves used freely, so that the builder takes them too).
    Global_Reserved_Sanctity = 1;
    airbase(0, "NEARB", 100, 100, 0);
    airbase(1, "FARB", 100, 250, 0);
    site(SITE_PORT, "DOCKS", 140, 110, 1, 14);
    unit(MEDIUM_AIR, SLX, 0, 0, 100, 100);
    unit(MEDIUM_AIR, SLX, 0, 0, 100, 100, UNIT_RESERVED);
    units(2, MEDIUM_AIR, SLX, 0, -1, 100, 250, UNIT_RESERVED);
    no(8);
    ok();
    EXPECT_EQ(run(0, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "air assets at FARB");
}

TEST_F(Advisors, HuntedConvoysReserveHomedAtTheBaseCountsAsStanding)
{
    // FIRST has one homed fighter and a reserve homed there: the reserve is
    // not homed (it is no active unit), so it is counted among those
    // standing and FIRST has its two interceptors (reserves used freely, so
    // that the builder takes it too).
    Global_Reserved_Sanctity = 1;
    base* first = airbase(5, "FIRST", 100, 100 + 100, 0);
    base* second = airbase(6, "SECOND", 100, 100 + 110, 0);
    unit(MEDIUM_AIR, SLX, 0, 5, first->pos.x, first->pos.y);
    unit(MEDIUM_AIR, SLX, 0, 5, first->pos.x, first->pos.y, UNIT_RESERVED);
    units(2, MEDIUM_AIR, SLX, 0, 6, second->pos.x, second->pos.y);
    hunted_convoy();
    no(7);
    ok();
    EXPECT_EQ(run(2, 0), 1);
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].lines[4], "We have air assets at FIRST");
}
