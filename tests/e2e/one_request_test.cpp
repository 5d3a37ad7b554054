// One request end to end on the sample world, through the main loop only: a
// new simulation, an air mission made by the wizard from Air Mission
// Control, the save with its name, victory conditions and briefing, and the
// return to the simulator that hands the files over.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/save_sequence.h"
#include "kit/button.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "support/program_run.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr unsigned char ENTER = 13;
constexpr unsigned char DOWN = 80;
constexpr unsigned char RIGHT = 77;

class OneRequest : public shell_test::SampleWorldRunTest {
protected:
    OneRequest() : SampleWorldRunTest("vk_road_") {}
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    // File > Simulator > the item of the cascade, by keys.
    void simulator_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5).key(0, DOWN).key(0, RIGHT).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
    }

    // Waits for the next box or picker and answers with Enter.
    void enter_box() { hb.wait_for(plat::kEventBox).key(ENTER, 0); }

    // The wizard from "Add Mission": NATO, AIRFIELD DENIAL, the first NATO
    // base, the first Russian airbase in reach, the flights, the success box;
    // then next.
    void add_airfield_denial(std::function<void()> next)
    {
        hb.marker([this, next] {
            const Button& add = *Window[WIN_AIR_MISSIONS]->widgets->buttons[0];
            // Held while the press raises the window and the rebuild hands
            // the press on to the list.
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            enter_box();
            hb.wait_for(plat::kEventBox).key(0, DOWN).key(0, DOWN).key(ENTER, 0);
            for (int i = 0; i < 4; ++i)
                enter_box();
            hb.polls(40).marker(next);
        });
    }

    // The map's picture (its source image, at zoom z a sector is
    // z pixels) as the Theatre Map holds it.
    static std::vector<unsigned char> map_picture()
    {
        const int edge = static_cast<int>(400.0f * Window[WIN_THEATRE_MAP]->zoomfactor);
        const auto* p = reinterpret_cast<const unsigned char*>(winbuffer[WIN_THEATRE_MAP]);
        return std::vector<unsigned char>(p, p + static_cast<size_t>(edge) * edge);
    }

    // Probes along the leg from waypoint a to b, away from its ends' icons:
    // every probe finds the route's colour (15) next to it in the map's
    // picture, where the picture before the mission had none.
    static bool route_on_leg(const flight& f, int a, int b, const std::vector<unsigned char>& before)
    {
        const float z = Window[WIN_THEATRE_MAP]->zoomfactor;
        const int edge = static_cast<int>(400.0f * z);
        const std::vector<unsigned char> now = map_picture();
        if (now.size() != before.size())
            return false;
        for (int t = 3; t <= 7; ++t) {
            const float wx = f.wpts[a]->x + (f.wpts[b]->x - f.wpts[a]->x) * t / 10.0f;
            const float wy = f.wpts[a]->y + (f.wpts[b]->y - f.wpts[a]->y) * t / 10.0f;
            const int px = static_cast<int>(wx * z), py = static_cast<int>(400.0f * z - wy * z);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const size_t i = static_cast<size_t>(py + dy) * edge + px + dx;
                    found = now[i] == 15 && before[i] != 15;
                }
            if (!found)
                return false;
        }
        return true;
    }

    std::vector<shown_box> boxes;
};

// The mission's strike flight.
flight* strike_of(plane_mission* m)
{
    for (int k = 0; m != nullptr && k < m->count; ++k)
        if (m->flights[k] != nullptr && m->flights[k]->task == 2)
            return m->flights[k];
    return nullptr;
}

