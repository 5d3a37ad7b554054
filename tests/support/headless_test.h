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
};
