// Leaving the program after its campaign load was refused, on the sample
// world in campaign mode with a damaged campaign file: the user changed
// nothing, so File > Exit to DOS and the window's close button end the
// program at once with exit code 0 and ask nothing.
#include <functional>
#include <string>
#include <vector>

#include "files/compression.h"
#include "kit/msgbox.h"
#include "model/lists.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/menu.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class RefusedLoadE2E : public shell_test::SampleWorldRunTest {
protected:
    RefusedLoadE2E() : SampleWorldRunTest("vk_e2e_refused_") {}
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        shell_test::start_in_campaign_mode(dir);
        // A campaign of the Standard scenario whose unit count falls short
        // of the units the file holds: the load refuses it.
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        std::string text = read_text_file("CAMPAIGN.CG");
        const size_t at = text.find("NUM_MOBILES ");
        ASSERT_NE(at, std::string::npos);
        const size_t num = at + 12, end = text.find_first_of("\r\n", num);
        const int units = std::stoi(text.substr(num, end - num));
        text.replace(num, end - num, std::to_string(units - 100));
        write_text_file("CAMPAIGN.CG", text);
    }
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    // Starts the program, answers the load's box, leaves the way `leave`
    // scripts, and checks that it ended with code 0 after that one box.
    void leave_after_refused_load(const std::function<void()>& leave)
    {
        std::vector<shown_box> boxes;
        box_record = &boxes;
        hb.wait_for(plat::kEventBox).key(13, 0);
        hb.wait_for(plat::kEventMainLoop).polls(5).marker([&] {
            EXPECT_EQ(cmpn_loaded, 0);
            EXPECT_EQ(Global_Mode, 0);
            ASSERT_EQ(boxes.size(), 1u);
        });
        leave();
        hb.polls(50);
        EXPECT_EQ(run({}), 0);
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes.size(), 1u) << "then: " << boxes.back().title;
    }
};

TEST_F(RefusedLoadE2E, ExitToDosEndsAtOnce)
{
    // File > Exit to DOS: the fifth row of the File menu.
    leave_after_refused_load([this] {
        hb.move(20, 2).polls(3).click(20, 2).polls(5).marker([this] {
            const int row_h = (ver.bottom - 2 - ver.top) / 5;
            hb.move(ver.left + 20, ver.top + 4 * row_h + row_h / 2).polls(3).down(1).polls(4).up(1);
        });
    });
}

TEST_F(RefusedLoadE2E, TheCloseButtonEndsAtOnce)
{
    leave_after_refused_load([this] { hb.close_window(); });
}

}  // namespace
