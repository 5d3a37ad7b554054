#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/mission.h"
#include "model/tables.h"
#include "model/target.h"
#include "planning/weapons.h"
#include "platform/random.h"

namespace {

std::vector<int> pylons_of(const int8_t* p, int n = 20)
{
    return std::vector<int>(p, p + n);
}

// Pylons from a short description: {pylon, store} pairs, the rest empty.
std::vector<int> load(std::initializer_list<std::pair<int, int>> stores)
{
    std::vector<int> v(20, 0);
    for (auto [p, s] : stores)
        v[p] = s;
    return v;
}

class Weapons : public ::testing::Test {
protected:
    void SetUp() override
    {
        Initialize_WEP_Data();
        Initialize_AC_Data();
        Initialize_AC_Data2();
        Initialize_AC_Data3();
        setup_weps();
        m = new plane_mission();
        m->number = 0;
        m->allegiance = 0;
        m->mis_type = 4;
        m->create_new_flight();
        f = m->flights[0];
        plane_miss[0] = m;
        Qty_Pl_Ms = 1;
    }
    void TearDown() override
    {
        delete m;
        plane_miss[0] = nullptr;
        Qty_Pl_Ms = 0;
        GAM_Subscript = -1;
        Global_Air_Mission = -1;
        Global_Air_Flight = 0;
    }

    std::vector<int> loaded(int type, int task)
    {
        f->ac_type = type;
        f->task = task;
        EXPECT_EQ(Load_Default(f), 1);
        return pylons_of(f->pylons);
    }

    plane_mission* m = nullptr;
    flight* f = nullptr;
};

}  // namespace

TEST_F(Weapons, PackageTable)
{
    EXPECT_EQ(Total_Wepsets, 153);
    const WEP_PKG_TYPE* first = wep_set[0];
    EXPECT_EQ(first->ac_type, 5);
    EXPECT_EQ(first->role, 6);
    EXPECT_EQ(first->qty_variants, 1);
    EXPECT_EQ(first->variant, -1);
    EXPECT_EQ(pylons_of(first->pylons),
              load({{0, ASRAAM}, {1, ASRAAM}, {2, MK_83}, {3, MK_83}, {4, WING_FUEL},
                    {5, WING_FUEL}, {6, MAVERICK}, {7, MAVERICK}, {9, SS225}, {11, SS225},
                    {12, SS225}}));
    const WEP_PKG_TYPE* variant = wep_set[5];  // SLX anti-ship, variant 1 of 2
    EXPECT_EQ(variant->role, 8);
    EXPECT_EQ(variant->variant, 1);
    EXPECT_EQ(variant->qty_variants, 2);
    const WEP_PKG_TYPE* last = wep_set[152];
    EXPECT_EQ(last->ac_type, 29);
    EXPECT_EQ(last->role, 4);
    EXPECT_EQ(pylons_of(last->pylons),
              load({{0, KAB_500}, {1, KAB_500}, {2, KAB_500}, {3, KAB_500}, {4, KAB_500}}));

    int per_type[36] = {};
    for (int i = 0; i < Total_Wepsets; ++i)
        ++per_type[wep_set[i]->ac_type];
    for (int t : {1, 2, 4, 14, 15, 17, 20, 21, 22})
        EXPECT_EQ(per_type[t], 0) << t;
    EXPECT_EQ(per_type[5], 11);
    EXPECT_EQ(per_type[31], 9);

    uint8_t bytes[WEP_PKG_SIZE + 1];
    bytes[WEP_PKG_SIZE] = 0xEE;
    pack(*variant, bytes);
    EXPECT_EQ(bytes[WEP_PKG_SIZE], 0xEE);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[5 + 6], CRV_7);  // pylon 6 at offset 11
}

