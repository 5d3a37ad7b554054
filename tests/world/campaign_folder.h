// A test on the sample world's campaign, loaded in campaign mode from a
// private copy of the world entered as the current folder; the user's
// messages are caught instead of shown.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "files/compression.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"

class CampaignFolder : public HeadlessTest {
protected:
    explicit CampaignFolder(std::string tag) : tag_(std::move(tag)) {}
    void SetUp() override
    {
        HeadlessTest::SetUp();
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / (tag_ + std::to_string(getpid()));
        ASSERT_EQ(shell_test::make_sample_world(dir_), 0);
        std::filesystem::current_path(dir_);
        plan_test::reset_plan();
        Global_Veskaro = 1;
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
    }
    void TearDown() override
    {
        plat::set_open_hook(nullptr);
        plan_test::clear_test_plan();
        set_file_question_hook(nullptr);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        HeadlessTest::TearDown();
    }

private:
    std::string tag_;
    std::filesystem::path old_, dir_;
};
