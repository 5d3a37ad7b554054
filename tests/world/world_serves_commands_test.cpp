// The sample world gives the commands of a new campaign something to do:
// the supply advisor finds a harbour outside the theatre with supply and
// ships for NATO's and the Russians' ports, its groups hold the ships it
// took, and its missions save and load;
// the sea and ground wizards build a mission with every first choice, and
// the air wizard its strikes from RYGGE with every choice as offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/msgbox.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "planning/air_wizard.h"
#include "planning/ground_wizard.h"
#include "planning/sea_wizard.h"
#include "platform/input.h"
#include "campaign/mission_recreate.h"
#include "files/compression.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "planning/map_picker.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/window_fixture.h"
#include "campaign_sitting.h"

namespace world_serves_commands {
namespace {

constexpr unsigned char WS_ENTER = 13, WS_ESC = 27, WS_DOWN = 80;

// The sea supply missions of the plan that start at a harbour outside the
// theatre: their start ports' names.
std::vector<std::string> supply_runs_from_outside()
{
    std::vector<std::string> out;
    for (int i = 0; i < Qty_Sh_Ms; ++i) {
        const ship_mission* m = ship_miss[i];
        if (m == nullptr || m->mis_type != 5)
            continue;
        for (int p = 0; p < port_qty; ++p)
            if (Port[p] != nullptr && Port[p]->site_id == m->start_site && Port[p]->edge != 0)
                out.push_back(Port[p]->name);
    }
    return out;
}

class SupplyAdvisorOnNewCampaign : public CampaignSitting {
protected:
    SupplyAdvisorOnNewCampaign() : CampaignSitting("vk_world_supply_adv_") {}
    void SetUp() override
    {
        CampaignSitting::SetUp();
        // A script that runs dry names the last box shown.
        hb.set_exhausted_handler([this](const std::string& why) {
            std::string last;
            for (const shown_box& b : boxes) {
                last += "\n" + b.title;
                for (const std::string& l : b.lines)
                    last += " / " + l;
            }
            throw plat::headless::ScriptExhausted(why + "; last box: " + last);
        });
    }

