// Alt+6 on the sample world as a user meets it: a new campaign, and one
// after a sortie, turned into a simulation by Alt+6 and Enter on the
// victory conditions. The program is then in simulator mode with the
// campaign's missions, read back from TEMP2.CFG; a later sitting in the
// same folder converts again with the same keys, over the TEMP2.CFG the
// first one left, without a question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "model/lists.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/modes.h"
#include "support/program_run.h"

namespace {

class CampaignToSimulator : public shell_test::BoxRecordingRunTest {
protected:
    CampaignToSimulator() : BoxRecordingRunTest("vk_cmpn2sim_") {}

    static int missions_listed()
    {
        int n = 0;
        for (dblink* d = mis_start; d != nullptr; d = d->next)
            ++n;
        return n;
    }

    // One sitting: the campaign loaded, Alt+6, Enter on the victory
    // conditions (and first on "Changes Made!", Yes, when the load's turn
    // left unsaved work); then the mode, the simulation's name, and its
    // missions, as many as the campaign had: the plan was cleared for the
    // simulation and read back from TEMP2.CFG by the mission reader. The
    // boxes' titles go to *titles.
    void convert(std::vector<std::string>* titles)
    {
        int campaign_missions = -1;
        bool looked = false;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            EXPECT_EQ(Global_Mode, 1);
            EXPECT_EQ(cmpn_loaded, 1);
            campaign_missions = missions_listed();
            EXPECT_GT(campaign_missions, 0);
            const bool asks_to_save = work_pending() != 0;
            hb.polls(2).press('6', plat::kAlt);
            if (asks_to_save)
                hb.wait_for(plat::kEventBox).key(13, 0);  // Changes Made!: Yes
            hb.wait_for(plat::kEventBox).key(13, 0);      // the victory conditions
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                looked = true;
                EXPECT_EQ(Global_Mode, 2);
                EXPECT_STREQ(simfile, "TEMP2.CFG");
                EXPECT_EQ(missions_listed(), campaign_missions);
                hb.press('x', plat::kAlt);
            });
        });
        EXPECT_EQ(run({"CAMPAIGN"}), 0);
        EXPECT_TRUE(looked);
        for (const shown_box& b : boxes)
            titles->push_back(b.title);
        shell_test::release_program();
        shell_test::reset_program_state();
        boxes.clear();
    }

    // Two sittings: the first converts (after "Changes Made!", Yes, when
    // the load took in a sortie, whose turn is unsaved work, and its box of
    // the player's flight); the later
    // one, over the TEMP2.CFG the first left, with Alt+6 and Enter alone.
    // No box asks to overwrite TEMP2.CFG or tells of trouble.
    void converts_in_two_sittings(bool sortie)
    {
        std::vector<std::string> first, later;
        convert(&first);
        ASSERT_TRUE(std::filesystem::exists("TEMP2.CFG"));
        convert(&later);
        // After a sortie the load first names the flight the player flies
        // in place of the one that flew the period.
        const std::vector<std::string> after_sortie = {"Player's Flight Changed!", "Changes Made!"};
        EXPECT_EQ(first, sortie ? after_sortie : std::vector<std::string>{});
        EXPECT_TRUE(later.empty()) << later.front();
    }

};

TEST_F(CampaignToSimulator, ANewCampaignConvertsInEverySitting)
{
    campaign(0);
    converts_in_two_sittings(false);
}

TEST_F(CampaignToSimulator, ACampaignAfterASortieConvertsInEverySitting)
{
    campaign(1);
    converts_in_two_sittings(true);
}

}  // namespace
