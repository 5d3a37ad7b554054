// The air-mission wizard driven by script on a desktop of real windows: the
// dialogs and the map pickers in turn, the mission built, the screen put
// back, and every way out leaving the plan as it was.
#include "planning/air_wizard.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/flight.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/kit_globals.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/base_picker.h"
#include "planning/countbox_dlg.h"
#include "planning/mission_lists.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/text_probe.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"

namespace {

constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int DOWN = 80;

void write_polimap()
{
    std::vector<uint8_t> px(400 * 361);
    for (int y = 0; y < 361; ++y)
        for (int x = 0; x < 400; ++x)
            px[static_cast<size_t>(y) * 400 + x] = static_cast<uint8_t>(100 + (x / 20 + y / 20) % 20);
    std::vector<uint8_t> pal(768, 0);
    auto bytes = plat::encode_pcx(px.data(), 400, 361, pal.data());
    FILE* f = std::fopen("POLIMAP5.PCX", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

base* add_airbase(int id, const char* name, int x, int y, int side)
{
    auto* b = new base();
    b->kind = SITE_AIRFIELD;
    b->site_id = id;
    b->allegiance = static_cast<int8_t>(side);
    b->pos.x = x;
    b->pos.y = y;
    std::snprintf(b->name, sizeof b->name, "%s", name);
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    // A runway and a hangar, for the targeting of strikes.
    for (int type : {48, 44}) {
        auto* t = new target();
        t->type = type;
        b->targets[b->target_qty++] = t;
    }
    b->Set_ActualTgts(b->target_qty);
    return b;
}

}  // namespace

class AirWizard : public WindowTest {
protected:
    std::vector<shown_box> boxes;

    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::fill_builtin_tables();
        clear_plan();
        write_polimap();
        box_record = &boxes;
        reset_patrol_offset();
        Global_Mode = 2;
        world_status_conf[0] = 0;
        world_status_conf[1] = 0;
        Global_Reserved_Sanctity = 0;
        std::memset(changes, 0, sizeof changes);
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        WindowTest::TearDown();
    }

    // Each step waits for the next box or picker and answers it with keys.
    AirWizard& step(std::initializer_list<std::pair<int, int>> keys)
    {
        hb.wait_for(plat::kEventBox);
        for (auto [k, a] : keys)
            hb.key(static_cast<unsigned char>(k), static_cast<unsigned char>(a));
        return *this;
    }
    AirWizard& enter() { return step({{ENTER, 0}}); }
    AirWizard& esc() { return step({{ESC, 0}}); }

    static std::string state()
    {
        std::string s = test_support::campaign_dump();
        s += " rows=" + std::to_string(Total_Air_Flights) + " qty=" + std::to_string(Qty_Pl_Ms) +
             " missions=" + std::to_string(Num_Missions) + " slot=" + std::to_string(plane_miss[Qty_Pl_Ms] != nullptr);
        for (int i = 0; i < airbase_qty; ++i)
            s += " tslots=" + std::to_string(Airbase[i]->tslot_qty);
        return s;
    }

    bool shown(const std::string& first_line) const
    {
        for (const shown_box& b : boxes)
            if ((!b.title.empty() && b.title == first_line) || (!b.lines.empty() && b.lines[0] == first_line))
                return true;
        return false;
    }
};

TEST_F(AirWizard, AirfieldDenialThroughEveryStep)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    const std::vector<unsigned char> before = visible_page();

    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start: the first base
    enter();                                       // target: the only enemy base
    enter();                                       // flights: the defaults
    enter();                                       // the success box
    ASSERT_EQ(add_miss_air(), 1);

    ASSERT_EQ(Qty_Pl_Ms, 1);
    plane_mission* m = plane_miss[0];
    EXPECT_EQ(m->allegiance, 0);
    EXPECT_EQ(m->mis_type, 3);
    EXPECT_EQ(m->start_site, 0);
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(Total_Air_Flights, 3);
    EXPECT_EQ(m->flights[2]->wpts[3]->x, 200);  // the strike point at the target
    EXPECT_EQ(m->flights[2]->wpts[3]->action, 8);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    EXPECT_EQ(boxes.back().lines.back(), "Mission Number 1 has been created.");
    EXPECT_EQ(changes[3], 2);  // raised at the start and on success
    // Every dialog and picker put the screen back.
    EXPECT_TRUE(visible_page() == before);
    for (int i = 0; i < airbase_qty; ++i)
        EXPECT_EQ(Airbase[i]->pick_mark, 0);
}

TEST_F(AirWizard, PatrolPointTurnsRoundTheBase)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    const int expect[][2] = {{108, 100}, {100, 92}, {92, 100}, {100, 108}, {108, 100}};
    for (int run = 0; run < 5; ++run) {
        enter();                                  // NATO
        step({{0, DOWN}, {ENTER, 0}});            // CAP
        enter();                                  // start
        enter();                                  // patrol point
        enter();                                  // flights
        enter();                                  // success
        ASSERT_EQ(add_miss_air(), 1) << run;
        const flight* f = plane_miss[run]->flights[0];
        ASSERT_EQ(f->wpt_count, 6);
        // The box corners lie 2 sectors round the patrol point.
        EXPECT_EQ(f->wpts[1]->x, expect[run][0] - 2) << run;
        EXPECT_EQ(f->wpts[1]->y, expect[run][1] - 2) << run;
        EXPECT_EQ(f->wpts[4]->action, 7);
    }
}

