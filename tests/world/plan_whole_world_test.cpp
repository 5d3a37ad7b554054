// The plan as a whole on the sample world's campaign, played on by the
// sortie stand-in: after every mission type of each wizard, for NATO and the
// Russians, at the clock hours 08:00, 16:00 and 00:00, the plan check finds
// every rule kept (staging waypoints, units, route times, reservations,
// their spacing, nothing held for ended missions).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "files/compression.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/mission_rows.h"
#include "shell/save_sequence.h"
#include "kit/msgbox.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/timeslots.h"
#include "planning/add_flights.h"
#include "planning/air_wizard.h"
#include "planning/flight_edit.h"
#include "planning/ground_wizard.h"
#include "planning/map_picker.h"
#include "planning/route_edit.h"
#include "planning/sea_wizard.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "support/plan_check.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/window_fixture.h"

namespace plan_whole_world {
namespace {

constexpr unsigned char PW_ENTER = 13, PW_DOWN = 80;

class PlanWholeOnWorld : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const std::filesystem::path& world = shell_test::shared_sample_world();
        ASSERT_TRUE(std::filesystem::exists(world));
        std::filesystem::copy(world, ".",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        plan_test::fill_builtin_tables();
        box_record = &boxes;
        set_file_ui_hook([this](const std::vector<std::string>& lines) { messages.push_back(lines); });
        set_file_question_hook([this](const std::vector<std::string>& lines) {
            messages.push_back(lines);
            return 1;
        });
        hb.set_exhausted_handler([this](const std::string& why) {
            std::string last;
            for (const shown_box& b : boxes) {
                last += "\n" + b.title;
                for (const std::string& l : b.lines)
                    last += " / " + l;
            }
            throw plat::headless::ScriptExhausted(why + "; boxes: " + last);
        });
    }
    void TearDown() override
    {
        box_record = nullptr;
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
        clear_plan();
        map_picker::forget_water_mask();
        WindowTest::TearDown();
    }
    // The campaign a new one starts from, read afresh.
    void load_new_campaign()
    {
        clear_plan();
        map_picker::forget_water_mask();
        Global_Veskaro = 1;
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        load();
    }
    // The campaign of the folder loaded (its turn run), as the program
    // loads it.
    void load()
    {
        clear_plan();
        map_picker::forget_water_mask();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
    }
    // The plan saved, a period flown by the sortie stand-in, and the
    // campaign loaded again.
    void turn()
    {
        ASSERT_GE(save_files(0), 1);
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
        load();
    }
    // The campaign moved to campaign day `day`, its hours kept: every
    // reservation's day (a signed byte, as the files keep it) and every
    // mission's day of making moved by as many days as the clock.
    static void move_to_day(int day)
    {
        const int by = day - world_status_conf[0];
        world_status_conf[0] = day;
        for (base* const* table : {Airbase, Port})
            for (int b = 0; b < (table == Airbase ? airbase_qty : port_qty); ++b)
                for (int i = 0; table[b] != nullptr && i < table[b]->tslot_qty; ++i)
                    table[b]->tslots[i]->day = static_cast<int8_t>(table[b]->tslots[i]->day + by);
        for (dblink* d = mis_start; d != nullptr; d = d->next)
            static_cast<mission*>(d)->created_at[0] += by;
    }
    // A new campaign played on `periods` periods: at the clock 08:00 of
    // day 0, 16:00, or 00:00 of day 1.
    void campaign_at(int periods)
    {
        load_new_campaign();
        for (int i = 0; i < periods; ++i)
            turn();
    }
    void choose(int downs)
    {
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < downs; ++i)
            hb.key(0, PW_DOWN);
        hb.key(PW_ENTER, 0);
    }
    // A wizard run: the side and the type chosen, every later box answered
    // with Enter. Its result.
    int wizard(int (*run)(), int side, int type)
    {
        boxes.clear();
        choose(side);
        choose(type);
        for (int i = 0; i < 10; ++i)
            hb.wait_for(plat::kEventBox).key(PW_ENTER, 0);
        const int made = run();
        hb.clear_script();
        return made;
    }
    // A wizard's mission type for a side on the campaign as saved, the plan
    // checked after it: its new members stand at their starts.
    void wizard_case(int (*run)(), int side, int type, const std::string& label)
    {
        load();
        const std::string what = label + " of side " + std::to_string(side) + " at day " +
                                 std::to_string(world_status_conf[0]) + " " + std::to_string(world_status_conf[1]) +
                                 ":00";
        const plan_check::member_set before = plan_check::members_now();
        EXPECT_EQ(wizard(run, side, type), 1) << what << ": " << last_box();
        expect_whole(before, what);
    }
    std::string last_box() const
    {
        if (boxes.empty())
            return "no box";
        std::string s = boxes.back().title;
        for (const std::string& l : boxes.back().lines)
            s += " / " + l;
        return s;
    }
    // The plan checked whole after `what`, the members not in `before` new;
    // only the faults that were not there at the last check are told, so
    // that each is told after the change that made it.
    void expect_whole(const plan_check::member_set& before, const std::string& what)
    {
        const std::vector<std::string> faults = plan_check::plan_faults(&before);
        std::vector<std::string> fresh;
        for (const std::string& f : faults)
            if (std::find(told.begin(), told.end(), f) == told.end())
                fresh.push_back(f);
        told = faults;
        EXPECT_TRUE(fresh.empty()) << what << ":\n" << plan_check::faults_text(fresh);
    }

