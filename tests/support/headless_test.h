// Test fixture: installs the scripted backend with fresh layer state (input,
// random generator, exits that throw ProgramExit) and removes it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    plat::headless::HeadlessBackend hb;
};
