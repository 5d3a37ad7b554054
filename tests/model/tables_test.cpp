// The built-in tables checked against sampled rows of their published
// figures (not a copy of the tables).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/enums.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/time_distance.h"

// Each name function is called with sampled values, including ones past either end, where the text
// falls back to "Unknown" or "N/A". The fallback can also appear inside a range: Abbr_Mission_Type
// gives "Unknown" for 19 and 20 but has names for 21 and 22.
TEST(EnumNames, SampledRowsAndFallbacks)
{
    struct Case {
        // Every name function takes an int and returns a C string, so one table of cases can drive
        // them all through this pointer.
        const char* (*fn)(int);
        int value;
        const char* text;
    };
    const Case cases[] = {
        {Mission_Type, 0, "No Mission"},      {Mission_Type, 9, "Refuel Dstry"},
        {Mission_Type, 19, "Scramble"},       {Mission_Type, 20, "Air Defense"},
        {Mission_Type, 23, "CAS"},            {Mission_Type, 24, "Unknown"},
        {Mission_Type, -1, "Unknown"},        {Abbr_Mission_Type, 3, "AF Kl"},
        {Abbr_Mission_Type, 19, "Unknown"},   {Abbr_Mission_Type, 20, "Unknown"},
        {Abbr_Mission_Type, 21, "AntArmr"},   {Abbr_Mission_Type, 22, "Bse Cptr"},
        {Flight_Type, 3, "SeadStrk"},         {Flight_Type, 12, "Supply"},
        {Flight_Type, 13, "Unknown"},         {Abbr_Flight_Type, 7, "A-Shp"},
        {Abbr_Flight_Type, 11, "MbStk"},      {AC_Type, 9, "F/A-18"},
        {AC_Type, 11, "EF-111R"},             {AC_Type, 35, "Tu-26"},
        {AC_Type, 36, "Unknown"},             {Abbr_AC_Type, 2, "Chnk"},
        {Abbr_AC_Type, 18, "Torn"},           {Abbr_AC_Type, 9, "FA-18"},
        {Sea_Type, 36, "Supply Ship"},        {Sea_Type, 46, "Neutrashimy Class"},
        {Sea_Type, 35, "Unknown"},            {Sea_Type, 49, "Unknown"},
        {Sea_Type_Short, 38, "Type 42"},      {Sea_Type_Short, 48, "Akula"},
        {Gr_Type, 59, "Marconi S723 "},       {Gr_Type, 63, "Bedford Truck"},
        {Gr_Type, 70, "Bridgelayer"},         {Gr_Type, 71, "T-80 Tank"},
        {Gr_Type, 48, "Unknown"},             {Gr_Type_shrt, 58, "Tank"},
        {Gr_Type_shrt, 71, "Tank"},           {Gr_Type_shrt, 56, "MLRS"},
        {Gr_Type_shrt, 67, "MLRS"},           {Gr_Type_shrt, 60, "M. Bridge"},
        {Country_Name, 4, "Baltics"},         {Alleg_Name, 1, "Russian"},
        {Alleg_Name, 6, "Unknown"},           {Abbr_Alleg_Name, 5, "Dane"},
        {tgt_area_type, 3, "Chk Pt"},         {tgt_area_type, 18, "Airfld"},
        {tgt_area_type, 19, "N/A"},           {tgt_area_type_long, 4, "Politcal/Indstrl"},
        {tgt_area_type_long, 5, "Oil Rig"},   {tgt_area_type_long, -1, "N/A"},
        {tgt_type_long, 0, "Globes"},         {tgt_type_long, 27, "Multi-story offices"},
        {tgt_type_long, 48, "Runway"},        {tgt_type_long, 58, "Mobile Bridge"},
        {tgt_type_long, 61, "Mobile Bridge"}, {tgt_type_long, 84, "Terminal Location"},
        {tgt_type_long, 85, "Unknown"},       {tgt_type_long, -1, "Unknown"},
    };
    for (const Case& c : cases) {
        const char* got = c.fn(c.value);
        // A null return ends the test here, before the text comparison, and reports which function
        // call gave no text.
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.text) << c.value;
    }
    // Two mission values share one text, so the check compares them with each other and not with a
    // fixed string.
    EXPECT_STREQ(Mission_Type(10), Mission_Type(14));
    EXPECT_STREQ(Abbr_Mission_Type(2), Abbr_Mission_Type(15));
}

