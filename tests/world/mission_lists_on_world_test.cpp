// The mission lists of the sample world through the program's main loop:
// Air Mission Control lists the NATO flights of SAMPLE.CFG; its rows show
// their state, flag and bookmark; the side filter, the sort buttons, the
// bookmarks, the selection and Del Mission work by clicks.
#include <filesystem>
#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/mission_lists.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "support/program_run.h"
#include "views/mission_list_pictures.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace fs = std::filesystem;

namespace {

class ListsOnWorld : public shell_test::SampleWorldRunTest {
protected:
    ListsOnWorld() : SampleWorldRunTest("varnok_lists_") {}

    static mwindow& air() { return *Window[WIN_AIR_MISSIONS]; }
    static int vpx(int x, int y) { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }

    // The rows of the Air list as mission * 10 + flight, in list order.
    static std::vector<int> air_rows()
    {
        std::vector<int> out;
        for (int i = 0; i < air().list_count; ++i)
            out.push_back(in_use_air_mssns[i]->mission * 10 + in_use_air_mssns[i]->index);
        return out;
    }
    // The row state that painted row slot r shows: the face of its panel.
    static int face(int r) { return vpx(air().x + 40, air().y + 2 + 47 * r + 40); }
    // How many pixels of colour c lie in the rectangle.
    static int count(int x1, int x2, int y1, int y2, int c)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += vpx(x, y) == c;
        return n;
    }
    // The Air window's place at start-up; the script is written before the
    // program makes its windows.
    static constexpr int X = 462, Y = 25;
    void click_row(int r) { hb.click(X + 100, Y + 2 + 47 * r + 30).polls(10); }
    // The bookmark box of row slot r.
    void click_bookmark(int r) { hb.click(X + 138, Y + 2 + 47 * r + 5).polls(10); }
    void click_russian() { hb.click(X + 8, Y + 340 - 78 + 4).polls(10); }
    void click_allegiance_sort() { hb.click(X + 9, Y + 303 - 4).polls(10); }

    void finish()
    {
        hb.polls(2).press('x', plat::kAlt);
        EXPECT_EQ(run(), 0);
    }
};

TEST_F(ListsOnWorld, AirListShowsTheNatoFlightsWithTheirStates)
{
    bool seen = false;
    hb.polls(20).marker([&] {
        seen = true;
        plat::write_page_png(plat::visual_page(), (fs::temp_directory_path() / "varnok_air_list.png").string());
        ASSERT_EQ(air().state, WIN_OPEN);
        ASSERT_EQ(air().x, X);
        ASSERT_EQ(air().y, Y);
        // Mission 0 (the strike, whose first flight is the player's) and mission 3.
        EXPECT_EQ(air_rows(), (std::vector<int>{0, 1, 30}));
        EXPECT_EQ(Global_Air_Mission, 0);
        EXPECT_EQ(Global_Air_Flight, 0);
        // The player's flight as the current flight, its mate, another mission.
        const int want[3][2] = {{4, 15}, {1, 30}, {0, 29}};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(face(r), row_face[want[r][0]]) << "row " << r;
            const int top = air().y + 2 + 47 * r, X = air().x;
            // "Ms:" and "Flt:" in the row's text colour, nothing in the others'.
            EXPECT_GT(count(X + 6, X + 60, top + 13, top + 30, want[r][1]), 0) << "row " << r;
            for (int other : {15, 29, 30}) {
                if (other != want[r][1]) {
                    EXPECT_EQ(count(X + 6, X + 60, top + 13, top + 30, other), 0) << "row " << r;
                }
            }
            // The NATO flag's field and an empty bookmark box.
            EXPECT_EQ(vpx(X + 8, top + 2), 1) << "row " << r;
            EXPECT_EQ(vpx(X + 138, top + 6), 23) << "row " << r;
            // The start base's line.
            EXPECT_GT(count(X + 6, X + 60, top + 33, top + 42, want[r][1]), 0) << "row " << r;
        }
        // Below the last row the empty list area.
        EXPECT_EQ(vpx(air().x + 40, air().y + 2 + 47 * 3 + 20), 249);
    });
    finish();
    EXPECT_TRUE(seen);
}