    // Advisors > Supply, the side `downs` below "Nato"; Yes to the first
    // proposal, Cancel to the next box. The proposal's box is kept.
    void propose(int downs, std::vector<shown_box>& proposals)
    {
        hb.polls(5).press('a', plat::kAlt).polls(5);
        for (int i = 0; i < 3; ++i)
            hb.key(0, WS_DOWN);
        hb.key(WS_ENTER, 0).wait_for(plat::kEventBox);
        for (int i = 0; i < downs; ++i)
            hb.key(0, WS_DOWN);
        hb.key(WS_ENTER, 0).wait_for(plat::kEventBox).marker([this, &proposals] {
            proposals.push_back(boxes.back());
        });
        // Yes, Enter on the builder's "Mission Request Successful." and
        // Cancel on the next box.
        hb.key(WS_ENTER, 0).wait_for(plat::kEventBox).key(WS_ENTER, 0);
        hb.wait_for(plat::kEventBox).key(WS_ESC, 0).polls(10);
    }
};

TEST_F(SupplyAdvisorOnNewCampaign, NatoAndTheRussiansEachGetASupplyRunThatSavesAndLoads)
{
    for (int i = 0; i < 4; ++i)
        answer(ENTER);
    std::vector<shown_box> proposals;
    std::vector<std::string> made;
    hb.wait_for(plat::kEventMainLoop).polls(30);
    propose(0, proposals);
    int linked_after_first = -1;
    hb.marker([&] { linked_after_first = verify_mobs_2_flts(); });
    propose(1, proposals);
    int linked_after_both = -1;
    hb.marker([&] {
        made = supply_runs_from_outside();
        linked_after_both = verify_mobs_2_flts();
    });
    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(20).press('x', plat::kAlt);
    ASSERT_EQ(run({"CAMPAIGN"}), 0);

    EXPECT_EQ(linked_after_first, 1);
    EXPECT_EQ(linked_after_both, 1);
    ASSERT_EQ(proposals.size(), 2u);
    const std::vector<std::string> expected_head = {"Port needs Supply!", " "};
    for (const shown_box& b : proposals) {
        EXPECT_EQ(b.title, "Supply Advisor");
        ASSERT_EQ(b.lines.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(b.lines.begin(), b.lines.begin() + 2), expected_head);
        EXPECT_EQ(b.lines.back(), "Shall I assign these units to a resupply mission?");
    }
    EXPECT_EQ(proposals[0].lines[2], "KRISTIANSAND is in need of supplies.");
    EXPECT_EQ(proposals[0].lines[4], "Westhaven as well as sea assets to deliver them.");
    EXPECT_EQ(proposals[1].lines[2], "SEVERMORSK is in need of supplies.");
    EXPECT_EQ(proposals[1].lines[4], "Teriberka as well as sea assets to deliver them.");
    EXPECT_EQ(made, (std::vector<std::string>{"Westhaven", "Teriberka"}));

    // The next start loads the saved plan: both runs are there.
    again();
    std::vector<std::string> loaded;
    int linked_loaded = -1;
    hb.wait_for(plat::kEventMainLoop).polls(5).marker([&] {
        loaded = supply_runs_from_outside();
        linked_loaded = verify_mobs_2_flts();
    });
    hb.press('x', plat::kAlt);
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(loaded, made);
    EXPECT_EQ(linked_loaded, 1);
}

// The wizards on the campaign a new one starts from, every question
// answered with Enter.
class WizardsFirstChoices : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const std::filesystem::path& world = shell_test::shared_sample_world();
        ASSERT_TRUE(std::filesystem::exists(world));
        std::filesystem::copy(world, ".",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        // The aircraft and weapon tables, as the program fills them at
        // start-up: the air wizard's reach is read from them.
        plan_test::fill_builtin_tables();
        load_new_campaign();
        box_record = &boxes;
    }
    // The campaign a new one starts from, read afresh into an empty plan.
    void load_new_campaign()
    {
        clear_plan();
        map_picker::forget_water_mask();
        Global_Veskaro = 1;
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        map_picker::forget_water_mask();
        WindowTest::TearDown();
    }
    // Enter on each of `steps` boxes and pickers, then on the outcome's box.
    void enters(int steps)
    {
        for (int i = 0; i < steps + 1; ++i)
            hb.wait_for(plat::kEventBox).key(WS_ENTER, 0);
    }
    // Down `downs` times in the next box or picker, then Enter.
    void choose(int downs)
    {
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < downs; ++i)
            hb.key(0, WS_DOWN);
        hb.key(WS_ENTER, 0);
    }
    std::vector<shown_box> boxes;
};

TEST_F(WizardsFirstChoices, TheSeaWizardsFirstChoicesBuildANatoPatrolFromKristiansand)
{
    // The side, the type (PATROL), the start port, the patrol point.
    enters(4);
    ASSERT_EQ(add_miss_sea(), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    const ship_mission* m = ship_miss[Qty_Sh_Ms - 1];
    EXPECT_EQ(m->allegiance, 0);
    EXPECT_EQ(m->mis_type, 1);
    base* start = nullptr;
    for (int p = 0; p < port_qty; ++p)
        if (Port[p]->site_id == m->start_site)
            start = Port[p];
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->name, "KRISTIANSAND");
    // Out and back within a day: no leg spent waiting.
    const group* g = m->groups[0];
    ASSERT_GT(g->wpt_count, 2);
    const long out = g->Get_waypoint_time_digital(0), back = g->Get_waypoint_time_digital(g->wpt_count - 1);
    EXPECT_LT(back - out, 24 * 3600L);
}

