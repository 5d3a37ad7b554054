/*
 * Checks that a campaign situation saved to CAMPAIGN.SIT reads back into a situation, encodes
 * again to the same bytes, and that damaged or out-of-range data is refused whole. The fixture's
 * build_campaign fills the global sites, Mobile pool and mission tables, and save_situation writes
 * from them. read_situation fills whatever situation the global Sit points at, so every read here
 * sets Sit first and clears it after. decode_situation and encode_situation work on byte buffers
 * without files. The offsets used below follow the file's fixed layout: 24 bytes with the day at 0
 * and the hour at 4, the site count and 170-byte sites, the unit count and 65-byte units, three
 * mission counts, then the mission blocks.
 */
#include <cstring>
#include <memory>

#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "files/campaign_file.h"
#include "campaign_fixture.h"
#include "platform/dos.h"

namespace {

// Adds a helper that reads the saved file into a situation owned by the test instead of by the
// global Sit.
class SituationFileTest : public CampaignTest {
protected:
    // Reads CAMPAIGN.SIT back into a fresh situation.
    std::unique_ptr<situation> read_back()
    {
        auto s = std::make_unique<situation>();
        // read_situation fills the object Sit points at; Sit is cleared straight after, so it
        // never points at an object the unique_ptr destroys on the failure path.
        Sit = s.get();
        const int result = read_situation(1);
        Sit = nullptr;
        // Only a result of 1 counts as a read; anything else gives null, which the callers'
        // ASSERT_NE stops on.
        return result == 1 ? std::move(s) : nullptr;
    }
};

// Reads the 32-bit value at byte offset at, in the byte order get_i32 decodes; callers compute
// offsets that lie inside the buffer.
int32_t i32_at(const std::vector<unsigned char>& b, size_t at)
{
    return get_i32(b.data() + at);
}

TEST_F(SituationFileTest, RoundTripKeepsTheCampaignAndWritesTheSameBytesAgain)
{
    build_campaign();
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 1), 1);
    EXPECT_EQ(Sit, nullptr);
    // The saved bytes are kept so that a fresh encoding of what was read can close the round trip.
    const std::vector<unsigned char> bytes = read_bytes("CAMPAIGN.SIT");

    // Read back under another spelling of the name.
    std::unique_ptr<situation> s = read_back();
    ASSERT_NE(s, nullptr);
    // A clean read posts no message, while a damaged file posts exactly one.
    EXPECT_TRUE(messages.empty());
    // sit_time[0] is the day and sit_time[1] the hour: LayoutOnDisk reads 3 at offset 0, and the
    // damaged-file cases bound offset 4 as an hour from 0 to 23.
    EXPECT_EQ(s->sit_time[0], 3);
    EXPECT_EQ(s->sit_time[1], 8);

    // Airbases, ports, then the other sites.
    ASSERT_EQ(s->site_qty, 3);
    // The name keeps the quote marks it was given; airbases come first, then ports, then towns.
    EXPECT_STREQ(s->sites[0]->name, "\"Kallax\"");
    EXPECT_STREQ(s->sites[1]->name, "Lulea Harbour");
    const SIT_SITE_TYPE& oulu = *s->sites[2];
    EXPECT_EQ(oulu.site_type, SITE_TOWN);
    EXPECT_EQ(oulu.alleg, 1);
    EXPECT_EQ(oulu.supply, 800);
    EXPECT_EQ(oulu.tgt_qty, 2);
    EXPECT_EQ(oulu.str_state, 2);
    EXPECT_EQ(oulu.strength[0], 70);
    EXPECT_EQ(oulu.strength[1], 0);
    // Strength slots past the site's two structures read -1, and str_sum 70 is the sum of the two
    // used slots, 70 + 0.
    EXPECT_EQ(oulu.strength[2], -1);
    EXPECT_EQ(oulu.str_sum, 70);

    // Every unit in pool order: the dead one and the marker too.
    ASSERT_EQ(s->mob_qty, Num_Mobiles);
    // Units come back in Mobile pool order, one record each, with the dead unit and the marker
    // included, so index i matches Mobile[i]; the pilot's seat is stored as slot.
    for (int i = 0; i < Num_Mobiles; ++i) {
        EXPECT_STREQ(s->mobs[i]->name, Mobile[i]->pilot.name);
        EXPECT_EQ(s->mobs[i]->status, Mobile[i]->status);
        EXPECT_EQ(s->mobs[i]->mission, Mobile[i]->mission);
        EXPECT_EQ(s->mobs[i]->slot, Mobile[i]->seat);
    }
    EXPECT_STREQ(s->mobs[Num_Mobiles - 1]->name, MARKER_NAME);
    EXPECT_EQ(s->mobs[Num_Mobiles - 2]->status, UNIT_DEAD);

    // The moving missions, air, sea, ground; the strike mission is not kept.
    ASSERT_EQ(s->mssn_qty, 4);
    EXPECT_EQ(s->mssns[0]->mis_type, MT_FERRY);
    EXPECT_EQ(s->mssns[1]->mis_type, MT_BATTLEFIELD_AIR_INTERD);
    EXPECT_EQ(s->mssns[2]->mis_type, MT_SEA_SUPPLY);
    EXPECT_EQ(s->mssns[3]->mis_type, MT_LAND_SUPPLY);
    EXPECT_EQ(s->ferry_mssn_qty, 1);
    EXPECT_EQ(s->sply_mssn_qty, 2);
    const mis_info& f = *s->mssns[0];
    ASSERT_EQ(f.fg_qty, 2);
    // Supply carried is filled at save time and equals get_sply_qty(ferry) in
    // SupplyCarriedByMissions: four units of type 14.
    EXPECT_EQ(f.sply_carried, 2 * 2 * Unit_Supply_Capacity(14));
    EXPECT_EQ(f.fg[1].wp_qty, 3);
    EXPECT_EQ(f.fg[1].wp[2].y, 210);
    // route_a and route_b are the two values stored just before the waypoints; LayoutOnDisk finds
    // 4 and 1 at flight offsets 48 and 52.
    EXPECT_EQ(f.fg[1].route_a, 4);
    EXPECT_EQ(f.fg[1].route_b, 1);
    EXPECT_EQ(f.fg[1].home_base, airfield->site_id);
    EXPECT_EQ(f.fg[1].bneck_qty, 0);
    EXPECT_EQ(s->mssns[1]->fg[0].tgt_mis, 3);
    const fltgrp& sea_group = s->mssns[2]->fg[0];
    // The sea group's bottleneck list is 7, 9, and the slot past the count reads -1.
    ASSERT_EQ(sea_group.bneck_qty, 2);
    EXPECT_EQ(sea_group.bneck[1], 9);
    EXPECT_EQ(sea_group.bneck[2], -1);
    EXPECT_EQ(sea_group.home_base, port->site_id);
    EXPECT_EQ(s->mssns[3]->fg[0].bneck_qty, 0);

    // Written again, byte for byte the same, into a buffer reserved to the
    // byte (a campaign at the limits is ten megabytes: growing it would copy).
    const std::vector<unsigned char> again = encode_situation(*s);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(encoded_situation_size(*s), bytes.size());
    EXPECT_EQ(again.capacity(), again.size());
}

