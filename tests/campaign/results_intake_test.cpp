#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign/battle_results.h"
#include "campaign/results_intake.h"
#include "campaign/situation.h"
#include "campaign_fixture.h"

namespace {

// A situation of unit records of saved mission 7 (and one of mission 2),
// the clock at day 3, 16:00: the period just flown began at day 3, 8:00,
// which the summary calls "Day 4 at 08:00:00".
class IntakeTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        reset_results_intake();
        sit_ = std::make_unique<situation>();
        Sit = sit_.get();
        world_status_conf[0] = 3;
        world_status_conf[1] = 16;
        for (int type : {69, 0, 70, 63, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30})
            record(7, type);
        record(2, 69);
    }

    void TearDown() override
    {
        Sit = nullptr;
        sit_.reset();
        reset_results_intake();
        CampaignTest::TearDown();
    }

    void record(int mission, int type)
    {
        SIT_MOBILE_TYPE r;
        r.type = type;
        r.status = UNIT_OK;
        r.strength = 100;
        r.mission = mission;
        r.fg_index = 0;
        Sit->add_mob(r);
    }

    void revive()
    {
        for (int i = 0; i < Sit->mob_qty; ++i) {
            Sit->mobs[i]->status = UNIT_OK;
            Sit->mobs[i]->strength = 100;
        }
    }

    static void summary(const std::vector<std::string>& lines)
    {
        std::ofstream out("SUM0.TXT", std::ios::binary);
        for (const std::string& l : lines)
            out << l << "\r\n";
    }

    // Statuses of the records, in order.
    std::vector<int> statuses() const
    {
        std::vector<int> out;
        for (int i = 0; i < Sit->mob_qty; ++i)
            out.push_back(Sit->mobs[i]->status);
        return out;
    }

    // The records left alive except those listed dead.
    std::vector<int> alive_but(const std::vector<int>& dead) const
    {
        std::vector<int> out(static_cast<size_t>(Sit->mob_qty), UNIT_OK);
        for (int i : dead)
            out[static_cast<size_t>(i)] = UNIT_DEAD;
        return out;
    }

    std::unique_ptr<situation> sit_;
};

const std::string TIME = "Campaign Time is Day 4 at 08:00:00";
const std::string LATE = "COLLISION TIME AT DAY 4 HOUR 15 MIN 40";