TEST_F(WizardsFirstChoices, TheGroundWizardsFirstChoicesBuildANatoAirDefencePatrol)
{
    // The side, the type (AIR DEFENSE PATROL), the start area, the patrol area.
    enters(4);
    ASSERT_EQ(add_miss_grd(), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
    EXPECT_EQ(m->allegiance, 0);
    EXPECT_EQ(m->mis_type, 1);
    ASSERT_GT(m->count, 0);
    EXPECT_EQ(m->groups[0]->count, 2);
}

// Add Mission in Air Mission Control on a new campaign: NATO or the
// Russians, the strike type, and every later question as offered (the start
// base, RYGGE or APATITY, the target the picker chooses, the start time, the
// flights), at the clock hours 0, 8 and 16: the target first offered is one
// the builder reaches.
TEST_F(WizardsFirstChoices, TheAirWizardBuildsStrikesWithEveryDefault)
{
    struct Case {
        int side;
        const char* base;
        const char* type;
        int mis_type;
    } cases[] = {{0, "RYGGE", "INTERDICTION", 4},
                 {0, "RYGGE", "SEAD", 11},
                 {1, "APATITY", "INTERDICTION", 4},
                 {1, "APATITY", "SEAD", 11}};
    for (const Case& c : cases) for (int hour : {0, 8, 16}) {
        SCOPED_TRACE(std::string(c.base) + " " + c.type + " at " + std::to_string(hour));
        // Each on the new campaign: the other's aircraft are not taken.
        load_new_campaign();
        world_status_conf[1] = hour;
        int counts[NUM_MISTYPES] = {};
        count_available(c.side, counts);
        const std::vector<offered_type> types = offered_types(c.side, counts);
        int downs = -1;
        for (size_t i = 0; i < types.size(); ++i)
            if (std::string(types[i].label) == c.type)
                downs = static_cast<int>(i);
        ASSERT_GE(downs, 0) << "not offered";

        boxes.clear();
        const int before = Qty_Pl_Ms;
        choose(c.side);  // the side
        choose(downs);   // the type
        enters(3);       // the start base, the target, the start time, the flights
        enters(0);       // the outcome
        ASSERT_EQ(add_miss_air(), 1);
        ASSERT_FALSE(boxes.empty());
        ASSERT_EQ(boxes.back().title, "Mission Request Successful.") << boxes.back().lines.front();
        ASSERT_EQ(Qty_Pl_Ms, before + 1);
        plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
        EXPECT_EQ(boxes.back().lines.back(), "Mission Number " + std::to_string(m->number + 1) + " has been created.");
        EXPECT_EQ(m->allegiance, c.side);
        EXPECT_EQ(m->mis_type, c.mis_type);
        const base* start = nullptr;
        for (int i = 0; i < airbase_qty; ++i)
            if (Airbase[i]->site_id == m->start_site)
                start = Airbase[i];
        ASSERT_NE(start, nullptr);
        EXPECT_STREQ(start->name, c.base);
        // Every flight timed: it takes off at or after the campaign's clock
        // with its take-off reserved at its base, and its route runs forward to
        // a landing later than its take-off.
        ASSERT_GT(m->count, 0);
        const long clock = world_status_conf[1] * 3600L;
        for (int i = 0; i < m->count; ++i) {
            flight* f = m->flights[i];
            ASSERT_GE(f->wpt_count, 2) << i;
            EXPECT_GE(f->Get_waypoint_time_digital(0), clock) << i;
            bool reserved = false;
            for (int k = 0; k < start->tslot_qty; ++k) {
                const TIMESLOT_TYPE* t = start->tslots[k];
                reserved = reserved || (t->mission == m->number && t->index == i &&
                                        t->hour == f->wpts[0]->hour && t->minute == f->wpts[0]->minute);
            }
            EXPECT_TRUE(reserved) << i;
            for (int k = 1; k < f->wpt_count; ++k)
                EXPECT_GE(f->Get_waypoint_time_digital(k), f->Get_waypoint_time_digital(k - 1)) << i << " " << k;
            EXPECT_GT(f->Get_waypoint_time_digital(f->wpt_count - 1), f->Get_waypoint_time_digital(0)) << i;
        }
    }
}

}  // namespace
}  // namespace world_serves_commands
