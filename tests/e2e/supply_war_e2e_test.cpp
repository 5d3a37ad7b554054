// The computer's supply war on the sample world, run as a user runs it:
// the program generates a campaign from the Standard scenario and saves it,
// then three times the sortie stand-in flies the period and the program
// loads the campaign (its turn runs) and saves again. After every save each
// side has supply missions of the computer's own, NATO and Russia attack
// each other's supply, and the saved plan loads again with every unit tied
// to its flight or group, every flight and group listed, and the routes of
// the computer's air missions painted on the Theatre Map when selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/mission_recreate.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "shell/campaign_load.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/route_drawing.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Missions of a mission file by side and type, as "SIDE TYPE" -> count.
std::map<std::string, int> mission_kinds(const std::string& path)
{
    std::map<std::string, int> out;
    std::istringstream in(read_text_file(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string head, medium, side, type;
        words >> head >> medium >> side >> type;
        if (head == "MISSION" && !type.empty())
            ++out[side + " " + type];
    }
    return out;
}

class SupplyWarOnWorld : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        tmp.write_text("new.txt", shell_test::NEW_CAMPAIGN_SCRIPT);
        tmp.write_text("turn.txt", shell_test::SAVE_SCRIPT);
        dir = tmp.path() / "run";
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
        shell_test::start_in_campaign_mode(dir);
        old = fs::current_path();
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old);
        clear_images(-1);
        clear_map_painted(0);
        WindowTest::TearDown();
    }

    int program(const std::string& script)
    {
        // The load after a sortie answers the box of the player's flight.
        if (script == "turn.txt")
            tmp.write_text(script, shell_test::after_sortie(dir, shell_test::SAVE_TOLD_SCRIPT));
        return shell_test::run_tool("varnok_script",
                                    {dir.string(), tmp.file(script), (tmp.path() / "screen.png").string()});
    }

    // What every save must show.
    void expect_supply_war(const std::string& when)
    {
        const std::map<std::string, int> kinds = mission_kinds((dir / "MISSION.CFG").string());
        auto count = [&kinds](const std::string& side, std::initializer_list<const char*> types) {
            int n = 0;
            for (const char* t : types) {
                auto it = kinds.find(side + " " + t);
                n += it == kinds.end() ? 0 : it->second;
            }
            return n;
        };
        // The scenario gives only NATO and Russia supply missions; the
        // others' are the computer's own.
        for (const char* side : {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"})
            EXPECT_GT(count(side, {"LAND_SUPPLY", "FERRY", "SEA_SUPPLY"}), 0) << when << " " << side;
        for (const char* side : {"NATO", "RUSSIAN"})
            EXPECT_GT(count(side, {"INTC", "NCONV_KILL", "BATTLEFIELD_AIR_INTERD"}), 0) << when << " " << side;
    }

    // The saved campaign loaded in this process (a reload at the same
    // clock: nothing is planned anew): units and members agree, and every
    // flight and group has its row in the mission lists.
    void expect_loads(const std::string& when)
    {
        fs::current_path(dir);
        plan_test::reset_plan();
        Global_Veskaro = 1;
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1) << when;
        EXPECT_EQ(verify_mobs_2_flts(), 1) << when;
        int flights = 0, groups = 0;
        for (dblink* d = flts_start; d != nullptr; d = d->next)
            ++flights;
        for (dblink* d = grps_start; d != nullptr; d = d->next)
            ++groups;
        EXPECT_GT(Qty_Pl_Ms, 0) << when;
        EXPECT_EQ(Total_Air_Flights, flights) << when;
        EXPECT_EQ(Total_Sea_Groups + Total_Grd_Groups, groups) << when;
        // Each air mission the computer made (numbers after the scenario's
        // seven), selected, has every flight's route painted on the map.
        open(WIN_THEATRE_MAP, 1);
        int painted = 0;
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            plane_mission* m = plane_miss[i];
            if (m == nullptr || m->number < 7 || m->count < 1)
                continue;
            Global_Air_Mission = m->number;
            GAM_Subscript = i;
            Global_Air_Flight = 0;
            Global_Air_Wypt = 0;
            Window[WIN_THEATRE_MAP]->update_map(-1, 1);
            for (int k = 0; k < m->count; ++k)
                if (m->flights[k] != nullptr && m->flights[k]->wpt_count > 1) {
                    EXPECT_NE(m->flights[k]->map_painted, 0) << when << " mission " << m->number;
                    ++painted;
                }
        }
        EXPECT_GT(painted, 0) << when;
        clear_images(-1);
        clear_map_painted(0);
        plan_test::clear_test_plan();
        fs::current_path(old);
    }

    TempDir tmp{"supply_war"};
    fs::path dir, old;
};

TEST_F(SupplyWarOnWorld, EveryTurnSuppliesEverySideAndAttacksTheEnemysSupply)
{
    ASSERT_EQ(program("new.txt"), 0);
    expect_supply_war("new campaign");
    expect_loads("new campaign");
    for (int turn = 1; turn <= 3; ++turn) {
        const std::string when = "turn " + std::to_string(turn);
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0) << when;
        ASSERT_EQ(program("turn.txt"), 0) << when;
        expect_supply_war(when);
        expect_loads(when);
    }
}

}  // namespace