TEST_F(AirWizard, StandbyHasNoTargetPick)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    enter();  // NATO
    enter();  // STANDBY/INTERCEPT, the first type
    enter();  // start
    enter();  // flights (the locked INTERCEPT)
    enter();  // success
    ASSERT_EQ(add_miss_air(), 1);
    const flight* f = plane_miss[0]->flights[0];
    ASSERT_EQ(f->wpt_count, 1);
    EXPECT_EQ(f->wpts[0]->action, 14);
    EXPECT_EQ(f->wpts[0]->x, 100);
}

TEST_F(AirWizard, EveryWayOutLeavesThePlanAsItWas)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    const std::string before = state();
    const std::vector<unsigned char> page = visible_page();
    // Esc at the side, the type, the start pick and the target pick.
    for (int at = 0; at < 4; ++at) {
        for (int k = 0; k < at; ++k) {
            if (k == 1)
                step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});
            else
                enter();
        }
        esc();
        EXPECT_EQ(add_miss_air(), 0) << at;
        EXPECT_EQ(state(), before) << at;
        EXPECT_TRUE(visible_page() == page) << at;
    }
    EXPECT_EQ(changes[3], 0);  // a cancel made nothing: no unsaved work

    // A target out of reach: the refusal, and nothing left behind.
    clear_plan();
    add_airbase(0, "Bodo", 1, 1, 0);
    add_airbase(1, "Rovik", 399, 399, 1);
    const std::string far = state();
    enter();
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});
    enter();   // start
    enter();   // the refusal box
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_TRUE(shown("No Legs Long Enough!"));
    EXPECT_EQ(boxes.back().lines.back(), "All Airbases are out of range");
    EXPECT_EQ(state(), far);
    EXPECT_EQ(changes[3], 0);
}

TEST_F(AirWizard, CountboxDialog)
{
    const std::vector<unsigned char> page = visible_page();
    enter();
    EXPECT_EQ(countbox_dlg(0, 240, 120, 249, "TIME:", 36000 + 28800, CB_TIME, 36000, "DESIRED START TIME?",
                           nullptr, -1, 36000),
              36000);
    EXPECT_TRUE(visible_page() == page);
    esc();
    EXPECT_EQ(countbox_dlg(0, 630, 390, 249, "TIME:", 86400, CB_TIME, 0, "ADJUSTING TIME", "FLIGHT 1", -1, 5),
              -1);
    EXPECT_TRUE(visible_page() == page);
}

TEST_F(AirWizard, CountboxDialogShowsEachStepAndRepeatsAtTheHeldPace)
{
    // The start-time box at 10:00: its counter's field and arrows.
    fgf_select(regsys);
    const int x = 250 + fgf_width("TIME:", 5) + 30, y = 150;
    const int fw = fgf_width("00:00:00", 8) + 6, rh = fgf_height("H", 1) + 1;
    const shell_test::probe_rect field{x + 1, x + fw - 1, y + 1, y + rh - 1};
    auto shows = [&](long seconds) {
        CountBox c;
        c.init(0, x, y, 249, "TIME:", 86400, CB_TIME);
        return shell_test::shows_text(field, 249, regsys, 1, 1, x + fw - 3, y + 2, c.value_text(seconds).c_str());
    };
    bool first = false, clicked = false, short_click = false;
    int held_steps = -1;
    long held_waits = 0;
    hb.wait_for(plat::kEventBox).marker([&] { first = shows(36000); });
    for (int i = 0; i < 3; ++i)
        hb.click(x + fw + 3, y + 4).polls(3);
    hb.marker([&] { clicked = shows(36015); });
    // A right click of 30 ms whose release the loop sees 300 ms late: one
    // step of 2 minutes.
    const long t = static_cast<long>(plat::first_ms_of_tick(1000));
    hb.move(x + fw + 3, y + 4).down(2, t).polls(3).up(2, t + 30, t + 330).polls(3).marker([&] {
        short_click = shows(36015 + 120);
    });
    // Held one second with the loop polling all along: 1 + 9 steps, the
    // loop resting while the button is down.
    hb.down(2, t + 1000).marker([&] { held_waits = hb.held_waits(); });
    for (int k = 0; k < 18; ++k)
        hb.ticks(1).polls(2);
    hb.up(2, t + 2000).polls(3).marker([&] {
        held_waits = hb.held_waits() - held_waits;
        for (int k = 1; k <= 20 && held_steps < 0; ++k)
            if (shows(36135 + 120L * k))
                held_steps = k;
    });
    hb.key(ENTER, 0);
    const long chosen = countbox_dlg(0, 240, 120, 249, "TIME:", 36000 + 28800, CB_TIME, 36000,
                                     "DESIRED START TIME?", nullptr, -1, 36000);
    EXPECT_TRUE(first);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(short_click);
    EXPECT_EQ(held_steps, 10);
    EXPECT_EQ(chosen, 36135 + 120L * 10);
    EXPECT_GE(held_waits, 18);
}

