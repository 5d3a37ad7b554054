// A load refused while another program keeps replacing the campaign's files
// says so at the end of the reader's own box: the longest box a reader
// tells, the mission file's, still has room for the way on, and it is told
// as one box.
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "support/plan_fixture.h"
#include "support/temp_dir.h"
#include "campaign_folder.h"
#include "load_reads.h"

namespace load_way_on {
namespace {

class LoadWayOn : public CampaignFolder {
protected:
    LoadWayOn() : CampaignFolder("varnok_load_way_on_") {}
};

TEST_F(LoadWayOn, TheWayOnEndsTheMissionReadersBox)
{
    const std::string whole = read_text_file("MISSION.CFG");
    const std::string cut = whole.substr(0, whole.size() / 2);
    LoadReads reads("MISSION.CFG");
    reads.then = [&] { write_text_file("MISSION.CFG", reads.count % 2 == 1 ? cut : cut + "\r\n"); };
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(reads.count, 5);
    EXPECT_EQ(cmpn_loaded, 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    const std::vector<std::string>& box = plan_test::messages()[0];
    ASSERT_EQ(box.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(box.begin(), box.begin() + 3),
              (std::vector<std::string>{"Request Failed!", "The specified file is not", "a valid KORVAN Mission."}));
    EXPECT_EQ(box[3].rfind("MISSION.CFG, line ", 0), 0u) << box[3];
    EXPECT_EQ(std::vector<std::string>(box.begin() + 5, box.end()),
              (std::vector<std::string>{"The files changed while they were read:",
                                        "another program is writing them. Load", "again once it has finished."}));
}

}  // namespace
}  // namespace load_way_on