TEST_F(Weapons, PackagesWidenTheAircraftTable)
{
    EXPECT_EQ(AC[5].store_ok[SS225].station_ok[12], 1);   // from a package only
    EXPECT_EQ(AC[5].store_ok[SS225].station_ok[4], 1);    // from the table
    EXPECT_EQ(AC[28].store_ok[S_5].carried, 1);
    EXPECT_EQ(AC[28].store_ok[S_5].station_ok[3], 1);
    EXPECT_EQ(AC[28].store_ok[S_5].station_ok[4], 0);
    EXPECT_EQ(AC[29].store_ok[KAB_500].station_ok[0], 1);
    EXPECT_EQ(AC[1].store_ok[AIM_9S].carried, 0);
}

TEST_F(Weapons, StoreRoles)
{
    target runway, tent, sam, bridge;
    runway.type = 48;
    tent.type = 68;
    sam.type = 52;
    bridge.type = 58;
    struct Case {
        int task, mis_type, pattern, kind;
        target* first;
        int role;
    };
    const Case cases[] = {
        {0, 4, 0, 0, nullptr, 1},  {8, 4, 0, 0, nullptr, 1},   {10, 4, 0, 0, nullptr, 1},
        {1, 4, 0, 0, nullptr, 5},  {9, 4, 0, 0, nullptr, 5},   {4, 4, 0, 0, nullptr, 0},
        {12, 4, 0, 0, nullptr, 0}, {7, 4, 0, 0, nullptr, 8},   {11, 4, 0, 0, nullptr, 7},
        {13, 4, 0, 0, nullptr, 0}, {2, 23, 0, 0, nullptr, 7},  {3, 4, 0, 0, nullptr, 2},
        {2, 4, 1, 1, &runway, 3},  {2, 4, 1, 1, &tent, 2},     {2, 4, 1, 2, nullptr, 5},
        {3, 4, 1, 3, &runway, 3},  {3, 4, 1, 3, nullptr, 4},   {2, 4, 1, 4, nullptr, 5},
        {2, 4, 1, 5, nullptr, 8},  {2, 4, 1, 6, nullptr, 5},   {2, 4, 1, 0, nullptr, 0},
        {2, 4, 0, 0, &runway, 3},  {2, 4, 0, 0, &tent, 6},     {2, 4, 0, 0, &sam, 5},
        {2, 4, 0, 0, &bridge, 0},
    };
    for (const Case& c : cases) {
        f->task = c.task;
        m->mis_type = c.mis_type;
        f->attk_pattern_specified = c.pattern;
        f->attk_kind = c.kind;
        f->tgt_area_specified = c.first != nullptr;
        f->Set_Assigned_Tgt(0, c.first);
        EXPECT_EQ(store_role(f), c.role) << "task " << c.task << " kind " << c.kind;
        f->Set_Assigned_Tgt(0, nullptr);
    }
}

TEST_F(Weapons, EmptyLoadouts)
{
    f->pylons[3] = MK_82;
    for (int task : {4, 5, 6, 12})
        EXPECT_EQ(loaded(5, task), load({})) << task;
    // A strike whose pattern kind is 0, and one whose first target is type 58.
    f->pylons[3] = MK_82;
    f->attk_pattern_specified = 1;
    f->attk_kind = 0;
    EXPECT_EQ(loaded(5, 2), load({}));
    f->attk_pattern_specified = 0;
    target bridge;
    bridge.type = 58;
    f->tgt_area_specified = 1;
    f->Set_Assigned_Tgt(0, &bridge);
    EXPECT_EQ(loaded(5, 2), load({}));
    f->Set_Assigned_Tgt(0, nullptr);
    // A C-17 escort: no package and nothing allowed.
    EXPECT_EQ(loaded(1, 0), load({}));
    // A type outside the aircraft table.
    EXPECT_EQ(loaded(40, 0), load({}));
}

