// The Mission Details dialog on a sea and a ground mission: waypoints added
// and deleted, the selection kept valid across groups, Esc ignored, the
// quantity taking and giving back exactly its units, a new task paid for in
// supply, a waypoint's action and the start waypoint set, and the screen
// put back.
#include "views/dialogs/mission_details.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "platform/fg.h"
#include "kit/countbox.h"
#include "kit/dropbox.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "support/plan_fixture.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace {

constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int X = 30;
constexpr int Y = 399 / 2 - 63;
constexpr int W_DLG = 313;
constexpr int H_DLG = 126;
constexpr int UP = 72;
constexpr int DOWN = 80;

// A point of the dialog where the button takes a click.
std::pair<int, int> hit_point(const Button& b)
{
    for (int y = Y; y < Y + H_DLG; ++y)
        for (int x = X; x < X + W_DLG; ++x)
            if (b.hit(x, y))
                return {x, y};
    return {-1, -1};
}

// The arrow of a drop-down list placed as the dialog places it.
std::pair<int, int> list_arrow(int x, int y, int colour, const char* label, int count, const char* const* items)
{
    fgf_select(regsys);
    Dropbox probe;
    probe.init(x, y, colour, label, count, items);
    return hit_point(probe.get_arrow());
}

}  // namespace

class MissionDetails : public WindowTest {
protected:
    ship_mission* m = nullptr;
    std::vector<shown_box> boxes;

    void SetUp() override
    {
        WindowTest::SetUp();
        clear_plan();
        box_record = &boxes;
        Global_Mode = 2;
        Global_Reserved_Sanctity = 0;
        m = new ship_mission();
        m->number = 0;
        m->mis_type = 1;
        m->allegiance = 0;
        m->start_site = 20;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
        Num_Missions = 1;
        m->create_new_group();
        m->create_new_group();
        group* g0 = m->groups[0];
        g0->task = 8;
        g0->count = 2;
        g0->unit_type = 38;
        int i = 0;
        for (FULL_WYPT_TYPE w : {wp(100, 100, 0, 15, 1), wp(110, 120, 10, 0, 2), wp(120, 140, 0, 2, 3)}) {
            w.index = i++;
            g0->Add_waypoint(w);
        }
        m->groups[1]->task = 0;
        m->groups[1]->unit_type = 36;
        m->groups[1]->count = 1;
        m->groups[1]->Add_waypoint(wp(398, 398, 0, 15, 1, 0, 0));
        GSM_Subscript = 0;
        Global_Sea_Mission = 0;
        Global_Sea_Group = 0;
        Global_Sea_Wypt = 0;
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        WindowTest::TearDown();
    }
    void add_wypt() { hb.click(X + 175, Y + 103).polls(4); }
    void del_wypt() { hb.click(X + 240, Y + 103).polls(4); }
};

TEST_F(MissionDetails, LabelsTaskAndTimeShowWhatTheyHold)
{
    // A sea supply mission offers escort and supply; the group's task,
    // intercept, is not among them and is shown all the same.
    m->mis_type = 5;
    auto white = [this](int x1, int x2, int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += pixel(x, y) == 15;
        return n;
    };
    fgf_select(regsys);
    CountBox wpt_probe;
    wpt_probe.init(1, X + 218, Y + 47, 151, "Waypoint:", MAX_WPTS, CB_SIGNED_BIG, 0);
    const auto next_wpt = hit_point(wpt_probe.get_increment());
    ASSERT_GE(next_wpt.first, 0);
    hb.wait_for(plat::kEventBox).marker([&] {
        EXPECT_GT(white(X + 98, X + 125, Y + 17, Y + 27), 0) << "Type:";
        EXPECT_GT(white(X + 222, X + 240, Y + 16, Y + 28), 0) << "Group:";
        EXPECT_GT(white(X + 42, X + 120, Y + 48, Y + 57), 0) << "the task";
    });
    // Another waypoint: its time replaces the one before whole.
    hb.click(next_wpt.first, next_wpt.second).polls(4).marker([&] {
        EXPECT_EQ(white(X + 198, X + 299, Y + 59, Y + 62), 0);
    });
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(m->groups[0]->task, 8);
}

