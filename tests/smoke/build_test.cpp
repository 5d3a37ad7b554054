#include <gtest/gtest.h>
#include <zlib.h>

// The build links the core libraries and zlib.
TEST(Build, LinksZlib)
{
    EXPECT_NE(zlibVersion(), nullptr);
}
