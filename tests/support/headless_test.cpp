#include "headless_test.h"

void HeadlessTest::SetUp()
{
    plat::rand_reset();
    hb.install();
}

void HeadlessTest::TearDown()
{
    hb.uninstall();
    plat::reset_input();
}