// A saved hour is shown as the time of day it falls on, with its day
// beside it when that is not today: a route begun the day before (hour
// -15, minute 2, second 24 is 09:02:24 of the day before) and one that ends
// after midnight, on a sea and on a ground mission alike.
TEST_F(MissionDetails, ATimeIsShownAsTheTimeOfDayWithItsDay)
{
    auto* gm = new ground_mission();
    gm->number = 1;
    gm->mis_type = 17;
    gm->allegiance = 0;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, gm);
    Num_Missions = 2;
    gm->create_new_group();
    gm->groups[0]->unit_type = FIRST_GROUND_TYPE;
    gm->groups[0]->count = 1;
    gm->groups[0]->Add_waypoint(wp(100, 100, 0, 0, 0));
    GGM_Subscript = 0;
    Global_Grd_Group = 0;
    Global_Grd_Wypt = 0;
    auto area = [this] {
        std::vector<int> v;
        for (int y = Y + 63; y <= Y + 74; ++y)
            for (int x = X + 198; x <= X + 299; ++x)
                v.push_back(pixel(x, y));
        return v;
    };
    struct Case {
        int window;
        int hour, minute, second;
        const char* time;
        const char* day;
    } cases[] = {
        {5, -16, 0, 0, "08:00:00", "-1 day"},
        {5, -15, 2, 24, "09:02:24", "-1 day"},
        {4, 0, -5, 0, "23:55:00", "-1 day"},
        {4, -40, 0, 0, "08:00:00", "-2 days"},
        {5, 24, 0, 0, "00:00:00", "+1 day"},
        {4, 49, 30, 0, "01:30:00", "+2 days"},
        {5, 10, 30, 0, "10:30:00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time + std::string(" ") + c.day);
        FULL_WYPT_TYPE* w = c.window == 5 ? gm->groups[0]->wpts[0] : m->groups[0]->wpts[0];
        w->hour = c.hour;
        w->minute = c.minute;
        w->second = c.second;
        Global_Sea_Group = 0;
        Global_Sea_Wypt = 0;
        std::vector<int> shown;
        hb.wait_for(plat::kEventBox).marker([&] { shown = area(); });
        hb.key(ENTER, 0);
        miss_dtl_dlg(c.window);
        // The same texts printed as the dialog prints them, on its colour.
        fg_setpage(fg_getvpage());
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        fg_setcolor(151);
        fg_clprect(X + 198, X + 299, Y + 63, Y + 74);
        fgf_select(regsys);
        fgf_justify(-1, 1);
        printflat(X + 199, Y + 64, c.time);
        if (c.day[0] != '\0')
            printflat(X + 250, Y + 64, c.day);
        EXPECT_EQ(shown, area());
        EXPECT_EQ(w->hour, c.hour) << "the stored time is left as it is";
    }
}

TEST_F(MissionDetails, AddAndDeleteWaypointsEscIgnored)
{
    const std::vector<unsigned char> before = visible_page();
    hb.wait_for(plat::kEventBox).key(ESC, 0);  // no way out but OK and Enter
    add_wypt();
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    const group* g = m->groups[0];
    ASSERT_EQ(g->wpt_count, 4);
    // The midpoint of waypoints 0 and 1, half-way in time, becomes selected.
    EXPECT_EQ(g->wpts[1]->x, 105);
    EXPECT_EQ(g->wpts[1]->y, 110);
    EXPECT_EQ(g->wpts[1]->alt, 5);
    EXPECT_EQ(wpt_seconds(g->wpts[1]), hms(1, 30));
    EXPECT_EQ(g->wpts[1]->action, 0);
    EXPECT_EQ(Global_Sea_Wypt, 1);
    EXPECT_TRUE(visible_page() == before);

    // Deleting the selected waypoint selects the one before it.
    Global_Sea_Wypt = 2;
    hb.wait_for(plat::kEventBox);
    del_wypt();
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(g->wpt_count, 3);
    EXPECT_EQ(Global_Sea_Wypt, 1);
    EXPECT_EQ(g->wpts[2]->x, 120);
}

