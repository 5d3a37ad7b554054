// The pace at which drawing on the visual page is presented.
#include "platform/backend.h"

#include <gtest/gtest.h>

namespace {

// A backend whose clock moves only when the test sets it.
struct SetClockBackend final : plat::Backend {
    int presents = 0;
    int drawings = 0;
    uint64_t clock = 0;
    void present() override { ++presents; }
    void present_drawing() override { ++drawings; }
    void pump() override {}
    uint64_t now_ms() override { return clock; }
    void sleep_ms(uint32_t ms) override { clock += ms; }
};

}  // namespace

// Drawing is presented at most every 20 ms, counted from the last present of
// either kind: a page flip's present restarts the pace as a drawing's does.
TEST(PresentPace, EveryPresentRestartsTheTwentyMillisecondPace)
{
    SetClockBackend b;
    plat::set_backend(&b);
    const uint64_t serial = plat::visual_serial();
    b.clock = 1000;
    plat::visual_touched();
    EXPECT_EQ(b.drawings, 1);

    b.clock = 1100;
    plat::present_now();
    EXPECT_EQ(b.presents, 1);
    b.clock = 1119;
    plat::visual_touched();
    EXPECT_EQ(b.drawings, 1);  // 19 ms after the flip
    b.clock = 1120;
    plat::visual_touched();
    EXPECT_EQ(b.drawings, 2);

    b.clock = 1139;
    plat::visual_touched();
    EXPECT_EQ(b.drawings, 2);
    b.clock = 1140;
    plat::visual_touched();
    EXPECT_EQ(b.drawings, 3);
    EXPECT_EQ(b.presents, 1);
    // Every change counts, presented or not.
    EXPECT_EQ(plat::visual_serial() - serial, 6u);
    plat::set_backend(nullptr);
}