// The count box dialog left open rests in each pass that found nothing, and
// answers the next key at once.
TEST_F(AirWizard, CountboxDialogLeftOpenRests)
{
    long waits = 0, pumps = 0;
    hb.wait_for(plat::kEventBox).marker([&] {
        waits = hb.waits();
        pumps = hb.pumps();
    });
    hb.polls(300).marker([&] {
        waits = hb.waits() - waits;
        pumps = hb.pumps() - pumps;
    });
    hb.key(ESC, 0);
    EXPECT_EQ(countbox_dlg(0, 240, 120, 249, "TIME:", 36000 + 28800, CB_TIME, 36000, "DESIRED START TIME?",
                           nullptr, -1, 36000),
              -1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(pumps, 300);
    EXPECT_GE(waits, pumps / 2 - 2);   // one rest a pass of two reads
}

TEST_F(AirWizard, PickerHelpContextsAndPanel)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    int start_context = 0, target_context = 0, panel = 0, caption_edge = 0;
    enter();
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});
    hb.wait_for(plat::kEventBox).marker([&] {
        start_context = Help::curr_context;
        panel = pixel(220, 210);        // the panel's fill, right of its texts
        caption_edge = pixel(111, 9);   // the caption's frame at (111, 9)
    });
    hb.key(ENTER, 0);
    hb.wait_for(plat::kEventBox).marker([&] { target_context = Help::curr_context; });
    hb.key(ENTER, 0);
    enter();
    enter();
    ASSERT_EQ(add_miss_air(), 1);
    EXPECT_EQ(start_context, 29);
    EXPECT_EQ(target_context, 30);
    EXPECT_EQ(panel, 174);
    EXPECT_NE(caption_edge, pixel(111, 9));  // drawn over, then put back
}

TEST_F(AirWizard, EnemyTankerMarkerIsTheTarget)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    // A Russian tanker patrol: its marker is the only candidate.
    auto* t = new plane_mission();
    t->number = 0;
    t->allegiance = 1;
    t->mis_type = 8;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, t);
    ++Num_Missions;
    t->create_new_flight();
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w;
        w.index = i;
        w.x = 180 + 10 * i;
        w.y = 150;
        t->flights[0]->Add_waypoint(w);
    }
    enter();  // NATO
    // The last type offered: REFUELLER DESTROY.
    step({{0, 72}, {ENTER, 0}});
    enter();  // start
    enter();  // the marker
    enter();  // flights
    enter();  // success
    ASSERT_EQ(add_miss_air(), 1);
    plane_mission* m = plane_miss[1];
    EXPECT_EQ(m->mis_type, 9);
    const flight* icpt = nullptr;
    for (int i = 0; i < m->count; ++i)
        if (m->flights[i]->task == 8)
            icpt = m->flights[i];
    ASSERT_NE(icpt, nullptr);
    // The marker's map point: the midpoint of the tanker's second and third
    // waypoints.
    EXPECT_EQ(icpt->wpts[2]->x, 195);
    EXPECT_EQ(icpt->wpts[2]->y, 150);
    EXPECT_EQ(icpt->tgt_mission, 0);
}

// A convoy strike's areas are the other sides' ship missions only: the
// side's own never stands for a target, and with no other side's ship
// mission there is nothing to pick.
TEST_F(AirWizard, ConvoyTargetAreasAreTheOtherSidesShipMissions)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    auto ships = [](int number, int side, int x) {
        auto* sm = new ship_mission();
        sm->number = number;
        sm->allegiance = side;
        sm->mis_type = 1;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, sm);
        ++Num_Missions;
        sm->create_new_group();
        FULL_WYPT_TYPE w;
        w.index = 0;
        w.x = x;
        w.y = 150;
        sm->groups[0]->Add_waypoint(w);
    };
    ships(0, 0, 120);  // the side's own: listed first
    ships(1, 1, 220);
    THR_POS_TYPE p{100, 100};
    int category = -1;
    mobiletypes aircraft = 0;
    WPT_THR_POS_TYPE via;
    enter();  // the first area offered
    EXPECT_EQ(Get_base(0, 1, 19, &p, &category, false, &aircraft, &via), 1);
    EXPECT_EQ(p.x, 220);
    EXPECT_EQ(p.y, 150);

    clear_plan();
    add_airbase(0, "Bodo", 100, 100, 0);
    ships(0, 0, 120);
    boxes.clear();
    enter();  // the refusal
    EXPECT_EQ(Get_base(0, 1, 19, &p, &category, false, &aircraft, &via), -1);
    EXPECT_TRUE(shown("No Legs Long Enough!"));
}