TEST_F(MissionDetails, SelectionHeldInsideTheGroupAndTheTheatre)
{
    // Group 1 has one waypoint: a waypoint index of 2 is held at 0; the added
    // waypoint goes 3 sectors north-east but stays inside the theatre.
    Global_Sea_Group = 1;
    Global_Sea_Wypt = 2;
    hb.wait_for(plat::kEventBox);
    add_wypt();
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    const group* g = m->groups[1];
    ASSERT_EQ(g->wpt_count, 2);
    EXPECT_EQ(Global_Sea_Wypt, 0);
    EXPECT_EQ(g->wpts[1]->x, 399);
    EXPECT_EQ(g->wpts[1]->y, 399);
    EXPECT_EQ(wpt_seconds(g->wpts[1]), hms(1, 0) + 1309);

    // A later waypoint earlier in time: the new one lies half-way back.
    m->groups[0]->wpts[1]->hour = 0;
    Global_Sea_Group = 0;
    Global_Sea_Wypt = 0;
    hb.wait_for(plat::kEventBox);
    add_wypt();
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(wpt_seconds(m->groups[0]->wpts[1]), hms(0, 30));
}

// A campaign route begun the day before keeps its negative hours: the added
// waypoint's time lies half-way between its neighbours there too (rounded
// down, stored with minutes and seconds 0-59), before midnight or across
// it, and a lone first waypoint's second follows it by 1309 seconds. With
// its neighbours out of order it lies half-way back, rounded down as well.
// The route then saves and reads back as it stands.
TEST_F(MissionDetails, AnAddedWaypointLiesHalfWayBetweenItsNeighboursTimes)
{
    Global_Mode = 1;
    world_status_conf[1] = 10;
    struct Case {
        const char* what;
        int group;
        long a, b;     // the times of waypoints 0 and 1 (group 1: waypoint 0 only)
        long added;
        int hour, minute, second;
    } cases[] = {
        {"both neighbours before the day", 0, -hms(2, 0), -hms(1, 0), -hms(1, 30), -2, 30, 0},
        {"one before and one after midnight", 0, -hms(0, 40), hms(0, 10), -hms(0, 15), -1, 45, 0},
        {"three seconds apart across midnight", 0, -3, 0, -2, -1, 59, 58},
        {"the second just before midnight", 0, -2, 1, -1, -1, 59, 59},
        {"a lone first waypoint before the day", 1, -hms(1, 0), 0, -hms(1, 0) + 1309, -1, 21, 49},
        {"the second nine seconds before the first", 0, hms(1, 0), hms(1, 0) - 9, hms(1, 0) - 5, 0, 59, 55},
        {"out of order before the day", 0, -1, -4, -3, -1, 59, 57},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group* g = m->groups[c.group];
        const int before = g->wpt_count;
        set_wpt_digital(g->wpts[0], static_cast<unsigned long>(c.a));
        if (c.group == 0)
            set_wpt_digital(g->wpts[1], static_cast<unsigned long>(c.b));
        GSM_Subscript = 0;
        Global_Sea_Group = c.group;
        Global_Sea_Wypt = 0;
        hb.wait_for(plat::kEventBox);
        add_wypt();
        hb.key(ENTER, 0);
        EXPECT_EQ(miss_dtl_dlg(4), 1);
        ASSERT_EQ(g->wpt_count, before + 1);
        const FULL_WYPT_TYPE* w = g->wpts[1];
        EXPECT_EQ(w->hour, c.hour);
        EXPECT_EQ(w->minute, c.minute);
        EXPECT_EQ(w->second, c.second);
        EXPECT_EQ(wpt_seconds(w), c.added);
        if (c.group == 1 || c.a <= c.b) {
            for (int i = 1; i < g->wpt_count; ++i)
                EXPECT_LE(wpt_seconds(g->wpts[i - 1]), wpt_seconds(g->wpts[i])) << i;
        }

        // Saved and read back, every waypoint of the mission keeps its time.
        std::vector<std::vector<long>> times;
        for (int k = 0; k < m->count; ++k) {
            times.emplace_back();
            for (int i = 0; i < m->groups[k]->wpt_count; ++i)
                times.back().push_back(wpt_seconds(m->groups[k]->wpts[i]));
        }
        const std::string file = dir.file("MISSION.CFG");
        ASSERT_EQ(save_mission_file(file.c_str()), 1);
        clear_plan();
        ASSERT_EQ(read_mission_file(file.c_str()), 1);
        ASSERT_EQ(Qty_Sh_Ms, 1);
        m = ship_miss[0];
        ASSERT_EQ(m->count, static_cast<int>(times.size()));
        for (int k = 0; k < m->count; ++k) {
            std::vector<long> read;
            for (int i = 0; i < m->groups[k]->wpt_count; ++i)
                read.push_back(wpt_seconds(m->groups[k]->wpts[i]));
            EXPECT_EQ(read, times[static_cast<size_t>(k)]) << "group " << k;
        }
        EXPECT_TRUE(boxes.empty());
        // The next case starts from the route as read back, its added
        // waypoint taken out again.
        g = m->groups[c.group];
        g->Del_waypoint(1);
    }
}

