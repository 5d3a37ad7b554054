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
    // The drawings presented so far, after a change at `ms`.
    auto drawings_after_change_at = [&b](uint64_t ms) {
        b.clock = ms;
        plat::visual_touched();
        return b.drawings;
    };
    EXPECT_EQ(drawings_after_change_at(1000), 1);

    b.clock = 1100;
    plat::present_now();
    EXPECT_EQ(b.presents, 1);
    EXPECT_EQ(drawings_after_change_at(1119), 1);  // 19 ms after the flip
    EXPECT_EQ(drawings_after_change_at(1120), 2);

    EXPECT_EQ(drawings_after_change_at(1139), 2);
    EXPECT_EQ(drawings_after_change_at(1140), 3);
    EXPECT_EQ(b.presents, 1);
    // Every change counts, presented or not.
    EXPECT_EQ(plat::visual_serial() - serial, 6u);
    plat::set_backend(nullptr);
}