TEST_F(AirWizard, CampaignStartTimeAndStartBases)
{
    Global_Mode = 1;
    world_status_conf[1] = 10;
    base* B = add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    for (int i = 0; i < 6; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = 7;  // F-15, a fighter
        u->home_site = 0;
        u->owning_site = B;
        u->pilot.pos = B->pos;
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "Pilot %d", i);
        enter_mobile(u);
    }
    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start
    enter();                                       // target
    enter();                                       // the start time as offered
    enter();                                       // flights
    enter();                                       // success
    ASSERT_EQ(add_miss_air(), 1);
    plane_mission* m = plane_miss[0];
    ASSERT_EQ(m->count, 3);
    // The box starts at the clock hour, so the mission leaves from then on.
    EXPECT_GE(m->flights[0]->wpts[0]->hour, 10);
    EXPECT_EQ(m->start_hour, m->flights[0]->wpts[0]->hour);
    for (int i = 0; i < m->count; ++i)
        for (int k = 0; k < m->flights[i]->count; ++k) {
            ASSERT_NE(m->flights[i]->aircraft[k], nullptr);
            EXPECT_EQ(m->flights[i]->aircraft[k]->mission, m->number);
        }

    // A base with a single fighter is no start base for a CAP; with no base
    // left the wizard says so and nothing is made.
    clear_plan();
    for (int b = 0; b < 2; ++b) {
        base* ab = add_airbase(b, b ? "Rovik" : "Bodo", 100 + 50 * b, 100, 0);
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = 7;
        u->home_site = static_cast<int8_t>(b);
        u->owning_site = ab;
        u->pilot.pos = ab->pos;
        enter_mobile(u);
    }
    enter();                      // NATO
    step({{0, DOWN}, {ENTER, 0}});  // CAP (two fighters in the theatre)
    enter();                      // the refusal
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_TRUE(shown("Cannot Add Mission!"));
    EXPECT_EQ(Qty_Pl_Ms, 0);
    EXPECT_EQ(plane_miss[0], nullptr);
}

// The target pick offers only what the builder can reach with the aircraft
// it would take: two F-15 busy on another mission stand at the start base,
// but only its free SLX (range 1090) fly. An enemy base 698 miles off,
// first in the table, is out of their reach and not offered; the one 128
// miles off is chosen first and the mission is built with every default.
// With only the far one left the pick refuses.
TEST_F(AirWizard, TheTargetPickOffersWhatTheBuilderReaches)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* B = add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Farvik", 373, 100, 1);
    base* near = add_airbase(2, "Nearby", 150, 100, 1);
    auto unit = [&](int type, int mission) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = type;
        u->home_site = 0;
        u->owning_site = B;
        u->pilot.pos = B->pos;
        u->mission = mission;
        enter_mobile(u);
    };
    for (int i = 0; i < 6; ++i)
        unit(5, -1);      // SLX, free
    for (int i = 0; i < 2; ++i)
        unit(7, 30);      // F-15, on another mission
    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start
    enter();                                       // target: the first offered
    enter();                                       // the start time as offered
    enter();                                       // flights
    enter();                                       // success
    ASSERT_EQ(add_miss_air(), 1);
    EXPECT_TRUE(shown("Mission Request Successful."));
    plane_mission* m = plane_miss[0];
    ASSERT_EQ(m->count, 3);
    const flight* strike = m->flights[2];
    ASSERT_GE(strike->wpt_count, 4);
    EXPECT_EQ(strike->wpts[3]->x, near->pos.x);
    EXPECT_EQ(strike->wpts[3]->y, near->pos.y);

    // With the near base gone, nothing is in reach of the free aircraft.
    near->allegiance = 0;
    boxes.clear();
    for (int i = 0; i < Num_Mobiles; ++i)
        if (Mobile[i]->mission == m->number)
            Mobile[i]->mission = -1;
    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start
    enter();                                       // the refusal
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_TRUE(shown("No Legs Long Enough!"));
}

// Through a tanker the pick offers what the builder builds, at the edge of
// the figure of reach: free SLX (1090 miles) at the start base, an enemy
// base 768 miles off, a NATO tanker on station all day. With its
// refuelling point 322 miles from the target (768 + 322 = 1090) the target
// is chosen first and built with the tanker; 325 miles off, it is not
// offered at all.
TEST_F(AirWizard, ThroughATankerThePickOffersWhatTheBuilderBuilds)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* B = add_airbase(0, "Bodo", 50, 100, 0);
    base* T = add_airbase(1, "Farvik", 350, 100, 1);
    ASSERT_EQ(distance(B->pos, T->pos), 768);
    for (int i = 0; i < 6; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = 5;  // SLX
        u->home_site = 0;
        u->owning_site = B;
        u->pilot.pos = B->pos;
        u->mission = -1;
        enter_mobile(u);
    }
    auto* tk = new plane_mission();
    tk->number = 0;
    tk->allegiance = 0;
    tk->mis_type = 8;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, tk);
    ++Num_Missions;
    tk->create_new_flight();
    flight* tf = tk->flights[0];
    tf->task = 4;
    tf->allegiance = 0;
    const int hours[] = {8, 9, 20};
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w;
        w.index = i;
        w.x = i == 1 ? 350 - 126 : 50;
        w.y = 100;
        w.hour = hours[i];
        tf->Add_waypoint(w);
    }
    ASSERT_EQ(distance(THR_POS_TYPE{224, 100, 0, 0, 0, 0}, T->pos), 322);

    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start
    enter();                                       // target: the first offered
    enter();                                       // the start time as offered
    enter();                                       // flights
    enter();                                       // the refuelling waypoint
    enter();                                       // success
    ASSERT_EQ(add_miss_air(), 1);
    EXPECT_TRUE(shown("A refuelling waypoint has been added"));
    EXPECT_TRUE(shown("Mission Request Successful."));
    ASSERT_EQ(Qty_Pl_Ms, 2);
    const plane_mission* m = plane_miss[1];
    EXPECT_EQ(m->partner_mission, tk->number);
    // Every flight goes to the target.
    for (int i = 0; i < m->count; ++i) {
        const flight* f = m->flights[i];
        bool at_target = false;
        for (int k = 0; k < f->wpt_count; ++k)
            at_target = at_target || (f->wpts[k]->x == T->pos.x && f->wpts[k]->y == T->pos.y);
        EXPECT_TRUE(at_target) << i;
    }

    // The refuelling point three miles further off: out of reach, so the
    // pick has no target and nothing is built.
    tf->wpts[1]->x = 350 - 127;
    boxes.clear();
    for (int i = 0; i < Num_Mobiles; ++i)
        if (Mobile[i]->mission == m->number)
            Mobile[i]->mission = -1;
    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start
    enter();                                       // the refusal
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_FALSE(shown("Mission Request Failed!"));  // refused by the pick
    EXPECT_EQ(Qty_Pl_Ms, 2);
}

