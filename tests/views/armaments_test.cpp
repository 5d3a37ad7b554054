// The Armaments window's weights: the load carried and what remains of the
// aircraft's maximum, coloured when the load reaches or nears it.
#include <algorithm>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/tables.h"
#include "kit/requests.h"
#include "platform/fg.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"

namespace {

class ArmamentsWeights : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
        saved_max_load = AC[5].max_load;
        write_picture(AC[5].picture, 200, 60, [](int, int) { return 60; });
    }
    void TearDown() override
    {
        AC[5].max_load = saved_max_load;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }
    // The selected flight: an SLX pair with two stations loaded; returns the
    // weight of the load.
    int loaded_flight()
    {
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 5;
        f->count = 2;
        int store = 1;
        while (store < NUM_WEAPONS && WEP[store].weight <= 0)
            ++store;
        f->pylons[0] = static_cast<int8_t>(store);
        f->pylons[1] = static_cast<int8_t>(store);
        GAM_Subscript = 0;
        Global_Air_Mission = m->number;
        Global_Air_Flight = 0;
        return 2 * WEP[store].weight;
    }
    // Whether the Remaining field holds the colour.
    bool remaining_has(int colour) const
    {
        const mwindow& w = *Window[WIN_ARMAMENTS];
        for (int y = w.y + 60; y <= w.y + 74; ++y)
            for (int x = w.x + 327; x <= w.x + 383; ++x)
                if (pixel(x, y) == colour)
                    return true;
        return false;
    }
    int saved_max_load = 0;
};

TEST_F(ArmamentsWeights, RemainingColouredAtAndNearTheMaximum)
{
    const int weight = loaded_flight();
    ASSERT_GT(weight, 0);
    const struct {
        int room;
        bool at_max, near_max;
    } cases[] = {{-1, true, false}, {0, true, false}, {1, false, true}, {99, false, true}, {100, false, false}};
    open(WIN_ARMAMENTS, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        AC[5].max_load = weight + c.room;
        Window[WIN_ARMAMENTS]->redraw_flag = 1;
        screen_rebuild();
        EXPECT_EQ(remaining_has(64), c.at_max);
        EXPECT_EQ(remaining_has(14), c.near_max);
    }
}

// With no flight to show the window draws its empty state and keeps it
// marked, uncached; once a flight is selected its drawing is kept.
TEST_F(ArmamentsWeights, EmptyStateIsNotKeptAsThePicture)
{
    open(WIN_ARMAMENTS, 1);
    mwindow& w = *Window[WIN_ARMAMENTS];
    w.redraw_flag = 1;
    EXPECT_EQ(w.update_graphic(0), 0);
    EXPECT_EQ(w.redraw_flag, 1);
    loaded_flight();
    EXPECT_EQ(w.update_graphic(0), 1);
    EXPECT_EQ(w.redraw_flag, 0);
}

// Every role fits its field, which ends before "Target:": nothing is drawn
// between them, and the field shows the role.
TEST_F(ArmamentsWeights, EveryRoleFitsItsField)
{
    loaded_flight();
    open(WIN_ARMAMENTS, 1);
    const mwindow& w = *Window[WIN_ARMAMENTS];
    for (int task = 0; task < 13; ++task) {
        SCOPED_TRACE(task);
        plane_miss[0]->flights[0]->task = task;
        Window[WIN_ARMAMENTS]->redraw_flag = 1;
        screen_rebuild();
        bool inked = false;
        for (int y = w.y + 7; y <= w.y + 20; ++y) {
            for (int x = w.x + 322; x < w.x + 330; ++x)
                EXPECT_EQ(pixel(x, y), 249) << x - w.x << ", " << y - w.y;
            for (int x = w.x + 287; x <= w.x + 321; ++x)
                inked = inked || pixel(x, y) != 249;
        }
        EXPECT_TRUE(inked);
    }
}

// The row of the mission, type, role and target for every role, one row
// under the other, against the picture kept beside this test.
TEST_F(ArmamentsWeights, TheRoleRowOfEveryRoleMatchesTheGoldenPicture)
{
    loaded_flight();
    open(WIN_ARMAMENTS, 1);
    const mwindow& w = *Window[WIN_ARMAMENTS];
    constexpr int kW = 421, kH = 16, kRoles = 13;
    std::vector<unsigned char> rows;
    for (int task = 0; task < kRoles; ++task) {
        plane_miss[0]->flights[0]->task = task;
        Window[WIN_ARMAMENTS]->redraw_flag = 1;
        screen_rebuild();
        for (int y = w.y + 5; y < w.y + 5 + kH; ++y)
            for (int x = w.x; x < w.x + kW; ++x)
                rows.push_back(static_cast<unsigned char>(pixel(x, y)));
    }
    // The rows stacked on the visible page's top left, for the picture.
    unsigned char* page = plat::page_pixels_mutable(fg_getvpage());
    for (int r = 0; r < kRoles * kH; ++r)
        std::copy_n(rows.begin() + r * kW, kW, page + r * 640);
    expect_golden(0, 0, kW, kRoles * kH, "armaments_role_rows");
}

}  // namespace
