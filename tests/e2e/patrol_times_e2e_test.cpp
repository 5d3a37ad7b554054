// Patrols built late on a campaign day, on the sample world at day 2 16:00
// (four periods flown by the sortie stand-in): the Air advisor for every
// side with Yes to every proposal. Every patrol the advisor builds runs
// forward in time when its loop and landing are read on one clock (a time
// earlier than the take-off falls on the next day): its loop has a time, the
// loop comes after the take-off and not after the landing, and the landing
// is reserved at the start airbase on the day and at the minute it lands.
#include <fstream>
#include <string>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "kit/msgbox.h"
#include "support/program_run.h"
#include "advisor_boxes.h"

namespace {

using namespace advisor_boxes;

// One patrol flight as the test found it.
struct patrol_seen {
    int mission = -1, flight = -1;
    long takeoff = 0, loop = 0, landing = 0;  // as stored
    bool landing_reserved = false;            // on its day and minute
};

class PatrolTimesOnWorld : public ReviewRunTest {
protected:
    PatrolTimesOnWorld() : ReviewRunTest("vk_e2e_patrol_") {}

    // Advisors > Air for "All", Yes to every proposal (No where a box offers
    // a window), every other box answered with Enter, up to the sixth
    // summary; then the patrols are looked at and the program is left.
    void review()
    {
        hb.wait_for(plat::kEventMainLoop).marker([this] {
            day = world_status_conf[0];
            hour = world_status_conf[1];
            open_advisor(hb, 0, true);
            answer_review(6, [this] {
                look();
                hb.polls(5).press('x', plat::kAlt);
                hb.wait_for(plat::kEventBox).marker([this] { click_no(hb, 3); });  // "Changes Made!"
            });
        });
    }
    void look()
    {
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            const plane_mission* m = plane_miss[i];
            if (m == nullptr || m->vc_gen != 2 || !(m->mis_type == 2 || (m->mis_type >= 6 && m->mis_type <= 8)))
                continue;
            const base* start = find_airbase(m->start_site);
            for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k) {
                flight* f = m->flights[k];
                if (f == nullptr || f->wpt_count < 3)
                    continue;
                patrol_seen p;
                p.mission = m->number;
                p.flight = k;
                p.takeoff = wpt_digital(f->wpts[0]);
                for (int w = 1; w < f->wpt_count; ++w)
                    if (f->wpts[w]->action == 7)
                        p.loop = wpt_digital(f->wpts[w]);
                p.landing = wpt_digital(f->wpts[f->wpt_count - 1]);
                // The landing reserved at its moment, on the routes' clock: a
                // landing stored before the take-off's time is of the next day.
                const long landing = p.landing + (p.landing < p.takeoff ? DAY_SECONDS : 0);
                for (int j = 0; start != nullptr && j < start->tslot_qty; ++j) {
                    const TIMESLOT_TYPE& t = *start->tslots[j];
                    if (t.mission == m->number && t.index == f->index && t.action == 2 && tslot_time(t) == landing)
                        p.landing_reserved = true;
                }
                patrols.push_back(p);
            }
        }
    }

    int day = -1, hour = -1;
    std::vector<patrol_seen> patrols;
};

TEST_F(PatrolTimesOnWorld, TheAirAdvisorsPatrolsAtSixteenLandAfterTheirLoop)
{
    campaign(4);
    review();
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(day, 1);  // day 2 as shown
    EXPECT_EQ(hour, 16);
    EXPECT_GT(yes, 0);
    ASSERT_FALSE(patrols.empty());
    for (const patrol_seen& p : patrols) {
        const std::string at = "mission " + std::to_string(p.mission + 1) + " flight " + std::to_string(p.flight);
        EXPECT_NE(p.loop, 0) << at;
        const long loop = p.loop + (p.loop < p.takeoff ? DAY_SECONDS : 0);
        const long landing = p.landing + (p.landing < p.takeoff ? DAY_SECONDS : 0);
        EXPECT_LT(p.takeoff, loop) << at;
        EXPECT_LE(loop, landing) << at;
        EXPECT_TRUE(p.landing_reserved) << at;
    }
}

}  // namespace
