// Inputs the fuzz target found, kept as regressions: whatever the reader
// takes, the writer writes a file that the reader takes again, and a further
// write gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/mission_file.h"
#include "model/lists.h"
#include "support/plan_fixture.h"

using namespace mf_test;
using MissionFileFuzzRegressions = PlanFileTest;

TEST_F(MissionFileFuzzRegressions, OwnFilesReadBack)
{
    const std::string dir = fixture("fuzz");
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string input = read_text_file(entry.path().string());
        ASSERT_FALSE(input.empty());
        const int mode = (input[0] & 1) ? 1 : 2;
        TempDir tmp;
        write_text_file(tmp.file("IN.CFG"), input.substr(1));
        auto pass = [&](const std::string& from, const std::string& to) {
            reset_plan();
            build_theatre();
            Global_Mode = mode;
            if (read_mission_file(from.c_str()) != 1)
                return false;
            if (mode == 2)
                sim_translate_bases(0);
            return save_mission_file(to.c_str()) == 1;
        };
        ++seen;
        if (!pass(tmp.file("IN.CFG"), tmp.file("A.CFG")))
            continue;  // refused: nothing more to check
        ASSERT_TRUE(pass(tmp.file("A.CFG"), tmp.file("B.CFG"))) << entry.path();
        ASSERT_TRUE(pass(tmp.file("B.CFG"), tmp.file("C.CFG"))) << entry.path();
        EXPECT_EQ(read_text_file(tmp.file("B.CFG")), read_text_file(tmp.file("C.CFG"))) << entry.path();
    }
    EXPECT_GE(seen, 2);
}