TEST_F(MissionDetails, NoMissionSelectedBeeps)
{
    GSM_Subscript = -1;
    EXPECT_EQ(miss_dtl_dlg(4), 0);
    GGM_Subscript = -1;
    EXPECT_EQ(miss_dtl_dlg(5), 0);
}

TEST_F(MissionDetails, SmallerQuantityGivesBackTheLastSlotsUnit)
{
    Global_Mode = 1;
    group* g = m->groups[0];
    std::vector<FULL_MOBILE_TYPE*> ships;
    for (int i = 0; i < 3; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_SEA;
        u->type = 38;
        u->allegiance = 0;
        u->home_site = 20;
        u->pilot.pos.x = 100;
        u->pilot.pos.y = 100;
        if (i < 2) {
            u->mission = 0;
            u->index = 0;
            u->seat = static_cast<int8_t>(i);
            u->group = g;
            g->units[i] = u;
        }
        enter_mobile(u);
        ships.push_back(u);
    }
    // The quantity counter's arrows, found as the dialog places them.
    fgf_select(regsys);
    CountBox probe;
    probe.init(0, X + 58, Y + 77, 249, "Unit Qty:", 10, CB_SIGNED, 1);
    int dx = -1, dy = -1, ix = -1, iy = -1;
    for (int y = Y + 60; y < Y + 100; ++y)
        for (int x = X + 40; x < X + 160; ++x) {
            if (dx < 0 && probe.get_decrement().hit(x, y))
                dx = x, dy = y;
            if (ix < 0 && probe.get_increment().hit(x, y))
                ix = x, iy = y;
        }
    ASSERT_GE(dx, 0);
    ASSERT_GE(ix, 0);

    hb.wait_for(plat::kEventBox).click(dx, dy).polls(4).key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(g->count, 1);
    EXPECT_EQ(ships[1]->mission, -1);  // the unit of slot 1 goes back
    EXPECT_EQ(g->units[1], nullptr);
    EXPECT_EQ(ships[0]->mission, 0);
    EXPECT_EQ(g->units[0], ships[0]);

    // One more takes a free ship at home into slot 1.
    hb.wait_for(plat::kEventBox).click(ix, iy).polls(4).key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(g->count, 2);
    int taken = 0;
    for (FULL_MOBILE_TYPE* u : ships)
        taken += u->mission == 0;
    EXPECT_EQ(taken, 2);
    ASSERT_NE(g->units[1], nullptr);
    EXPECT_EQ(g->units[1]->seat, 1);
}

TEST_F(MissionDetails, ANewUnitTypeGivesBackEveryUnitTheGroupHeld)
{
    // The group holds an active ship and a reserve it took earlier; two
    // free ships of type 39 wait at home.
    Global_Mode = 1;
    group* g = m->groups[0];
    std::vector<FULL_MOBILE_TYPE*> ships;
    for (int i = 0; i < 4; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_SEA;
        u->type = i < 2 ? 38 : 39;
        u->allegiance = 0;
        u->home_site = 20;
        u->pilot.pos.x = 100;
        u->pilot.pos.y = 100;
        if (i < 2) {
            u->status = i == 0 ? UNIT_OK : UNIT_RESERVED;
            u->mission = 0;
            u->index = 0;
            u->seat = static_cast<int8_t>(i);
            u->group = g;
            g->units[i] = u;
        }
        enter_mobile(u);
        ships.push_back(u);
    }
    const auto unit_arrow = list_arrow(X + 38, Y + 62, 249, "Unit:", 13, shtype);
    ASSERT_GE(unit_arrow.first, 0);
    hb.wait_for(plat::kEventBox).click(unit_arrow.first, unit_arrow.second).wait_for(plat::kEventBox);
    hb.key(0, DOWN).key(ENTER, 0).polls(4).key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(g->unit_type, 39);
    EXPECT_EQ(g->count, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ships[i]->mission, -1);
        EXPECT_EQ(ships[i]->seat, -1);
        EXPECT_EQ(ships[i]->group, nullptr);
        EXPECT_EQ(ships[2 + i]->mission, 0);
        EXPECT_EQ(g->units[i], ships[2 + i]);
        EXPECT_EQ(g->units[i]->seat, i);
    }
    EXPECT_EQ(ships[1]->status, UNIT_RESERVED);  // a reserve goes back as one
}