    std::vector<shown_box> boxes;
    std::vector<std::vector<std::string>> messages;
    std::vector<std::string> told;  // the faults of the last check
};

// The wizards at the clock of a campaign played on 0, 1 or 2 periods
// (08:00, 16:00, 00:00), after the turn the last load ran: each mission type
// of each side on the campaign as saved at that clock, loaded afresh for
// each, so that every type finds the units the campaign has.
// A clock of the campaign: the periods played from a new campaign, and the
// day the campaign is then moved to (-1: kept).
struct pw_clock {
    int periods, day;
};

void PrintTo(const pw_clock& c, std::ostream* os)
{
    *os << c.periods << " periods, day " << c.day;
}

class PlanWholeAtClock : public PlanWholeOnWorld, public ::testing::WithParamInterface<pw_clock> {
protected:
    void SetUp() override
    {
        PlanWholeOnWorld::SetUp();
        campaign_at(GetParam().periods);
        expect_whole(plan_check::members_now(), "the campaign as loaded at its clock");
        if (GetParam().day >= 0) {
            move_to_day(GetParam().day);
            expect_whole(plan_check::members_now(), "the campaign moved to day " + std::to_string(GetParam().day));
            ASSERT_GE(save_files(0), 1);
            load();
            expect_whole(plan_check::members_now(), "the campaign moved to day " + std::to_string(GetParam().day) +
                                                        ", saved and loaded again");
        }
        ASSERT_GE(save_files(0), 1);
        for (const char* f : campaign_files)
            if (std::filesystem::exists(f))
                saved[f] = read_bytes(f);
    }
    // The campaign as saved at the clock, loaded afresh.
    void fresh_load()
    {
        for (const char* f : campaign_files) {
            std::filesystem::remove(f);
            if (saved.count(f) != 0)
                write_bytes(f, saved[f]);
        }
        load();
        told.clear();
    }

    static constexpr const char* campaign_files[] = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                                     "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};
    std::map<std::string, std::vector<uint8_t>> saved;

    void edits(const std::set<std::string>& names);
    void every_air_type(int side);
};

// The cases of air missions, which have a table of clocks of their own.
class PlanWholeAirAtClock : public PlanWholeAtClock {};

// Each type of the air wizard for a side, twice in a row from the same
// base at the same asked time: the second mission, when there are aircraft
// for it, is kept apart from the first at every base.
void PlanWholeAtClock::every_air_type(int side)
{
    int counts[NUM_MISTYPES] = {};
    count_available(side, counts);
    const std::vector<offered_type> types = offered_types(side, counts);
    EXPECT_FALSE(types.empty());
    for (size_t t = 0; t < types.size(); ++t) {
        wizard_case(add_miss_air, side, static_cast<int>(t), types[t].label);
        const plan_check::member_set before = plan_check::members_now();
        wizard(add_miss_air, side, static_cast<int>(t));
        expect_whole(before, std::string(types[t].label) + " of side " + std::to_string(side) + " again");
    }
}

