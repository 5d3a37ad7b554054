// The contents of the three mission lists on a desktop of real windows: the
// rows' painting and its clamp, clicks on rows past the list, the buttons'
// enabling and refusals, the Sea and Ground windows' sort buttons, side
// filter and delete buttons, and the rows' flag pictures.
#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "views/mission_list_pictures.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

enum { ADD_MISSION, DEL_MISSION, ADD_MEMBER, DEL_MEMBER, DETAILS };

class MissionLists : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        plan_test::clear_test_plan();
        for (BASE_REF_TYPE*& b : base_ref) {
            delete b;
            b = nullptr;
        }
        rebuild_mission_rows();
        flight::clear_bkmkd_flights();
        WindowTest::TearDown();
    }

    static plane_mission* air(int number, int side, int flights, int site = -1)
    {
        auto* m = new plane_mission();
        m->number = number;
        m->allegiance = side;
        m->start_site = site;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        ++Num_Missions;
        for (int i = 0; i < flights; ++i)
            m->create_new_flight();
        return m;
    }
    template <class M>
    static M* groups(int number, int side, int count, int site, M** table, int& qty)
    {
        auto* m = new M();
        m->number = number;
        m->allegiance = side;
        m->start_site = site;
        table_append(table, qty, MAX_MISS_TABLE, m);
        ++Num_Missions;
        for (int i = 0; i < count; ++i)
            m->create_new_group();
        return m;
    }
    static ship_mission* sea(int number, int side, int count, int site = -1)
    {
        return groups(number, side, count, site, ship_miss, Qty_Sh_Ms);
    }
    static ground_mission* ground(int number, int side, int count, int site = -1)
    {
        return groups(number, side, count, site, ground_miss, Qty_Gr_Ms);
    }
    // The lists rebuilt and a mission of each medium selected, as start-up does.
    static void lists()
    {
        reset_scanner_wins();
        Set_Mission_Globals();
    }
    void show(int window)
    {
        open(window, 1);
        screen_rebuild();
    }
    static std::vector<int> rows(int window)
    {
        std::vector<int> out;
        for (int i = 0; i < Window[window]->list_count; ++i)
            out.push_back(in_use_rows(window)[i]->mission * 10 + in_use_rows(window)[i]->index);
        return out;
    }
    static Button* button(int window, int b) { return Window[window]->widgets->buttons[static_cast<size_t>(b)].get(); }
    // A click at (x, y) as the frame passes it on.
    static int click(int window, int x, int y)
    {
        mousex = x;
        mousey = y;
        return Window[window]->mission_inside_react(x, y);
    }
    static int press(int window, int b)
    {
        const Button* p = button(window, b);
        return click(window, p->x + 5, p->y + 4);
    }
    static int pick(int window, const Gradio* r) { return click(window, r->x + 4, r->y - 4); }
    static int tick(int window, const Gcheckbox* c) { return click(window, c->x + 4, c->y + 4); }
    // Enter for each message box to come.
    void answer_boxes(int n)
    {
        for (int i = 0; i < n; ++i)
            hb.wait_for(plat::kEventBox).key(13, 0);
    }

    std::vector<shown_box> boxes;
};

TEST_F(MissionLists, PaintingClampsTheTopRowAsTheListHasIt)
{
    // The top row stops one short of the last full page.
    struct Case {
        int rows, first, want_first, want_shown;
    } cases[] = {
        {7, 3, 1, 5},
        {7, 2, 2, 5},
        {5, 1, 0, 5},
        {1, 0, 0, 1},
    };
    air(0, 0, 6);
    air(1, 0, 1);
    lists();
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    open(WIN_AIR_MISSIONS, 1);
    for (const Case& c : cases) {
        list.list_count = c.rows;
        list.list_first = c.first;
        list.fill_missions();
        EXPECT_EQ(list.list_first, c.want_first) << c.rows << " rows from " << c.first;
        EXPECT_EQ(list.list_shown, c.want_shown) << c.rows << " rows from " << c.first;
    }
    // A single row paints one panel; the list area shows below it.
    EXPECT_EQ(pixel(list.x + 40, list.y + 40), row_face[2]);
    EXPECT_EQ(pixel(list.x + 40, list.y + 2 + 47 + 20), 249);
}