// The target pick searches a tanker from the earliest take-off it offers,
// the clock hour, whose first pass looks 20 minutes on: a target beyond
// the SLX's reach but within it through a tanker on station for just that
// second (08:20:00 at clock hour 8) is offered; on station a second
// earlier or later only, it is not.
TEST_F(AirWizard, TheTankerSearchStartsAtTheClockHoursFirstSecond)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* B = add_airbase(0, "Bodo", 50, 100, 0);
    add_airbase(1, "Farvik", 350, 100, 1);
    for (int i = 0; i < 6; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = 5;  // SLX
        u->home_site = 0;
        u->owning_site = B;
        u->pilot.pos = B->pos;
        u->mission = -1;
        enter_mobile(u);
    }
    auto* tk = new plane_mission();
    tk->number = 0;
    tk->allegiance = 0;
    tk->mis_type = 8;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, tk);
    ++Num_Missions;
    tk->create_new_flight();
    flight* tf = tk->flights[0];
    tf->task = 4;
    tf->allegiance = 0;
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w;
        w.index = i;
        w.x = i == 1 ? 350 - 126 : 50;
        w.y = 100;
        tf->Add_waypoint(w);
    }
    for (const auto& [second, offered] : {std::pair{0, true}, std::pair{-1, false}, std::pair{1, false}}) {
        SCOPED_TRACE(second);
        for (int i : {0, 2}) {
            tf->wpts[i]->hour = 8;
            tf->wpts[i]->minute = 20 + (second < 0 ? -1 : 0);
            tf->wpts[i]->second = second < 0 ? 59 : second;
        }
        boxes.clear();
        enter();                                       // NATO
        step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
        enter();                                       // start
        esc();                                         // the target pick, or the refusal
        EXPECT_EQ(add_miss_air(), 0);
        EXPECT_EQ(shown("No Legs Long Enough!"), !offered);
    }
}

// In a campaign the start pick first offers the first base with as many
// free aircraft as the type needs: a resupply (one transport) starts at
// Evenes while Bodo's only transport flies a mission, at Bodo once it is
// free again.
TEST_F(AirWizard, TheStartPickFirstOffersABaseWithFreeAircraft)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* bases[2] = {add_airbase(0, "Bodo", 100, 100, 0), add_airbase(1, "Evenes", 200, 200, 0)};
    FULL_MOBILE_TYPE* transport[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = 1;  // C-17
        u->allegiance = 0;
        u->status = UNIT_OK;
        u->home_site = static_cast<int8_t>(i);
        u->owning_site = bases[i];
        u->pilot.pos = bases[i]->pos;
        u->mission = -1;
        enter_mobile(u);
        transport[i] = u;
    }
    for (const auto& [busy, first] : {std::pair{5, 1}, std::pair{-1, 0}}) {
        SCOPED_TRACE(busy);
        transport[0]->mission = busy;
        int counts[NUM_MISTYPES] = {};
        count_available(static_cast<allegiances>(0), counts);
        const std::vector<offered_type> types = offered_types(static_cast<allegiances>(0), counts);
        int place = -1;
        for (size_t i = 0; i < types.size(); ++i)
            if (std::string(types[i].label) == "RESUPPLY")
                place = static_cast<int>(i);
        ASSERT_GE(place, 0);
        enter();  // NATO
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < place; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
        int marked[2] = {-1, -1};
        hb.wait_for(plat::kEventBox).marker([&] {
            for (int i = 0; i < 2; ++i)
                marked[i] = bases[i]->pick_mark;
        });
        hb.key(ESC, 0);
        EXPECT_EQ(add_miss_air(), 0);
        EXPECT_EQ(marked[first], 1);
        EXPECT_EQ(marked[1 - first], 0);
    }
}

