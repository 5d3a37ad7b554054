// The Flight Targeting dialog: picks per aircraft on the site's picture, the
// result, the reload of stores and pattern when the lead changes target, a
// site that cannot be found, and the screen put back.
#include "planning/flight_targeting.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/attack_patterns.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "kit/msgbox.h"
#include "support/plan_fixture.h"
#include "support/text_probe.h"
#include "support/window_fixture.h"
#include "windows/target_pictures.h"

namespace {

// The dialog's corner on the 640 x 400 screen and its right-hand column.
constexpr int FT_X1 = 639 / 2 - 242, FT_Y1 = 399 / 2 - 192, FT_XR = FT_X1 + 368;

class FlightTargeting : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        target::ttl_oth_nearby = 0;
        for (target*& t : target::oth_nearby)
            t = nullptr;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }

    // A site of structures at the given site points, and a strike flight of
    // `count` aircraft all aimed at its first structure.
    flight* strike_on(std::initializer_list<std::pair<int, int>> points, int count, int type = 10)
    {
        site = new Target_Site();
        site->kind = 2;
        std::strcpy(site->name, "KARSK WORKS");
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, site);
        for (auto [x, y] : points) {
            auto* t = new target();
            t->type = type;
            t->x = x;
            t->y = y;
            site->targets[site->target_qty++] = t;
        }
        site->Set_ActualTgts(site->target_qty);

        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = count;
        f->tgt_area_specified = 1;
        f->tgt_area_type = 2;
        f->tgt_area_name = new char[32];
        std::strcpy(f->tgt_area_name, "KARSK WORKS");
        for (int i = 0; i < count; ++i)
            f->Set_Assigned_Tgt(i, site->targets[0]);
        f->attk_pattern_specified = 1;
        return f;
    }

    // Where the dialog places the site's structures.
    std::vector<coord> layout()
    {
        const quadord q = site->get_max_spread();
        std::vector<coord> at;
        for (int i = 0; i < site->target_qty; ++i) {
            target::ttl_oth_nearby = i;
            at.push_back(target_place(site->targets[i], FT_X1 + 187, 355, FT_Y1 + 197, 355, q));
            target::oth_nearby[i] = site->targets[i];
        }
        return at;
    }
    bool any(int x1, int x2, int y1, int y2, int colour) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pixel(x, y) == colour)
                    return true;
        return false;
    }
    // The radio button of aircraft row i.
    void row(int i) { hb.click(FT_XR + 8, FT_Y1 + 102 + 31 * (i + 1) - 3).polls(3); }

    Target_Site* site = nullptr;
    std::vector<shown_box> boxes;
};

TEST_F(FlightTargeting, PickingForTwoLeavesTheLeadAndPutsTheScreenBack)
{
    flight* f = strike_on({{0, 0}, {2000, 0}, {0, 2000}}, 2);
    const std::vector<coord> at = layout();
    ASSERT_NE(at[1].x, -1);
    const std::vector<unsigned char> before = visible_page();
    hb.wait_for(plat::kEventBox).marker([&] { EXPECT_NE(visible_page(), before); });
    row(1);
    hb.click(at[1].x, at[1].y).polls(3).marker([&] {
        // "TWO" raised under its new structure (upper text 54), "LEAD" plain
        // in colour 1 under the first.
        EXPECT_TRUE(any(at[1].x - 15, at[1].x + 15, at[1].y + 4, at[1].y + 16, 54));
        EXPECT_TRUE(any(at[0].x - 15, at[0].x + 15, at[0].y + 4, at[0].y + 16, 1));
    });
    hb.key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 1);  // a pick counts as a change
    EXPECT_EQ(f->assigned[0], site->targets[0]);
    EXPECT_EQ(f->assigned[1], site->targets[1]);
    EXPECT_TRUE(site->targets[1]->get_is_courter(f, 1));
    EXPECT_FALSE(site->targets[0]->get_is_courter(f, 1));
    EXPECT_TRUE(site->targets[0]->get_is_courter(f, 0));
    EXPECT_EQ(visible_page(), before);
}

TEST_F(FlightTargeting, AClickOnNothingChangesNothing)
{
    flight* f = strike_on({{0, 0}, {2000, 0}}, 2);
    hb.wait_for(plat::kEventBox);
    hb.click(FT_X1 + 12, FT_Y1 + 370).polls(3);  // the panel's corner: no structure
    hb.key(27, 0).polls(2);                // Esc does nothing: no cancel
    hb.key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 0);
    EXPECT_EQ(f->assigned[0], site->targets[0]);
    EXPECT_EQ(f->assigned[1], site->targets[0]);
}