TEST_P(PlanWholeAirAtClock, AfterEveryAirMissionTypeOfNato)
{
    every_air_type(0);
}

TEST_P(PlanWholeAirAtClock, AfterEveryAirMissionTypeOfTheRussians)
{
    every_air_type(1);
}

TEST_P(PlanWholeAtClock, AfterEverySeaMissionType)
{
    const char* const labels[] = {"PATROL", "SEA SUPPLY", "AIR DEFENSE", "FERRY"};
    for (int side : {0, 1})
        for (int t = 0; t < 4; ++t)
            wizard_case(add_miss_sea, side, t, labels[t]);
}

TEST_P(PlanWholeAtClock, AfterEveryGroundMissionType)
{
    // The Russian land supply's escort and every combat sortie's followers
    // are made at every clock: the new mission holds them (`groups`, 0:
    // not counted), and the check finds each at its route's start.
    const struct {
        int side, type;
        const char* label;
        int groups;
    } cases[] = {
        {0, 0, "AIR DEFENSE PATROL", 0}, {0, 1, "LAND SUPPLY", 0},      {0, 2, "POINT AIR DEFENSE", 0},
        {0, 3, "RELOCATE UNITS", 0},     {0, 4, "COMBAT SORTIE", 3},    {1, 0, "AIR DEFENSE PATROL", 0},
        {1, 1, "LAND SUPPLY", 2},        {1, 2, "POINT AIR DEFENSE", 0}, {1, 3, "RELOCATE UNITS", 0},
        {1, 4, "COMBAT SORTIE", 3},
    };
    for (const auto& c : cases) {
        wizard_case(add_miss_grd, c.side, c.type, c.label);
        if (c.groups > 0 && Qty_Gr_Ms > 0) {
            EXPECT_EQ(ground_miss[Qty_Gr_Ms - 1]->count, c.groups) << c.label << " of side " << c.side;
        }
    }
}