TEST_F(MissionDetails, DraggedAsFarAsItGoesTheDialogStaysOnTheScreen)
{
    const std::vector<unsigned char> before = visible_page();
    // Dragged by its title far past the lower-right corner, then a waypoint
    // added at the new place.
    hb.wait_for(plat::kEventBox).move(X + 100, Y + 5).down().polls(4).move(639, 399).polls(4).up().polls(4);
    const int nx = 639 - W_DLG, ny = 399 - H_DLG;
    hb.click(nx + 175, ny + 103).polls(4).key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(m->groups[0]->wpt_count, 4);
    EXPECT_TRUE(visible_page() == before);
}

TEST_F(MissionDetails, TaskActionAndStartWaypointGoIntoThePlan)
{
    // The group starts at a port with room for supply both ways and ends at
    // another, where a supply run is entered as incoming.
    group* g = m->groups[0];
    g->pos.x = 100;
    g->pos.y = 100;
    base* from = plan_test::add_base(false, "FROM", 100, 100, 20);
    base* to = plan_test::add_base(false, "TO", 120, 140, 21);
    from->max_supply = 6000;
    from->supply = 5000;

    struct Case {
        const char* what;
        std::function<void()> setup;
        std::pair<int, int> at;
        std::vector<std::pair<int, int>> keys;  // in the list opened, if any
        std::function<void()> check;
    };
    const auto task_arrow = list_arrow(X + 41, Y + 47, 249, "Task:", 13, gr_ac);
    fgf_select(regsys);
    CountBox start_probe;
    start_probe.init(1, X + 121, Y + 77, 249, "Strt Wpt:", MAX_WPTS, CB_SIGNED_BIG, 0);
    long load = 0;
    // Each case starts where the one before it ended.
    const Case cases[] = {
        {"supply taken on as a supply task",
         [&] {
             Global_Mode = 1;
             m->mis_type = 5;  // sea supply: escort or supply
             g->task = 0;
             g->unit_type = 36;  // supply ships
         },
         task_arrow, {{0, DOWN}, {ENTER, 0}},
         [&] {
             EXPECT_EQ(g->task, 12);
             load = supply_load(g);
             EXPECT_GT(load, 0);
             EXPECT_EQ(from->supply, 5000 - load);  // the units' cost refunded and charged again
             EXPECT_EQ(to->supply_missions[0], m);
         }},
        {"given back as escort",
         [] {}, task_arrow, {{0, UP}, {ENTER, 0}},
         [&] {
             EXPECT_EQ(g->task, 0);
             EXPECT_EQ(from->supply, 5000);
             EXPECT_EQ(to->supply_missions[0], nullptr);
         }},
        {"action of a middle waypoint",
         [&] {
             m->mis_type = 1;
             g->task = 8;
             Global_Sea_Wypt = 1;
         },
         list_arrow(X + 205, Y + 77, 151, "Action:", 16, wayact),
         {{0, DOWN}, {0, DOWN}, {0, DOWN}, {ENTER, 0}},  // 0, 9, 10, 12 "Scan & Lock"
         [&] {
             EXPECT_EQ(g->wpts[1]->action, 12);
             EXPECT_EQ(g->wpts[0]->action, 15);
             EXPECT_EQ(g->wpts[2]->action, 2);
         }},
        {"start waypoint in simulator-mission mode",
         [&] {
             Global_Mode = 2;
             g->cur_wpt = 0;
         },
         hit_point(start_probe.get_increment()), {}, [&] { EXPECT_EQ(g->cur_wpt, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.at.first, 0);
        c.setup();
        hb.wait_for(plat::kEventBox).click(c.at.first, c.at.second);
        if (!c.keys.empty())
            hb.wait_for(plat::kEventBox);
        for (auto [k, a] : c.keys)
            hb.key(static_cast<unsigned char>(k), static_cast<unsigned char>(a));
        hb.polls(4).key(ENTER, 0);
        EXPECT_EQ(miss_dtl_dlg(4), 1);
        c.check();
    }
}

// Left open, the dialog rests in each pass that found nothing (as the
// desktop does) and answers the next key at once.
TEST_F(MissionDetails, LeftOpenItRestsAndAnswersTheNextKey)
{
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 0) << "nothing changed";
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}