TEST_F(FlightTargeting, ALeadMovedOntoARunwayReloadsStoresAndPattern)
{
    flight* f = strike_on({{0, 0}, {2000, 0}}, 2);
    site->targets[1]->type = 48;  // runway
    f->attk_kind = STAND_OFF_ATTACK;
    std::memset(f->pylons, 0, sizeof f->pylons);
    f->pylons[0] = f->pylons[1] = 6;  // stand-off stores
    const std::vector<coord> at = layout();
    hb.wait_for(plat::kEventBox);
    hb.click(at[1].x, at[1].y).polls(3);
    hb.key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 1);
    EXPECT_EQ(f->assigned[0], site->targets[1]);
    EXPECT_NE(f->attk_kind, STAND_OFF_ATTACK);
    EXPECT_EQ(f->attk_pattern_specified, 1);
    EXPECT_EQ(f->attk_variant, 0);
}

TEST_F(FlightTargeting, TheAttackPatternButtonOpensTheVariantChoice)
{
    flight* f = strike_on({{0, 0}, {2000, 0}}, 2);
    for (int v = 0; v < 2; ++v) {
        auto* p = new ATTK_PTTRN_TYPE();
        p->kind = STAND_OFF_ATTACK;
        p->variant = static_cast<int8_t>(v);
        p->route[0].qty_nodes = 2;
        p->route[0].node[0].x = 100 + v;
        p->route[0].node[1].y = 5000;
        a_pttns[v] = p;
    }
    f->pylons[2] = f->pylons[3] = 9;  // guided bombs: the stand-off kind
    f->attk_kind = STAND_OFF_ATTACK;
    f->attk_variant = 0;
    const int x2 = FT_X1 + 484, y2 = FT_Y1 + 384;
    const int ax1 = 639 / 2 - 240, ay1 = 399 / 2 - 110;
    hb.wait_for(plat::kEventBox).click(x2 - 100, y2 - 36);
    hb.wait_for(plat::kEventBox).click(ax1 + 308 + 18, ay1 + 60 + 11 - 3).polls(3).key(13, 0);
    hb.polls(3).marker([&] { EXPECT_EQ(f->attk_variant, 1); }).key(13, 0);
    flight_tgt_dlg(f);
    clear_at_patterns();
    EXPECT_EQ(f->attk_variant, 1);
    EXPECT_EQ(f->attk_pattern_specified, 1);
}

// The flight's values right of their labels, raised, one row below each
// label's row: mission, slot, target kind, site name, aircraft type and
// aircraft count, at their columns of the right-hand column.
TEST_F(FlightTargeting, TheValuesStandAtTheirColumnsBesideTheLabels)
{
    flight* f = strike_on({{0, 0}}, 2);
    plane_miss[0]->number = 4;
    const struct {
        int dx;
        std::string text;
    } values[] = {
        {50, "5"}, {44, "1"}, {46, tgt_area_type(2)}, {37, "KARSK WORKS"}, {56, AC_Type(7)}, {50, "2"},
    };
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    hb.wait_for(plat::kEventBox).marker([&] {
        for (int i = 0; i < 6; ++i) {
            const int x = FT_XR + values[i].dx, y = 29 + 13 * i;
            const shell_test::probe_rect r{x - 1, FT_X1 + 484 - 8, y - 1, y + h};
            EXPECT_TRUE(shell_test::shows_text(r, pixel(r.x2, r.y1), regsys, -1, 1, x, y, values[i].text.c_str()))
                << values[i].text;
        }
    });
    hb.key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 0);
}

TEST_F(FlightTargeting, ANameCutAtALineFeedAndASiteNotFound)
{
    flight* f = strike_on({{0, 0}}, 1);
    std::strcpy(f->tgt_area_name, "KARSK WORKS\nX");
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 0);
    EXPECT_STREQ(f->tgt_area_name, "KARSK WORKS");

    // No site of that name: the user is told, the program goes on.
    std::strcpy(f->tgt_area_name, "NOWHERE");
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(flight_tgt_dlg(f), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Unexpected Condition 05A!");
}

}  // namespace