// The drop-down lists are indexed from zero, not by unit type. grtype is ground type minus 49, so
// grtype[22] is type 71 and matches Gr_Type(71). shtype is sea type minus 36, so shtype[12] is
// type 48, whose short name is "Akula".
TEST(EnumNames, DropDownItems)
{
    EXPECT_STREQ(actype[4], "767 (E)");
    EXPECT_STREQ(actype[13], "GR HARR");
    EXPECT_STREQ(actype[35], "TU-26");
    EXPECT_STREQ(shtype[0], "Supply Ship");
    EXPECT_STREQ(shtype[12], "Akula Class");
    EXPECT_STREQ(grtype[53 - 49], " M-163 Vulcan AAA ");
    EXPECT_STREQ(grtype[60 - 49], "Mobile Bridge");
    EXPECT_STREQ(grtype[22], "T-80 Tank");
    EXPECT_STREQ(flt_ac[8], "INTERCEPT");
    EXPECT_STREQ(gr_ac[11], "MOB STRK");
    EXPECT_STREQ(wayact[0], "As Tasked");
    EXPECT_STREQ(wayact[7], "Ptrl Loop");
    EXPECT_STREQ(wayact[13], "Scan & Fire");
    EXPECT_STREQ(wayact[15], "Launch");
}

// In the sampled rows, types up to 35 cost 20, 36 to 48 cost 30, and 49 and above cost 5. Type -1
// gets cost 20 with capacity and purpose 0. The capacities are those the supply ledger charges,
// for example 125 for type 14 and 2000 for ship type 36.
TEST(UnitProperties, CostCapacityAndPurpose)
{
    struct Case {
        int type, cost, capacity, purpose;
    };
    const Case cases[] = {
        {-1, 20, 0, 0},  {0, 20, 0, 5},   {1, 20, 500, 4},  {2, 20, 50, 4},   {4, 20, 0, 2},
        {5, 20, 0, 7},   {14, 20, 125, 4}, {15, 20, 0, 3},  {17, 20, 250, 1}, {22, 20, 250, 1},
        {24, 20, 100, 4}, {35, 20, 0, 5},  {36, 30, 2000, 4}, {38, 30, 0, 6},  {48, 30, 0, 0},
        {49, 5, 25, 4},  {54, 5, 0, 6},   {56, 5, 0, 5},    {59, 5, 0, 0},    {61, 5, 0, 0},
        {62, 5, 0, 6},   {63, 5, 25, 4},  {68, 5, 0, 6},    {71, 5, 0, 5},    {72, 5, 0, 0},
        {73, 5, 650, 0}, {74, 5, 650, 0}, {75, 5, 0, 0},
    };
    for (const Case& c : cases) {
        // Each property is checked on its own and the type is streamed into the message, so one
        // failing row names its type and field.
        EXPECT_EQ(Unit_Cost(c.type), c.cost) << c.type;
        EXPECT_EQ(Unit_Supply_Capacity(c.type), c.capacity) << c.type;
        EXPECT_EQ(unit_purpose(c.type), c.purpose) << c.type;
    }
}

// The weapon table is filled first and then the three aircraft passes, before every test, so that
// each test reads WEP and AC after all four have run.
class BuiltInTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        Initialize_WEP_Data();
        Initialize_AC_Data();
        Initialize_AC_Data2();
        Initialize_AC_Data3();
    }
};