TEST_F(OneRequest, NewSimulationMissionSaveAndHandOver)
{
    box_record = &boxes;
    std::vector<unsigned char> before;
    int rows = -1;
    bool map_leg = false;
    int shown_mission = -1;
    hb.wait_for(plat::kEventMainLoop);
    simulator_item(0);  // New Simulation
    hb.polls(30).marker([&] {
        EXPECT_STREQ(simfile, "NONE");
        EXPECT_EQ(Qty_Pl_Ms, 0);
        EXPECT_EQ(save_as, 1);
        before = map_picture();
    });
    add_airfield_denial([&] {
        ASSERT_EQ(Qty_Pl_Ms, 1);
        rows = Window[WIN_AIR_MISSIONS]->list_count;
        flight* s = strike_of(plane_miss[0]);
        ASSERT_NE(s, nullptr);
        map_leg = route_on_leg(*s, 1, 2, before);
        shown_mission = Window[WIN_FLIGHT_CONTROL]->state == WIN_OPEN ? Global_Air_Mission : -1;
        // F2: the name typed in the chooser ("R" begins no file: editing
        // starts), Enter in the victory conditions.
        hb.key(0, 60).wait_for(plat::kEventBox).key('R', 0).polls(3).type("OAD").key(ENTER, 0).polls(3).key(ENTER, 0);
        enter_box();
        hb.polls(20).marker([&] {
            EXPECT_STREQ(simfile, "ROAD.CFG");
            // Alt+E: the save asks for the name again (Save As was never
            // confirmed by the menu), OK on the name and on the overwrite.
            hb.press('e', plat::kAlt);
            enter_box();
            enter_box();
        });
    });
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(map_leg);
    EXPECT_EQ(shown_mission, 0);

    ASSERT_TRUE(fs::exists(dir / "ROAD.CFG"));
    ASSERT_TRUE(fs::exists(dir / "ROAD.BRF"));
    const std::string cfg = read_file(dir / "ROAD.CFG");
    const std::string brf = read_file(dir / "ROAD.BRF");
    EXPECT_NE(cfg.find("UGEN"), std::string::npos);
    EXPECT_EQ(read_file(dir / "KORVAN" / "ADDON1.CFG"), cfg);
    EXPECT_EQ(read_file(dir / "KORVAN" / "ADDON1.BRF"), brf);
    EXPECT_EQ(read_file(dir / "KORVAN" / "CFG" / "ADDON1.BRF"), brf);

    // Read back: the mission, its three flights, its mark, and the player's
    // flight (the first flyable one of the player's aircraft) as flight 0 of
    // mission 0, where the simulator looks for it.
    shell_test::release_program();
    Global_Mode = 2;
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    ASSERT_EQ(read_mission_file("ROAD.CFG"), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(plane_miss[0]->number, 0);
    EXPECT_EQ(plane_miss[0]->count, 3);
    EXPECT_EQ(plane_miss[0]->vc_gen, 1);
    ASSERT_NE(plane_miss[0]->flights[0], nullptr);
    EXPECT_EQ(plane_miss[0]->flights[0]->ac_type, 5);  // the player's aircraft

    // A run asked to keep its files (by the test below) copies them out.
    if (const char* out = std::getenv("VARNOK_ROAD_OUT")) {
        fs::copy_file(dir / "ROAD.CFG", fs::path(out) / "ROAD.CFG", fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "ROAD.BRF", fs::path(out) / "ROAD.BRF", fs::copy_options::overwrite_existing);
    }
}

TEST_F(OneRequest, FromSampleCfgF2SavesUnderItsOwnName)
{
    box_record = &boxes;
    int missions = -1;
    std::string before;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_STREQ(simfile, "SAMPLE.CFG");
        missions = Qty_Pl_Ms;
        before = read_file(dir / "SAMPLE.CFG");
    });
    add_airfield_denial([&] {
        ASSERT_EQ(Qty_Pl_Ms, missions + 1);
        boxes.clear();
        // F2: no name asked, and no question: a new mission changes no
        // victory condition, and moving the player's flight in front
        // changes nothing the briefing says.
        hb.key(0, 60);
        hb.polls(60).marker([&] {
            EXPECT_TRUE(boxes.empty());
            EXPECT_STREQ(simfile, "SAMPLE.CFG");
            hb.polls(5).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run({}), 0);
    const std::string after = read_file(dir / "SAMPLE.CFG");
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("UGEN"), std::string::npos);
}

// Two runs of the road, each in a fresh process of this test program,
// write the same files byte for byte.
TEST(OneRequestTwice, FreshRunsWriteTheSameFiles)
{
    if (std::getenv("VARNOK_ROAD_OUT") != nullptr)
        GTEST_SKIP() << "inside a run of the road";
    const fs::path base = fs::temp_directory_path() / ("vk_road_twice_" + std::to_string(getpid()));
    fs::remove_all(base);
    std::string outputs[2][2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = base / std::to_string(run);
        fs::create_directories(out);
        const std::string command = "VARNOK_ROAD_OUT='" + out.string() + "' '" + fs::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=OneRequest.NewSimulationMissionSaveAndHandOver > '" +
                                    (out / "log").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << read_file(out / "log");
        outputs[run][0] = read_file(out / "ROAD.CFG");
        outputs[run][1] = read_file(out / "ROAD.BRF");
    }
    fs::remove_all(base);
    EXPECT_FALSE(outputs[0][0].empty());
    EXPECT_EQ(outputs[0][0], outputs[1][0]);
    EXPECT_EQ(outputs[0][1], outputs[1][1]);
}

}  // namespace