TEST_F(SituationFileTest, LayoutOnDisk)
{
    build_campaign();
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 0), 1);
    const std::vector<unsigned char> b = read_bytes("CAMPAIGN.SIT");
    // 44 bytes is the smallest file: the 24-byte clock block, the site count, the unit count and
    // three mission counts (24 + 4 + 4 + 12).
    ASSERT_GT(b.size(), 44u);
    // Day 3 at offset 0 and a site count of 3 at offset 24.
    EXPECT_EQ(i32_at(b, 0), 3);
    EXPECT_EQ(i32_at(b, 24), 3);
    // The first site's name, zeros after its terminator; its strengths.
    EXPECT_EQ(std::memcmp(&b[28 + 4], "\"Kallax\"", 8), 0);
    for (size_t i = 28 + 4 + 8; i < 28 + 28; ++i)
        EXPECT_EQ(b[i], 0) << i;
    // Site offset +33 holds the structure count, the same field the damaged-file case sets to 33.
    EXPECT_EQ(i32_at(b, 28 + 33), 2);
    EXPECT_EQ(i32_at(b, 28 + 38 + 4), 40);
    EXPECT_EQ(i32_at(b, 28 + 166), 140);
    // Three 170-byte sites put the unit count at 28 + 510 = 538.
    const size_t units = 28 + 3 * 170;
    ASSERT_EQ(i32_at(b, units), Num_Mobiles);
    // Status lies at +22 in the first unit's 65-byte record.
    EXPECT_EQ(i32_at(b, units + 4 + 22), UNIT_OK);
    // The three counts that follow the units are ferry 1, supply 2 and total 4, matching the round
    // trip's quantities.
    const size_t counts = units + 4 + 65 * Num_Mobiles;
    EXPECT_EQ(i32_at(b, counts), 1);
    EXPECT_EQ(i32_at(b, counts + 4), 2);
    EXPECT_EQ(i32_at(b, counts + 8), 4);
    // The first mission block: medium, side, number, start time, start and
    // end hours, then type, status, supply and its flight count.
    const size_t m = counts + 12;
    EXPECT_EQ(i32_at(b, m + 8), 0);
    EXPECT_EQ(i32_at(b, m + 12), 3);
    EXPECT_EQ(i32_at(b, m + 44), MT_FERRY);
    EXPECT_EQ(i32_at(b, m + 56), 2);
    // Its first flight: no bottlenecks, three waypoints after the two route values.
    const size_t g = m + 60;
    EXPECT_EQ(i32_at(b, g), TASK_SUPPLY);
    EXPECT_EQ(i32_at(b, g + 40), 0);
    EXPECT_EQ(i32_at(b, g + 44), 3);
    EXPECT_EQ(i32_at(b, g + 48), 4);
    EXPECT_EQ(i32_at(b, g + 52), 1);
    // One 48-byte stride in, the second waypoint holds 150 at its +4.
    EXPECT_EQ(i32_at(b, g + 56 + 48 + 4), 150);
    // The home base lies 8 bytes past the end of the three waypoints.
    EXPECT_EQ(i32_at(b, g + 56 + 3 * 48 + 8), airfield->site_id);
}