// Figures are sampled from a few aircraft rows; the loop after them then holds rules over every
// aircraft type.
TEST_F(BuiltInTables, AircraftFigures)
{
    struct Row {
        int type;
        bool heli;
        int mission_speed, stations, range_internal, range_max, speed_low, speed_high, cruise_alt,
            max_load;
        const char* picture;
    };
    const Row rows[] = {
        {0, false, 450, 11, 1805, 2723, 460, 1122, 80, 16000, "A10.PCX"},
        {3, true, 310, 10, 400, 450, 320, 320, 5, 5500, "Cobra.PCX"},
        {4, false, 310, 0, 5754, 5754, 616, 1122, 250, 11698, "E767.PCX"},
        {11, false, 450, 6, 3800, 2060, 910, 1450, 80, 12290, "F111.PCX"},
        {14, false, 420, 0, 5754, 5754, 616, 616, 80, 11698, "Hercules.PCX"},
        {19, false, 450, 7, 2071, 2130, 730, 736, 80, 8000, "Sea_Harr.PCX"},
        {21, false, 310, 0, 4163, 4163, 497, 528, 80, 88183, "Il76.PCX"},
        {24, true, 310, 2, 400, 450, 320, 320, 80, 5500, "Mi24.PCX"},
        {25, false, 450, 6, 683, 1118, 807, 1385, 80, 3307, "AAAMIG.PCX"},
        {33, false, 450, 8, 2485, 2060, 848, 1553, 80, 17635, "Su35.PCX"},
        {35, false, 450, 8, 1805, 2060, 742, 1122, 80, 11698, "Tu26.PCX"},
    };
    for (const Row& r : rows) {
        const AC_DATA_TYPE& a = AC[r.type];
        // The helicopter column is found by comparing the airframe with AIRFRAME_HELICOPTER, not
        // from a stored flag.
        EXPECT_EQ(a.airframe == AIRFRAME_HELICOPTER, r.heli) << r.type;
        EXPECT_EQ(a.mission_speed, r.mission_speed) << r.type;
        EXPECT_EQ(a.stations, r.stations) << r.type;
        EXPECT_EQ(a.range_internal, r.range_internal) << r.type;
        EXPECT_EQ(a.range_max, r.range_max) << r.type;
        EXPECT_EQ(a.speed_low, r.speed_low) << r.type;
        EXPECT_EQ(a.speed_high, r.speed_high) << r.type;
        EXPECT_EQ(a.cruise_alt, r.cruise_alt) << r.type;
        EXPECT_EQ(a.max_load, r.max_load) << r.type;
        EXPECT_STREQ(a.picture, r.picture) << r.type;
    }
    // For every type, the mission speed is at least 10 and at least 10 below the low speed, and
    // every default load slot is zero.
    for (int t = 0; t < NUM_AC_TYPES; ++t) {
        EXPECT_LE(AC[t].mission_speed, AC[t].speed_low - 10) << t;
        EXPECT_GE(AC[t].mission_speed, 10) << t;
        for (const auto& load : AC[t].default_loads)
            for (int8_t s : load)
                EXPECT_EQ(s, 0);
    }
}

TEST_F(BuiltInTables, StorePermissions)
{
    // Builds the permitted stations 0 to 19 as numbers, each followed by a space, so stations 4
    // and 5 give "4 5 " and no permitted station gives an empty string.
    auto allowed = [](int type, int store) {
        std::string s;
        for (int st = 0; st < 20; ++st)
            if (AC[type].store_ok[store].station_ok[st])
                s += std::to_string(st) + " ";
        return s;
    };
    // These types may carry no store of any kind, whatever their station count; type 15 still has
    // two stations.
    for (int t : {1, 4, 14, 15, 17, 20, 21, 22})
        for (int w = 0; w < NUM_WEAPONS; ++w)
            EXPECT_EQ(AC[t].store_ok[w].carried, 0) << t << " " << w;
    EXPECT_EQ(AC[15].stations, 2);
    // Type 28 is allowed exactly one store, wing fuel, on stations 4 and 5.
    for (int w = 0; w < NUM_WEAPONS; ++w)
        EXPECT_EQ(AC[28].store_ok[w].carried, w == WING_FUEL ? 1 : 0);
    EXPECT_EQ(allowed(28, WING_FUEL), "4 5 ");
    EXPECT_EQ(allowed(8, CENTRE_FUEL), "9 ");
    EXPECT_EQ(AC[8].stations, 9);
    EXPECT_EQ(allowed(0, CENTRE_FUEL), "10 ");
    EXPECT_EQ(allowed(5, GBU_16), "4 5 6 7 12 ");
    EXPECT_EQ(allowed(5, TIALD_POD), "9 ");
    EXPECT_EQ(allowed(34, KILTER), "0 1 2 3 4 5 6 7 8 9 10 11 ");
    EXPECT_EQ(allowed(35, KAB_500), "0 1 2 3 4 5 6 7 ");
    EXPECT_EQ(allowed(23, APHID), "0 1 2 3 ");
    EXPECT_EQ(AC[23].store_ok[AIM_9S].carried, 0);
    EXPECT_EQ(AC[7].store_ok[ECM_POD].carried, 1);
}

