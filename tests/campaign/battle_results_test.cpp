#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "campaign/battle_results.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "campaign_fixture.h"
#include "files/campaign_file.h"

namespace {

Ev hit(int serial, int index)
{
    Ev e;
    e.number = serial;
    e.index = index;
    e.medium = EVENT_STRUCTURE;
    e.result = EVENT_RELEASE;
    return e;
}

// The campaign saved at day 3, 8:00 and its situation read back from disk;
// the clock then stands at the next turn, 16:00.
class ResultsReaderTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        build_campaign();
        std::snprintf(Mobile[Num_Mobiles - 4]->pilot.name, 18, "\"FREE\"");
        ASSERT_EQ(save_situation("CAMPAIGN.SIT", 0), 1);
        sit_ = std::make_unique<situation>();
        Sit = sit_.get();
        ASSERT_EQ(read_situation(0), 1);
        world_status_conf[1] = 16;
    }

    int read(const std::vector<Ev>& events, bool ground_only = false, bool collect = true)
    {
        write_bytes("RESULTS.DAT", results_file(static_cast<int>(events.size()), 3, 8, events));
        return read_selfgen_results_file(16 * 3600L, ground_only, collect);
    }

    // Statuses of the situation's records of a mission.
    std::vector<int> statuses(int mission) const
    {
        std::vector<int> out;
        for (int i = 0; i < Sit->mob_qty; ++i)
            if (Sit->mobs[i]->mission == mission)
                out.push_back(Sit->mobs[i]->status);
        return out;
    }

    std::unique_ptr<situation> sit_;
};

TEST_F(ResultsReaderTest, OnlyThePeriodJustEndedCountsOlderLogsAreDeleted)
{
    struct Case {
        int file_day, file_hour, day, hour;
        int result;
        bool kept;
    };
    const Case cases[] = {
        {3, 16, 4, 0, 1, true},   // 16 + 8 = 24 is hour 0 of the next day
        {3, 16, 2, 0, 0, true},   // a later day: refused, left in place
        {3, 8, 3, 8, 0, true},    // the same turn reloaded: kept for the next
        {3, 8, 3, 0, 0, true},    // the clock set back: kept
        {3, 8, 3, 16, 1, true},
        {3, 8, 3, 23, 0, false},  // 15 hours old: another period
        {2, 8, 3, 16, 0, false},  // an earlier day with the matching hour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file_day) + "/" + std::to_string(c.file_hour) + " at " +
                     std::to_string(c.day) + "/" + std::to_string(c.hour));
        write_bytes("results.dat", results_file(0, c.file_day, c.file_hour, {}));
        world_status_conf[0] = c.day;
        world_status_conf[1] = c.hour;
        EXPECT_EQ(read_selfgen_results_file(0, false, true), c.result);
        EXPECT_EQ(std::filesystem::exists("results.dat"), c.kept);
    }
    std::filesystem::remove("results.dat");
    EXPECT_EQ(read_selfgen_results_file(0, false, true), 0);
}

TEST_F(ResultsReaderTest, KillsMarkTheSituationRecordsAndFreeNamesakes)
{
    // A free aircraft of a killed record's name (quotes aside) dies; one
    // whose name merely lies within it, or has none, does not.
    FULL_MOBILE_TYPE* namesake = unit_of(14, 0, airfield);
    std::snprintf(namesake->pilot.name, 18, "U0");
    FULL_MOBILE_TYPE* part = unit_of(14, 0, airfield);
    std::snprintf(part->pilot.name, 18, "\"U\"");
    FULL_MOBILE_TYPE* nameless = unit_of(14, 0, airfield);
    nameless->pilot.name[0] = '\0';
    EXPECT_EQ(read({kill(0, 14, 0), kill(0, 14, 0), kill(4, 49, 1, 15, 59), kill(4, 49, 1, 16, 0)}), 1);
    // Two kills of one mission and type hit two different records.
    EXPECT_EQ(statuses(0), (std::vector<int>{UNIT_DEAD, UNIT_DEAD, UNIT_OK, UNIT_OK}));
    EXPECT_EQ(Sit->mobs[0]->strength, 0);
    // A minute before the start time is too early; the start itself counts.
    EXPECT_EQ(statuses(4), (std::vector<int>{UNIT_DEAD, UNIT_OK, UNIT_OK}));
    EXPECT_EQ(namesake->status, UNIT_DEAD);
    EXPECT_EQ(namesake->strength, 0);
    EXPECT_EQ(part->status, UNIT_OK);
    EXPECT_EQ(nameless->status, UNIT_OK);
    EXPECT_EQ(Mobile[Num_Mobiles - 7]->status, UNIT_OK);  // "FREE"
}

TEST_F(ResultsReaderTest, NoCapOnTheFreeUnitsGatheredForNamesakes)
{
    // Free aircraft and ships in service are gathered in list order; the
    // namesake of a killed record is the 1,500th of them and still dies.
    auto gathered = [] {
        int n = 0;
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
            n += u->medium != MEDIUM_GROUND && u->mission == -1 && u->status == UNIT_OK ? 1 : 0;
        }
        return n;
    };
    const int before = gathered();
    ASSERT_LT(before, 1499);
    for (int i = before; i < 1499; ++i)
        std::snprintf(unit_of(14, 0, airfield)->pilot.name, 18, "F%d", i);
    FULL_MOBILE_TYPE* namesake = unit_of(14, 0, airfield);
    std::snprintf(namesake->pilot.name, 18, "U0");
    ASSERT_EQ(gathered(), 1500);
    EXPECT_EQ(read({kill(0, 14, 0)}), 1);
    EXPECT_EQ(namesake->status, UNIT_DEAD);
    EXPECT_EQ(namesake->strength, 0);
}

