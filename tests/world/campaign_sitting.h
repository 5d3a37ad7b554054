// A test that runs the program on a private copy of the sample world as a
// user sits at it in campaign mode: every box shown is recorded, a box is
// answered by its key, and a new campaign is made and saved as a user makes
// one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/msgbox.h"
#include "platform/input.h"
#include "support/program_run.h"

class CampaignSitting : public shell_test::BoxRecordingRunTest {
protected:
    static constexpr unsigned char ENTER = 13, ESC = 27, DOWN = 80, RIGHT = 77;

    explicit CampaignSitting(std::string tag) : BoxRecordingRunTest(std::move(tag)) {}

    void answer(unsigned char key) { hb.wait_for(plat::kEventBox).key(key, 0); }
    // The program released, ready to run again; the boxes forgotten.
    void again()
    {
        shell_test::release_program();
        shell_test::reset_program_state();
        boxes.clear();
    }
    // A new campaign made and saved in campaign mode, as a user makes one.
    void new_campaign()
    {
        for (int i = 0; i < 4; ++i)
            answer(ENTER);
        hb.wait_for(plat::kEventMainLoop).polls(2).press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        again();
    }
    // The campaign's files, each empty where there is none.
    static std::vector<std::vector<uint8_t>> campaign_files()
    {
        static const char* const set[] = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                          "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};
        std::vector<std::vector<uint8_t>> f;
        for (const char* name : set)
            f.push_back(std::filesystem::exists(name) ? read_bytes(name) : std::vector<uint8_t>{});
        return f;
    }
    // File > Campaign > item, by keys.
    void campaign_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5).key(0, RIGHT).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
    }
    // f, once the program has had 20 polls to answer what came before.
    void then(std::function<void()> f) { hb.polls(20).marker(std::move(f)); }

};
