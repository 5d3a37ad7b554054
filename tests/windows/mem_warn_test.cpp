// The out-of-memory handler's heap listing.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "support/headless_test.h"
#include "windows/map_source.h"
#include "windows/mem_warn.h"

namespace {

using MemWarn = HeadlessTest;

}  // namespace

// Each run of used or free blocks is listed by its first block, the state
// before the first block counting as free: a heap of one free block lists
// none. Then the size asked for, and the program ends with code 0.
TEST_F(MemWarn, ListsOnlyTheBlocksWhereTheHeapChangesState)
{
    const auto blocks = plat::heap_walk();
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_FALSE(blocks[0].used);
    const long saved = mem_req;
    mem_req = 15921;
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        mem_warn();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    mem_req = saved;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "Location   Size\n--------   ----\nMem requested:   15921");
}