TEST_F(ListsOnWorld, SideFilterSortAndUntickingTheSelectedSide)
{
    // Mission 0 turns Russian: only mission 3 stays listed.
    hb.polls(20).marker([] {
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == 0)
                plane_miss[i]->allegiance = 1;
        reset_scanner_wins();
        Broadcast();
        EXPECT_EQ(air_rows(), std::vector<int>{30});
    });
    click_russian();
    hb.marker([] {
        EXPECT_TRUE(air().side_boxes[1]->is_checked());
        EXPECT_EQ(air_rows(), (std::vector<int>{0, 1, 30}));
        EXPECT_EQ(Global_Air_Mission, 0);  // the selection stays
    });
    click_allegiance_sort();
    hb.marker([] {
        EXPECT_TRUE(air().sort_boxes[1]->is_checked());
        EXPECT_FALSE(air().sort_boxes[0]->is_checked());
        EXPECT_EQ(air_rows(), (std::vector<int>{30, 0, 1}));
        EXPECT_EQ(face(1), row_face[4]);  // the player's flight, now second
    });
    // Unticking the selected mission's side selects the first listed row.
    click_russian();
    hb.marker([] {
        EXPECT_FALSE(air().side_boxes[1]->is_checked());
        EXPECT_EQ(air_rows(), std::vector<int>{30});
        EXPECT_EQ(Global_Air_Mission, 3);
        EXPECT_EQ(Global_Air_Flight, 0);
        EXPECT_EQ(face(0), row_face[2]);
    });
    finish();
}

TEST_F(ListsOnWorld, BookmarkLiftsTheMissionAndASecondClickClearsIt)
{
    // Rows by number: 0/1, 0/2, 3/1. The escort (row 1) is bookmarked, then
    // mission 3's flight (row 2).
    hb.polls(20);
    click_bookmark(2);
    hb.marker([] {
        EXPECT_EQ(air_rows(), (std::vector<int>{30, 0, 1}));
        EXPECT_EQ(in_use_air_mssns[0]->mark, 2);
        EXPECT_EQ(Global_Air_Mission, 3);  // the clicked row is selected
        EXPECT_EQ(vpx(X + 138, Y + 2 + 6), 16);  // the ticked mark
    });
    click_bookmark(2);  // the escort, now third
    hb.marker([] {
        // Bookmarked rows first in number order, then their mates.
        EXPECT_EQ(air_rows(), (std::vector<int>{1, 30, 0}));
        const int marks[3] = {2, 2, 1};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(in_use_air_mssns[i]->mark, marks[i]) << i;
        EXPECT_EQ(flight::ttl_bkmkd_flights, 2);
        EXPECT_EQ(face(0), row_face[2]);  // the escort, selected
        EXPECT_EQ(face(2), row_face[3]);  // its mate, the player's flight
    });
    click_bookmark(0);  // the escort again: its mission's marks go
    hb.marker([] {
        // The number is the key: the flights of a mission keep their order.
        EXPECT_EQ(air_rows(), (std::vector<int>{30, 1, 0}));
        const int marks[3] = {2, 0, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(in_use_air_mssns[i]->mark, marks[i]) << i;
        EXPECT_EQ(flight::ttl_bkmkd_flights, 1);
    });
    finish();
}

TEST_F(ListsOnWorld, ButtonsFollowTheSelectionAndDelMissionChoosesAgain)
{
    const auto able = [](int b) { return air().widgets->buttons[static_cast<size_t>(b)]->is_abled(); };
    hb.polls(20).marker([&] {
        EXPECT_TRUE(able(1));  // Del Mission
        EXPECT_TRUE(able(2));  // Add Flight
        EXPECT_TRUE(able(3));  // Del Flight: two flights
    });
    click_row(2);
    hb.marker([&] {
        EXPECT_EQ(Global_Air_Mission, 3);
        EXPECT_EQ(GAM_Subscript, 1);
        EXPECT_FALSE(able(3));  // one flight
        EXPECT_TRUE(able(2));
        EXPECT_EQ(face(2), row_face[2]);
        EXPECT_EQ(face(0), row_face[3]);
    });
    click_row(1);
    hb.marker([&] {
        EXPECT_EQ(Global_Air_Mission, 0);
        EXPECT_EQ(Global_Air_Flight, 1);
        EXPECT_TRUE(able(3));
    });
    // Deleting the player's mission: its rows go, mission 3 becomes 2 and is
    // selected; the player's flight is chosen again among the flights left,
    // and a box tells what the player flies now.
    const flight* left = nullptr;
    hb.marker([&] {
        for (dblink* d = flts_start; d != nullptr && left == nullptr; d = d->next)
            if (auto* f = static_cast<flight*>(d); f->mission != nullptr && f->mission->number == 3)
                left = f;
    });
    hb.click(X + 86, Y + 311 + 4).wait_for(plat::kEventBox).key(13, 0).polls(10);
    hb.marker([&] {
        EXPECT_EQ(Qty_Pl_Ms, 1);
        EXPECT_EQ(air_rows(), std::vector<int>{20});
        EXPECT_EQ(Global_Air_Mission, 2);
        EXPECT_EQ(GAM_Subscript, 0);
        EXPECT_EQ(player_ac_set, verify_flight_flyable(const_cast<flight*>(left)) != 0 ? 1 : 0);
        EXPECT_EQ(face(0), row_face[player_ac_set != 0 ? 4 : 2]);  // the player's flight, selected
        EXPECT_FALSE(able(3));
    });
    std::vector<shown_box> boxes;
    box_record = &boxes;
    finish();
    box_record = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
}

}  // namespace