TEST_F(BuiltInTables, StationMarkerLayouts)
{
    // A type without a layout has every point at -1, a marker count of -1 and no station points.
    // Type 34's marker count of 0 is a different value from that.
    for (int t : {0, 1, 12, 28}) {
        for (const ac_point& p : AC[t].layout_pts) {
            EXPECT_EQ(p.x, -1) << t;
            EXPECT_EQ(p.y, -1) << t;
        }
        EXPECT_EQ(AC[t].marker_count, -1) << t;
        EXPECT_EQ(AC[t].station_pt_count, 0) << t;
    }
    EXPECT_EQ(AC[34].marker_count, 0);
    EXPECT_EQ(AC[3].marker_count, 4);
    EXPECT_EQ(AC[3].layout_pts[1].x, 30);
    EXPECT_EQ(AC[11].layout_pts[2].y, 98);
    EXPECT_EQ(AC[23].layout_pts[0].x, 95);
    // A point can be left at -1 between set points: type 23 has points 0 and 2 but not 1.
    EXPECT_EQ(AC[23].layout_pts[1].x, -1);
    EXPECT_EQ(AC[23].layout_pts[2].y, 54);
    EXPECT_EQ(AC[25].station_pt_count, 6);
    EXPECT_EQ(AC[25].station_pts[1].x, 176);
    EXPECT_EQ(AC[25].station_pts[5].y, 49);
    EXPECT_EQ(AC[25].layout_pts[0].x, 145);
}

// Name, category and weight are sampled; the loop after them holds for every store.
TEST_F(BuiltInTables, Stores)
{
    struct Row {
        int store;
        const char* name;
        int category, weight;
    };
    const Row rows[] = {
        {0, "No Wep", 3, 0},     {1, "AIM-9", 0, 191},      {4, "Lraam", 0, 352},
        {5, "Alarm", 1, 589},    {7, "Sea Eagle", 1, 1320}, {15, "Aphid", 0, 191},
        {16, "Alamo", 0, 367},   {17, "Archer", 0, 213},    {18, "Kilter", 1, 814},
        {21, "Moskit", 1, 1650}, {24, "F-250HD", 1, 550},   {25, "RBK-500", 1, 1100},
        {27, "Wg Fuel", 3, 1750}, {28, "Ctr Fuel", 3, 3500}, {30, "Tld Pod", 3, 500},
        {31, "ECM Pod", 3, 500},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(WEP[r.store].name, r.name);
        EXPECT_EQ(WEP[r.store].category, r.category) << r.store;
        EXPECT_EQ(WEP[r.store].weight, r.weight) << r.store;
    }
    // No store in the table has category 2.
    for (int i = 0; i < NUM_WEAPONS; ++i)
        EXPECT_NE(WEP[i].category, 2);
    for (int8_t s : empty_ld)
        EXPECT_EQ(s, 0);
}

// The store numbers are those the mission file's PYLON lines carry: each
// store's constant against its published number and its table row's name.
TEST_F(BuiltInTables, StoreNumbersOfTheFileFormat)
{
    // Pairs each store constant with its number in the file format and its row name, so a
    // renumbered constant fails both checks.
    const struct {
        int constant, number;
        const char* name;
    } rows[] = {
        {NO_WEAPON, 0, "No Wep"},    {AIM_9S, 1, "AIM-9"},       {ASRAAM, 2, "Asraam"},
        {AMRAAM, 3, "Amraam"},       {SS225, 4, "Lraam"},        {ALARM, 5, "Alarm"},
        {MAVERICK, 6, "Maverick"},   {SEA_EAGLE, 7, "Sea Eagle"}, {CRV_7, 8, "CRV 7"},
        {GBU_12, 9, "GBU 12"},       {GBU_16, 10, "GBU 16"},     {MK_82, 11, "Mk 82"},
        {MK_83, 12, "Mk 83"},        {DURANDAL, 13, "Durandal"}, {BL_755, 14, "BL 755"},
        {APHID, 15, "Aphid"},        {ALAMO, 16, "Alamo"},       {ARCHER, 17, "Archer"},
        {KILTER, 18, "Kilter"},      {S_5, 19, "S-5"},           {KERRY, 20, "Kerry"},
        {MOSKIT, 21, "Moskit"},      {FAB_250, 22, "Fab 250"},   {FAB_500, 23, "Fab 500"},
        {FAB_250_HD, 24, "F-250HD"}, {RBK_500_CL, 25, "RBK-500"}, {KAB_500, 26, "Kab 500"},
        {WING_FUEL, 27, "Wg Fuel"},  {CENTRE_FUEL, 28, "Ctr Fuel"}, {LASER_POD, 29, "Lsr Pod"},
        {TIALD_POD, 30, "Tld Pod"},  {ECM_POD, 31, "ECM Pod"},
    };
    // The row count must equal NUM_WEAPONS, so a store added to the enum cannot go unchecked here.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(NUM_WEAPONS));
    for (const auto& r : rows) {
        EXPECT_EQ(r.constant, r.number) << r.name;
        EXPECT_STREQ(WEP[r.constant].name, r.name) << r.number;
    }
}

