/*
 * Each test starts from reset random, graphics and normal mode support, and teardown undoes input
 * and graphics.
 */
#include "headless_test.h"

void HeadlessTest::SetUp()
{
    plat::rand_reset();
    plat::reset_graphics();
    plat::set_mode_support(plat::ModeSupport::Normal);
    hb.install();
}

void HeadlessTest::TearDown()
{
    hb.uninstall();
    plat::reset_input();
    plat::reset_graphics();
}