TEST_F(MissionLists, BaseLineOnlyForAStartSiteWithABaseReference)
{
    base_ref[4] = new BASE_REF_TYPE{4, "NORDBY"};
    air(0, 0, 1, 4);    // listed base
    air(1, 0, 1, -1);   // no start site
    air(2, 0, 1, 140);  // no reference entry
    air(3, 0, 1, 900);  // beyond the reference table
    lists();
    show(WIN_AIR_MISSIONS);
    const mwindow& list = *Window[WIN_AIR_MISSIONS];
    auto base_line_pixels = [&](int r) {
        int n = 0;
        for (int y = list.y + 2 + 47 * r + 33; y <= list.y + 2 + 47 * r + 42; ++y)
            for (int x = list.x + 6; x <= list.x + 120; ++x)
                n += pixel(x, y) != row_face[r == 0 ? 2 : 0];
        return n;
    };
    EXPECT_GT(base_line_pixels(0), 0);
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(base_line_pixels(r), 0) << "row " << r;
}

TEST_F(MissionLists, GroundRowsShowQuantityAndUnitInsteadOfBase)
{
    ground_mission* m = ground(0, 0, 1, 4);
    m->groups[0]->count = 3;
    m->groups[0]->unit_type = 62;
    base_ref[4] = new BASE_REF_TYPE{4, "NORDBY"};
    lists();
    show(WIN_GROUND_MISSIONS);
    const mwindow& list = *Window[WIN_GROUND_MISSIONS];
    // Text on both halves of the fourth line.
    auto texts = [&](int x1, int x2) {
        int n = 0;
        for (int y = list.y + 35; y <= list.y + 44; ++y)
            for (int x = x1; x <= x2; ++x)
                n += pixel(x, y) == 15;
        return n;
    };
    EXPECT_GT(texts(list.x + 6, list.x + 60), 0);
    EXPECT_GT(texts(list.x + 64, list.x + 140), 0);
}

TEST_F(MissionLists, RowClickIgnoresBandsPastTheLastRow)
{
    for (int n = 0; n < 7; ++n)
        air(n, 0, 1);
    lists();
    show(WIN_AIR_MISSIONS);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    // A top row the frame has not yet held to the list: bands 2 to 4 hold
    // no row.
    list.list_first = 5;
    list.list_shown = 5;
    Global_Air_Mission = 0;
    EXPECT_EQ(click(WIN_AIR_MISSIONS, list.x + 60, list.y + 2 + 47 * 3 + 20), 1);
    EXPECT_EQ(Global_Air_Mission, 0);
    list.list_first = 5;
    list.list_shown = 5;
    EXPECT_EQ(click(WIN_AIR_MISSIONS, list.x + 60, list.y + 2 + 47 + 20), 1);
    EXPECT_EQ(Global_Air_Mission, 6);
    EXPECT_EQ(GAM_Subscript, 6);

    // An empty list: the click does nothing.
    list.list_count = 0;
    EXPECT_EQ(click(WIN_AIR_MISSIONS, list.x + 60, list.y + 20), 0);
}

TEST_F(MissionLists, ShrinkingResetHoldsTheKeyRowInsideTheList)
{
    for (int n = 0; n < 4; ++n)
        air(n, n < 2 ? 0 : 1, 2);
    lists();
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    ASSERT_EQ(list.list_count, 4);
    list.list_sel = 3;
    plan_test::clear_test_plan();
    air(0, 0, 1);
    lists();
    EXPECT_EQ(list.list_count, 1);
    EXPECT_EQ(list.list_sel, 0);

    // Emptied under its selected row, the list keeps the key row at the top.
    list.list_sel = 0;
    plan_test::clear_test_plan();
    lists();
    EXPECT_EQ(list.list_count, 0);
    EXPECT_EQ(list.list_sel, 0);
}

