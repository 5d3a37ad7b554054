// Add Sea Group on the sample world's campaign as the program runs it, new
// (08:00) and after one and two periods flown by the sortie stand-in (16:00
// and 00:00 of day 2), on every convoy under way whose port has a ship for
// it: the ship added leaves its port at or after the clock, its launch and
// landing reserved there once, each on its own day; it stands in its port
// at the start of its route, which runs forward at the convoy's legs; the
// convoy keeps its route and place. The campaign saved after it and loaded
// again holds the same.
#include <string>
#include <vector>

#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "planning/add_flights.h"
#include "platform/input.h"
#include "support/program_run.h"

namespace {

constexpr unsigned char AS_ENTER = 13;

// What one added ship came to, as text: empty when all is as it should be.
struct added_ship {
    int mission = -1;
    long launch = 0;
    std::vector<std::string> faults;
};

// The reservations at port p of member (mission, index) with the action, on
// the day and minute of time t (routes' clock).
int reservations_at(const base* p, int mission, int index, int action, long t)
{
    const int day = world_status_conf[0] + static_cast<int>(t >= 0 ? t / DAY_SECONDS : -1);
    const long in_day = ((t % DAY_SECONDS) + DAY_SECONDS) % DAY_SECONDS;
    int n = 0;
    for (int i = 0; i < p->tslot_qty; ++i) {
        const TIMESLOT_TYPE& r = *p->tslots[i];
        n += r.mission == mission && r.index == index && r.action == action && r.day == day &&
             r.hour * 3600L + r.minute * 60L == in_day - in_day % 60;
    }
    return n;
}

// The faults of group g of mission m, just added at port p to a convoy whose
// route was `convoy` and place `at` before.
std::vector<std::string> faults_of(const ship_mission* m, const group* g, const base* p, const group* convoy,
                                   const std::vector<long>& route, const THR_POS_TYPE& at)
{
    std::vector<std::string> f;
    const long clock = campaign_clock_seconds();
    if (g->wpt_count < 3)
        return {"a route of " + std::to_string(g->wpt_count) + " waypoints"};
    if (g->Get_waypoint_time_digital(0) < clock)
        f.push_back("launch before the clock");
    if (g->cur_wpt != 0 || g->pos.x != p->pos.x || g->pos.y != p->pos.y)
        f.push_back("not in port at its start");
    for (int k = 1; k < g->wpt_count; ++k)
        if (g->Get_waypoint_time_digital(k) < g->Get_waypoint_time_digital(k - 1))
            f.push_back("leg " + std::to_string(k) + " backwards");
    if (reservations_at(p, m->number, g->index, 15, g->Get_waypoint_time_digital(0)) != 1)
        f.push_back("launch not reserved once on its day");
    if (reservations_at(p, m->number, g->index, 2, g->Get_waypoint_time_digital(g->wpt_count - 1)) != 1)
        f.push_back("landing not reserved once on its day");
    std::vector<long> now;
    for (int k = 0; k < convoy->wpt_count; ++k)
        now.push_back(convoy->Get_waypoint_time_digital(k));
    if (now != route || convoy->pos.x != at.x || convoy->pos.y != at.y)
        f.push_back("the convoy moved");
    return f;
}

class AddedShipOnWorld : public shell_test::SampleWorldRunTest {
protected:
    AddedShipOnWorld() : SampleWorldRunTest("vk_e2e_added_ship_") {}

    // Add Sea Group on every convoy under way, as Sea Mission Control's
    // button does on the mission selected.
    std::vector<added_ship> add_to_every_convoy_under_way()
    {
        std::vector<added_ship> out;
        const long clock = campaign_clock_seconds();
        for (int i = 0; i < Qty_Sh_Ms; ++i) {
            ship_mission* m = ship_miss[i];
            const group* convoy = m != nullptr && m->count > 0 ? m->groups[m->count - 1] : nullptr;
            const base* port = m != nullptr ? find_port(m->start_site) : nullptr;
            if (convoy == nullptr || port == nullptr || m->count >= MAX_MEMBERS || convoy->wpt_count < 3 ||
                convoy->Get_waypoint_time_digital(0) >= clock)
                continue;
            std::vector<long> route;
            for (int k = 0; k < convoy->wpt_count; ++k)
                route.push_back(convoy->Get_waypoint_time_digital(k));
            const THR_POS_TYPE at = convoy->pos;
            GSM_Subscript = i;
            if (add_sea_group() != 1)
                continue;
            const group* g = m->groups[m->count - 1];
            out.push_back({m->number, g->Get_waypoint_time_digital(0), faults_of(m, g, port, convoy, route, at)});
        }
        return out;
    }

    // The launch of the last group of mission `number`; -1 when none.
    static long last_launch(int number)
    {
        for (int i = 0; i < Qty_Sh_Ms; ++i)
            if (ship_miss[i] != nullptr && ship_miss[i]->number == number && ship_miss[i]->count > 0)
                return ship_miss[i]->groups[ship_miss[i]->count - 1]->Get_waypoint_time_digital(0);
        return -1;
    }

    // The campaign after `periods` periods: Add Sea Group on every convoy
    // under way, a save, and a load of what was saved.
    void add_save_and_load(int periods)
    {
        campaign(periods);
        std::vector<added_ship> added;
        int hour = -1;
        hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
            hour = world_status_conf[1];
            added = add_to_every_convoy_under_way();
        });
        hb.press('s', plat::kCtrl).answer_boxes(AS_ENTER, 0).polls(20).press('x', plat::kAlt);
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        EXPECT_EQ(hour, (8 + 8 * periods) % 24);
        ASSERT_FALSE(added.empty());
        for (const added_ship& a : added)
            EXPECT_EQ(a.faults, std::vector<std::string>{}) << "mission " << a.mission;

        // Loaded again: each added ship keeps its launch.
        shell_test::release_program();
        shell_test::reset_program_state();
        std::vector<long> launches;
        hb.wait_for(plat::kEventMainLoop).polls(5).marker([&] {
            for (const added_ship& a : added)
                launches.push_back(last_launch(a.mission));
        });
        hb.press('x', plat::kAlt);
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        std::vector<long> expected;
        for (const added_ship& a : added)
            expected.push_back(a.launch);
        EXPECT_EQ(launches, expected);
    }
};

TEST_F(AddedShipOnWorld, OnANewCampaign)
{
    add_save_and_load(0);
}

TEST_F(AddedShipOnWorld, AfterOnePeriod)
{
    add_save_and_load(1);
}

TEST_F(AddedShipOnWorld, AfterTwoPeriods)
{
    add_save_and_load(2);
}

}  // namespace