// SEAD from a base whose free aircraft are four A-10s: the flights it has
// aircraft for by default (WW, STRIKE, SEAD STRIKE; its escort has no type
// there) want two each, six in all, so no target is out of range: the
// target pick says the base has too few aircraft and names the base of the
// side that has them. With six A-10s the target is offered.
TEST_F(AirWizard, ATargetPickFromABaseWithTooFewAircraftSaysSo)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* andenes = add_airbase(0, "Andenes", 100, 100, 0);
    base* bodo = add_airbase(1, "Bodo", 120, 100, 0);
    auto* radar = new Target_Site();
    radar->kind = 0;
    radar->allegiance = 1;
    radar->pos.x = 140;
    radar->pos.y = 110;
    std::snprintf(radar->name, sizeof radar->name, "Radar");
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, radar);
    auto unit = [&](base* at, int type) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = type;
        u->allegiance = 0;
        u->status = UNIT_OK;
        u->home_site = static_cast<int8_t>(at->site_id);
        u->owning_site = at;
        u->pilot.pos = at->pos;
        u->mission = -1;
        u->purpose = unit_purpose(type);
        enter_mobile(u);
    };
    for (int i = 0; i < 4; ++i)
        unit(andenes, 0);
    for (int i = 0; i < 8; ++i)
        unit(bodo, 5);     // SLX: two for each of its four flights
    auto ask_sead = [&] {
        int counts[NUM_MISTYPES] = {};
        count_available(static_cast<allegiances>(0), counts);
        const std::vector<offered_type> types = offered_types(static_cast<allegiances>(0), counts);
        int place = -1;
        for (size_t i = 0; i < types.size(); ++i)
            if (std::string(types[i].label) == "SEAD")
                place = static_cast<int>(i);
        ASSERT_GE(place, 0);
        enter();  // NATO
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < place; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
        enter();  // the start: Andenes, the first base with free aircraft for it
    };
    const std::string before = state();
    ask_sead();
    enter();  // the refusal
    EXPECT_EQ(add_miss_air(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Cannot Add Mission!");
    EXPECT_EQ(boxes.back().lines, (std::vector<std::string>{"ANDENES has too few free aircraft",
                                                            "for the flights of this mission.",
                                                            "Start it from BODO instead."}));
    EXPECT_FALSE(shown("No Legs Long Enough!"));
    EXPECT_EQ(state(), before);

    for (int i = 0; i < 2; ++i)
        unit(andenes, 0);
    boxes.clear();
    ask_sead();
    bool offered = false;
    hb.wait_for(plat::kEventBox).marker([&] { offered = radar->pick_mark != 0; });
    hb.key(ESC, 0);  // the target pick, open on the radar
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AirWizard, AirfieldDenialOnTheSampleWorld)
{
    // The sample world's theatre and its simulator mission, in this
    // desktop's directory.
    const std::filesystem::path& world = shell_test::shared_sample_world();
    ASSERT_TRUE(std::filesystem::exists(world));
    for (const char* name : {"VESKARO.BIN", "TGTDAT.BIN", "SAMPLE.CFG", "POLIMAP5.PCX"}) {
        std::error_code ec;
        std::filesystem::copy_file(world / name, name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    Global_Veskaro = 1;
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    Global_Mode = 2;
    ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
    const int missions = Qty_Pl_Ms;
    const int rows = Total_Air_Flights;
    const std::vector<unsigned char> before = visible_page();

    enter();                                       // NATO
    step({{0, DOWN}, {0, DOWN}, {ENTER, 0}});      // AIRFIELD DENIAL
    enter();                                       // start: the first NATO base with room
    enter();                                       // target: the first enemy base in reach
    enter();                                       // flights
    enter();                                       // success
    ASSERT_EQ(add_miss_air(), 1);
    EXPECT_TRUE(visible_page() == before);
    ASSERT_EQ(Qty_Pl_Ms, missions + 1);
    EXPECT_EQ(Total_Air_Flights, rows + 3);
    plane_mission* m = plane_miss[missions];
    EXPECT_EQ(m->allegiance, 0);
    EXPECT_EQ(boxes.back().lines.back(),
              "Mission Number " + std::to_string(m->number + 1) + " has been created.");
    const flight* strike = m->flights[2];
    ASSERT_EQ(strike->wpt_count, 7);
    EXPECT_EQ(strike->wpts[3]->action, 8);
    // The strike point is the target airbase.
    bool at_enemy_base = false;
    for (int i = 0; i < airbase_qty; ++i)
        at_enemy_base |= Airbase[i]->allegiance != 0 && Airbase[i]->pos.x == strike->wpts[3]->x &&
                         Airbase[i]->pos.y == strike->wpts[3]->y;
    EXPECT_TRUE(at_enemy_base);

    // Written and read back with the new mission and its user-made mark.
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file("ADDED.CFG"), 1);
    EXPECT_NE(read_text_file("ADDED.CFG").find(";DKOVA_VC UGEN"), std::string::npos);
    delete_mission_tables();
    clear_missions();
    ASSERT_EQ(read_mission_file("ADDED.CFG"), 1);
    ASSERT_EQ(Qty_Pl_Ms, missions + 1);
    EXPECT_EQ(plane_miss[missions]->mis_type, 3);
    EXPECT_EQ(plane_miss[missions]->vc_gen, 1);
    EXPECT_EQ(plane_miss[missions]->count, 3);
}

TEST_F(AirWizard, PatrolClicksStayOnTheMap)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    enter();                                  // NATO
    step({{0, DOWN}, {ENTER, 0}});            // CAP
    enter();                                  // start
    hb.wait_for(plat::kEventBox);
    hb.click(600, 200).polls(3);              // right of the map: ignored
    hb.click(300, 200).polls(3);              // map point (184, 184)
    hb.click(130, 30).polls(3);               // over the caption: ignored
    hb.key(ENTER, 0);
    enter();                                  // flights
    enter();                                  // success
    ASSERT_EQ(add_miss_air(), 1);
    const flight* f = plane_miss[0]->flights[0];
    EXPECT_EQ(f->wpts[1]->x, 182);
    EXPECT_EQ(f->wpts[1]->y, 182);
}

TEST_F(AirWizard, APickedBaseLosesItsMarkWhenAnotherIsPicked)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Evenes", 200, 200, 0);
    enter();                                  // NATO
    enter();                                  // the first mission type
    hb.wait_for(plat::kEventBox);
    // Bodo is chosen first; then Evenes, clicked on the map.
    hb.click(116 + 200, 384 - 200).polls(3).marker([this] {
        // Bodo's symbol (14 x 18 from (x - 7, y - 8)) shows no mark left:
        // its top rows hold only the map's colours.
        for (int x = 116 + 100 - 5; x <= 116 + 100 + 4; ++x)
            for (int y = 384 - 100 - 8; y <= 384 - 100 - 7; ++y)
                EXPECT_GE(pixel(x, y), 100) << x << ", " << y;
    });
    hb.key(ESC, 0);
    add_miss_air();
}

