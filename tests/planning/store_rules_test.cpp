// The loading rules of the Armaments window: partner stations, the table
// columns, the designator pods and the single store of a station.
#include "planning/store_rules.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/flight.h"
#include "model/tables.h"
#include "support/plan_fixture.h"

namespace {

constexpr int kGBU12 = 9, kGBU16 = 10, kLsrPod = 29, kTldPod = 30, kECM = 31;

TEST(StoreTables, PartnersByStationCount)
{
    struct row {
        int type, n, i, partner;
    };
    const row rows[] = {
        {7, 7, 0, 1}, {7, 7, 1, 0}, {7, 7, 4, 5}, {7, 7, 5, 4},
        {7, 7, 6, 5},  // the odd last station pairs with the one before
        {7, 8, 6, 7}, {7, 8, 7, 6},
        {5, 12, 8, 10}, {5, 12, 10, 8}, {5, 12, 9, 11}, {5, 12, 11, 9},  // SLX
        {5, 12, 6, 7},
    };
    for (const row& r : rows)
        EXPECT_EQ(partner_station(r.type, r.i, r.n), r.partner) << r.type << " " << r.n << " " << r.i;
}

TEST(StoreTables, ColumnsAreSymmetric)
{
    // Station 0 at the left end, 1 at the right end, the highest in the middle.
    EXPECT_EQ(station_columns(7, 4), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(station_columns(7, 5), (std::vector<int>{0, 4, 1, 3, 2}));
    EXPECT_EQ(station_columns(7, 1), (std::vector<int>{0}));
    // On the SLX stations 8 to 11 take the columns of 10, 8, 11 and 9.
    const std::vector<int> plain = station_columns(7, 12);
    const std::vector<int> slx = station_columns(5, 12);
    EXPECT_EQ(slx[8], plain[10]);
    EXPECT_EQ(slx[9], plain[8]);
    EXPECT_EQ(slx[10], plain[11]);
    EXPECT_EQ(slx[11], plain[9]);
}

class StoreRules : public RulesTest {
protected:
    flight* flight_of(int type)
    {
        plane_mission* m = air_mission(0);
        m->create_new_flight();
        flight* f = m->flights[m->count - 1];
        f->ac_type = type;
        f->count = 2;
        std::memset(f->pylons, 0, sizeof f->pylons);
        return f;
    }
    // The first station of the type that may carry s, other than `not_at`.
    static int station_for(int type, int s, int not_at = -1)
    {
        for (int i = 0; i < AC[type].stations; ++i)
            if (i != not_at && AC[type].store_ok[s].carried && AC[type].store_ok[s].station_ok[i])
                return i;
        return -1;
    }
};

TEST_F(StoreRules, ALaserBombBringsThePodAndTheLastOneTakesItAway)
{
    flight* f = flight_of(7);  // F-15: pod 29 on station 6
    const int i = station_for(7, kGBU12, 6);
    ASSERT_GE(i, 0);
    store_click(f, i, kGBU12);
    EXPECT_EQ(f->pylons[i], kGBU12);
    EXPECT_EQ(f->pylons[6], kLsrPod);
    if (AC[7].store_ok[kLsrPod].carried && AC[7].store_ok[kLsrPod].station_ok[6]) {
        // The pod's box is ticked; the other boxes of station 6 are greyed.
        EXPECT_TRUE(store_box_state(f, 6, kLsrPod).ticked);
    }
    // The reserved pod box does nothing.
    EXPECT_TRUE(store_click(f, 6, kLsrPod).empty());
    // Emptying every laser bomb empties station 6.
    for (int j = 0; j < AC[7].stations; ++j)
        if (f->pylons[j] == kGBU12 || f->pylons[j] == kGBU16)
            store_click(f, j, f->pylons[j]);
    EXPECT_EQ(f->pylons[6], 0);
    EXPECT_FALSE(store_box_state(f, 6, kLsrPod).ticked);
    EXPECT_EQ(store_box_state(f, 6, kLsrPod).greyed, store_box_state(f, 6, kLsrPod).inuse);
}

TEST_F(StoreRules, EitherLaserBombKeepsThePodWhileItIsLoaded)
{
    flight* f = flight_of(7);  // F-15: pod 29 on station 6
    const int i = station_for(7, kGBU12, 6);
    const int j = station_for(7, kGBU16, 6);
    ASSERT_GE(i, 0);
    ASSERT_GE(j, 0);
    // A GBU 16 alone brings the pod.
    store_click(f, j, kGBU16);
    ASSERT_EQ(f->pylons[j], kGBU16);
    EXPECT_EQ(f->pylons[6], kLsrPod);
    store_click(f, j, kGBU16);
    EXPECT_EQ(f->pylons[6], 0);
    // With both loaded, emptying the GBU 12 keeps the pod for the GBU 16.
    store_click(f, i, kGBU12);
    store_click(f, j, kGBU16);
    for (int k = 0; k < AC[7].stations; ++k)
        if (f->pylons[k] == kGBU12)
            store_click(f, k, kGBU12);
    ASSERT_NE(std::count(f->pylons, f->pylons + NUM_PYLONS, kGBU16), 0);
    EXPECT_EQ(f->pylons[6], kLsrPod);
}

TEST_F(StoreRules, TheTornadoPodStationTakesOverStationFour)
{
    flight* f = flight_of(18);  // pod 30 on station 5, taking over station 4
    const int i = station_for(18, kGBU12, 5);
    if (i < 0)
        GTEST_SKIP() << "no GBU 12 station on this type";
    f->pylons[4] = 27;
    store_click(f, i, kGBU12);
    EXPECT_EQ(f->pylons[5], kTldPod);
    for (int j = 0; j < AC[18].stations; ++j)
        if (f->pylons[j] == kGBU12)
            store_click(f, j, kGBU12);
    EXPECT_EQ(f->pylons[5], f->pylons[4]);
}

TEST_F(StoreRules, SlxOuterPairsFollowWithoutConditionsAndEcmNeverCopies)
{
    flight* f = flight_of(5);
    // Station 8 loads 10 too, even when 10 holds another store.
    int s = -1;
    for (int w = 1; w < NUM_WEAPONS && s < 0; ++w)
        if (AC[5].store_ok[w].carried && AC[5].store_ok[w].station_ok[8] && w != kECM)
            s = w;
    ASSERT_GT(s, 0);
    f->pylons[10] = kECM;
    store_click(f, 8, s);
    EXPECT_EQ(f->pylons[8], s);
    EXPECT_EQ(f->pylons[10], s);
    store_click(f, 8, s);
    EXPECT_EQ(f->pylons[8], 0);
    EXPECT_EQ(f->pylons[10], 0);

    // An ECM pod goes on its station alone.
    for (int t = 0; t < NUM_AC_TYPES; ++t) {
        const int e = station_for(t, kECM);
        if (e < 0 || t == 5)
            continue;
        flight* g = flight_of(t);
        const int p = partner_station(t, e, AC[t].stations);
        store_click(g, e, kECM);
        EXPECT_EQ(g->pylons[e], kECM);
        EXPECT_NE(g->pylons[p], kECM);
        break;
    }
}

TEST_F(StoreRules, APartnerTakesTheStoreOnlyWhenItMayAndIsFree)
{
    for (int t = 0; t < NUM_AC_TYPES; ++t) {
        if (t == 5 || AC[t].stations < 2)
            continue;
        for (int w = 1; w < NUM_WEAPONS; ++w) {
            if (w == kECM || !AC[t].store_ok[w].carried || !AC[t].store_ok[w].station_ok[0] ||
                !AC[t].store_ok[w].station_ok[1] || designator_of(t).pod != 0)
                continue;
            flight* f = flight_of(t);
            store_click(f, 0, w);
            EXPECT_EQ(f->pylons[1], w);  // free: follows
            store_click(f, 0, w);
            EXPECT_EQ(f->pylons[1], 0);
            f->pylons[1] = static_cast<int8_t>(w == 27 ? 28 : 27);  // another store
            const int8_t other = f->pylons[1];
            store_click(f, 0, w);
            EXPECT_EQ(f->pylons[0], w);
            EXPECT_EQ(f->pylons[1], other);  // taken: stays
            return;
        }
    }
    FAIL() << "no type with a store for stations 0 and 1";
}

}  // namespace
