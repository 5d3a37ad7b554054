// The world's sample simulator mission: read back by the program's reader on
// the world's own sites it loads whole, every plan link in place, and writing
// it again gives the same file.
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/fg.h"
#include "shell/globals.h"
#include "model/sim_conditions.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp_sample(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleMission : public ::testing::Test {
protected:
    static fs::path dir;
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("varnok_world_mission_" + std::to_string(getpid()));
        fs::remove_all(dir);
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override
    {
        old = fs::current_path();
        fs::current_path(dir);
        plan_test::clear_test_plan();
        set_file_ui_hook([this](const std::vector<std::string>& lines) { messages.push_back(lines); });
        Global_Mode = 2;
        Global_Veskaro = 1;
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old);
    }

    // 15 where the land mask shows land at sector (x, y).
    static int land_at(int x, int y)
    {
        static plat::PcxPicture mask;
        if (mask.pixels.empty()) {
            const std::string bytes = slurp_sample(dir / "GD_LND.PCX");
            EXPECT_EQ(plat::decode_pcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mask), 0);
        }
        return mask.pixels[size_t((400 - y) * 400 + x)];
    }

    fs::path old;
    std::vector<std::vector<std::string>> messages;
};
fs::path SampleMission::dir;

TEST_F(SampleMission, ConfigurationReopensTheSample)
{
    const std::string bytes = slurp_sample(dir / "KOVA.CFG");
    ASSERT_EQ(bytes.size(), FILE_CONFIG_SIZE);
    FILE_CONFIG_TYPE cfg;
    unpack(reinterpret_cast<const uint8_t*>(bytes.data()), cfg);
    EXPECT_EQ((cfg.flags0 & CFG0_MODE_MASK) >> CFG0_MODE_SHIFT, 2);
    EXPECT_TRUE(cfg.flags0 & CFG0_AUTOLOAD);
    EXPECT_STREQ(cfg.last_sim, "SAMPLE.CFG");
    EXPECT_TRUE(fs::exists(dir / cfg.last_sim));
}

TEST_F(SampleMission, LoadsWholeOnTheWorldsSites)
{
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(Num_Missions, 4);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    ASSERT_EQ(Qty_Sh_Ms, 1);
    ASSERT_EQ(Qty_Pl_Ms, 2);

    // Victory conditions and the flak area of the guns.
    EXPECT_EQ(num_cond, 3);
    EXPECT_EQ(exit_on_cond, 1);
    EXPECT_EQ(flak_areas, 1);

    // Ground air defence on land at the target airfield, first group guns.
    ground_mission* gm = ground_miss[0];
    EXPECT_EQ(gm->allegiance, 1);
    ASSERT_EQ(gm->count, 2);
    EXPECT_EQ(gm->groups[0]->unit_type, 62);
    for (int k = 0; k < gm->count; ++k)
        for (int i = 0; i < gm->groups[k]->wpt_count; ++i)
            EXPECT_EQ(land_at(gm->groups[k]->wpts[i]->x, gm->groups[k]->wpts[i]->y), 15) << "ground wpt " << i;

    // The ships leave their port and stay at sea.
    ship_mission* sm = ship_miss[0];
    group* ships = sm->groups[0];
    ASSERT_NE(ships, nullptr);
    EXPECT_EQ(ships->Airbase_Number, sm->start_site);
    ASSERT_EQ(ships->wpt_count, 5);
    for (int i = 1; i < ships->wpt_count; ++i)
        EXPECT_NE(land_at(ships->wpts[i]->x, ships->wpts[i]->y), 15) << "sea wpt " << i;

    // The strike, the player's mission 0: four aircraft on structures of the
    // Russian airfield, an attack pattern, and the escort aimed at it.
    plane_mission* strike_m = plane_miss[0];
    EXPECT_EQ(strike_m->number, 0);
    ASSERT_EQ(strike_m->count, 2);
    flight* strike = strike_m->flights[0];
    flight* escort = strike_m->flights[1];
    EXPECT_EQ(strike->task, 2);
    EXPECT_EQ(strike->count, 4);
    ASSERT_NE(strike->tgt_area_name, nullptr);
    EXPECT_EQ(std::string(strike->tgt_area_name).substr(0, 9), "ALAKURTTI");
    const base* target_base = nullptr;
    for (int i = 0; i < airbase_qty; ++i)
        if (std::strcmp(Airbase[i]->name, "ALAKURTTI") == 0) target_base = Airbase[i];
    ASSERT_NE(target_base, nullptr);
    EXPECT_EQ(target_base->allegiance, 1);
    for (int a = 0; a < 4; ++a) {
        ASSERT_NE(strike->assigned[a], nullptr) << a;
        bool of_site = false;
        for (int t = 0; t < target_base->target_qty; ++t)
            of_site = of_site || target_base->targets[t] == strike->assigned[a];
        EXPECT_TRUE(of_site) << a;
    }
    EXPECT_EQ(strike->attk_routes_qty, 6);
    // The escort names the player's flight, member 0 of mission 0: in the
    // file that pair also stands for no target, so nothing is linked to it.
    EXPECT_EQ(escort->tgt_mission, 0);
    EXPECT_EQ(escort->tgt_index, 0);
    EXPECT_EQ(strike->flts_tgt_here[0], nullptr);
    EXPECT_EQ(strike->wpts[0]->action, 1);
    EXPECT_EQ(strike->wpts[strike->wpt_count - 1]->action, 2);

    // The patrol comes back whole: its landing stands after the loop.
    flight* cap = plane_miss[1]->flights[0];
    ASSERT_EQ(cap->wpt_count, 5);
    EXPECT_EQ(cap->wpts[3]->action, 7);
    EXPECT_EQ(cap->wpts[4]->action, 2);

    // Both air missions leave from NATO airbases of the world.
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const base* home = nullptr;
        for (int b = 0; b < airbase_qty; ++b)
            if (Airbase[b]->site_id == plane_miss[i]->start_site) home = Airbase[b];
        ASSERT_NE(home, nullptr) << i;
        EXPECT_EQ(home->allegiance, 0) << home->name;
    }

    // Written again from what was read: the same file.
    sim_translate_bases(0);
    const fs::path again = dir / "AGAIN.CFG";
    ASSERT_EQ(save_mission_file(again.string().c_str()), 1);
    EXPECT_EQ(slurp_sample(again), slurp_sample(dir / "SAMPLE.CFG"));
    fs::remove(again);
}

}  // namespace