TEST_F(AirWizard, APickerCancelledWithTheMouseLeavesNoPressBehind)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    enter();                                  // NATO
    enter();                                  // the first mission type
    // " Cancel " of the base picker, pressed and released in separate polls.
    fgf_select(regsys);
    const char* line = "Start mission from which airbase?";
    const int cap_w = fgf_width(line, static_cast<int>(std::strlen(line))) + 20;
    const int cap_h = 6 * fgf_height("H", 1) + 12;
    const int cx = 111 + cap_w / 2 - 5 + 3, cy = 9 + cap_h - 21 + 3;
    hb.wait_for(plat::kEventBox).move(cx, cy).polls(2).down(1).polls(3).up(1);
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_TRUE(hb.script_done());
    // The window beneath sees no click.
    int presses = -1, x = 0, y = 0;
    fg_mousebut(1, &presses, &x, &y);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(leftcount, 0);
}

TEST_F(AirWizard, EmptyCategoryCannotBeAccepted)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    auto* sam = new Target_Site();
    sam->kind = 7;  // air defence: category 0
    sam->allegiance = 1;
    sam->pos.x = 150;
    sam->pos.y = 120;
    std::snprintf(sam->name, sizeof sam->name, "SAM");
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, sam);
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    enter();                                              // NATO
    step({{0, DOWN}, {0, DOWN}, {0, DOWN}, {ENTER, 0}});  // INTERDICTION
    enter();                                              // start
    hb.wait_for(plat::kEventBox);
    hb.click(137, 55 + 3 * h - 2).polls(3);               // MARITIME: no enemy port
    hb.key(ENTER, 0).polls(3);                            // refused: nothing is chosen
    hb.key(ESC, 0);
    EXPECT_EQ(add_miss_air(), 0);
    EXPECT_EQ(Qty_Pl_Ms, 0);
    EXPECT_EQ(plane_miss[0], nullptr);
    EXPECT_EQ(sam->pick_mark, 0);
}

namespace {

TEST_F(AirWizard, ACategoryChangeRedrawsTheMapButNotTheCaption)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    auto* sam = new Target_Site();
    sam->kind = 7;  // air defence: category 0, so the pick opens
    sam->allegiance = 1;
    sam->pos.x = 150;
    sam->pos.y = 120;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, sam);
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    const int cap_right = 111 + fgf_width("Please select on the map.", 25) + 20;
    const int cap_bottom = 9 + 6 * h + 12 + 58;
    // The caption's parts that the map picture would cover: its left edge
    // beside the buttons, and everything below the buttons.
    auto caption = [&] {
        std::vector<int> px;
        for (int y = 24; y < cap_bottom; ++y)
            for (int x = 111; x < cap_right; ++x)
                if (x < 133 || y > 55 + 5 * h)
                    px.push_back(pixel(x, y));
        return px;
    };
    std::vector<int> before, after;
    int map_after = -1;
    enter();                                              // NATO
    step({{0, DOWN}, {0, DOWN}, {0, DOWN}, {ENTER, 0}});  // INTERDICTION
    enter();                                              // start
    hb.wait_for(plat::kEventBox).marker([&] { before = caption(); });
    hb.click(137, 55 + 3 * h - 2).polls(3);  // MARITIME
    hb.marker([&] {
        after = caption();
        map_after = pixel(400, 300);
    });
    hb.key(ESC, 0);
    EXPECT_EQ(add_miss_air(), 0);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(map_after, 100 + ((400 - 116) / 20 + (300 - 24) / 20) % 20);  // the map is shown
}

}  // namespace

