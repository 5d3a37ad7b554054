// The air-mission wizard driven by script on a desktop of real windows: the
// dialogs and the map pickers in turn, the mission built, the screen put
// back, and every way out leaving the plan as it was.
#include "planning/air_wizard.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
#include "platform/fg.h"
#include "planning/base_picker.h"
#include "planning/countbox_dlg.h"
#include "shell/ui/help.h"
#include "shell/ui/msgbox.h"
#include "support/campaign_dump.h"
#include "support/window_fixture.h"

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
        static bool tables = false;
        if (!tables) {
            Initialize_WEP_Data();
            Initialize_AC_Data();
            Initialize_AC_Data2();
            Initialize_AC_Data3();
            tables = true;
        }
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
    EXPECT_EQ(changes[3], 4);  // raised by every run, kept on a cancel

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