TEST_F(SituationFileTest, WithoutMovingMissionsTheFileEndsAfterTheCounts)
{
    // Builds a town, an airfield with one unit and a single air mission of type 4, which the save
    // leaves out.
    site(SITE_TOWN, 2, 10, 10, {{TGT_SMALL_WAREHOUSE, 100}});
    unit_of(8, 2, airfield = site(SITE_AIRFIELD, 2, 20, 20));
    plane_mission* m = air_mission(0, 1);
    m->mis_type = 4;
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 1), 1);
    const std::vector<unsigned char> b = read_bytes("CAMPAIGN.SIT");
    // With no mission kept, the size is 44 + 340 + 65 = 449 bytes: the fixed parts, two sites and
    // one unit, ending with a total mission count of 0.
    ASSERT_EQ(b.size(), 44u + 2 * 170 + 65);
    EXPECT_EQ(i32_at(b, b.size() - 4), 0);
    std::unique_ptr<situation> s = read_back();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mssn_qty, 0);
    EXPECT_EQ(encode_situation(*s), b);
}

TEST_F(SituationFileTest, MovingMissionsPastTheTableAreLeftOutAndNotCounted)
{
    // 999 moving air missions, then the sea supply mission (the 1,000th),
    // then the land supply mission, which the table cannot take.
    build_campaign();
    // Adds MAX_SIT_MISSIONS - 3 ferry missions of one aircraft each. With the fixture's ferry and
    // BAI missions that makes MAX_SIT_MISSIONS - 1 air missions, so the sea mission takes the last
    // slot; n % 400 keeps the coordinates inside sectors 0..399.
    for (int n = 0; n < MAX_SIT_MISSIONS - 3; ++n) {
        plane_mission* m = air_mission(5 + n, 1);
        m->mis_type = MT_FERRY;
        m->flights[0]->count = 1;
        route(m->flights[0], {wp(n % 400, 10, 1, 8), wp(20, n % 400, 2, 9)});
    }
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 1), 1);
    const std::vector<unsigned char> bytes = read_bytes("CAMPAIGN.SIT");
    std::unique_ptr<situation> s = read_back();
    ASSERT_NE(s, nullptr);
    // The land supply mission is dropped, so the supply count is 1 and not 2.
    ASSERT_EQ(s->mssn_qty, MAX_SIT_MISSIONS);
    EXPECT_EQ(s->ferry_mssn_qty, MAX_SIT_MISSIONS - 2);
    EXPECT_EQ(s->sply_mssn_qty, 1);
    EXPECT_EQ(s->mssns[MAX_SIT_MISSIONS - 1]->mis_type, MT_SEA_SUPPLY);
    // The last ferry added (n = MAX_SIT_MISSIONS - 4) sits just before the sea mission, and its
    // second waypoint carries that n % 400.
    EXPECT_EQ(s->mssns[MAX_SIT_MISSIONS - 2]->fg[0].wp[1].y, (MAX_SIT_MISSIONS - 4) % 400);
    // The counts written are those of the records that follow them.
    const size_t counts = 28 + 3 * 170 + 4 + 65 * static_cast<size_t>(Num_Mobiles);
    // The file's counts are the ones after the cut, so a reader never expects the dropped record.
    EXPECT_EQ(i32_at(bytes, counts), MAX_SIT_MISSIONS - 2);
    EXPECT_EQ(i32_at(bytes, counts + 4), 1);
    EXPECT_EQ(i32_at(bytes, counts + 8), MAX_SIT_MISSIONS);
    EXPECT_EQ(encode_situation(*s), bytes);
}