TEST_F(MissionLists, ButtonsEnabledForTheListAndTheSelection)
{
    struct Case {
        const char* what;
        int flights;     // of the one mission; 0 none
        bool selected;
        int missions;    // Num_Missions
        bool add_mission, del_mission, add_flight, del_flight;
    } cases[] = {
        {"empty list", 0, false, 0, true, false, false, false},
        {"nothing selected", 2, false, 1, true, false, false, false},
        {"one flight", 1, true, 1, true, true, true, false},
        {"six flights", 6, true, 1, true, true, true, true},
        {"missions at the limit", 2, true, 1000, false, true, true, true},
    };
    for (const Case& c : cases) {
        plan_test::clear_test_plan();
        if (c.flights > 0)
            air(0, 0, c.flights);
        lists();
        if (!c.selected)
            Global_Air_Mission = GAM_Subscript = -1;
        Num_Missions = c.missions;
        show(WIN_AIR_MISSIONS);
        EXPECT_EQ(button(WIN_AIR_MISSIONS, ADD_MISSION)->is_abled(), c.add_mission) << c.what;
        EXPECT_EQ(button(WIN_AIR_MISSIONS, DEL_MISSION)->is_abled(), c.del_mission) << c.what;
        EXPECT_EQ(button(WIN_AIR_MISSIONS, ADD_MEMBER)->is_abled(), c.add_flight) << c.what;
        EXPECT_EQ(button(WIN_AIR_MISSIONS, DEL_MEMBER)->is_abled(), c.del_flight) << c.what;
    }
}

TEST_F(MissionLists, AddButtonsRefuseWithTheirWindowsBoxes)
{
    struct Case {
        int window, members, sanctity;
        std::vector<std::string> box;  // title first
    } cases[] = {
        {WIN_AIR_MISSIONS, 6, 0, {"Request Failed!", "A mission may contain no more than six flights."}},
        {WIN_AIR_MISSIONS, 2, 0,
         {"Flight Request Failed!", "There are no free assets at this base.", "No flights may be added from here."}},
        {WIN_AIR_MISSIONS, 2, 2,
         {"Flight Request Failed!", "There are no free assets at this base.", "No flights may be added from here.",
          " ", "Releasing your reserves may help."}},
        {WIN_SEA_MISSIONS, 6, 0, {"Request Failed!", "A mission may contain no more than six groups."}},
        {WIN_SEA_MISSIONS, 1, 0,
         {"Request Failed!", "There are no free assets at this port.", "No units may be added from here."}},
        // Ground leaves the count to its add operation.
        {WIN_GROUND_MISSIONS, 6, 0,
         {"Request Failed!", "There are no free assets in the vicinity.", "No units may be added."}},
    };
    for (const Case& c : cases) {
        plan_test::clear_test_plan();
        boxes.clear();
        if (c.window == WIN_AIR_MISSIONS)
            air(0, 0, c.members);
        else if (c.window == WIN_SEA_MISSIONS)
            sea(0, 0, c.members);
        else
            ground(0, 0, c.members);
        lists();
        Global_Reserved_Sanctity = c.sanctity;
        show(c.window);
        const std::vector<int> before = rows(c.window);
        answer_boxes(1);
        EXPECT_EQ(press(c.window, ADD_MEMBER), 1);
        ASSERT_EQ(boxes.size(), 1u) << c.window << "/" << c.members;
        std::vector<std::string> shown{boxes[0].title};
        shown.insert(shown.end(), boxes[0].lines.begin(), boxes[0].lines.end());
        EXPECT_EQ(shown, c.box) << c.window << "/" << c.members;
        EXPECT_EQ(rows(c.window), before);
    }
    Global_Reserved_Sanctity = 0;
}

TEST_F(MissionLists, AddFlightGrowsTheMissionAndItsRowsAndMarksTheViews)
{
    // In simulator-mission mode every type is available, so the add succeeds:
    // one more flight, one more row, no box, and the views that show the
    // flight are marked for redrawing.
    plan_test::fill_builtin_tables();
    const int mode = Global_Mode;
    Global_Mode = 2;
    plane_mission* m = air(0, 0, 1);
    lists();
    show(WIN_AIR_MISSIONS);
    const size_t before = rows(WIN_AIR_MISSIONS).size();
    for (int w : {WIN_THEATRE_MAP, WIN_FLIGHT_CONTROL})
        Window[w]->redraw_flag = 0;
    EXPECT_EQ(press(WIN_AIR_MISSIONS, ADD_MEMBER), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(rows(WIN_AIR_MISSIONS).size(), before + 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->redraw_flag, 1);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->redraw_flag, 1);
    Global_Mode = mode;
}

