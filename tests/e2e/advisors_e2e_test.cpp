// The three advisors of the Advisors menu in the program's own main loop,
// on the sample world's first campaign: each is chosen from the menu with
// the keyboard, reviews NATO and runs to its summary box; the first remedy
// offered is accepted, its mission shows in its mission list and is saved
// with the campaign.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/compression.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "platform/fg.h"
#include "support/program_run.h"
#include "advisor_boxes.h"

namespace {

namespace fs = std::filesystem;
using namespace advisor_boxes;


std::string read_advisor_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last line of a finding box that proposes a new mission.
bool proposes_mission(const shown_box& b)
{
    const std::string& q = b.lines.back();
    return q == "Would you like me to assign them?" || q == "assign them?" || q == "units to a CAP mission?" ||
           q == "defense of the site?" || q == "that can provide CAP.  Would you like me to assign them?";
}

class AdvisorsE2E : public shell_test::SampleWorldRunTest {
protected:
    AdvisorsE2E() : SampleWorldRunTest("vk_e2e_adv_") {}
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    // Advisors > item (0 Air, 1 Sea, 2 Ground), NATO chosen, and every box
    // answered until the summary: the first mission proposal of the program
    // run with Yes (and its announcement with Enter), every other finding
    // with No, the summary with Enter; then `then`.
    void advisor(int item, std::function<void()> then)
    {
        open_advisor(hb, item, false);
        answer(std::move(then));
    }
    void answer(std::function<void()> then)
    {
        hb.wait_for(plat::kEventBox).marker([this, then] {
            const shown_box& b = boxes.back();
            if (summary(b)) {
                summaries.push_back(b.title);
                hb.key(ENTER, 0).polls(10).marker(then);
                return;
            }
            if (b.buttons == 3 && proposes_mission(b) && !built) {
                built = true;
                accepted.push_back(b);
                hb.key(ENTER, 0);
            } else if (b.buttons == 3) {
                offered.push_back(b);
                click_no(hb, static_cast<int>(b.lines.size()) + 1);
            } else {
                hb.key(ENTER, 0);  // the builder's announcement
            }
            answer(then);
        });
    }

    std::vector<shown_box> boxes, accepted, offered;
    std::vector<std::string> summaries;
    bool built = false;
};

TEST_F(AdvisorsE2E, EachAdvisorRunsToItsSummaryAndItsMissionIsSaved)
{
    int air_before = -1;
    int missions_before = -1;
    int number = -1;
    std::string saved;
    hb.polls(30).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        air_before = Qty_Pl_Ms;
        missions_before = Num_Missions;
        advisor(0, [&] {
            // The accepted proposal's mission is in the plan and listed.
            ASSERT_EQ(accepted.size(), 1u);
            ASSERT_EQ(Qty_Pl_Ms, air_before + 1);
            const plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
            number = m->number;
            EXPECT_EQ(m->mis_type, 3);  // the airfield strike offered first
            bool listed = false;
            for (int r = 0; r < Total_Air_Flights; ++r)
                listed = listed || (air_mssns[r] != nullptr && air_mssns[r]->mission == number);
            EXPECT_TRUE(listed);
            advisor(1, [&] {
                advisor(2, [&] {
                    // F2 saves the campaign with the new mission.
                    hb.key(0, plat::scan::F2).polls(30).marker([&] {
                        saved = read_advisor_file("MISSION.CFG");
                        hb.polls(5).press('x', plat::kAlt);
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(summaries, (std::vector<std::string>{"Nato Air Advisor", "Nato Sea Advisor", "Nato Ground Advisor"}));
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_GT(offered.size(), 10u);
    EXPECT_NE(saved.find("NUM_MISSIONS " + std::to_string(missions_before + 1) + " "), std::string::npos);
    EXPECT_NE(saved.find(" AF_KILL "), std::string::npos);
}

}  // namespace
