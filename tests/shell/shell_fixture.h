// Fixture of the shell's unit tests: the scripted backend, a fresh 640 x 400
// screen and a private current directory.
#pragma once

#include <memory>

#include "support/headless_test.h"
#include "platform/fg.h"
#include "shell/globals.h"
#include "support/plan_fixture.h"
#include "support/shell_world.h"
#include "kit/kit_globals.h"

class ShellTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        plat::reset_graphics();
        fg_setmode(24);
        dir = std::make_unique<TempDir>(
            ::testing::UnitTest::GetInstance()->current_test_info()->name(), TempDir::Enter);
        mouse_ovrd = 0;
        mouse = 1;
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        dir.reset();
        plat::reset_graphics();
        mouse_ovrd = -1;
        HeadlessTest::TearDown();
    }
    int px(int page, int x, int y) const { return plat::page_pixels(page)[y * plat::kScreenW + x]; }

    std::unique_ptr<TempDir> dir;
};