// Del Flight and Del Mission on the player's flight: another flight the
// player can fly takes its place, and the box names both; with none left,
// the box says how to plan one. Deleting another flight tells nothing.
TEST_F(MissionLists, DeletingThePlayersFlightNamesTheFlightInItsPlace)
{
    verify_flight_flyable_test_stand_in = [](flight* f) { return f != nullptr && f->ac_type == 5 ? 1 : 0; };
    struct Case {
        const char* what;
        int button, deleted_flight;
        bool other_flyable;
        std::vector<std::string> said;  // the lines before what the player flies now; none when no box
    };
    const Case cases[] = {
        {"Del Flight, another flyable", DEL_MEMBER, 0, true, {"The player's flight, Ms 1 Flt 1: 2 SLX Escort,", "was deleted."}},
        {"Del Flight, none left", DEL_MEMBER, 0, false, {"The player's flight, Ms 1 Flt 1: 2 SLX Escort,", "was deleted."}},
        {"Del Mission, another flyable", DEL_MISSION, 0, true,
         {"The player's flight, Ms 1 Flt 1: 2 SLX Escort,", "was deleted with its mission."}},
        {"Del Mission, none left", DEL_MISSION, 0, false,
         {"The player's flight, Ms 1 Flt 1: 2 SLX Escort,", "was deleted with its mission."}},
        {"Del Flight of another flight", DEL_MEMBER, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        boxes.clear();
        plane_mission* m = air(0, 0, 2);
        plane_mission* other = air(1, 0, 1);
        for (flight* f : {m->flights[0], m->flights[1], other->flights[0]}) {
            f->ac_type = 5;
            f->count = 2;
            f->task = 0;
        }
        m->flights[1]->ac_type = 7;
        if (!c.other_flyable)
            other->flights[0]->ac_type = 7;
        lists();
        plane_mission::player_mission = 0;
        plane_mission::player_mission_subscrpt = 0;
        flight::player_flight = 0;
        player_ac_set = 1;
        show(WIN_AIR_MISSIONS);
        GAM_Subscript = 0;
        Global_Air_Mission = 0;
        Global_Air_Flight = c.deleted_flight;
        if (!c.said.empty())
            answer_boxes(1);
        EXPECT_EQ(press(WIN_AIR_MISSIONS, c.button), 1);
        if (c.said.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(player_ac_set, 1);
            EXPECT_EQ(current_player_flight(), m->flights[0]);
            continue;
        }
        EXPECT_EQ(player_ac_set, c.other_flyable ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
        std::vector<std::string> said = c.said;
        for (const std::string& l : player_flies_now_lines())
            said.push_back(l);
        EXPECT_EQ(boxes[0].lines, said);
        if (c.other_flyable) {
            EXPECT_EQ(current_player_flight(), other->flights[0]);
            EXPECT_EQ(said.back(), "The player now flies " + player_flight_text() + ".");
        } else {
            ASSERT_GT(said.size(), c.said.size());
            EXPECT_EQ(said[c.said.size()].rfind("No flight the player can fly is left:", 0), 0u);
        }
    }
    verify_flight_flyable_test_stand_in = nullptr;
}

TEST_F(MissionLists, SeaAndGroundSortButtons)
{
    // Number, side and start site all order the rows differently.
    for (int window : {WIN_SEA_MISSIONS, WIN_GROUND_MISSIONS}) {
        plan_test::clear_test_plan();
        auto make = [window](int number, int side, int site) {
            if (window == WIN_SEA_MISSIONS)
                sea(number, side, 1, site);
            else
                ground(number, side, 1, site);
        };
        make(0, 1, 30);
        make(1, 0, 20);
        make(2, 0, 10);
        lists();
        mwindow& list = *Window[window];
        tick(window, list.side_boxes[1]);  // Russian
        show(window);
        ASSERT_EQ(rows(window), (std::vector<int>{0, 10, 20})) << window;
        pick(window, list.sort_boxes[2]);  // "Port" or "Location"
        EXPECT_EQ(rows(window), (std::vector<int>{20, 10, 0})) << window;
        EXPECT_TRUE(list.sort_boxes[2]->is_checked());
        EXPECT_FALSE(list.sort_boxes[0]->is_checked());
        pick(window, list.sort_boxes[1]);  // "Alleg"
        EXPECT_EQ(rows(window), (std::vector<int>{20, 10, 0})) << window;
        pick(window, list.sort_boxes[0]);  // "Number"
        EXPECT_EQ(rows(window), (std::vector<int>{0, 10, 20})) << window;
        // The chosen one again does nothing.
        in_use_rows(window)[0]->mission = 9;
        pick(window, list.sort_boxes[0]);
        EXPECT_EQ(in_use_rows(window)[0]->mission, 9) << window;
        in_use_rows(window)[0]->mission = 0;
        // "Mission Details" sits below the sort buttons' row.
        EXPECT_GT(button(window, DETAILS)->y, list.sort_boxes[0]->y) << window;
    }
}

TEST_F(MissionLists, SeaSideFilterAndDeleteButtons)
{
    sea(0, 1, 2);
    sea(1, 1, 1);
    lists();
    mwindow& list = *Window[WIN_SEA_MISSIONS];
    show(WIN_SEA_MISSIONS);
    EXPECT_TRUE(rows(WIN_SEA_MISSIONS).empty());
    EXPECT_EQ(Global_Sea_Mission, -1);
    EXPECT_FALSE(button(WIN_SEA_MISSIONS, DEL_MISSION)->is_abled());
    EXPECT_FALSE(button(WIN_SEA_MISSIONS, DETAILS)->is_abled());

    // Ticking "Russian" lists the rows and selects the first mission.
    EXPECT_EQ(tick(WIN_SEA_MISSIONS, list.side_boxes[1]), 1);
    EXPECT_EQ(rows(WIN_SEA_MISSIONS), (std::vector<int>{0, 1, 10}));
    EXPECT_EQ(Global_Sea_Mission, 0);
    EXPECT_EQ(GSM_Subscript, 0);
    EXPECT_TRUE(button(WIN_SEA_MISSIONS, DEL_MISSION)->is_abled());
    EXPECT_TRUE(button(WIN_SEA_MISSIONS, DEL_MEMBER)->is_abled());
    EXPECT_TRUE(button(WIN_SEA_MISSIONS, DETAILS)->is_abled());

    // Del Group on the two-group mission: one left, which cannot go.
    EXPECT_EQ(press(WIN_SEA_MISSIONS, DEL_MEMBER), 1);
    EXPECT_EQ(rows(WIN_SEA_MISSIONS), (std::vector<int>{0, 10}));
    EXPECT_FALSE(button(WIN_SEA_MISSIONS, DEL_MEMBER)->is_abled());

    // Del Mission twice: the second mission is selected, then nothing.
    EXPECT_EQ(press(WIN_SEA_MISSIONS, DEL_MISSION), 1);
    EXPECT_EQ(rows(WIN_SEA_MISSIONS), std::vector<int>{0});
    EXPECT_EQ(Global_Sea_Mission, 0);
    EXPECT_EQ(GSM_Subscript, 0);
    EXPECT_EQ(press(WIN_SEA_MISSIONS, DEL_MISSION), 1);
    EXPECT_TRUE(rows(WIN_SEA_MISSIONS).empty());
    EXPECT_EQ(GSM_Subscript, -1);
    for (int b : {DEL_MISSION, ADD_MEMBER, DEL_MEMBER})
        EXPECT_FALSE(button(WIN_SEA_MISSIONS, b)->is_abled()) << b;
    // Nothing selected: the details dialog is not offered.
    screen_rebuild();
    EXPECT_FALSE(button(WIN_SEA_MISSIONS, DETAILS)->is_abled());
}

TEST_F(MissionLists, UntickingASideDropsItsBookmarks)
{
    // Air asks for the rebuild of the windows it marks; Ground only marks.
    for (int window : {WIN_AIR_MISSIONS, WIN_GROUND_MISSIONS}) {
        plan_test::clear_test_plan();
        const bool is_air = window == WIN_AIR_MISSIONS;
        if (is_air) {
            air(0, 1, 2);
            air(1, 0, 1);
        } else {
            ground(0, 1, 2);
            ground(1, 0, 1);
        }
        lists();
        mwindow& list = *Window[window];
        tick(window, list.side_boxes[1]);
        open(WIN_THEATRE_MAP, 2);
        show(window);
        ASSERT_EQ(rows(window), (std::vector<int>{0, 1, 10})) << window;
        // Bookmark the Russian mission's second member from its box.
        click(window, list.x + 138, list.y + 2 + 47 + 5);
        auto mark = [is_air](int member) {
            return is_air ? plane_miss[0]->flights[member]->bookmark : ground_miss[0]->groups[member]->bookmark;
        };
        ASSERT_EQ(mark(1), 2);
        ASSERT_EQ(mark(0), 1);
        // NATO's mission selected.
        *selection_of(window).mission = 1;
        *selection_of(window).subscript = 1;
        rebuild_screen = 0;
        Window[WIN_THEATRE_MAP]->redraw_flag = 0;
        tick(window, list.side_boxes[1]);
        EXPECT_EQ(rows(window), std::vector<int>{10}) << window;
        EXPECT_EQ(mark(0), 0) << window;
        EXPECT_EQ(mark(1), 0) << window;
        EXPECT_EQ(is_air ? flight::ttl_bkmkd_flights : group::ttl_bkmkd_groups, 0) << window;
        EXPECT_EQ(*selection_of(window).mission, 1) << window;
        EXPECT_EQ(Window[WIN_THEATRE_MAP]->redraw_flag, 1) << window;
        EXPECT_EQ(rebuild_screen, is_air ? 1 : 0) << window;
    }
}

// Each side's flag in its colours (the palette's 1 blue, 2 green, 4 red,
// 14 yellow, 15 white): the field at its corner, the cross where its arms
// meet or the star at the middle, and the middle and bottom bands.
TEST(MissionListPictures, EachSidesFlagInItsColours)
{
    const struct {
        const char* side;
        int field, middle, low;
    } flags[] = {
        {"Nato", 1, 15, 1},     {"Russian", 15, 1, 4}, {"Swedish", 1, 14, 1},
        {"Finnish", 15, 1, 15}, {"Baltic", 14, 2, 4},  {"Danish", 4, 15, 4},
    };
    for (int i = 0; i < 6; ++i) {
        auto at = [f = flag[i]](int col, int row) { return int{f[(FLAG_H - 1 - row) * FLAG_W + col]}; };
        EXPECT_EQ(at(1, 1), flags[i].field) << flags[i].side;
        EXPECT_EQ(at(FLAG_W / 2 - 3, FLAG_H / 2), flags[i].middle) << flags[i].side;
        EXPECT_EQ(at(FLAG_W - 2, FLAG_H - 2), flags[i].low) << flags[i].side;
    }
}

// The first side's flag: a four-pointed star whose four arms are alike, on
// its field's middle pixel (19 x 11, bottom row first).
TEST(MissionListPictures, TheStarFlagsArmsAreAlike)
{
    const unsigned char* f = flag[0];
    auto at = [f](int col, int row) { return f[(FLAG_H - 1 - row) * FLAG_W + col]; };
    const int cc = FLAG_W / 2, cr = FLAG_H / 2;
    const unsigned char star = at(cc, cr);
    ASSERT_NE(star, at(1, 1));  // the field
    int star_pixels = 0;
    for (int row = 0; row < FLAG_H; ++row)
        for (int col = 0; col < FLAG_W; ++col) {
            if (at(col, row) != star)
                continue;
            ++star_pixels;
            // A quarter turn round the middle finds the star again.
            const int tc = cc - (row - cr), tr = cr + (col - cc);
            ASSERT_TRUE(tc >= 0 && tc < FLAG_W && tr >= 0 && tr < FLAG_H) << col << "," << row;
            EXPECT_EQ(at(tc, tr), star) << col << "," << row;
        }
    EXPECT_GT(star_pixels, 9);  // more than the middle square
}

}  // namespace
