// The dialogs' tests: the scripted backend, a fresh 640 x 400 screen, the
// interface fonts and a private current directory; an empty plan before
// and after. Messages to the user are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "platform/fg.h"
#include "kit/kit_globals.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/shell_world.h"
#include "support/temp_dir.h"

class DialogTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        plat::reset_graphics();
        fg_setmode(24);
        dir = std::make_unique<TempDir>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                        TempDir::Enter);
        shell_test::write_startup_files();
        boldsys = fgf_load("ARIAL9.FGF");
        regsys = boldsys;
        tiny = fgf_load("TINY.FGF");
        plan_test::clear_test_plan();
        set_file_ui_hook([this](const std::vector<std::string>& l) { messages.push_back(l); });
    }
    void TearDown() override
    {
        set_file_ui_hook(nullptr);
        plan_test::clear_test_plan();
        fgf_unload(-1);
        boldsys = regsys = tiny = 0;
        dir.reset();
        plat::reset_graphics();
        HeadlessTest::TearDown();
    }

    std::unique_ptr<TempDir> dir;
    std::vector<std::vector<std::string>> messages;
};
