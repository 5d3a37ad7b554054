// A load after a sortie over midnight, on the sample world's campaign: the
// missions of the mission file keep the times they were planned for on the
// day they were saved. One whose landing is at or before the new clock is
// over at the load; one still in the air is under way, its route counted
// from the new day; a landing stored before its take-off (a patrol landing
// after midnight) falls on the day after the take-off.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "campaign/situation.h"
#include "files/compression.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// One air mission's route as the test sets it, in seconds of the saved day
// (the last one as stored), and its lead's pilot, which names it after the
// load.
struct night_route {
    long takeoff, landing;
    std::string pilot;
};

class MidnightLoadOnWorld : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varnok_midnight_load_" + std::to_string(getpid()));
        ASSERT_EQ(shell_test::make_sample_world(dir_), 0);
        fs::current_path(dir_);
        plan_test::reset_plan();
        plan_test::fill_builtin_tables();
        Global_Veskaro = 1;
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
        HeadlessTest::TearDown();
    }

    // Gives the next air mission that no turn carries the route times of r
    // (its waypoints in between spread evenly), every flight alike; the
    // mission's lead pilot goes to r.
    static bool set_route(night_route& r, int* from)
    {
        for (; *from < Qty_Pl_Ms; ++*from) {
            plane_mission* m = plane_miss[*from];
            if (m == nullptr || keeps_moving(m->mis_type) || m->count < 1)
                continue;
            bool whole = true;
            for (int j = 0; j < m->count; ++j)
                whole = whole && m->flights[j] != nullptr && m->flights[j]->wpt_count >= 2 &&
                        m->flights[j]->aircraft[0] != nullptr;
            if (!whole)
                continue;
            const long landing = r.landing < r.takeoff ? r.landing + 86400 : r.landing;
            for (int j = 0; j < m->count; ++j) {
                flight* f = m->flights[j];
                const int n = f->wpt_count;
                for (int k = 0; k < n; ++k) {
                    const long t = k == n - 1 ? r.landing : r.takeoff + (landing - r.takeoff) * k / (n - 1);
                    set_wpt_digital(f->wpts[k], static_cast<unsigned long>(t));
                }
                f->cur_wpt = 0;
                f->launch_state = 0;
            }
            r.pilot = m->flights[0]->aircraft[0]->pilot.name;
            ++*from;
            return true;
        }
        return false;
    }

    // The flight led by the pilot after the load; null when its mission is
    // over, and then the pilot's unit in *free.
    static flight* led_by(const std::string& pilot, const FULL_MOBILE_TYPE** free)
    {
        *free = nullptr;
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (u->pilot.name != pilot)
                continue;
            if (u->flight != nullptr)
                return u->flight;
            *free = u;
        }
        return nullptr;
    }

    fs::path old_, dir_;
};

TEST_F(MidnightLoadOnWorld, AtTheNewDaysFirstClockAMissionIsOverUnderWayOrToComeOnItsOwnHours)
{
    const long H = 3600;
    night_route exactly{23 * H + 55 * 60, 24 * H, {}};           // lands at the new clock
    night_route a_second_later{23 * H + 55 * 60, 24 * H + 1, {}};
    night_route wrapped{23 * H + 45 * 60, 7 * H + 37 * 60, {}};  // lands 07:37 of the next day
    night_route tomorrow{30 * H, 32 * H, {}};                     // 06:00-08:00 of the next day
    int from = 0;
    for (night_route* r : {&exactly, &a_second_later, &wrapped, &tomorrow})
        ASSERT_TRUE(set_route(*r, &from));
    ASSERT_GE(save_files(0), 1);
    // The sortie: day 1 08:00 to day 2 00:00.
    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    write_text_file("CAMPAIGN.CG",
                    std::regex_replace(cg, clock, "WORLD_STATUS 1 0 ", std::regex_constants::format_first_only));
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(world_status_conf[0], 1);
    ASSERT_EQ(world_status_conf[1], 0);

    // Landed at 00:00: over, its aircraft free at the airbase it flew from.
    const FULL_MOBILE_TYPE* free = nullptr;
    EXPECT_EQ(led_by(exactly.pilot, &free), nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->mission, -1);
    const base* home = nullptr;
    for (int b = 0; b < airbase_qty && home == nullptr; ++b)
        if (homed_at(*free, Airbase[b]->site_id))
            home = Airbase[b];
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(free->pilot.pos.x, home->pos.x);
    EXPECT_EQ(free->pilot.pos.y, home->pos.y);

    // Each other one keeps its hours: counted from the new day, the
    // take-offs before midnight are of the day before; it has launched when
    // its take-off has passed.
    struct expected {
        const night_route* r;
        long takeoff, landing;  // stored, from the new day
        int start_hour, end_hour;
        bool launched;
    };
    for (const expected& e : {expected{&a_second_later, -5 * 60, 1, 23, 24, true},
                              expected{&wrapped, -15 * 60, 7 * H + 37 * 60, 23, 31, true},
                              expected{&tomorrow, 6 * H, 8 * H, 30, 32, false}}) {
        SCOPED_TRACE(e.r->pilot);
        flight* f = led_by(e.r->pilot, &free);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(wpt_digital(f->wpts[0]), e.takeoff);
        EXPECT_EQ(wpt_digital(f->wpts[f->wpt_count - 1]), e.landing);
        EXPECT_EQ(f->mission->start_hour, e.start_hour);
        EXPECT_EQ(f->mission->end_hour, e.end_hour);
        EXPECT_EQ(f->launch_state != 0, e.launched);
    }
}

}  // namespace
