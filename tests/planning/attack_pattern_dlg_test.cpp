// The Attack Pattern dialog: a variant chosen and copied into the flight,
// Enter without a choice, Esc ignored, a long variant list kept inside its
// area, and a pattern whose nodes lie on one point.
#include "planning/attack_pattern_dlg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "model/attack_patterns.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"

namespace {

constexpr int X1 = 639 / 2 - 240, Y1 = 399 / 2 - 110, XR = X1 + 308;

class AttackPatternDlg : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
    }
    void TearDown() override
    {
        clear_at_patterns();
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }
    // Variants 0..n-1 of the stand-off kind, each route ending on a release
    // node; `flat` puts every node of the last one on the target.
    void library(int n, bool flat = false)
    {
        for (int v = 0; v < n; ++v) {
            auto* p = new ATTK_PTTRN_TYPE();
            p->kind = STAND_OFF_ATTACK;
            p->variant = static_cast<int8_t>(v);
            std::snprintf(p->name, sizeof p->name, "Variant %d", v);
            if (!flat)
                std::strcpy(p->desc0, "Run in low.");
            for (int r = 0; r < PATTERN_ROUTES; ++r) {
                ATTK_ROUTE_TYPE& rt = p->route[r];
                rt.qty_nodes = 3;
                for (int k = 0; k < 3; ++k) {
                    const bool zero = flat && v == n - 1;
                    rt.node[k].x = zero ? 0 : (r - 3) * 2000 + v * 100;
                    rt.node[k].y = zero ? 0 : 30000 - k * 15000;
                    rt.node[k].action = k == 1 ? ATTK_STRIKE : ATTK_PASS;
                }
            }
            a_pttns[v] = p;
        }
    }
    flight* guided_flight()
    {
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = 2;
        f->pylons[2] = f->pylons[3] = 9;  // laser-guided bombs: the stand-off kind
        f->attk_kind = STAND_OFF_ATTACK;
        f->attk_variant = 0;
        f->attk_pattern_specified = 1;
        f->reset_attack_pattern();
        return f;
    }
    void variant(int i, int step = 11) { hb.click(XR + 18, Y1 + 60 + i * step - 3).polls(3); }
};

TEST_F(AttackPatternDlg, AChosenVariantIsCopiedIntoTheFlight)
{
    library(3);
    flight* f = guided_flight();
    const std::vector<unsigned char> before = visible_page();
    // The kind, the list and the legend beside the picture stay on screen
    // when a variant is picked; only the description panel and the rows of
    // the variants 0 and 2 (unchecked and checked) are drawn anew.
    std::vector<unsigned char> shown, picked;
    const auto column = [&](std::vector<unsigned char>& into) {
        into.clear();
        for (int y = Y1 + 17; y <= Y1 + 213; ++y) {
            const bool redrawn = (y >= Y1 + 48 && y <= Y1 + 60) || (y >= Y1 + 70 && y <= Y1 + 82) ||
                                 (y >= Y1 + 124 && y <= Y1 + 149);
            if (!redrawn)
                for (int x = XR + 4; x <= X1 + 470; ++x)
                    into.push_back(static_cast<unsigned char>(pixel(x, y)));
        }
    };
    hb.wait_for(plat::kEventBox).marker([&] { column(shown); });
    variant(2);
    hb.marker([&] { column(picked); });
    hb.key(27, 0).polls(3);  // Esc does nothing
    hb.key(13, 0);
    EXPECT_EQ(attk_pttrn_dlg(f), 1);
    EXPECT_EQ(f->attk_variant, 2);
    ASSERT_NE(f->attk_routes[0], nullptr);
    EXPECT_EQ(f->attk_routes[0]->node[0].x, a_pttns[2]->route[0].node[0].x);
    EXPECT_EQ(f->attk_pattern_specified, 1);
    EXPECT_EQ(visible_page(), before);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown == picked);

    // Enter without a choice leaves the route copies alone.
    f->attk_routes[0]->node[0].x = 12345;
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(attk_pttrn_dlg(f), 1);
    EXPECT_EQ(f->attk_routes[0]->node[0].x, 12345);
    EXPECT_EQ(f->attk_pattern_specified, 1);
}

TEST_F(AttackPatternDlg, WithoutRoomForItsAreaItTellsTheDiagnosticSinkAndChangesNothing)
{
    library(2);
    flight* f = guided_flight();
    // Every virtual buffer handle taken: the area under the dialog cannot be saved.
    std::vector<std::unique_ptr<unsigned char[]>> held;
    std::vector<int> handles;
    for (;;) {
        held.push_back(std::make_unique<unsigned char[]>(4));
        const int h = fg_vbdefine(held.back().get(), 2, 2);
        if (h < 0)
            break;
        handles.push_back(h);
    }
    const std::vector<unsigned char> before = visible_page();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(attk_pttrn_dlg(f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not enuf mem for tempbuff.\n");
    for (int h : handles)
        fg_vbundef(h);
    EXPECT_EQ(f->attk_variant, 0);
    EXPECT_EQ(visible_page(), before);
}

TEST_F(AttackPatternDlg, EightVariantsStayInTheListAndAOnePointPatternIsDrawn)
{
    library(8, true);
    flight* f = guided_flight();
    f->attk_variant = 7;  // the one-point pattern, beyond the listed seven
    f->reset_attack_pattern();
    hb.wait_for(plat::kEventBox).marker([&] {
        // Nothing of the list below its area: the description panel keeps
        // its colour where an eighth button would stand.
        EXPECT_EQ(pixel(XR + 19, Y1 + 60 + 7 * 10 - 4), 21);
    });
    variant(6, 10);
    hb.key(13, 0);
    EXPECT_EQ(attk_pttrn_dlg(f), 1);
    EXPECT_EQ(f->attk_variant, 6);
}

// Three variants make three rows: where a fourth would stand there is only
// the dialog's face, and a click there chooses nothing. Eight variants make
// seven rows: the place of an eighth, under the description, chooses
// nothing either.
TEST_F(AttackPatternDlg, TheListHasARowForEachVariantUpToSeven)
{
    library(3);
    flight* f = guided_flight();
    hb.wait_for(plat::kEventBox).marker([&] {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(XR + 19, Y1 + 60 + i * 11 - 4) == pixel(XR + 8, Y1 + 60 + i * 11 - 4), i == 3) << i;
    });
    variant(3);
    hb.key(13, 0);
    EXPECT_EQ(attk_pttrn_dlg(f), 1);
    EXPECT_EQ(f->attk_variant, 0);

    clear_at_patterns();
    library(8);
    f->reset_attack_pattern();
    hb.wait_for(plat::kEventBox);
    variant(7, 10);
    hb.key(13, 0);
    EXPECT_EQ(attk_pttrn_dlg(f), 1);
    EXPECT_EQ(f->attk_variant, 0);
}

}  // namespace
