// The Site Status window on the sample world in simulator-mission mode: the
// sites of every category chosen and shown, the air-defence level from the
// missions at the site, and "  Damage Detail  " greyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/lists.h"
#include "model/site.h"
#include "kit/button.h"
#include "kit/radio.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/window_fixture.h"
#include "views/site_status.h"
#include "windows/content_widgets.h"

namespace {

// Fixture whose TearDown clears GT_Subscript back to -1 and resets the site status clicks before
// the base teardown, so one test's choice does not reach the next.
class SiteStatusWorld : public WindowTest {
protected:
    void TearDown() override
    {
        GT_Subscript = -1;
        reset_site_status_clicks();
        WindowTest::TearDown();
    }
};

TEST_F(SiteStatusWorld, ShowsTheSitesOfEveryCategoryWithDamageDetailGreyed)
{
    const std::filesystem::path& world = shell_test::shared_sample_world();
    ASSERT_TRUE(std::filesystem::exists(world));
    for (const char* name : {"VESKARO.BIN", "TGTDAT.BIN", "SAMPLE.CFG", "dkova.dat"}) {
        std::error_code ec;
        // The copy takes an error_code, so a file absent from the sample world is skipped without
        // throwing; the loads asserted below fail instead.
        std::filesystem::copy_file(world / name, name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    Global_Veskaro = 1;
    made_plan = true;
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    Global_Mode = 2;
    ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
    ASSERT_GT(airbase_qty, 0);
    ASSERT_GT(port_qty, 0);

    mwindow& w = *Window[WIN_SITE_STATUS];
    open(WIN_SITE_STATUS, 1);
    int shown = 0;
    // Each of the six categories is checked alone, with GT_Subscript cleared and redraw_flag set,
    // so draw(0) chooses a site for that category afresh.
    for (int category = 0; category < 6; ++category) {
        for (Gradio* r : w.cat_boxes)
            r->set_uncheck();
        w.cat_boxes[category]->set_check();
        GT_Subscript = -1;
        w.redraw_flag = 1;
        w.draw(0);
        EXPECT_EQ(w.oob_cells[0][0], category);
        EXPECT_FALSE(w.widgets->buttons[0]->is_abled()) << category;
        // Categories 3 and 4 choose through GAB_Subscript and GP_Subscript; any other category
        // counts as shown only when draw left GT_Subscript at a site (0 or more).
        if (category == 3) {
            ASSERT_GE(GAB_Subscript, 0);
            EXPECT_EQ(Airbase[GAB_Subscript]->allegiance, 0) << "the first NATO airbase";
        } else if (category == 4) {
            EXPECT_GE(GP_Subscript, 0);
        } else if (GT_Subscript >= 0) {
            ++shown;
        }
        // Outside campaign mode every level can be chosen, and one is.
        int chosen = 0;
        for (Gradio* r : w.level_boxes)
            chosen += r->is_checked();
        EXPECT_EQ(chosen, 1) << category;
    }
    // With six categories, of which two are airbases and ports, at least three of the other four
    // must have shown a site.
    EXPECT_GE(shown, 3) << "the sample world has sites of most target categories";
    plan_test::clear_test_plan();
}

}  // namespace
