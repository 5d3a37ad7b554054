// The add operations on the world's sample simulator mission: a flight for
// the NATO patrol, a group for the Russian ships and for the ground
// mission, and the grown missions written and read back.
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "planning/add_flights.h"
#include "shell/globals.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixture shared by the three tests: one sample world per suite in a temporary folder, and for
// each test that folder entered and SAMPLE.CFG read again, so that no test sees another's added
// flights or groups.
class AddOnSample : public ::testing::Test {
protected:
    static fs::path dir;
    static void SetUpTestSuite()
    {
        // The process id in the folder's name keeps two runs of the suite at once from sharing a
        // folder.
        dir = fs::temp_directory_path() / ("varnok_world_add_" + std::to_string(getpid()));
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override
    {
        old = fs::current_path();
        // The folder is entered before the load, because the mission file is opened by its bare
        // name.
        fs::current_path(dir);
        load();
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        fs::current_path(old);
    }

    // The sample read in simulator-mission mode, with its list rows.
    static void load(const char* name = "SAMPLE.CFG")
    {
        // The plan is emptied first, so that a reload in the middle of a test replaces the plan
        // instead of adding to it.
        plan_test::clear_test_plan();
        Global_Mode = 2;
        Global_Veskaro = 1;
        ASSERT_EQ(set_sites_for_sim_mode(0), 1);
        ASSERT_EQ(read_mission_file(name), 1);
        rebuild_mission_rows();
    }

    // Saves the plan under name and returns the file's bytes, so that two saves can be compared
    // whole.
    static std::string written(const char* name)
    {
        sim_translate_bases(0);
        EXPECT_EQ(save_mission_file(name), 1);
        return plan_test_read(name);
    }
    // Reads in binary, so line ends come back unchanged; a file that cannot be opened gives an
    // empty string.
    static std::string plan_test_read(const char* name)
    {
        FILE* f = std::fopen(name, "rb");
        std::string s;
        if (f == nullptr)
            return s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }

    fs::path old;
};
fs::path AddOnSample::dir;

TEST_F(AddOnSample, AddFlightToTheNatoPatrolUpToSix)
{
    plane_mission* cap = plane_miss[1];
    ASSERT_EQ(cap->allegiance, 0);
    ASSERT_EQ(cap->count, 1);
    const flight* p = cap->flights[0];
    const int rows = Total_Air_Flights;
    // Selects plane_miss[1], the patrol checked above, as the mission add_air_flight grows.
    GAM_Subscript = 1;

    ASSERT_EQ(add_air_flight(), 1);
    ASSERT_EQ(cap->count, 2);
    const flight* f = cap->flights[1];
    EXPECT_EQ(f->ac_type, 5);
    EXPECT_EQ(f->count, 1);
    EXPECT_EQ(Total_Air_Flights, rows + 1);
    EXPECT_EQ(air_mssns[Total_Air_Flights - 1]->flt, f);
    ASSERT_EQ(f->wpt_count, p->wpt_count);
    EXPECT_EQ(f->wpts[0]->action, 1);
    // The new flight takes off at least 120 seconds after the patrol's first flight: a patrol
    // leaving at 10:00:00 (36000 s) means 36120 s or later.
    EXPECT_GE(f->wpts[0]->hour * 3600 + f->wpts[0]->minute * 60,
              p->wpts[0]->hour * 3600 + p->wpts[0]->minute * 60 + 120);
    // The patrol's points and loop are kept, its untimed points untimed.
    for (int i = 1; i + 1 < f->wpt_count; ++i) {
        EXPECT_EQ(f->wpts[i]->x, p->wpts[i]->x) << i;
        ASSERT_TRUE(p->wpts[i]->action == 6 || p->wpts[i]->action == 7) << i;
        EXPECT_EQ(f->wpts[i]->action, p->wpts[i]->action) << i;
        if (p->wpts[i]->hour == 0 && p->wpts[i]->minute == 0 && p->wpts[i]->second == 0) {
            EXPECT_EQ(f->wpts[i]->hour * 3600 + f->wpts[i]->minute * 60 + f->wpts[i]->second, 0) << i;
        }
    }
    EXPECT_EQ(f->wpts[f->wpt_count - 1]->action, 2);

    // The count is already 2, so this loop brings it to MAX_MEMBERS.
    for (int n = 2; n < MAX_MEMBERS; ++n)
        ASSERT_EQ(add_air_flight(), 1) << n;
    // A seventh is refused and changes nothing.
    const std::string before = test_support::campaign_dump();
    const int total = Total_Air_Flights;
    EXPECT_EQ(add_air_flight(), 0);
    EXPECT_EQ(cap->count, MAX_MEMBERS);
    EXPECT_EQ(Total_Air_Flights, total);
    EXPECT_EQ(test_support::campaign_dump(), before);
}

TEST_F(AddOnSample, AddGroupToTheShipsAndTheGroundMission)
{
    ship_mission* sm = ship_miss[0];
    ASSERT_EQ(sm->allegiance, 1);
    const int n = sm->count;
    const group* p = sm->groups[n - 1];
    GSM_Subscript = 0;
    ASSERT_EQ(add_sea_group(), 1);
    const group* g = sm->groups[n];
    EXPECT_EQ(g->unit_type, 43);
    const long launch = g->wpts[0]->hour * 3600L + g->wpts[0]->minute * 60L + g->wpts[0]->second;
    const long before = p->wpts[0]->hour * 3600L + p->wpts[0]->minute * 60L + p->wpts[0]->second;
    // The new group launches at least 900 seconds (15 minutes) after the launch of the mission's
    // last group.
    EXPECT_GE(launch, before + 900);
    EXPECT_EQ(g->wpts[0]->action, 15);
    EXPECT_EQ(g->wpt_count, p->wpt_count);

    ground_mission* gm = ground_miss[0];
    const int k = gm->count;
    GGM_Subscript = 0;
    ASSERT_EQ(add_grd_group(), 1);
    const group* h = gm->groups[k];
    EXPECT_EQ(h->unit_type, 62);
    ASSERT_EQ(h->wpt_count, 1);
    // The new ground group has a single waypoint, placed where the mission's previous last group
    // stands.
    EXPECT_EQ(h->wpts[0]->x, gm->groups[k - 1]->wpts[0]->x);
    EXPECT_EQ(h->wpts[0]->y, gm->groups[k - 1]->wpts[0]->y);
}

TEST_F(AddOnSample, GrownMissionsAreWrittenAndReadBackUnchanged)
{
    GAM_Subscript = 1;
    GSM_Subscript = 0;
    GGM_Subscript = 0;
    ASSERT_EQ(add_air_flight(), 1);
    ASSERT_EQ(add_sea_group(), 1);
    ASSERT_EQ(add_grd_group(), 1);
    const int air = plane_miss[1]->count, sea = ship_miss[0]->count, ground = ground_miss[0]->count;
    const std::string a = written("GROWN.CFG");
    // After the reload, saving again must give the first save's bytes, so the grown missions
    // survive a file round trip.
    load("GROWN.CFG");
    EXPECT_EQ(plane_miss[1]->count, air);
    EXPECT_EQ(ship_miss[0]->count, sea);
    EXPECT_EQ(ground_miss[0]->count, ground);
    EXPECT_EQ(written("AGAIN.CFG"), a);
    // Both files are removed because every test in the suite shares the one folder.
    fs::remove("GROWN.CFG");
    fs::remove("AGAIN.CFG");
}

}  // namespace
