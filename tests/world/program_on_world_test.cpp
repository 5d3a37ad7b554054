// The program started from its entry on the sample world, on the scripted
// backend: the configuration of the world brings it up in simulator-mission
// mode with the world's desktop, fonts and pictures, reopening the sample
// mission. Start-up must ask nothing on the way: the last file is there, so
// neither the file chooser nor the "No files!" box has to wait for a key.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "model/lists.h"

namespace fs = std::filesystem;

namespace {

class ProgramOnWorld : public shell_test::SampleWorldRunTest {
protected:
    ProgramOnWorld() : SampleWorldRunTest("varnok_world_run_") {}
};

}  // namespace

TEST_F(ProgramOnWorld, StartsInSimulatorModeOnTheWorldsDesktop)
{
    bool reached = false;
    hb.polls(5).marker([&] {
        reached = true;
        EXPECT_EQ(Global_Mode, 2);
        // The bottom-right corner of the screen shows the desktop picture.
        plat::PcxPicture desk;
        std::ifstream in("korvann.pcx", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(plat::decode_pcx(bytes.data(), bytes.size(), desk), 0);
        const uint8_t* page = plat::page_pixels(plat::visual_page());
        EXPECT_EQ(page[399 * 640 + 639], desk.pixels[399 * 640 + 639]);
        // A picture of the start for people to look at.
        plat::write_page_png(plat::visual_page(), (fs::temp_directory_path() / "varnok_world_start.png").string());
    });
    hb.polls(2).press('x', plat::kAlt);
    try {
        const char* words[] = {"varnok", nullptr};
        program_main(1, const_cast<char**>(words));
    } catch (const plat::ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(reached);
}