namespace {

TEST_F(AirWizard, AddMissionInAirMissionControlListsTheNewMission)
{
    add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(1, "Rovik", 200, 150, 1);
    reset_scanner_wins();
    open(WIN_AIR_MISSIONS, 1);
    screen_rebuild();
    mwindow& w = *Window[WIN_AIR_MISSIONS];
    ASSERT_EQ(w.list_count, 0);
    enter();  // NATO
    enter();  // STANDBY/INTERCEPT
    enter();  // start
    enter();  // flights
    enter();  // success
    const Button* add = w.widgets->buttons[0].get();  // "Add Mission"
    mousex = add->x + 5;
    mousey = add->y + 4;
    EXPECT_EQ(w.mission_inside_react(mousex, mousey), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(w.list_count, plane_miss[0]->count);
    EXPECT_GE(w.list_count, 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    EXPECT_EQ(boxes.back().lines, std::vector<std::string>{"Mission Number 1 has been created."});
}

}  // namespace

// The target pick reports the aircraft whose reach governs it: that of the
// free aircraft the builder takes. Six F-15 of longer range stand at the
// start base, all busy on another mission; the six free SLX fly, and the
// pick names them.
TEST_F(AirWizard, TheTargetPickReportsTheAircraftTheBuilderTakes)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    base* B = add_airbase(0, "Bodo", 100, 100, 0);
    add_airbase(2, "Nearby", 150, 100, 1);
    auto unit = [&](int type, int mission) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = type;
        u->home_site = 0;
        u->owning_site = B;
        u->pilot.pos = B->pos;
        u->mission = mission;
        enter_mobile(u);
    };
    for (int i = 0; i < 6; ++i) {
        unit(5, -1);   // SLX, free
        unit(7, 30);   // F-15, on another mission
    }
    auto* m = new plane_mission();
    m->mis_type = 3;   // airfield denial
    m->allegiance = 0;
    m->start_site = B->site_id;
    plane_miss[Qty_Pl_Ms] = m;
    THR_POS_TYPE p = B->pos;
    int category = -1;
    mobiletypes aircraft = 0;
    WPT_THR_POS_TYPE via;
    via.x = -1;
    enter();   // the first base offered
    EXPECT_EQ(Get_base(0, 1, 18, &p, &category, true, &aircraft, &via), 1);
    EXPECT_EQ(aircraft, 5);
    plane_miss[Qty_Pl_Ms] = nullptr;
    delete m;
}

// Of the flights the mission has by default, the one of the shortest reach
// at the start base governs the target pick and names its aircraft. A base
// capture from a base with six SLX (1090 miles) and a Chinook (450): the
// escort, WW and mobile strike flights take the SLX, the supply flight,
// last, the Chinook; the Chinook is named, and the enemy base 384 miles out
// (within the SLX's reach out and back, beyond the Chinook's) is not
// offered, the near one is. Where the shortest reaches are equal (two F-16
// and four Tornados, 2420 miles each: the escort's figure names the F-16,
// the strike's the Tornados), the first of them in the mission's order
// names its aircraft.
TEST_F(AirWizard, TheTargetPickNamesTheAircraftOfTheShortestReach)
{
    struct Case {
        const char* what;
        int mis_type;
        std::vector<std::pair<int, int>> units;  // type, number
        int named;
        int picked;  // the first base offered: 1 the far one, 2 the near one
    };
    const Case cases[] = {
        {"shortest last", 22, {{5, 6}, {2, 1}}, 2, 2},
        {"equal reaches", 3, {{8, 2}, {18, 4}}, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_plan();
        Global_Mode = 1;
        world_status_conf[1] = 8;
        base* B = add_airbase(0, "Bodo", 100, 100, 0);
        add_airbase(1, "Far", 250, 100, 1);   // 384 miles
        add_airbase(2, "Near", 150, 100, 1);  // 128 miles
        for (const auto& [type, number] : c.units)
            for (int i = 0; i < number; ++i) {
                auto* u = new FULL_MOBILE_TYPE();
                u->medium = 0;
                u->type = type;
                u->home_site = 0;
                u->owning_site = B;
                u->pilot.pos = B->pos;
                u->mission = -1;
                enter_mobile(u);
            }
        auto* m = new plane_mission();
        m->mis_type = c.mis_type;
        m->allegiance = 0;
        m->start_site = B->site_id;
        plane_miss[Qty_Pl_Ms] = m;
        THR_POS_TYPE p = B->pos;
        int category = -1;
        mobiletypes aircraft = 0;
        WPT_THR_POS_TYPE via;
        via.x = -1;
        enter();  // the first base offered
        EXPECT_EQ(Get_base(0, 1, 18, &p, &category, true, &aircraft, &via), c.picked);
        EXPECT_EQ(aircraft, c.named);
        EXPECT_EQ(via.x, -1);  // reached directly
        plane_miss[Qty_Pl_Ms] = nullptr;
        delete m;
    }
}

// With no free aircraft for any side the wizard refuses at once; it advises
// releasing reserves only where aircraft stand in reserve while reserves
// are never used.
TEST_F(AirWizard, ReservesAreAdvisedOnlyWhereSomeStandUnused)
{
    const struct {
        const char* what;
        int sanctity;
        bool reserve;
        bool advised;
    } cases[] = {
        {"no aircraft at all", 2, false, false},
        {"a reserve, reserves never used", 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_plan();
        boxes.clear();
        Global_Mode = 1;
        Global_Reserved_Sanctity = c.sanctity;
        base* B = add_airbase(0, "Bodo", 100, 100, 0);
        if (c.reserve) {
            auto* u = new FULL_MOBILE_TYPE();
            u->medium = 0;
            u->type = 5;
            u->status = UNIT_RESERVED;
            u->home_site = 0;
            u->owning_site = B;
            u->pilot.pos = B->pos;
            enter_mobile(u);
        }
        EXPECT_EQ(reserves_to_release(0, 5), c.reserve);
        enter();  // the refusal
        EXPECT_EQ(add_miss_air(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Cannot Add Mission!");
        std::vector<std::string> told = {"There are insufficient free assets", "in the theater to execute this task."};
        if (c.advised) {
            told.push_back(" ");
            told.push_back("Releasing reserves may help.");
        }
        EXPECT_EQ(boxes[0].lines, told);
        EXPECT_EQ(Qty_Pl_Ms, 0);
    }
}