// Each edit on members of every kind of mission the campaign holds at the
// clock, the plan checked after each; then the plan saved and loaded again
// and checked once more: the edits named, of the adds (Add Flight, Add Sea
// Group, Add Ground Group) and the edits of routes (the Time field, Add
// Wypt and Del Wypt, A/C Type).
void PlanWholeAtClock::edits(const std::set<std::string>& names)
{
    // The members edited: those of the first mission of each type of each
    // side in each table, and of its last, a sample of every kind the
    // campaign holds.
    const auto sample = [](auto* const* table, int qty) {
        std::vector<int> out;
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < qty; ++i)
            if (seen.insert({table[i]->mis_type, table[i]->allegiance}).second || i == qty - 1)
                out.push_back(i);
        return out;
    };
    const auto members = [&sample] {
        std::vector<flight*> flights;
        std::vector<group*> groups;
        for (int i : sample(plane_miss, Qty_Pl_Ms))
            for (int j = 0; j < plane_miss[i]->count; ++j)
                flights.push_back(plane_miss[i]->flights[j]);
        for (int i : sample(ship_miss, Qty_Sh_Ms))
            for (int j = 0; j < ship_miss[i]->count; ++j)
                groups.push_back(ship_miss[i]->groups[j]);
        for (int i : sample(ground_miss, Qty_Gr_Ms))
            for (int j = 0; j < ground_miss[i]->count; ++j)
                groups.push_back(ground_miss[i]->groups[j]);
        return std::make_pair(flights, groups);
    };
    const auto name = [](const mission* m, int index) {
        return "mission " + std::to_string(m->number) + " (type " + std::to_string(m->mis_type) + ") member " +
               std::to_string(index);
    };
    const long clock = campaign_clock_seconds();
    // A flight the user may still re-time: not under way.
    const auto waiting = [clock](flight* f) {
        return f->wpt_count > 1 && f->launch_state == 0 && f->Get_waypoint_time_digital(0) >= clock;
    };
    const auto time_edits = [&](bool takeoff) {
        for (flight* f : members().first) {
            if (!waiting(f))
                continue;
            const int w = takeoff ? 0 : f->wpt_count - 1;
            const long t = f->Get_waypoint_time_digital(w);
            edit_waypoint_time(f, w, 13, [t] { return t + 5; }, [f, w] { mark_end_edit(f, w); });
            verify_tslots(f);
            expect_whole(plan_check::members_now(),
                         "Time +5 s of waypoint " + std::to_string(w) + " of " + name(f->mission, f->index));
        }
    };
    struct edit {
        const char* what;
        std::function<void()> apply;
    };
    const edit all[] = {
        // To the campaign's air missions, and to one of each type the air
        // wizard makes for NATO.
        {"Add Flight",
         [&] {
             int counts[NUM_MISTYPES] = {};
             count_available(0, counts);
             const size_t types = offered_types(0, counts).size();
             for (size_t t = 0; t < types; ++t)
                 wizard(add_miss_air, 0, static_cast<int>(t));
             told = plan_check::plan_faults(nullptr);
             for (int i : sample(plane_miss, Qty_Pl_Ms)) {
                 const plan_check::member_set before = plan_check::members_now();
                 GAM_Subscript = i;
                 add_air_flight();
                 expect_whole(before, "Add Flight to " + name(plane_miss[i], plane_miss[i]->count - 1));
             }
         }},
        {"Add Sea Group",
         [&] {
             for (int i : sample(ship_miss, Qty_Sh_Ms)) {
                 const plan_check::member_set before = plan_check::members_now();
                 GSM_Subscript = i;
                 add_sea_group();
                 expect_whole(before, "Add Sea Group to " + name(ship_miss[i], ship_miss[i]->count - 1));
             }
         }},
        {"Add Ground Group",
         [&] {
             for (int i : sample(ground_miss, Qty_Gr_Ms)) {
                 const plan_check::member_set before = plan_check::members_now();
                 GGM_Subscript = i;
                 add_grd_group();
                 expect_whole(before, "Add Ground Group to " + name(ground_miss[i], ground_miss[i]->count - 1));
             }
         }},
        // The Time field's up arrow once (5 seconds) on the take-off or on
        // the landing, re-reserved as the save re-reserves them.
        {"Time of the take-off", [&] { time_edits(true); }},
        {"Time of the landing", [&] { time_edits(false); }},
        {"Add Wypt and Del Wypt",
         [&] {
             const auto [flights, groups] = members();
             for (flight* f : flights) {
                 if (f->wpt_count < 2)
                     continue;
                 add_wpt(f, f->wpts[0], nullptr, nullptr);
                 expect_whole(plan_check::members_now(), "Add Wypt after waypoint 0 of " + name(f->mission, f->index));
                 del_wpt(f, f->wpts[1], nullptr, nullptr);
                 expect_whole(plan_check::members_now(), "Del Wypt 1 of " + name(f->mission, f->index));
             }
             for (group* g : groups) {
                 if (g->wpt_count < 2)
                     continue;
                 add_wpt(g, g->wpts[0], nullptr, nullptr);
                 expect_whole(plan_check::members_now(), "Add Wypt after waypoint 0 of " + name(g->mission, g->index));
                 del_wpt(g, g->wpts[1], nullptr, nullptr);
                 expect_whole(plan_check::members_now(), "Del Wypt 1 of " + name(g->mission, g->index));
             }
         }},
        {"A/C Type",
         [&] {
             for (flight* f : members().first) {
                 if (!waiting(f))
                     continue;
                 const aircraft_offer offer = aircraft_offers(f);
                 for (int k = 0; k < offer.offered_count; ++k)
                     if (offer.offered[k] != f->ac_type) {
                         change_flight_type(f, offer.offered[k]);
                         break;
                     }
                 expect_whole(plan_check::members_now(), "A/C Type of " + name(f->mission, f->index));
             }
         }},
    };
    for (const edit& e : all) {
        if (names.count(e.what) == 0)
            continue;
        SCOPED_TRACE(e.what);
        fresh_load();
        e.apply();
        ASSERT_GE(save_files(0), 1);
        expect_whole(plan_check::members_now(), std::string(e.what) + ", saved");
        load();
        expect_whole(plan_check::members_now(), std::string(e.what) + ", saved and loaded again");
    }
}