std::vector<std::string> kill_of(const std::string& mission, const std::string& target, const std::string& result)
{
    return {"TARGET MISSION " + mission, "TARGET: " + target, "COLLISION RESULT " + result};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(IntakeTest, SummaryCasesAsOneTable)
{
    // A 300-character line of 90 words whose type name lies past the 200th
    // character.
    std::string long_target = "TARGET:";
    for (int i = 0; i < 88; ++i)
        long_target += " w" + std::to_string(i % 10) + "x";
    long_target += " SU27";
    ASSERT_GE(long_target.size(), 300u);

    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int result;
        std::vector<int> dead;
    };
    const std::vector<Case> cases = {
        {"one kill, one target", std::vector<std::string>{TIME, LATE} + kill_of("#7", "SA 6 LAUNCHER", "DEAD"), 1, {0}},
        {"a later day", std::vector<std::string>{"Campaign Time is Day 5 at 08:00:00", LATE} +
                            kill_of("#7", "SA 6", "DEAD"),
         0, {}},
        {"another period of the day",
         std::vector<std::string>{"Campaign Time is Day 4 at 00:00:00", LATE} + kill_of("#7", "SA 6", "DEAD"), 0, {}},
        {"an earlier day at the same hour",
         std::vector<std::string>{"Campaign Time is Day 3 at 08:00:00", LATE} + kill_of("#7", "SA 6", "DEAD"), 0, {}},
        {"no period named: not this period's", std::vector<std::string>{LATE} + kill_of("#7", "SA 6", "DEAD"), 0, {}},
        {"an unknown type kills nothing, not an A-10",
         std::vector<std::string>{TIME, LATE} + kill_of("7", "HAWK LAUNCHER", "DEAD"), 0, {}},
        {"an unknown type's kill closes its target: the next miss kills nothing",
         std::vector<std::string>{TIME, LATE} + kill_of("7", "HAWK", "DEAD") + kill_of("7", "SU27", "MISSED"), 0,
         {}},
        {"a launcher of a known system", std::vector<std::string>{TIME, LATE} + kill_of("7", "A10 LAUNCHER", "DEAD"),
         1, {1}},
        {"bridge-layer 60 kills a 70, truck 49 a 63",
         std::vector<std::string>{TIME, LATE} + kill_of("7", "MOBRIDGE", "DEAD") + kill_of("7", "BEDFORD", "DEAD"),
         1, {2, 3}},
        {"words missing count for nothing",
         std::vector<std::string>{"Campaign Time is Day", TIME, "COLLISION TIME AT", LATE, "TARGET MISSION", "TARGET:",
                                  "COLLISION RESULT"} +
             kill_of("#7", "SA 6", "DEAD"),
         1, {0}},
        {"a miss leaves the target open for a later result",
         std::vector<std::string>{TIME, LATE, "TARGET MISSION #7", "TARGET: SA 6", "COLLISION RESULT MISSED",
                                  "COLLISION RESULT dead"},
         1, {0}},
        {"mission -1 is no target", std::vector<std::string>{TIME, LATE} + kill_of("-1", "SA 6", "DEAD"), 0, {}},
        {"a kill of another mission's record", std::vector<std::string>{TIME, LATE} + kill_of("#2", "SA 6", "DEAD"),
         1, {15}},
        {"a long line read whole", std::vector<std::string>{TIME, LATE, "TARGET MISSION #7", long_target,
                                                             "COLLISION RESULT DEAD"},
         1, {4}},
        {"a line of two characters is skipped",
         std::vector<std::string>{TIME, LATE, "TARGET MISSION #7", "A1", "TARGET: SA 6", "COLLISION RESULT DEAD"}, 1,
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        revive();
        summary(c.lines);
        EXPECT_EQ(read_results_file(), c.result);
        EXPECT_EQ(statuses(), alive_but(c.dead));
        reset_results_intake();
    }
}

// A kill never lands on a record already destroyed: it passes to the next
// living record of the type, and with none left it is not counted (so the
// sortie falls short of its rate).
TEST_F(IntakeTest, AKillPassesOverRecordsAlreadyDestroyed)
{
    Sit->mobs[4]->status = UNIT_DEAD;  // the first SU-27 of mission 7
    Sit->mobs[4]->strength = 0;
    summary(std::vector<std::string>{TIME, LATE} + kill_of("#7", "SU27", "DEAD"));
    EXPECT_EQ(read_results_file(), 1);
    EXPECT_EQ(statuses(), alive_but({4, 5}));
    EXPECT_EQ(Sit->mobs[4]->strength, 0);

    // Mission 2's only SA-6 is already destroyed: the kill finds no record.
    reset_results_intake();
    revive();
    Sit->mobs[15]->status = UNIT_DEAD;
    summary(std::vector<std::string>{TIME, LATE} + kill_of("#2", "SA 6", "DEAD"));
    EXPECT_EQ(read_results_file(), 0);
    EXPECT_EQ(statuses(), alive_but({15}));
}

// The simulator reports a loss in its summary by type and also leaves the
// unit dead in the campaign file: the kill lands on that unit's record, not
// on the first living one of the type, so that the loss is counted once. A
// second kill, and a dead unit of the name but of another type, go by the
// first living record as before.
TEST_F(IntakeTest, ASummaryKillFallsOnTheRecordOfTheUnitTheCampaignFileLeftDead)
{
    std::snprintf(Sit->mobs[6]->name, sizeof Sit->mobs[6]->name, "\"VARNK006\"");
    std::snprintf(Sit->mobs[8]->name, sizeof Sit->mobs[8]->name, "\"VARNK008\"");
    Target_Site* here = site(SITE_TOWN, 0, 10, 11);
    FULL_MOBILE_TYPE* shot = unit_of(30, 0, here, UNIT_DEAD);
    std::snprintf(shot->pilot.name, sizeof shot->pilot.name, "VARNK006");
    FULL_MOBILE_TYPE* other_type = unit_of(29, 0, here, UNIT_DEAD);
    std::snprintf(other_type->pilot.name, sizeof other_type->pilot.name, "\"VARNK008\"");
    summary(std::vector<std::string>{TIME, LATE} + kill_of("#7", "SU27", "DEAD") + kill_of("#7", "SU27", "DEAD"));
    EXPECT_EQ(read_results_file(), 1);
    EXPECT_EQ(statuses(), alive_but({4, 6}));
}

// A convoy of four trucks (mission 12), its records and its units in the
// pool in one order, as one save wrote them. A kill reported by type falls
// on the record of a truck the campaign file left dead, whichever of the
// four it is, before the first living record; a kill beyond the trucks the
// pool shows dead takes the first living record, as does every kill while
// the records and the pool do not agree (a vehicle has no name to be known
// by).
TEST_F(IntakeTest, AKillOfATruckFallsOnTheRecordOfTheTruckTheCampaignFileLeftDead)
{
    struct Case {
        const char* what;
        std::vector<int> dead_in_pool;
        int reports;
        bool agree;
        std::vector<int> dead;
    };
    const Case cases[] = {
        {"the third killed", {2}, 1, true, {2}},
        {"the first killed", {0}, 1, true, {0}},
        {"the last killed", {3}, 1, true, {3}},
        {"two killed, two kills reported", {1, 3}, 2, true, {1, 3}},
        {"the third killed, reported twice", {2}, 2, true, {0, 2}},
        {"no truck left dead: the first living", {}, 1, true, {0}},
        {"records and pool apart: the first living", {2}, 1, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        world_status_conf[0] = 3;
        world_status_conf[1] = 16;
        Sit->clear();
        reset_results_intake();
        Target_Site* depot = site(SITE_TOWN, 0, 10, 11);
        for (int i = 0; i < 4; ++i) {
            record(12, 49);
            const bool dead = std::find(c.dead_in_pool.begin(), c.dead_in_pool.end(), i) != c.dead_in_pool.end();
            unit_of(c.agree || i != 0 ? 49 : 63, 0, depot, dead ? UNIT_DEAD : UNIT_OK, 12);
        }
        std::vector<std::string> lines{TIME, LATE};
        for (int i = 0; i < c.reports; ++i)
            lines = lines + kill_of("#12", "BEDFORD", "DEAD");
        summary(lines);
        read_results_file();
        EXPECT_EQ(statuses(), alive_but(c.dead));
    }
}

// Several kills in one mission fall one after another on its living
// records of the reported kind, in record order across the kind's types
// (a bridge-layer also kills the bridge-layer's second type, a truck the
// truck's), whatever the records of other missions between them.
TEST_F(IntakeTest, KillsInOneMissionFallInRecordOrderAcrossTheTypesOfTheirKind)
{
    // Records 16 to 23: mission 9's, one of mission 7 among them.
    for (const auto& [mission, type] : std::vector<std::pair<int, int>>{
             {9, 70}, {7, 60}, {9, 60}, {9, 70}, {9, 63}, {9, 49}, {9, 49}, {9, 60}})
        record(mission, type);
    auto kills = [](const char* target, int n) {
        std::vector<std::string> lines{TIME, LATE};
        for (int i = 0; i < n; ++i)
            lines = lines + kill_of("#9", target, "DEAD");
        return lines;
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<int> dead;
    };
    const Case cases[] = {
        {"one bridge-layer: the mission's first record of the kind, a 70", kills("MOBRIDGE", 1), {16}},
        {"two: then the first 60, past mission 7's", kills("MOBRIDGE", 2), {16, 18}},
        {"four: every 60 and 70 of the mission in order", kills("MOBRIDGE", 4), {16, 18, 19, 23}},
        {"five: one more finds none", kills("MOBRIDGE", 5), {16, 18, 19, 23}},
        {"three trucks: the 63 first, then the 49s", kills("BEDFORD", 3), {20, 21, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        revive();
        reset_results_intake();
        summary(c.lines);
        read_results_file();
        EXPECT_EQ(statuses(), alive_but(c.dead));
    }
}

TEST_F(IntakeTest, SuccessRateIsStoredOnceInSinglePrecisionAndNeverFromNoTargets)
{
    auto targets = [](int dead, int missed) {
        std::vector<std::string> lines{TIME, LATE};
        for (int i = 0; i < dead; ++i)
            lines = lines + kill_of("7", "SU27", "DEAD");
        for (int i = 0; i < missed; ++i)
            lines = lines + kill_of("7", "SU27", "MISSED") + std::vector<std::string>{"TARGET MISSION -1"};
        return lines;
    };
    // Nine of ten: 0.9 in single precision is not above 0.9.
    summary(targets(9, 1));
    EXPECT_EQ(read_results_file(), 0);
    reset_results_intake();
    revive();
    summary(targets(10, 1));
    EXPECT_EQ(read_results_file(), 1);
    // The rate of the run stays: a later summary of one miss still succeeds.
    revive();
    summary(targets(0, 1));
    EXPECT_EQ(read_results_file(), 1);

    // No target at all: 0, and nothing stored for the run.
    reset_results_intake();
    revive();
    summary({TIME, LATE});
    EXPECT_EQ(read_results_file(), 0);
    summary(targets(1, 0));
    EXPECT_EQ(read_results_file(), 1);
}

TEST_F(IntakeTest, CollisionTimesAndTheFallbackToTheBattleResults)
{
    // The later of two lines at the latest hour wins, even with a smaller
    // minute; word 7 stands in when word 6 reads 0.
    summary({"COLLISION TIME AT DAY 4 HOUR 15 MIN 50", TIME, "COLLISION TIME AT DAY 4 HOUR 14 MIN 59",
             "COLLISION TIME AT DAY 4 0 15 MIN 40", "COLLISION TIME AT DAY 4 HOUR 15 MIN 20"});
    read_results_file();
    EXPECT_EQ(last_collision_time().hour, 15);
    EXPECT_EQ(last_collision_time().minute, 20);

    // At clock hour 0 the period is 16:00 to 24:00: a sortie that stops at
    // 20:10 leaves the rest to the battle results of that period, from
    // 20:10 on.
    reset_results_intake();
    world_status_conf[0] = 4;
    world_status_conf[1] = 0;
    Sit->mobs[0]->type = 49;
    Sit->mobs[1]->type = 49;
    write_bytes("RESULTS.DAT", results_file(2, 3, 16, {kill(7, 49, 1, 20, 9), kill(7, 49, 1, 20, 10)}));
    summary({"Campaign Time is Day 4 at 16:00:00", "COLLISION TIME AT DAY 4 HOUR 20 MIN 10"});
    EXPECT_EQ(read_results_file(), 1);
    EXPECT_EQ(statuses(), alive_but({0}));

    // A summary that reaches 23:00 is read alone.
    revive();
    reset_results_intake();
    summary({"Campaign Time is Day 4 at 16:00:00", "COLLISION TIME AT DAY 4 HOUR 23 MIN 0"});
    EXPECT_EQ(read_results_file(), 0);
    EXPECT_EQ(statuses(), alive_but({}));
}

TEST_F(IntakeTest, AHugeCollisionHourIsCountedWithoutOverflow)
{
    // The largest hour a number holds: the summary reaches far past the
    // period's end and is read alone, without the battle results.
    summary({TIME, "COLLISION TIME AT DAY 4 HOUR 2147483647 MIN 59"});
    EXPECT_EQ(read_results_file(), 0);
    EXPECT_EQ(last_collision_time().hour, 2147483647);
    EXPECT_EQ(statuses(), alive_but({}));
}

TEST_F(IntakeTest, NoSummaryAndTypeNamesByTableOrder)
{
    EXPECT_EQ(read_results_file(), 0);
    EXPECT_EQ(get_mobile_type("harrier gr7 two"), 13);
    EXPECT_EQ(get_mobile_type("TORNADO IDS"), 18);
    EXPECT_EQ(get_mobile_type("F18 and SU35"), 9);
    EXPECT_EQ(get_mobile_type("IL78M"), 22);  // "IL76" is not in it
    EXPECT_EQ(get_mobile_type("PATRIOT LAUNCHER SA 6"), 54);
    EXPECT_EQ(get_mobile_type("LAUNCHER SA 6"), -1);
    const WPT_TIME_TYPE t = deciph_time("08:30");
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 0);
}

// Every simulator type name, alone on a target line, names its unit type.
TEST_F(IntakeTest, EveryTypeNameNamesItsUnitType)
{
    const std::pair<const char*, int> names[] = {
        {"F18", 9}, {"SU35", 33}, {"F22", 10}, {"KORVAN", 5}, {"IL76", 21}, {"IL78M", 22}, {"HARRIER GR7", 13},
        {"SU34", 32}, {"SA 6", 69}, {"SA 11", 68}, {"TORNADO IDS", 18}, {"PATRIOT", 54}, {"M163", 53},
        {"RAPIER", 55}, {"TYPE 42", 38}, {"A10", 0}, {"C17", 1}, {"CHINOOK", 2}, {"COBRA", 3}, {"E767", 4},
        {"F14", 6}, {"F15", 7}, {"F16", 8}, {"F111", 11}, {"F117", 12}, {"HERCULES", 14}, {"J767", 15},
        {"JAS39", 16}, {"R767", 17}, {"TORNADO", 18}, {"HARRIER", 19}, {"A50", 20}, {"MI24", 23}, {"MI26", 24},
        {"MIG21", 25}, {"MIG27", 26}, {"MIG29", 27}, {"MIG31", 28}, {"SU25", 29}, {"SU27", 30}, {"SU33", 31},
        {"TU16", 34}, {"TU26", 35}, {"SUPPLY", 36}, {"OIL", 37}, {"LEANDER", 39}, {"NIMITZ", 40}, {"INVINCIBLE", 41},
        {"VANGUARD", 42}, {"UDALOY", 43}, {"KIROV", 44}, {"SLAVA", 45}, {"NEUTRASHIMY", 46}, {"KUZNETSOV", 47},
        {"AKULA", 48}, {"M198", 50}, {"M110", 51}, {"ROLAND", 52}, {"MLRS", 56}, {"WARRIOR", 57}, {"CHALENGER", 58},
        {"S723", 59}, {"S373", 61}, {"ZSU", 62}, {"D_30", 64}, {"BMP", 65}, {"M1973", 66}, {"RM70", 67}, {"T80", 71},
        {"MOBRIDGE", 60}, {"BEDFORD", 49},
    };
    for (const auto& [text, type] : names)
        EXPECT_EQ(get_mobile_type((std::string("TARGET: ") + text).c_str()), type) << text;
}

TEST_F(IntakeTest, NamedDeadUnitsKillTheirOwnRecordsOnly)
{
    auto name = [](SIT_MOBILE_TYPE* r, const char* n) { std::snprintf(r->name, sizeof r->name, "%s", n); };
    name(Sit->mobs[4].get(), "\"VARNK010\"");
    name(Sit->mobs[5].get(), "\"VARNK0101\"");
    name(Sit->mobs[6].get(), "");
    Target_Site* here = site(SITE_TOWN, 0, 10, 11);
    FULL_MOBILE_TYPE* dead = unit_of(30, 0, here, UNIT_DEAD);
    std::snprintf(dead->pilot.name, sizeof dead->pilot.name, "VARNK0101");
    FULL_MOBILE_TYPE* nameless = unit_of(30, 0, here, UNIT_DEAD);
    nameless->pilot.name[0] = '\0';
    FULL_MOBILE_TYPE* alive = unit_of(30, 0, here);
    std::snprintf(alive->pilot.name, sizeof alive->pilot.name, "\"VARNK010\"");
    // Ships are named up to the last ship type; a truck's record, from the
    // first ground type on, is never found by name.
    record(7, FIRST_GROUND_TYPE - 1);
    record(7, FIRST_GROUND_TYPE);
    for (int i : {16, 17}) {
        name(Sit->mobs[static_cast<size_t>(i)].get(), ("\"VARNK" + std::to_string(i) + "\"").c_str());
        FULL_MOBILE_TYPE* sunk = unit_of(36, 0, here, UNIT_DEAD);
        std::snprintf(sunk->pilot.name, sizeof sunk->pilot.name, "VARNK%d", i);
    }
    EXPECT_EQ(update_named_mobs_fr_cg_file(), 1);
    EXPECT_EQ(statuses(), alive_but({5, 16}));
    Sit = nullptr;
    EXPECT_EQ(update_named_mobs_fr_cg_file(), 0);
    Sit = sit_.get();
}

TEST_F(IntakeTest, NoCapOnTheDeadUnitsCollectedByName)
{
    // Dead aircraft and ships are collected in list order; the one that
    // names a record is the 1,500th of them and still kills it.
    auto collected = [] {
        int n = 0;
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
            n += u->medium != MEDIUM_GROUND && u->status == UNIT_DEAD ? 1 : 0;
        }
        return n;
    };
    std::snprintf(Sit->mobs[4]->name, sizeof Sit->mobs[4]->name, "\"VARNK0101\"");
    Target_Site* here = site(SITE_TOWN, 0, 10, 11);
    const int before = collected();
    for (int i = before; i < 1499; ++i) {
        FULL_MOBILE_TYPE* other = unit_of(30, 0, here, UNIT_DEAD);
        std::snprintf(other->pilot.name, sizeof other->pilot.name, "D%d", i);
    }
    FULL_MOBILE_TYPE* dead = unit_of(30, 0, here, UNIT_DEAD);
    std::snprintf(dead->pilot.name, sizeof dead->pilot.name, "VARNK0101");
    ASSERT_EQ(collected(), 1500);
    EXPECT_EQ(update_named_mobs_fr_cg_file(), 1);
    EXPECT_EQ(statuses(), alive_but({4}));
    EXPECT_EQ(Sit->mobs[4]->strength, 0);
}

TEST_F(IntakeTest, NamedDeadUnitsSkipGroundRecordsFromTheTruckTypeOn)
{
    // A truck record (the first ground type) and an Akula record (the last
    // ship type) share a dead ship's name: only the ship record is killed,
    // though the truck record comes first.
    record(7, FIRST_GROUND_TYPE);
    record(7, FIRST_GROUND_TYPE - 1);
    const int truck = Sit->mob_qty - 2;
    const int ship = Sit->mob_qty - 1;
    std::snprintf(Sit->mobs[truck]->name, sizeof Sit->mobs[truck]->name, "\"VARNK0300\"");
    std::snprintf(Sit->mobs[ship]->name, sizeof Sit->mobs[ship]->name, "\"VARNK0300\"");
    FULL_MOBILE_TYPE* dead = unit_of(FIRST_GROUND_TYPE - 1, 0, site(SITE_PORT, 0, 10, 11), UNIT_DEAD);
    std::snprintf(dead->pilot.name, sizeof dead->pilot.name, "VARNK0300");
    EXPECT_EQ(update_named_mobs_fr_cg_file(), 1);
    EXPECT_EQ(statuses(), alive_but({ship}));
    EXPECT_EQ(Sit->mobs[truck]->strength, 100);
    EXPECT_EQ(Sit->mobs[ship]->strength, 0);
}

}  // namespace