TEST_F(Weapons, PackageLoadouts)
{
    // A mobile-attack strike is anti-radar: ALARM on an SLX.
    f->attk_pattern_specified = 1;
    f->attk_kind = 2;
    plat::rand_reset();
    int draw = plat::rand_draw();
    plat::rand_reset();
    std::vector<int> slx = loaded(5, 2);
    EXPECT_EQ(slx[6], ALARM);
    EXPECT_EQ(slx[2], draw % 2 == 0 ? CRV_7 : BL_755);

    // The same calls from a fresh start give the same variants.
    f->attk_pattern_specified = 0;
    std::vector<std::vector<int>> run1, run2;
    plat::rand_reset();
    for (int i = 0; i < 4; ++i)
        run1.push_back(loaded(5, 7));
    plat::rand_reset();
    for (int i = 0; i < 4; ++i)
        run2.push_back(loaded(5, 7));
    EXPECT_EQ(run1, run2);

    // The first of two role-1 packages of the SU-27.
    EXPECT_EQ(loaded(30, 0), load({{0, APHID}, {1, APHID}, {4, ARCHER}, {5, ARCHER}, {6, ARCHER},
                                   {7, ARCHER}}));
    // Mission without a side: nothing changes.
    m->allegiance = -1;
    f->pylons[0] = MK_82;
    EXPECT_EQ(Load_Default(f), 0);
    EXPECT_EQ(f->pylons[0], MK_82);
}

TEST_F(Weapons, ComputedLoadoutGetsADesignatorPod)
{
    // An F/A-18 has no anti-armour package: six Mavericks from the top,
    // then the first allowed stores, and the laser pod over the guided bomb.
    EXPECT_EQ(loaded(9, 11), load({{0, AIM_9S}, {1, AIM_9S}, {2, MAVERICK}, {3, MAVERICK},
                                   {4, MAVERICK}, {5, MAVERICK}, {6, MAVERICK}, {7, MAVERICK},
                                   {8, LASER_POD}}));
}

TEST_F(Weapons, VerifyAndClear)
{
    std::vector<int> std_load = loaded(8, 0);
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), std_load);
    f->pylons[0] = KAB_500;  // a store the F-16 cannot carry
    f->pylons[1] = 0;
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), std_load);
    f->pylons[15] = AIM_9S;  // beyond the F-16's stations
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), std_load);
    f->pylons[2] = 99;  // not a store at all
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), std_load);

    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    Clear_Weps();
    EXPECT_EQ(pylons_of(f->pylons), load({}));
    GAM_Subscript = 5;
    Clear_Weps();  // no such mission: nothing happens

    Global_Air_Mission = 0;
    EXPECT_EQ(Load_Default(0, 0), 1);
    EXPECT_EQ(pylons_of(f->pylons), std_load);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load_Default(0, 3), 0);
    EXPECT_EQ(Load_Default(9, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "load default error!\nload default error!\n");
    EXPECT_EQ(Gen_Pylon_File(), 1);
    EXPECT_EQ(Wep_Set(0, nullptr), -1);
    EXPECT_EQ(new_wep_pkg().ac_type, -1);
}

// The F-16's store table lets the centre tank onto pylon 9, one past its
// nine stations: only the station count refuses it there. A store on the
// last station, pylon 8, stays where it is.
TEST_F(Weapons, VerifyRefusesAStoreJustPastTheLastStation)
{
    const std::vector<int> std_load = loaded(8, 0);
    ASSERT_EQ(AC[8].stations, 9);
    ASSERT_NE(AC[8].store_ok[CENTRE_FUEL].station_ok[9], 0);
    f->pylons[9] = CENTRE_FUEL;
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), std_load);

    int on_last = NO_WEAPON;
    for (int s = 1; s < NUM_WEAPONS && on_last == NO_WEAPON; ++s)
        if (AC[8].store_ok[s].station_ok[8] != 0)
            on_last = s;
    ASSERT_NE(on_last, NO_WEAPON);
    for (int8_t& p : f->pylons)
        p = NO_WEAPON;
    f->pylons[8] = static_cast<int8_t>(on_last);
    Armament_Verify(f);
    EXPECT_EQ(pylons_of(f->pylons), load({{8, on_last}}));
}