// Valid store numbers form the half-open range from 0 to NUM_WEAPONS, so both ends and the values
// just outside them are checked.
TEST(StoreNumbers, ValidFromZeroToTheLastStore)
{
    EXPECT_FALSE(valid_store(-1));
    EXPECT_TRUE(valid_store(0));
    EXPECT_TRUE(valid_store(NUM_WEAPONS - 1));
    EXPECT_FALSE(valid_store(NUM_WEAPONS));
}

// Each node holds up to six links; slots past the listed ones hold -1. Every sampled node has side
// 255, and node 19 also has level 255.
TEST(RoadNetwork, Nodes)
{
    struct Row {
        int node, x, y;
        std::vector<int> links;
        int level;
    };
    const Row rows[] = {
        {0, 282, 320, {3, 4}, 0},
        {6, 222, 303, {9, 18, 1, 8}, 0},
        {19, 248, 233, {14, 20, 28}, 255},
        {24, 310, 215, {17, 29}, 0},
        {26, 283, 212, {20, 24, 32}, 0},
        {66, 116, 82, {61, 68, 74, 63, 71}, 0},
        {84, 247, 6, {76, 78}, 0},
    };
    for (const Row& r : rows) {
        // route here is the global road node table.
        const node_type& n = route[r.node];
        EXPECT_EQ(n.index, r.node);
        EXPECT_EQ(n.x, r.x);
        EXPECT_EQ(n.y, r.y);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(n.links[i], i < static_cast<int>(r.links.size()) ? r.links[i] : -1)
                << r.node << " " << i;
        EXPECT_EQ(n.level, r.level);
        EXPECT_EQ(n.side, 255);
    }
    // Every node's index equals its position in the table, which lets a link value be used
    // directly as a table subscript.
    for (int i = 0; i < NUM_ROAD_NODES; ++i)
        EXPECT_EQ(route[i].index, i);
}

TEST(RoadNetwork, NearestNodeAndDistance)
{
    // Node 0 at (282, 320) and node 3 are 54 miles apart.
    EXPECT_EQ(distance(route[0], route[3]), 54);
    THR_POS_TYPE tie;  // 27 miles from both node 0 and node 3
    tie.x = 272;
    tie.y = 316;
    // At a tie the search keeps the earlier node, so node 0 wins over node 3.
    EXPECT_EQ(closest_node(tie), 0);
    THR_POS_TYPE p;
    p.x = 248;
    p.y = 6;
    p.x_off = 2047;
    EXPECT_EQ(closest_node(p), 84);
}

// With no site constructed the search finds nothing. The test relies on a Target_Site entering the
// search when it is constructed and leaving it when its block ends.
TEST(RoadNetwork, NearestSiteAndControllers)
{
    THR_POS_TYPE origin;
    origin.x = 100;
    origin.y = 100;
    EXPECT_EQ(closest_site(origin), nullptr);
    {
        Target_Site far_site;
        far_site.pos.x = 5000;  // beyond the 10000-mile start distance
        EXPECT_EQ(closest_site(origin), nullptr);
    }
    {
        // Two sites at one distance, too far to be taken at once: the one
        // first in the list.
        Target_Site east, west;
        east.pos.x = 110;
        east.pos.y = 100;
        west.pos.x = 90;
        west.pos.y = 100;
        // These checks guard the premise: equal distances, and at least 6, so that neither site is
        // taken at once and the order of the list decides.
        ASSERT_EQ(distance(east.pos, origin), distance(west.pos, origin));
        ASSERT_GE(distance(east.pos, origin), 6);
        EXPECT_EQ(closest_site(origin), &east);
    }
    Target_Site near5;   // 2 sectors: 5 miles, taken at once
    near5.pos.x = 102;
    near5.pos.y = 100;
    Target_Site exact;   // distance 0, but later in the list
    exact.pos.x = 100;
    exact.pos.y = 100;
    // The search stops at the first site close enough and does not look further, so near5 at 5
    // miles beats exact at distance 0.
    EXPECT_EQ(closest_site(origin), &near5);

    Target_Site* a = &near5;
    // Node 0's controller becomes near5, the site nearest that node among those alive now.
    set_node_controllers();
    EXPECT_EQ(route[0].controller, a);
    // The node table is global and near5 dies with the test, so every controller is cleared to
    // leave no pointer to it for later tests.
    for (node_type& n : route)
        n.controller = nullptr;
}
