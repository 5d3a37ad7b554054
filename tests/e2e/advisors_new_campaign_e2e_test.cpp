// The air, sea and ground advisors on a campaign the program makes anew
// (started with CAMPAIGN in a folder without one, the first scenario
// chosen), as a user runs them: each advisor for "All", Yes to every
// proposal (No only where a box offers to show a window), then Ctrl+S twice;
// and so again after each of two sorties flown by the stand-in. Neither save
// shows a box: every flight the advisors and the computer built can be aimed
// again by the save's targeting review.
#include <functional>
#include <string>
#include <vector>

#include "campaign/mission_recreate.h"
#include "model/lists.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "platform/fg.h"
#include "support/program_run.h"
#include "advisor_boxes.h"

namespace {

using namespace advisor_boxes;

constexpr int SIDES = 6;

class AdvisorsOnNewCampaign : public ReviewRunTest {
protected:
    AdvisorsOnNewCampaign() : ReviewRunTest("vk_e2e_adv_new_") {}

    void advisor(int item, std::function<void()> then)
    {
        open_advisor(hb, item, true);
        summaries = 0;
        answer_review(SIDES, std::move(then));
    }
    // Every box shown from `from` on, as text.
    std::vector<std::string> shown_since(size_t from) const
    {
        std::vector<std::string> out;
        for (size_t i = from; i < boxes.size(); ++i)
            out.push_back(text_of(boxes[i]));
        return out;
    }

};

TEST_F(AdvisorsOnNewCampaign, YesToEveryProposalThenTwoSavesShowNoBoxTurnAfterTurn)
{
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        if (turn > 0) {
            // The stand-in flies the sortie; the next start runs the turn.
            shell_test::release_program();
            shell_test::reset_program_state();
            ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
        }
        boxes.clear();
        yes = 0;
        size_t before_saves = 0;
        std::vector<std::string> first, second;
        if (turn == 0) {
            // The new campaign: "No Active Campaign!", the difficulty, whether
            // player performance counts and the scenario, each with Enter.
            for (int i = 0; i < 4; ++i)
                hb.wait_for(plat::kEventBox).key(ENTER, 0);
        } else {
            // The load names the flight the player flies after the sortie,
            // or the one it finds after none was left.
            hb.answer_boxes(ENTER, 0);
        }
        hb.wait_for(plat::kEventMainLoop).polls(30).marker([&] {
            ASSERT_EQ(Global_Mode, 1);
            advisor(0, [&] {
                advisor(1, [&] {
                    advisor(2, [&] {
                        before_saves = boxes.size();
                        hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
                            first = shown_since(before_saves);
                            before_saves = boxes.size();
                            hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
                                second = shown_since(before_saves);
                                hb.press('x', plat::kAlt);
                            });
                        });
                    });
                });
            });
        });
        EXPECT_EQ(run({"CAMPAIGN"}), 0);
        EXPECT_GT(yes, 0);
        EXPECT_EQ(first, std::vector<std::string>{});
        EXPECT_EQ(second, std::vector<std::string>{});
    }
}

// The four advisors for "All" at the first sitting of a new campaign, Yes
// to every proposal (the Supply advisor's every box answered with Enter):
// after each, every unit a flight or group names is there and claims it,
// and every unit of a mission is held by its flight or group. The Supply
// advisor's port resupply gives its groups the ships it took.
TEST_F(AdvisorsOnNewCampaign, EveryMemberHoldsItsUnitsAfterEachAdvisorAtTheFirstSitting)
{
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(ENTER, 0);
    std::vector<int> linked;
    size_t before_supply = 0;
    hb.wait_for(plat::kEventMainLoop).polls(30).marker([&] {
        advisor(0, [&] {
            linked.push_back(verify_mobs_2_flts());
            advisor(1, [&] {
                linked.push_back(verify_mobs_2_flts());
                advisor(2, [&] {
                    linked.push_back(verify_mobs_2_flts());
                    before_supply = boxes.size();
                    open_advisor(hb, 3, true);
                    hb.answer_boxes(ENTER, 0).polls(10).marker([&] {
                        linked.push_back(verify_mobs_2_flts());
                        hb.press('s', plat::kCtrl).answer_boxes(ENTER, 0).polls(20).press('x', plat::kAlt);
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(linked, (std::vector<int>{1, 1, 1, 1}));
    bool port_resupplied = false;
    for (size_t i = before_supply; i < boxes.size(); ++i)
        port_resupplied = port_resupplied || (!boxes[i].lines.empty() && boxes[i].lines[0] == "Port needs Supply!");
    EXPECT_TRUE(port_resupplied);
}

}  // namespace