TEST_P(PlanWholeAtClock, AfterTheAdds)
{
    edits({"Add Sea Group", "Add Ground Group"});
}

TEST_P(PlanWholeAirAtClock, AfterAddFlight)
{
    edits({"Add Flight"});
}

TEST_P(PlanWholeAirAtClock, AfterTheTimeField)
{
    edits({"Time of the take-off", "Time of the landing"});
}

TEST_P(PlanWholeAtClock, AfterTheRouteEdits)
{
    edits({"Add Wypt and Del Wypt", "A/C Type"});
}

// Strt Wpt (Mission Details, in simulator-mission mode): on the world's
// sample simulator mission every sea and ground group is started on each
// waypoint of its route in turn, the plan checked after each; then the
// mission saved and read back, and checked again.
TEST_F(PlanWholeOnWorld, AfterStrtWptOnTheSampleMission)
{
    const auto read = [] {
        clear_plan();
        Global_Mode = 2;
        Global_Veskaro = 1;
        ASSERT_EQ(set_sites_for_sim_mode(0), 1);
        ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
        rebuild_mission_rows();
    };
    read();
    expect_whole(plan_check::members_now(), "the sample mission as read");
    std::vector<group*> groups;
    for (int i = 0; i < Qty_Sh_Ms; ++i)
        for (int j = 0; j < ship_miss[i]->count; ++j)
            groups.push_back(ship_miss[i]->groups[j]);
    for (int i = 0; i < Qty_Gr_Ms; ++i)
        for (int j = 0; j < ground_miss[i]->count; ++j)
            groups.push_back(ground_miss[i]->groups[j]);
    ASSERT_FALSE(groups.empty());
    for (group* g : groups)
        for (int k = g->wpt_count - 1; k >= 0; --k) {
            g->cur_wpt = k;
            note_change();
            expect_whole(plan_check::members_now(), "Strt Wpt " + std::to_string(k) + " of mission " +
                                                        std::to_string(g->Get_Mission_Number()) + " group " +
                                                        std::to_string(g->index));
        }
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file("STRTWPT.CFG"), 1);
    expect_whole(plan_check::members_now(), "Strt Wpt, saved");
    clear_plan();
    Global_Mode = 2;
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    ASSERT_EQ(read_mission_file("STRTWPT.CFG"), 1);
    expect_whole(plan_check::members_now(), "Strt Wpt, saved and read back");
}

std::string pw_clock_name(const ::testing::TestParamInfo<pw_clock>& info)
{
    return std::to_string(info.param.periods) + "_periods" +
           (info.param.day >= 0 ? "_day_" + std::to_string(info.param.day) : std::string());
}

const auto pw_periods = ::testing::Values(pw_clock{0, -1}, pw_clock{1, -1}, pw_clock{2, -1});
INSTANTIATE_TEST_SUITE_P(Periods, PlanWholeAtClock, pw_periods, pw_clock_name);
INSTANTIATE_TEST_SUITE_P(Periods, PlanWholeAirAtClock, pw_periods, pw_clock_name);
// Past campaign day 128, where a reservation's day (a signed byte) no
// longer counts up: day 127 at 16:00, whose landings after midnight fall on
// day 128, and day 129 at 00:00.
const auto pw_past_day_128 = ::testing::Values(pw_clock{1, 127}, pw_clock{2, 129});
INSTANTIATE_TEST_SUITE_P(PastDay128, PlanWholeAtClock, pw_past_day_128, pw_clock_name);
INSTANTIATE_TEST_SUITE_P(PastDay128, PlanWholeAirAtClock, pw_past_day_128, pw_clock_name);

}  // namespace
}  // namespace plan_whole_world
