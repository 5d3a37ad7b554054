// The program started on the sample world: its configuration starts it in
// simulator-mission mode and reopens the last simulator mission.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "model/lists.h"
#include "platform/dos.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu_commands.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "files/mission_file.h"

namespace fs = std::filesystem;

namespace {

class WorldStart : public shell_test::SampleWorldRunTest {
protected:
    WorldStart() : SampleWorldRunTest("vk_e2e_world_") {}
};

}  // namespace

TEST_F(WorldStart, ReopensTheLastSimulatorMissionAtStart)
{
    ASSERT_EQ(sim_file_valid("SAMPLE.CFG"), 1);
    bool reached = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        reached = true;
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_STREQ(simfile, "SAMPLE.CFG");
        EXPECT_GT(Num_Missions, 0);
        EXPECT_EQ(push_mis_qty, Num_Missions);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(reached);
}

TEST_F(WorldStart, MissionFileNamedOnTheCommandLine)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_STREQ(simfile, "SAMPLE.CFG");
        EXPECT_GT(Num_Missions, 0);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"/F", "sample.cfg"}), 0);
}

TEST_F(WorldStart, MissionFileCheck)
{
    struct Case {
        const char* text;
        int valid;
    };
    const Case cases[] = {
        {"", 1},
        {"MISSIONS 3\r\n", 1},                        // contains "MISSION"
        {"; remark\r\n\r\nBASE 1\r\n", 1},
        {"BASE 1\r\nNONSENSE\r\n", 0},
        {"BASE 1\r\nNONSENSE", 1},                    // last line without a line end
        {"FLAK 2\r\nxx\r\nyy\r\nBASE\r\n", 1},        // two lines skipped unread
        {"FLAK 1\r\nxx\r\nyy\r\n", 0},
        {" BASE\r\n", 0},                              // a leading blank: empty first word
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(n++) + ".CFG";
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fputs(c.text, f);
        std::fclose(f);
        EXPECT_EQ(sim_file_valid(name.c_str()), c.valid) << c.text;
    }
    EXPECT_EQ(sim_file_valid("missing.cfg"), 0);
}
