// Test fixture: installs the scripted backend with fresh layer state (input,
// graphics, random generator, 16,000,000 bytes free, a fixed date, exits that
// throw ProgramExit) and removes it afterwards. Script input through hb:
//   hb.press('f', plat::kAlt).click(100, 50).ticks(18);
#pragma once

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    plat::headless::HeadlessBackend hb;

    // The backend's polls and rests over a stretch of `polls` empty polls
    // added to the script here: a loop left open that rests as it should
    // waits once in each pass that found nothing.
    struct Rests {
        long pumps = 0, waits = 0;
    };
    void count_rests(Rests& r, int polls)
    {
        hb.marker([this, &r] { r = {hb.pumps(), hb.waits()}; });
        hb.polls(polls).marker([this, &r] { r = {hb.pumps() - r.pumps, hb.waits() - r.waits}; });
    }
};