TEST_F(SituationFileTest, StructureCountOutOfRangeRefusesTheSaveAndKeepsTheOldFile)
{
    build_campaign();
    // Three known bytes show whether the refused save touched the file.
    write_bytes("CAMPAIGN.SIT", {1, 2, 3});
    // 33 structures is more than a site record holds; the save posts a Problem! box whose third
    // line names the site, and the file keeps its old bytes.
    town->live_qty = 33;
    EXPECT_EQ(save_situation("CAMPAIGN.SIT", 1), 0);
    EXPECT_EQ(Sit, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Problem!");
    EXPECT_NE(messages[0][2].find("Oulu"), std::string::npos);
    EXPECT_EQ(read_bytes("CAMPAIGN.SIT"), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(SituationFileTest, ASupplyBelowZeroRefusesTheSaveAndKeepsTheOldFile)
{
    build_campaign();
    write_bytes("CAMPAIGN.SIT", {1, 2, 3});
    // Supply -1 is refused under its own title, with a line giving the site and the amount; the
    // second half shows that 0 is still saved.
    town->supply = -1;
    EXPECT_EQ(save_situation("CAMPAIGN.SIT", 1), 0);
    EXPECT_EQ(Sit, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Save Failed!");
    EXPECT_EQ(messages[0][1], "Site Oulu holds -1 supplies;");
    EXPECT_EQ(read_bytes("CAMPAIGN.SIT"), (std::vector<unsigned char>{1, 2, 3}));

    messages.clear();
    town->supply = 0;
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 1), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(read_back(), nullptr);
}

TEST_F(SituationFileTest, MissingFileReadsNothingWithoutAMessage)
{
    // With no file, read_situation returns 0, posts nothing and leaves the counts at 0, unlike a
    // damaged file, which posts one message.
    auto s = std::make_unique<situation>();
    Sit = s.get();
    EXPECT_EQ(read_situation(1), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(s->site_qty + s->mob_qty + s->mssn_qty, 0);
}

// Damaged files, each refused whole with a message naming the file.
TEST_F(SituationFileTest, DamagedFilesAreRefusedWhole)
{
    build_campaign();
    ASSERT_EQ(save_situation("CAMPAIGN.SIT", 0), 1);
    const std::vector<unsigned char> good = read_bytes("CAMPAIGN.SIT");
    // n1 is the site count, n2 the unit count, n3 the total mission count after the ferry and
    // supply counts, g the first mission's flight count (56 bytes into its block), b the first
    // flight's bottleneck count and w its waypoint count.
    const size_t n1 = 24;
    const size_t n2 = 28 + 3 * 170;
    const size_t n3 = n2 + 4 + 65 * Num_Mobiles + 8;
    const size_t g = n3 + 4 + 56;
    const size_t b = g + 4 + 40;
    const size_t w = b + 4;
    // The sea group's bottleneck count, found by its list (2: 7, 9).
    size_t sea_b = 0;
    // The sea mission's place depends on the lengths of the records before it, so its bottleneck
    // count is found by scanning for the triple 2, 7, 9; the loop stops at the first hit.
    for (size_t at = g; at + 12 < good.size() && sea_b == 0; ++at)
        if (i32_at(good, at) == 2 && i32_at(good, at + 4) == 7 && i32_at(good, at + 8) == 9)
            sea_b = at;
    ASSERT_NE(sea_b, 0u);
    messages.clear();

    struct Damage {
        const char* what;
        size_t at;  // offset to change, or the length to cut to
        int32_t value;
        // When true, the file is cut to at bytes; when false, the field at at is overwritten.
        bool cut;
        int width = 4;  // bytes of the field changed
        std::string detail = "";  // the reason's line in full, when given
    };
    // Unit records: 0 an aircraft of mission 0 (flight 0, seat 0), 6 a ship
    // and 7 a vehicle of their missions, 10 a free aircraft. The ferry's
    // first flight and its first waypoint.
    auto unit = [&](int i, size_t field) { return n2 + 4 + 65 * static_cast<size_t>(i) + field; };
    const size_t member = g + 4;
    const size_t wp0 = w + 12;
    // These pin the records the cases alter: unit 6 of type 36, unit 7 of type 49, unit 10 with
    // mission -1, and 100 at the first waypoint's +4. A changed fixture then fails here and not
    // inside the cases.
    ASSERT_EQ(i32_at(good, unit(6, 18)), 36);
    ASSERT_EQ(i32_at(good, unit(7, 18)), 49);
    ASSERT_EQ(i32_at(good, unit(10, 32)), -1);
    ASSERT_EQ(i32_at(good, wp0 + 4), 100);
    // Paired with last_values, these fix the limits: 900 sites, 15000 units, 1000 missions, 6
    // flights, 30 waypoints, hours 0..23, site kinds 0..18, sectors 0..399 and offsets within
    // ±4095.
    const Damage cases[] = {
        {"empty", 0, 0, true},
        {"inside the clock", 10, 0, true},
        {"before the site count", n1, 0, true},
        {"inside the sites", n1 + 4 + 170 + 20, 0, true},
        {"before the unit count", n2, 0, true},
        {"inside the units", n2 + 4 + 65, 0, true},
        {"before the mission counts", n3 - 8, 0, true},
        {"before the mission count", n3, 0, true},
        {"inside a mission", n3 + 4 + 30, 0, true},
        {"inside a flight", g + 4 + 20, 0, true},
        {"inside a waypoint", w + 4 + 8 + 10, 0, true},
        {"one byte short", good.size() - 1, 0, true},
        {"site count too large", n1, 901, false},
        {"site count negative", n1, -1, false},
        {"site count beyond the file", n1, 900, false},
        {"structure count too large", n1 + 4 + 33, 33, false},
        {"unit count too large", n2, 15001, false},
        {"unit count negative", n2, -5, false},
        {"mission count too large", n3, 1001, false},
        {"mission count negative", n3, -1, false},
        {"flight count too large", g, 7, false},
        {"flight count negative", g, -1, false},
        {"bottleneck count too large", sea_b, 7, false},
        {"bottleneck count negative", b, -1, false},
        {"waypoint count too large", w, 31, false},
        {"waypoint count negative", w, -3, false},
        {"negative day", 0, -1, false},
        {"hour 24", 4, 24, false},
        {"negative hour", 4, -1, false},
        {"site kind 19", n1 + 4, 19, false},
        {"negative site kind", n1 + 4 + 170, -1, false},
        // Values outside their fields: what the turn would count with.
        {"site supply below 0", n1 + 4 + 29, -1, false},
        {"site side 7", n1 + 4 + 28, 7, false},
        {"unit type 72", n2 + 4 + 18, 72, false},
        {"unit status 2", n2 + 4 + 22, 2, false},
        {"unit side 7", n2 + 4 + 26, 7, false},
        {"unit mission 3000", n2 + 4 + 32, 3000, false},
        {"unit mission -2", n2 + 4 + 32, -2, false},
        {"mission medium 3", n3 + 4, 3, false},
        {"mission medium 9", n3 + 4, 9, false},
        {"mission side 7", n3 + 4 + 4, 7, false},
        {"mission number 3000", n3 + 4 + 8, 3000, false},
        {"mission number near the top of 32 bits", n3 + 4 + 8, 2147483000, false},
        {"mission type 24", n3 + 4 + 44, 24, false},
        {"mission status 3", n3 + 4 + 48, 3, false},
        {"flight of 7 aircraft", g + 4 + 4, 7, false},
        {"flight of -1 aircraft", g + 4 + 4, -1, false},
        {"flight type 72", g + 4 + 8, 72, false},
        {"flight status -3", g + 4 + 12, -3, false},
        // Positions outside the theatre, as the files' readers bound it.
        {"unit at sector 400", unit(0, 41), 400, false},
        {"unit at sector -1", unit(0, 45), -1, false},
        {"unit at offset 4096", unit(0, 53), 4096, false},
        {"ship at sector 400", unit(6, 41), 400, false},
        {"vehicle at sector 9999", unit(7, 45), 9999, false},
        {"flight at sector 400", member + 16, 400, false},
        {"flight at offset -4096", member + 16 + 16, -4096, false},
        {"waypoint at sector 9999", wp0 + 4, 9999, false},
        {"waypoint at sector -1", wp0 + 8, -1, false},
        {"waypoint at offset 4096", wp0 + 20, 4096, false},
        // Seats, flights and times outside their fields.
        {"aircraft in seat 6", unit(0, 31), 6, false, 1},
        {"aircraft in seat -2", unit(0, 31), -2, false, 1},
        {"ship in seat 9", unit(6, 31), 9, false, 1},
        {"aircraft in flight 6", unit(0, 36), 6, false, 1},
        {"aircraft in flight -2", unit(0, 36), -2, false, 1},
        {"waypoint hour 24001", wp0 + 28, 24001, false},
        {"waypoint hour -24001", wp0 + 28, -24001, false},
        {"waypoint hour near the top of 32 bits", wp0 + 28, 2147483000, false},
        {"waypoint minute -1", wp0 + 32, -1, false, 4,
         "mission 0, member 0, waypoint 0: time 8:-1:0 outside the routes' hours -24000..24000"},
        {"waypoint minute 1440001", wp0 + 32, 1440001, false},
        {"waypoint second -1", wp0 + 36, -1, false},
        {"waypoint second 86400001", wp0 + 36, 86400001, false},
        // A member's task and a mission's start day outside their values.
        {"flight task 13", member, 13, false},
        {"flight task 99", member, 99, false, 4, "mission 0, member 0: task 99 outside 0..12"},
        {"flight task -1", member, -1, false},
        {"mission start day -1", n3 + 4 + 12, -1, false, 4,
         "mission 0: start day -1 outside 0.." + std::to_string(MAX_CLOCK_DAY)},
        {"mission start day past the clock's", n3 + 4 + 12, MAX_CLOCK_DAY + 1, false},
    };
    // Each case copies the good bytes and changes one thing. It then reads through read_situation
    // and expects 0, every count still 0 (nothing kept from before the damage) and one Problem!
    // message naming the file.
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<unsigned char> bad = good;
        // Seat and flight are single bytes, so width 1 writes one byte and leaves its neighbours
        // alone.
        if (d.cut)
            bad.resize(d.at);
        else if (d.width == 1)
            bad[d.at] = static_cast<unsigned char>(d.value);
        else
            put_i32(bad.data() + d.at, d.value);
        // The file is written in lower case and read_situation still finds it, as the round trip
        // also reads under another spelling.
        write_bytes("campaign.sit", bad);
        messages.clear();
        auto s = std::make_unique<situation>();
        Sit = s.get();
        EXPECT_EQ(read_situation(1), 0);
        Sit = nullptr;
        EXPECT_EQ(s->site_qty + s->mob_qty + s->mssn_qty + s->ferry_mssn_qty + s->sply_mssn_qty, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0][0], "Problem!");
        EXPECT_NE(messages[0][1].find("campaign.sit"), std::string::npos);
        // Only cases with a detail check the reason's full text, which is in the message's third
        // line.
        if (!d.detail.empty()) {
            EXPECT_EQ(messages[0].at(2), d.detail);
        }
    }

    // The clock's and the kinds' last values read.
    std::vector<unsigned char> edge = good;
    // 23 is the last hour accepted and 18 the last site kind, with 0 the first; decode_situation
    // is called directly and gives its reason in why.
    put_i32(edge.data() + 4, 23);
    put_i32(edge.data() + n1 + 4, 18);
    put_i32(edge.data() + n1 + 4 + 170, 0);
    {
        situation s;
        std::string why;
        EXPECT_TRUE(decode_situation(edge.data(), edge.size(), s, why)) << why;
        EXPECT_EQ(s.sit_time[1], 23);
    }
    // Every field at the last value it takes.
    const Damage last_values[] = {
        {"site supply", n1 + 4 + 29, 0, false},
        {"site side", n1 + 4 + 28, 6, false, 1},
        {"unit type", n2 + 4 + 18, 71, false},
        {"unit status", n2 + 4 + 22, 3, false},
        {"unit side", n2 + 4 + 26, 6, false},
        {"unit mission", n2 + 4 + 32, 2999, false},
        {"mission medium", n3 + 4, 2, false},
        {"mission side", n3 + 4 + 4, 6, false},
        {"mission number", n3 + 4 + 8, 2999, false},
        {"mission type", n3 + 4 + 44, 23, false},
        {"mission status", n3 + 4 + 48, 2, false},
        {"flight count", g + 4 + 4, 6, false},
        {"flight type", g + 4 + 8, 71, false},
        {"flight status", g + 4 + 12, -2, false},
        {"unit sector", unit(0, 41), 399, false},
        {"unit offset", unit(0, 53), 4095, false},
        {"unit offset below", unit(0, 57), -4095, false},
        // A vehicle's or ship's offsets are not written to the campaign
        // file, so they are not what bounds it.
        {"vehicle offset", unit(7, 53), 5000, false},
        {"ship offset", unit(6, 57), -5000, false},
        {"flight sector", member + 16 + 4, 399, false},
        {"waypoint sector", wp0 + 4, 399, false},
        {"waypoint offset", wp0 + 16, -4095, false},
        {"aircraft seat", unit(0, 31), 5, false, 1},
        {"ship seat", unit(6, 31), 8, false, 1},
        {"aircraft flight", unit(0, 36), 5, false, 1},
        // None, as the campaign file may give a unit that claims a mission.
        {"aircraft on no seat", unit(0, 31), -1, false, 1},
        {"aircraft in no flight", unit(0, 36), -1, false, 1},
        // A free unit's seat and flight mean nothing.
        {"free unit's seat", unit(10, 31), 100, false, 1},
        {"free unit's flight", unit(10, 36), -7, false, 1},
        {"waypoint hour", wp0 + 28, 24000, false},
        {"waypoint hour below", wp0 + 28, -24000, false},
        {"waypoint minute", wp0 + 32, 1440000, false},
        {"waypoint second", wp0 + 36, 86400000, false},
        {"flight task", member, 12, false},
        {"flight task 0", member, 0, false},
        {"mission start day", n3 + 4 + 12, MAX_CLOCK_DAY, false},
        {"mission start day 0", n3 + 4 + 12, 0, false},
    };
    for (const Damage& d : last_values) {
        SCOPED_TRACE(d.what);
        std::vector<unsigned char> last = good;
        if (d.width == 1)
            last[d.at] = static_cast<unsigned char>(d.value);
        else
            put_i32(last.data() + d.at, d.value);
        situation s;
        std::string why;
        EXPECT_TRUE(decode_situation(last.data(), last.size(), s, why)) << why;
    }

    // A byte more than the records is damage too.
    std::vector<unsigned char> longer = good;
    // One extra zero byte after the last record makes decoding fail with a reason: the length must
    // match the records exactly.
    longer.push_back(0);
    situation s;
    std::string why;
    EXPECT_FALSE(decode_situation(longer.data(), longer.size(), s, why));
    EXPECT_FALSE(why.empty());
}

TEST_F(SituationFileTest, FailedWriteKeepsTheOldFileAndTellsTheUser)
{
    build_campaign();
    write_bytes("CAMPAIGN.SIT", {9, 9});
    int result = -1;
    {
        // ReadOnlyCwd makes the working directory read-only only inside this scope, so the old
        // file can be read after it; where that cannot be done, the test is skipped.
        ReadOnlyCwd ro;
        if (!ro.usable())
            GTEST_SKIP() << "cannot make the directory read-only";
        result = save_situation("CAMPAIGN.SIT", 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sit, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Problem!");
    // The message names campaign.sit in lower case, though the save was given CAMPAIGN.SIT.
    EXPECT_EQ(messages[0][1], "Cannot open campaign.sit file.");
    EXPECT_EQ(read_bytes("CAMPAIGN.SIT"), (std::vector<unsigned char>{9, 9}));
}

TEST_F(SituationFileTest, SavedWaypointsOutsideTheRouteAreAnError)
{
    // get_wp returns an empty optional for indices outside 0..wp_qty-1, and get_wp_ptr returns
    // null. add_wp stops at 30 waypoints, so the 31st add leaves wp_qty at 30.
    fltgrp g;
    g.add_wp(wp(1, 2, 0, 8));
    ASSERT_TRUE(g.get_wp(0).has_value());
    EXPECT_EQ(g.get_wp(0)->y, 2);
    EXPECT_FALSE(g.get_wp(1).has_value());
    EXPECT_FALSE(g.get_wp(-1).has_value());
    EXPECT_EQ(g.get_wp_ptr(30), nullptr);
    for (int i = 1; i < 31; ++i)
        g.add_wp(wp(i, i, 0, 8));
    EXPECT_EQ(g.wp_qty, 30);
}

TEST_F(SituationFileTest, SupplyCarriedByMissions)
{
    build_campaign();
    // The ferry carries four type-14 units' capacity and the sea mission one type-36 unit's
    // capacity.
    EXPECT_EQ(get_sply_qty(ferry), 4 * Unit_Supply_Capacity(14));
    EXPECT_EQ(get_sply_qty(sea), Unit_Supply_Capacity(36));
    // A ground mission: the last live group alone, one unit's capacity for a
    // group not bound for an airfield.
    ground_mission* g = group_mission<ground_mission>(5, 2, ground_miss, Qty_Gr_Ms);
    g->medium = MEDIUM_GROUND;
    g->groups[0]->unit_type = 49;
    g->groups[0]->count = 4;
    g->groups[1]->unit_type = 63;
    g->groups[1]->count = 4;
    route(g->groups[0], {wp(1, 1, 0, 8)});
    route(g->groups[1], {wp(100, 100, 0, 8)});
    // With both groups alive, the result is Unit_Supply_Capacity(73) * 4, taken from the last live
    // group.
    EXPECT_EQ(get_sply_qty(g), Unit_Supply_Capacity(73) * 4);
    g->groups[1]->status = STATUS_DEAD;
    // With the last group dead, the first group becomes the last live one and yields one unit's
    // capacity, though it holds four.
    EXPECT_EQ(get_sply_qty(g), Unit_Supply_Capacity(49));
    g->status = STATUS_DEAD;
    // A dead mission carries nothing.
    EXPECT_EQ(get_sply_qty(g), 0);
}

}  // namespace