TEST_F(ResultsReaderTest, GroundOnlySkipsAircraftShipsAndStructures)
{
    FULL_MOBILE_TYPE* namesake = unit_of(14, 0, airfield);
    std::snprintf(namesake->pilot.name, 18, "U0");
    EXPECT_EQ(read({kill(0, 14, 0), kill(3, 36, 2), hit(town->serial, 0), kill(4, 49, 1)}, true), 1);
    EXPECT_EQ(statuses(0), (std::vector<int>{UNIT_OK, UNIT_OK, UNIT_OK, UNIT_OK}));
    EXPECT_EQ(statuses(3), (std::vector<int>{UNIT_OK}));
    EXPECT_EQ(statuses(4), (std::vector<int>{UNIT_DEAD, UNIT_OK, UNIT_OK}));
    EXPECT_EQ(town->strengths[0], 70);
    EXPECT_EQ(namesake->status, UNIT_OK);
}

TEST_F(ResultsReaderTest, VehicleKindsMatchInOneDirection)
{
    for (int i = 0; i < Sit->mob_qty; ++i)
        if (Sit->mobs[i]->mission == 4)
            Sit->mobs[i]->type = 63;
    Sit->mobs[Num_Mobiles - 1]->mission = 7;  // the marker stands in for a record of type 49
    Sit->mobs[Num_Mobiles - 1]->type = 49;
    Sit->mobs[Num_Mobiles - 1]->status = UNIT_OK;
    EXPECT_EQ(read({kill(4, 49, 1), kill(7, 63, 1)}), 1);
    EXPECT_EQ(statuses(4), (std::vector<int>{UNIT_DEAD, UNIT_OK, UNIT_OK}));
    EXPECT_EQ(statuses(7), (std::vector<int>{UNIT_OK}));
}

TEST_F(ResultsReaderTest, StructureEventsFindTheSiteBySerialAndCheckTheIndex)
{
    EXPECT_EQ(read({hit(town->serial, 1), hit(airfield->serial, 2), hit(airfield->serial, -1),
                    hit(static_cast<int16_t>(town->serial + 100), 0)}),
              1);
    EXPECT_EQ(town->strengths[1], 0);
    EXPECT_EQ(town->status, 2);
    EXPECT_EQ(airfield->strengths[0], 100);
    EXPECT_EQ(airfield->strengths[1], 40);
    EXPECT_EQ(airfield->status, 0);
}

TEST_F(ResultsReaderTest, AStructureHitStaysInTheNextCampaignFile)
{
    // A town written whole ("ALL") before the hit is written with its
    // strengths ("CV") after it, the one hit at 0.
    town->status = 1;
    town->strengths[0] = 100;
    EXPECT_EQ(read({hit(town->serial, 0)}), 1);
    EXPECT_EQ(town->status, 2);
    Num_Target_Areas = other_tgt_qty + airbase_qty + port_qty;
    ASSERT_EQ(save_campaign_file("NEXT.CG"), 1);
    const std::string text = read_text_file("NEXT.CG");
    const size_t at = text.find("Oulu ");
    ASSERT_NE(at, std::string::npos);
    const size_t eol = text.find('\n', at);
    EXPECT_NE(text.substr(at, eol - at).find(" CV"), std::string::npos) << text.substr(at, eol - at);
    std::istringstream strengths(text.substr(eol + 1, text.find('\n', eol + 1) - eol - 1));
    int first = -1, second = -1;
    strengths >> first >> second;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(ResultsReaderTest, DamagedFilesStopAtTheirEnd)
{
    const std::vector<unsigned char> two = results_file(2, 3, 8, {kill(0, 14, 0), kill(0, 14, 0)});
    // Shorter than the head: nothing to judge.
    write_bytes("RESULTS.DAT", std::vector<unsigned char>(two.begin(), two.begin() + 20));
    EXPECT_EQ(read_selfgen_results_file(0, false, false), 0);
    // A count larger than the records: the whole records there are applied.
    std::vector<unsigned char> cut(two.begin(), two.end() - 10);
    put_i32(cut.data(), 149);
    write_bytes("RESULTS.DAT", cut);
    EXPECT_EQ(read_selfgen_results_file(0, false, false), 1);
    EXPECT_EQ(statuses(0), (std::vector<int>{UNIT_DEAD, UNIT_OK, UNIT_OK, UNIT_OK}));
    // A negative count applies nothing.
    std::vector<unsigned char> negative = two;
    put_i32(negative.data(), -3);
    write_bytes("RESULTS.DAT", negative);
    EXPECT_EQ(read_selfgen_results_file(0, false, false), 1);
    EXPECT_EQ(statuses(0), (std::vector<int>{UNIT_DEAD, UNIT_OK, UNIT_OK, UNIT_OK}));
    // Without a situation nothing is applied.
    Sit = nullptr;
    write_bytes("RESULTS.DAT", two);
    EXPECT_EQ(read_selfgen_results_file(0, false, false), 1);
    EXPECT_EQ(sit_->mobs[1]->status, UNIT_OK);
}

}  // namespace
