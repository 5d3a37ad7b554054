// The world's seven scenarios as campaigns: each is expanded, loaded by the
// campaign load and saved by the save sequence; loaded again from what was
// saved and saved once more, every campaign file comes out byte for byte the
// same (the second load is a reload at the same clock: no new missions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "campaign/mission_advance.h"
#include "campaign/mission_builder.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "campaign/turn.h"
#include "files/campaign_file.h"
#include "files/compression.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/player_flight_file.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/picture_files.h"
#include "model/alleg_array.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/units.h"
#include "model/victory.h"
#include "planning/player_flight.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/random.h"
#include "platform/save_set.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "support/headless_test.h"
#include "support/journal_text.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// Whether a message box fits the screen as the box lays it out with the
// world's own fonts: at most 12 lines with its title, the widest (the title
// in the bold font, the body in the regular one) with the box's 40 columns
// of margin within 640.
bool passed_over_box_fits(const shown_box& b)
{
    const int library = fgi_open("dkova.dat");
    const int kept = imagehandle;
    imagehandle = library;
    const int bold = fontload("WINDOW.FGF", nullptr);
    const int regular = fontload("NORMAL.FGF", nullptr);
    imagehandle = kept;
    if (library != 0)
        fgi_close(library);
    const int before = fgf_select(bold);
    int widest = measure(b.title.c_str());
    fgf_select(regular);
    for (const std::string& l : b.lines)
        widest = std::max(widest, measure(l.c_str()));
    fgf_select(before);
    fgf_unload(bold);
    fgf_unload(regular);
    return bold != 0 && regular != 0 && widest > 0 && b.lines.size() + 1 <= 12 && widest + 40 <= 640;
}

// The line (from 1) at which text's character at pos stands.
int line_at(const std::string& text, size_t pos)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The words of the line that starts at pos.
std::vector<std::string> words_at(const std::string& text, size_t pos)
{
    const size_t end = text.find_first_of("\r\n", pos);
    std::vector<std::string> out;
    std::string w;
    for (char c : text.substr(pos, end - pos)) {
        if (c == ' ') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty())
        out.push_back(w);
    return out;
}

// The line that starts at pos with word i replaced.
std::string with_word(const std::string& text, size_t pos, size_t i, const std::string& word)
{
    std::vector<std::string> w = words_at(text, pos);
    w.at(i) = word;
    std::string line;
    for (const std::string& x : w)
        line += (line.empty() ? "" : " ") + x;
    const size_t end = text.find_first_of("\r\n", pos);
    return text.substr(0, pos) + line + text.substr(end);
}

class CampaignOnWorld : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        old = fs::current_path();
        dir = fs::temp_directory_path() / ("varnok_world_campaign_" + std::to_string(getpid()));
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
        fs::current_path(dir);
        plan_test::reset_plan();
        // The built-in aircraft and stores tables, which the program fills
        // at start: the turn's air missions need their ranges and speeds.
        plan_test::fill_builtin_tables();
        Global_Veskaro = 1;
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old);
        fs::remove_all(dir);
        HeadlessTest::TearDown();
    }

    // Loads the campaign of the directory and saves it; the four files.
    std::vector<std::string> load_and_save()
    {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1);
        EXPECT_EQ(Global_Mode, 1);
        EXPECT_GE(save_files(0), 1);
        std::vector<std::string> files;
        for (const char* f : {"MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT"})
            files.push_back(read_text_file(f));
        return files;
    }

    fs::path dir, old;
};

// The missions that carry on between periods, in mission order: the column,
// NATO's supply ships and convoy (both left before the clock) and airlift,
// Russia's supply ships, convoy and ferry flight. The NATO ships and convoy
// stand on their routes past their first waypoint. The computer's supply
// war of the first turn follows them: convoys, air supply, ferries and
// attacks on supply.
void expect_moving_missions(int scenario)
{
    std::vector<std::string> kinds;
    int under_way = 0;
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        const std::string kind = std::to_string(m->medium) + ":" + std::to_string(m->mis_type);
        if (kinds.size() >= 7) {
            static const std::set<std::string> generated = {"1:17", "0:17", "0:13", "0:1", "0:16", "0:23"};
            EXPECT_EQ(generated.count(kind), 1u) << scenario << " " << kind;
            continue;
        }
        kinds.push_back(kind);
        for (int j = 0; j < m->count; ++j) {
            const group* g = m->medium == MEDIUM_AIR ? nullptr : mission_group(m, j);
            if (g != nullptr && g->wpts[0] != nullptr && m->mis_type != 21 &&
                (g->pos.x != g->wpts[0]->x || g->pos.y != g->wpts[0]->y) && g->cur_wpt > 0)
                ++under_way;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"1:21", "2:5", "1:17", "0:17", "2:5", "1:17", "0:13"}))
        << scenario;
    EXPECT_EQ(under_way, 3) << scenario;  // two ships and the convoy
    EXPECT_GT(Total_Grd_Groups, 3) << scenario;
}

TEST_F(CampaignOnWorld, EveryScenarioLoadsAndSavesTheSameFilesAgain)
{
    for (int s = 0; s < 7; ++s) {
        const std::string digit = std::to_string(s);
        // Each scenario in a folder of its own: the situation saved for the
        // last one belongs to no save of this one, nor does its player's
        // flight.
        fs::remove("CAMPAIGN.SIT");
        fs::remove("DKOVAFLT.DAT");
        ASSERT_EQ(expand_files_together({{digit + "cdata.dat", "CAMPAIGN.CG"}, {digit + "mdata.dat", "MISSION.CFG"}}),
                  1);
        const std::vector<std::string> first = load_and_save();
        EXPECT_GT(Num_Mobiles, 500) << s;
        EXPECT_EQ(Num_Allegiances, 6) << s;
        expect_moving_missions(s);
        // The scenario's files name no player's flight: the first save gives
        // the role to a flight and names it, or says that none can be flown.
        ASSERT_EQ(plan_test::messages().size(), 1u) << s;
        const std::vector<std::string> told = plan_test::messages()[0];
        ASSERT_GE(told.size(), 2u);
        EXPECT_TRUE((told[0] == "Player's Flight Changed!" && told[1] == "No flight was the player's.") ||
                    told[0] == "No Player's Flight!")
            << s << ": " << told[0];
        plan_test::messages().clear();
        const std::vector<std::string> second = load_and_save();
        // The load keeps the flight the save named, and the save has nothing
        // to tell.
        EXPECT_TRUE(plan_test::messages().empty()) << s;
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i], second[i]) << "scenario " << s << " file " << i;
    }
}

// The nodes of one kind in list order: "NAME side held-by", with the
// site's name and the side that holds it now.
std::vector<std::string> nodes_of_kind(int kind)
{
    std::vector<std::string> out;
    for (dblink* d = vic_start; d != nullptr; d = d->next) {
        const auto* v = static_cast<const victory_c*>(d);
        if (v->site != nullptr && v->node_kind == kind)
            out.push_back(std::string(v->site->name) + " " + std::to_string(v->side) + " " +
                          std::to_string(v->site->allegiance));
    }
    return out;
}

// Every scenario, as a new campaign in the world's folder, reads NATO's
// goals on Russian sites; its first save adds Russia's goals on NATO sites
// and writes both lists.
TEST_F(CampaignOnWorld, EveryScenarioHasNatosGoalsAndItsFirstSaveAddsRussias)
{
    const std::string world_goals = read_text_file("KOVANODE.DAT");
    ASSERT_FALSE(world_goals.empty());
    const std::vector<std::string> nato = {"SEVERMORSK 0 1", "APATITY 0 1", "ALAKURTTI 0 1"};
    const std::vector<std::string> russia = {"KRISTIANSAND 1 0", "RYGGE 1 0", "BERGEN 1 0"};
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE("scenario " + std::to_string(s));
        const std::string digit = std::to_string(s);
        write_text_file("KOVANODE.DAT", world_goals);  // a fresh folder's
        ASSERT_EQ(expand_files_together({{digit + "cdata.dat", "CAMPAIGN.CG"}, {digit + "mdata.dat", "MISSION.CFG"}}),
                  1);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        EXPECT_EQ(nodes_of_kind(0), nato);
        EXPECT_TRUE(nodes_of_kind(1).empty());
        ASSERT_GE(save_files(0), 1);
        EXPECT_EQ(nodes_of_kind(0), nato);
        EXPECT_EQ(nodes_of_kind(1), russia);
        const std::string saved = read_text_file("KOVANODE.DAT");
        EXPECT_EQ(saved.rfind("VICTORY_NODES\r\nSEVERMORSK\r\nNATO\r\nAPATITY\r\nNATO\r\nALAKURTTI\r\nNATO\r\n"
                              "UNSPECIFIED\r\n",
                              0),
                  0u);
        EXPECT_NE(saved.find("DEFEAT_NODES\r\nKRISTIANSAND\r\nRUSSIAN\r\nRYGGE\r\nRUSSIAN\r\nBERGEN\r\nRUSSIAN\r\n"
                             "UNSPECIFIED\r\n"),
                  std::string::npos);
    }
}

TEST_F(CampaignOnWorld, ANewCampaignsMissionsCountFromItsClockAndTheirRoutes)
{
    // The clock of a campaign loaded before in the same run.
    world_status_conf[0] = 5;
    world_status_conf[1] = 16;
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(world_status_conf[0], 0);
    ASSERT_EQ(world_status_conf[1], 8);
    // The moving missions are made at the campaign's clock. The armoured
    // column, no moving mission, is not taken for one planned this hour: the
    // turn's supply adjustment leaves its airbase's supply as the new
    // campaign's supply set it.
    mission* ships = nullptr;
    mission* column = nullptr;
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (m->mis_type == 21) {
            column = m;
            continue;
        }
        EXPECT_EQ(m->created_at[0], 0) << m->number;
        EXPECT_EQ(m->created_at[1], 8) << m->number;
        if (m->medium == MEDIUM_SEA && m->allegiance == 0 && ships == nullptr)
            ships = m;
    }
    ASSERT_NE(column, nullptr);
    ASSERT_NE(mission_group(column, 0), nullptr);
    const FULL_MOBILE_TYPE* tank = mission_group(column, 0)->units[0];
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(tank->owning_site, nullptr);
    EXPECT_EQ(tank->owning_site->kind, 18);
    EXPECT_EQ(tank->owning_site->supply, std::min(3000, tank->owning_site->max_supply));
    // NATO's supply ships left at 04:15 and are under way: their hours are
    // their route's, from its first waypoint to its last (hour 174).
    ASSERT_NE(ships, nullptr);
    const group* lead = mission_group(ships, 0);
    ASSERT_NE(lead, nullptr);
    EXPECT_NE(lead->launch_state, 0);
    EXPECT_EQ(ships->start_hour, 4);
    EXPECT_EQ(ships->end_hour, lead->Get_waypoint_time_digital(lead->wpt_count - 1) / 3600);
    EXPECT_GT(ships->end_hour, 24);
}

// The hours of a mission's routes, member by member, waypoint by waypoint.
std::vector<int> route_hours(mission* m)
{
    std::vector<int> out;
    for (int j = 0; j < m->count; ++j) {
        if (m->medium == MEDIUM_AIR) {
            const flight* f = mission_flight(m, j);
            for (int k = 0; k < f->wpt_count; ++k)
                out.push_back(f->wpts[k]->hour);
        } else {
            const group* g = mission_group(m, j);
            for (int k = 0; k < g->wpt_count; ++k)
                out.push_back(g->wpts[k]->hour);
        }
    }
    return out;
}

// What names a mission across saves, whatever its number: its medium, side
// and type, and the places of its members' waypoints.
std::string mission_key(mission* m)
{
    std::string k = std::to_string(m->medium) + " " + std::to_string(m->allegiance) + " " + std::to_string(m->mis_type);
    for (int j = 0; j < m->count; ++j) {
        k += " |";
        FULL_WYPT_TYPE* const* w = m->medium == MEDIUM_AIR ? mission_flight(m, j)->wpts : mission_group(m, j)->wpts;
        const int n = m->medium == MEDIUM_AIR ? mission_flight(m, j)->wpt_count : mission_group(m, j)->wpt_count;
        for (int i = 0; i < n; ++i)
            k += " " + std::to_string(w[i]->x) + "," + std::to_string(w[i]->y);
    }
    return k;
}

// A sortie moved the clock from day 0, 8:00 to day 1, 0:00, and the
// situation the turn needs is missing or damaged: no turn advances the
// carried missions. Each keeps its start and end hour, and its routes count
// from the clock's day, now its own: every waypoint hour a day lower than
// saved, as the turn would have left them. (The load ends the column, whose
// route was over at 12:00 of day 0, and numbers the missions after it down:
// each carried mission is known by its route.)
TEST_F(CampaignOnWorld, WithoutAUsableSituationCarriedRoutesCountFromTheClocksDay)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        load_and_save();
        ASSERT_EQ(world_status_conf[0], 0);
        ASSERT_EQ(world_status_conf[1], 8);
        // Each carried mission: what names it, its start and end hour and
        // its route's hours a day lower. Two missions made on one road in one
        // turn are alike.
        using carried_view = std::tuple<std::string, int, int, std::vector<int>>;
        std::vector<carried_view> before;
        for (dblink* d = mis_start; d != nullptr; d = d->next)
            if (auto* m = static_cast<mission*>(d); keeps_moving(m->mis_type)) {
                std::vector<int> route = route_hours(m);
                for (int& h : route)
                    h -= 24;
                before.emplace_back(mission_key(m), m->start_hour, m->end_hour, route);
            }
        ASSERT_GT(before.size(), 5u);
        std::string cg = read_text_file("CAMPAIGN.CG");
        const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
        ASSERT_TRUE(std::regex_search(cg, clock));
        cg = std::regex_replace(cg, clock, "WORLD_STATUS 1 0 ", std::regex_constants::format_first_only);
        write_text_file("CAMPAIGN.CG", cg);
        if (damaged)
            write_text_file("CAMPAIGN.SIT", "damaged");
        else
            fs::remove("CAMPAIGN.SIT");

        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        ASSERT_EQ(world_status_conf[0], 1);
        ASSERT_EQ(continuing_cmpn, 1);
        std::vector<carried_view> after;
        for (dblink* d = mis_start; d != nullptr; d = d->next) {
            auto* m = static_cast<mission*>(d);
            // Passed over: a mission the load's turn made now (on the road of
            // one it ended).
            if (!keeps_moving(m->mis_type) || (m->created_at[0] == 1 && m->created_at[1] == 0))
                continue;
            EXPECT_EQ(m->created_at[0], 1) << m->number;
            // Dated at the clock's hour, 00:00, of the day before: not made
            // this hour, so the supply adjustment does not charge it again.
            EXPECT_EQ(m->created_at[1], -24) << m->number;
            after.emplace_back(mission_key(m), m->start_hour, m->end_hour, route_hours(m));
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_TRUE(after == before);
        plan_test::clear_test_plan();
    }
}

// The routes of a saved mission file, by what they are (each mission's
// medium, side and type, its members' types and their waypoints' places and
// actions), each with the times of its waypoints.
std::map<std::string, std::vector<std::string>> saved_routes(const std::string& cfg)
{
    std::map<std::string, std::vector<std::string>> out;
    std::string route, times;
    auto flush = [&] {
        if (!route.empty())
            out[route].push_back(times);
        route.clear();
        times.clear();
    };
    for (size_t at = 0; at < cfg.size(); at = cfg.find('\n', at) + 1) {
        const std::vector<std::string> w = words_at(cfg, at);
        if (w.empty())
            continue;
        if (w[0] == "MISSION" && w.size() > 3) {
            flush();
            route = w[1] + " " + w[2] + " " + w[3];
        } else if ((w[0] == "FLIGHT" || w[0] == "GROUP") && w.size() > 2 && !route.empty()) {
            route += " | " + w[1] + " " + w[2];
        } else if (w[0] == "WAYPOINT" && w.size() > 10 && !route.empty()) {
            route += " " + w[2] + "," + w[3] + "," + w[7];
            times += w[8] + ":" + w[9] + ":" + w[10] + " ";
        }
        if (cfg.find('\n', at) == std::string::npos)
            break;
    }
    flush();
    return out;
}

// A sortie over midnight, and no situation to continue from: the mission
// file saved after the load holds every carried route with the hours that
// a turn continued from the situation gives it, counted from the clock's
// day as the situation saved beside it is.
TEST_F(CampaignOnWorld, ASortieOverMidnightSavesTheCarriedRoutesAlikeWithOrWithoutTheSituation)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    const auto before = saved_routes(read_text_file("MISSION.CFG"));
    ASSERT_GT(before.size(), 20u);
    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    write_text_file("CAMPAIGN.CG",
                    std::regex_replace(cg, clock, "WORLD_STATUS 1 0 ", std::regex_constants::format_first_only));
    const std::vector<std::string> names = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                            "RESULTS.DAT",  "KOVANODE.DAT", "DKOVAFLT.DAT"};
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& n : names)
        if (fs::exists(n))
            files[n] = read_bytes(n);
    ASSERT_EQ(files.count("CAMPAIGN.SIT"), 1u);

    load_and_save();
    const auto with = saved_routes(read_text_file("MISSION.CFG"));
    for (const std::string& n : names)
        fs::remove(n);
    for (const auto& [n, bytes] : files)
        if (n != "CAMPAIGN.SIT")
            write_bytes(n, bytes);
    load_and_save();
    const auto without = saved_routes(read_text_file("MISSION.CFG"));

    // The routes saved under way past midnight: the turn carries them on
    // (the others it ends, and may plan anew along the same roads).
    auto past_midnight = [](const std::vector<std::string>& times) {
        for (const std::string& t : times) {
            const size_t last = t.find_last_of(' ', t.size() - 2);
            if (std::stoi(t.substr(last == std::string::npos ? 0 : last + 1)) < 24)
                return false;
        }
        return true;
    };
    int compared = 0;
    bool begun_the_day_before = false;
    for (const auto& [route, times] : before) {
        const auto a = with.find(route), b = without.find(route);
        if (!past_midnight(times) || a == with.end() || b == without.end())
            continue;
        ++compared;
        EXPECT_EQ(a->second, b->second) << route;
        for (const std::string& t : a->second)
            begun_the_day_before = begun_the_day_before || t[0] == '-';
    }
    EXPECT_GE(compared, 5);
    EXPECT_TRUE(begun_the_day_before);
}

// The player's flight, read from the player-flight file, stays the
// player's through the load's turn: carried missions numbered below it end
// in the turn and the missions above them move down, the player's with
// them. The plan and the next save name the same flight (the same lead
// aircraft), not the one that took over the old number.
TEST_F(CampaignOnWorld, ThePlayersFlightStaysTheSameFlightWhenTheTurnEndsAMissionBelowIt)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    // The carried mission that ends first; the turn after its end ends it.
    const mission* ending = nullptr;
    for (dblink* d = mis_start; d != nullptr; d = d->next)
        if (auto* m = static_cast<mission*>(d);
            keeps_moving(m->mis_type) && (ending == nullptr || m->end_hour < ending->end_hour))
            ending = m;
    ASSERT_NE(ending, nullptr);
    const int after = ending->end_hour + 1;
    const int day = after / 24, hour = after % 24;
    ASSERT_GE(after, 9);
    // NATO missions of the player's aircraft planned after it, one from
    // each of the first airbases, their routes laid within the hours the
    // player may fly after that turn; the first is the player's, the
    // others would take its number were it not to follow the turn.
    plane_mission* chosen = nullptr;
    for (int i = 0, made = 0; i < airbase_qty && made < 4; ++i) {
        if (Airbase[i]->allegiance != 0)
            continue;
        ASSERT_EQ(Create_Mission(MEDIUM_AIR, 0, 1, -1, Airbase[i]->pos), 1);
        ++made;
        plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
        if (chosen == nullptr)
            chosen = m;
        for (int j = 0; j < m->count; ++j)
            for (int k = 0; k < m->flights[j]->wpt_count; ++k) {
                FULL_WYPT_TYPE* w = m->flights[j]->wpts[k];
                w->hour = hour + std::min(k, 7);
                w->minute = w->second = 0;
            }
    }
    ASSERT_NE(chosen, nullptr);
    ASSERT_GT(chosen->number, ending->number);
    flight* player = chosen->flights[0];
    ASSERT_EQ(player->ac_type, 5);
    const std::string lead = player->aircraft[0]->pilot.name;
    const int number = chosen->number;
    plane_mission::player_mission = number;
    flight::player_flight = player->index;
    player_ac_set = 1;
    ASSERT_GE(save_files(0), 1);
    ASSERT_EQ(read_text_file("DKOVAFLT.DAT"),
              "DKOVA_MISSION " + std::to_string(number) + "\r\nDKOVA_FLIGHT " + std::to_string(player->index) + "\r\n");

    // The sortie moves the clock past the carried mission's end.
    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    const std::string moved = "WORLD_STATUS " + std::to_string(day) + " " + std::to_string(hour) + " ";
    write_text_file("CAMPAIGN.CG", std::regex_replace(cg, clock, moved, std::regex_constants::format_first_only));
    auto players_lead = [] {
        const int sub = plane_mission::player_mission_subscrpt;
        if (player_ac_set == 0 || sub < 0 || sub >= Qty_Pl_Ms ||
            plane_miss[sub]->number != plane_mission::player_mission || flight::player_flight >= plane_miss[sub]->count)
            return std::string("none");
        return std::string(plane_miss[sub]->flights[flight::player_flight]->aircraft[0]->pilot.name);
    };
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_LT(plane_mission::player_mission, number);  // the turn ended a mission below it
    EXPECT_EQ(players_lead(), lead);
    ASSERT_GE(save_files(0), 1);
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION " + std::to_string(plane_mission::player_mission) +
                                                  "\r\nDKOVA_FLIGHT " + std::to_string(flight::player_flight) + "\r\n");
    // Loaded again at the same clock: the file names the same flight.
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(players_lead(), lead);
}

// A load whose player's flight of the last save can no longer be flown
// (its landing moved to the first hour past the player's eight) gives the
// role to another flight and names it; with no flight left that the player
// can fly, it says so and how to plan one. Told once.
TEST_F(CampaignOnWorld, ALoadThatLosesThePlayersFlightTellsWhatThePlayerFliesNow)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_EQ(choose_player_flight(), 1);
    flight* player = current_player_flight();
    ASSERT_NE(player, nullptr);
    const std::string was = flight_text(player);
    FULL_WYPT_TYPE* landing = player->wpts[player->wpt_count - 1];
    landing->hour = static_cast<char>(world_status_conf[1] + 8);
    landing->minute = landing->second = 0;
    plan_test::messages().clear();
    ASSERT_GE(save_files(0), 1);
    // The save gives the role to another flight at once, and says so.
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "Player's Flight Changed!");
    EXPECT_NE(current_player_flight(), player);
    // A player's-flight file that still names it (written before its hours
    // moved): the load tells.
    write_text_file("DKOVAFLT.DAT", "DKOVA_MISSION " + std::to_string(player->mission->number) +
                                        "\r\nDKOVA_FLIGHT " + std::to_string(player->index) + "\r\n");

    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_TRUE(plan_test::messages().empty()) << "told once the player's flight is chosen";
    ASSERT_EQ(choose_player_flight(), 1);
    const std::string now = player_flight_text();
    EXPECT_NE(now, was);
    tell_player_flight_lost_at_load();
    tell_player_flight_lost_at_load();
    ASSERT_EQ(plan_test::messages().size(), 1u);
    const std::vector<std::string>& lost = plan_test::messages()[0];
    ASSERT_GE(lost.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lost.begin(), lost.begin() + 3),
              (std::vector<std::string>{"Player's Flight Changed!", "The player's flight of the last save,", was + ","}));
    EXPECT_EQ(lost[3].rfind("can no longer be flown: it lands at", 0), 0u) << lost[3];
    EXPECT_EQ(lost.back(), "The player now flies " + now + ".");

    // No flight the player can fly: the way to one.
    verify_flight_flyable_test_stand_in = [](flight*) { return 0; };
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(choose_player_flight(), 0);
    tell_player_flight_lost_at_load();
    verify_flight_flyable_test_stand_in = nullptr;
    ASSERT_EQ(plan_test::messages().size(), 1u);
    const std::vector<std::string>& told = plan_test::messages()[0];
    EXPECT_EQ(told[0], "Player's Flight Changed!");
    std::string way;
    for (const std::string& l : told)
        way += (way.empty() ? "" : " ") + l;
    EXPECT_NE(way.find("No flight the player can fly is left: set a Stormlancer flight's times to take off at or "
                       "after 08:00 and land by 15:59, or plan a mission with a Nato flight of Stormlancers (SLX) "
                       "that takes off at or after 08:00 and lands by 15:59 (a STANDBY/INTERCEPT does not land), "
                       "then choose it with Set Player Flight."),
              std::string::npos)
        << way;
}

// A load whose turn deletes the player's planned mission because its start
// base can no longer be used (its structures wrecked, no situation read) says
// so: the mission was never flown, nor were its aircraft lost.
TEST_F(CampaignOnWorld, ALoadTellsThatThePlayersMissionWentWithItsUnusableBase)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_EQ(choose_player_flight(), 1);
    flight* player = current_player_flight();
    ASSERT_NE(player, nullptr);
    const std::string was = flight_text(player);
    base* home = nullptr;
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == player->mission->start_site)
            home = Airbase[i];
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->is_usable(), 1);
    for (int i = 0; i < home->live_qty; ++i)
        home->strengths[i] = 0;
    home->status = 2;  // the campaign file keeps its strengths
    ASSERT_EQ(home->is_usable(), 0);
    ASSERT_GE(save_files(0), 1);
    EXPECT_EQ(player_flight_text(), was);
    // Without a situation the turn takes the missions off unusable bases.
    fs::remove("CAMPAIGN.SIT");

    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_EQ(player_mission_deleted_why, std::string("its base can no longer be used, so its mission was deleted"));
    choose_player_flight();
    tell_player_flight_lost_at_load();
    ASSERT_EQ(plan_test::messages().size(), 1u);
    std::string told;
    for (const std::string& l : plan_test::messages()[0])
        told += l + " ";
    EXPECT_NE(told.find("The player's flight of the last save, " + was +
                        ", can no longer be flown: its base can no longer be used, so its mission was deleted."),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("flown to its end"), std::string::npos) << told;
    EXPECT_EQ(told.find("were lost"), std::string::npos) << told;
}

// A situation file beside a campaign file that carries no marker belongs
// to no save of that campaign: the campaign is taken as new, as without
// the file, and the user is told, naming the file. Beside the campaign
// that saved it (the marker there) nothing is told.
TEST_F(CampaignOnWorld, ASituationBesideACampaignWithoutItsMarkerIsToldAndPassedOver)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const int units = Num_Mobiles, missions = Num_Missions;
    ASSERT_GE(save_files(0), 1);
    const std::vector<uint8_t> situation = read_bytes("CAMPAIGN.SIT");
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(continuing_cmpn, 1);
    EXPECT_TRUE(plan_test::messages().empty());

    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    write_bytes("CAMPAIGN.SIT", situation);
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(continuing_cmpn, 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Situation Passed Over!", "CAMPAIGN.CG carries no mark of an earlier",
                                        "save, so the campaign starts afresh: the",
                                        "situation file CAMPAIGN.SIT beside it", "is not read, and is deleted.",
                                        "If it was this campaign's, restore the",
                                        "campaign from a backup (File, Campaign,", "Restore Campaign...)."}));
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_EQ(Num_Mobiles, units);
    EXPECT_EQ(Num_Missions, missions);
}

// What a load passes over is shown in the program's own boxes, each
// answered by the user: a situation beside a campaign without its marker
// and a missing goals file; then, at the next load, a situation later than
// the campaign's clock.
TEST_F(CampaignOnWorld, WhatTheLoadPassesOverIsShownInBoxesTheUserAnswers)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    write_text_file("CAMPAIGN.SIT", "an older campaign's");
    fs::remove("KOVANODE.DAT");
    std::vector<shown_box> boxes;
    struct recorded {
        explicit recorded(std::vector<shown_box>* b) { box_record = b; }
        ~recorded() { box_record = nullptr; }
    } record(&boxes);
    set_file_ui_hook(nullptr);
    hb.wait_for(plat::kEventBox).key(13, 0).wait_for(plat::kEventBox).key(13, 0);
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Situation Passed Over!");
    EXPECT_EQ(boxes[0].lines.at(2), "situation file CAMPAIGN.SIT beside it");
    EXPECT_EQ(boxes[1].title, "No Campaign Goals!");
    EXPECT_EQ(boxes[1].lines.at(0), "There is no file KOVANODE.DAT.");
    EXPECT_EQ(boxes[1].lines.back(), "the Victory Conditions window.");
    for (const shown_box& b : boxes)
        EXPECT_TRUE(passed_over_box_fits(b)) << b.title;

    // Saved at day 0, 8:00; the campaign file's clock set back an hour.
    ASSERT_GE(save_files(0), 1);
    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    write_text_file("CAMPAIGN.CG",
                    std::regex_replace(cg, clock, "WORLD_STATUS 0 7 ", std::regex_constants::format_first_only));
    boxes.clear();
    hb.wait_for(plat::kEventBox).key(13, 0);
    plan_test::clear_test_plan();
    set_file_ui_hook(nullptr);
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Turn Passed Over!");
    EXPECT_EQ(boxes[0].lines.at(1), "(DAY 1 HOUR 08:00) than the campaign's");
    EXPECT_EQ(boxes[0].lines.at(2), "clock (DAY 1 HOUR 07:00). No turn is run:");
    EXPECT_EQ(boxes[0].lines.back(), "Campaign...) before the next save.");
    EXPECT_TRUE(passed_over_box_fits(boxes[0]));
    EXPECT_TRUE(fs::exists("CAMPAIGN.SIT"));
}

// The refusals that say what the user can do next fit the screen, with the
// world's own fonts, files and folder: another program saving in the folder
// (a save and a load), a folder in the victory file's place, and two bases
// of the campaign's mission file with one number.
TEST_F(CampaignOnWorld, TheRefusalsThatSayWhatToDoFitTheScreen)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    std::vector<std::vector<std::string>> told;
    auto take = [&](const std::string& title) {
        ASSERT_FALSE(plan_test::messages().empty()) << title;
        EXPECT_EQ(plan_test::messages().back().front(), title);
        told.push_back(plan_test::messages().back());
        plan_test::messages().clear();
    };
    auto load = [](int expected) {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), expected);
    };
    load(1);
    plan_test::messages().clear();
    std::ofstream(plat::SAVE_JOURNAL) << "held";
    const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(save_files(0), 0);
    take("Folder In Use!");
    load(0);
    take("Folder In Use!");
    ::close(held);
    fs::remove(plat::SAVE_JOURNAL);

    load(1);
    plan_test::messages().clear();
    fs::remove("KOVANODE.DAT");
    fs::create_directory("KOVANODE.DAT");
    {
        // Found so by this program: no other program's work to ask about.
        plat::FolderHold hold;
        ASSERT_TRUE(hold.take(""));
        hold.note_read();
    }
    EXPECT_EQ(save_files(0), 0);
    take("Save Failed!");
    fs::remove("KOVANODE.DAT");

    std::string cfg = read_text_file("MISSION.CFG");
    const size_t first = cfg.find("\nBASE ") + 1, second = cfg.find("\nBASE ", first) + 1;
    ASSERT_GT(second, first);
    write_text_file("MISSION.CFG", with_word(cfg, second, 4, words_at(cfg, first).at(4)));
    load(0);
    take("Request Failed!");
    EXPECT_EQ(told.back().back(), "on that line a number no other base has.");

    for (const std::vector<std::string>& t : told) {
        shown_box b;
        b.title = t.front();
        b.lines.assign(t.begin() + 1, t.end());
        EXPECT_TRUE(passed_over_box_fits(b)) << t.front() << ": " << t.at(1);
    }
}

// The boxes of a save or a load that meets a last save it cannot finish,
// and of a save that cannot put its set in place, fit the screen in a
// folder whose name has 40 characters, most of them the widest letter:
// another program saving there, a last save of another version, a rename
// that fails, a folder where the journal goes, a new copy gone (the old set
// put back), with a kept copy gone too (a torn set), a put-back that a full
// disk stops, and a damaged journal beside a stopped save's files.
TEST_F(CampaignOnWorld, TheBoxesOfAnUnfinishedSaveFitWithALongFolderName)
{
    const std::string name = "varnok_" + std::string(33, 'W');
    ASSERT_EQ(name.size(), 40u);
    const fs::path folder = dir / name;
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != folder)
            fs::rename(e.path(), folder / e.path().filename());
    fs::current_path(folder);
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    std::vector<std::vector<std::string>> told;
    auto take = [&](const std::string& title) {
        ASSERT_FALSE(plan_test::messages().empty()) << title;
        EXPECT_EQ(plan_test::messages().back().front(), title);
        told.push_back(plan_test::messages().back());
        plan_test::messages().clear();
    };
    auto load = [](int expected) {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), expected);
    };
    load(1);
    plan_test::messages().clear();

    std::ofstream(plat::SAVE_JOURNAL) << "held";
    const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(save_files(0), 0);
    take("Folder In Use!");
    load(0);
    take("Folder In Use!");
    ::close(held);
    fs::remove(plat::SAVE_JOURNAL);

    // A whole journal of another version (checked with FNV-1a).
    write_text_file(plat::SAVE_JOURNAL, journal_text::of_another_version());
    load(0);
    take("Save Not Finished!");
    EXPECT_EQ(told.back().at(1), "The last save in Folder");
    EXPECT_EQ(told.back().back(), "then open it here again.");
    load(0);
    plan_test::messages().clear();
    fs::remove(plat::SAVE_JOURNAL);
    load(1);
    plan_test::messages().clear();
    write_text_file(plat::SAVE_JOURNAL, journal_text::of_another_version());
    EXPECT_EQ(save_files(0), 0);
    take("Save Not Finished!");
    EXPECT_EQ(told.back().back(), "here again.");
    fs::remove(plat::SAVE_JOURNAL);

    // The journal's own rename fails; a folder where it goes.
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == plat::SAVE_JOURNAL && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    plat::set_write_step_hook(nullptr);
    take("Save Failed!");
    fs::create_directory(plat::SAVE_JOURNAL);
    EXPECT_EQ(save_files(0), 0);
    take("Save Failed!");
    fs::remove(plat::SAVE_JOURNAL);

    // A save stopped at DKOVAFLT.DAT's rename, then its new copy removed:
    // the next save puts the old set back, and so does the next load.
    // With MISSION.CFG's kept copy gone too, the set is torn; with the
    // directory's sync failing on a full disk, the put-back stops.
    auto stop_save = [](bool torn) {
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        plat::set_write_step_hook(nullptr);
        plan_test::messages().clear();
        std::ifstream in(plat::SAVE_JOURNAL);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("R/.DKOVAFLT.DAT.", 0) == 0)
                fs::remove(line.substr(2, line.find('/', 2) - 2));
            if (torn && line.rfind("R/.MISSION.CFG.", 0) == 0)
                fs::remove(line.substr(line.rfind('/') + 1));
        }
    };
    auto first_box_of_load = [&](const std::string& title) {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        Read_Cmpn_Data();
        ASSERT_FALSE(plan_test::messages().empty());
        EXPECT_EQ(plan_test::messages().front().front(), title);
        told.push_back(plan_test::messages().front());
        plan_test::messages().clear();
    };
    write_text_file("DKOVAFLT.DAT", "an older one");
    {
        // As this program read it: the saves below ask nothing about it.
        plat::FolderHold hold;
        ASSERT_TRUE(hold.take(""));
        hold.note_read();
    }
    stop_save(false);
    EXPECT_EQ(save_files(0), 0);
    take("Save Not Finished!");
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "an older one");
    stop_save(false);
    first_box_of_load("Save Not Finished!");
    load(1);
    stop_save(true);
    EXPECT_EQ(save_files(0), 0);
    take("Save Not Finished!");
    EXPECT_EQ(told.back().at(3), "MISSION.CFG: the files are neither");
    first_box_of_load("Save Not Finished!");
    EXPECT_EQ(told.back().at(3), "MISSION.CFG: the campaign's files");
    // Told until a new campaign (or a restore) replaces the files.
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    write_text_file("DKOVAFLT.DAT", "an older one");
    load(1);
    stop_save(false);
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == plat::PUT_BACK_MARK && step == plat::WriteStep::sync ? ENOSPC : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    plat::set_write_step_hook(nullptr);
    take("Save Not Finished!");
    EXPECT_EQ(told.back().at(4).rfind("Folder " + name + ":", 0), 0u);
    // Its renames were done: the next load tells the put-back.
    first_box_of_load("Save Not Finished!");
    EXPECT_EQ(told.back().at(1), "DKOVAFLT.DAT of the last save is gone,");
    load(1);
    stop_save(false);
    // Every rename of the load's finish puts a kept file back.
    plat::set_write_step_hook(
        [](const std::string&, plat::WriteStep step) { return step == plat::WriteStep::rename ? ENOSPC : 0; });
    first_box_of_load("Save Not Finished!");
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(told.back().back(), "load puts the rest back.");
    first_box_of_load("Save Not Finished!");
    EXPECT_EQ(told.back().at(1), "DKOVAFLT.DAT of the last save is gone,");

    // A damaged journal beside a temporary of a save no longer running.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = ".CAMPAIGN.CG.varnok-" + std::to_string(gone) + "-a1B2c3";
    write_text_file(stale, "new");
    write_text_file(plat::SAVE_JOURNAL, "VARNOK SAVE JOURNAL 4\nR/");
    EXPECT_EQ(save_files(0), 0);
    take("Save Not Finished!");
    load(0);
    take("Save Not Finished!");
    fs::remove(stale);

    for (const std::vector<std::string>& t : told) {
        shown_box b;
        b.title = t.front();
        b.lines.assign(t.begin() + 1, t.end());
        std::string all;
        for (const std::string& l : t)
            all += l + " / ";
        EXPECT_TRUE(passed_over_box_fits(b)) << all;
        // A folder named is named whole.
        if (all.find("Folder") != std::string::npos) {
            EXPECT_NE(all.find(name), std::string::npos) << all;
        }
    }
    fs::current_path(dir);
}

// A campaign file the save cannot read (no right to read it), where the
// save must keep a copy of it (the folder refuses links): the save is
// refused, names the file and says what to do, in a box that fits the
// screen, and every file stays as it was. The save runs in a child without
// the right: one run as root gives its rights up first.
TEST_F(CampaignOnWorld, AFileTheSaveCannotReadIsNamedWithWhatToDo)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_GE(save_files(0), 1);
    const std::vector<std::string> names = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                            "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};
    std::vector<std::string> before;
    for (const std::string& n : names)
        before.push_back(read_text_file(n));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0) {
            constexpr uid_t NOBODY = 65534;
            for (const auto& e : fs::recursive_directory_iterator(dir))
                (void)!::lchown(e.path().c_str(), NOBODY, NOBODY);
            (void)!::chown(dir.c_str(), NOBODY, NOBODY);
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                ::_exit(2);
        }
        fs::permissions("CAMPAIGN.SIT", fs::perms::none);
        static std::string told;
        set_file_ui_hook([](const std::vector<std::string>& lines) {
            for (const std::string& l : lines)
                told += l + "\n";
            told += "\f";
        });
        plat::set_write_step_hook(
            [](const std::string&, plat::WriteStep step) { return step == plat::WriteStep::keep ? EPERM : 0; });
        changes[0] = 1;
        told = std::to_string(save_files(0)) + "\f" + told;
        (void)!::write(fds[1], told.data(), told.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::permissions("CAMPAIGN.SIT", fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::vector<std::string>> boxes;
    for (size_t at = 0; at < got.size();) {
        const size_t end = std::min(got.find('\f', at), got.size());
        std::vector<std::string> lines;
        for (size_t l = at; l < end;) {
            const size_t nl = std::min(got.find('\n', l), end);
            lines.push_back(got.substr(l, nl - l));
            l = nl + 1;
        }
        boxes.push_back(lines);
        at = end + 1;
    }
    ASSERT_EQ(boxes.size(), 2u) << got;
    EXPECT_EQ(boxes[0], std::vector<std::string>{"0"});
    EXPECT_EQ(boxes[1], (std::vector<std::string>{"Save Failed!", "The campaign's files were not replaced.",
                                                  std::string("CAMPAIGN.SIT: ") + std::strerror(EACCES),
                                                  "A save keeps a copy of each file it",
                                                  "replaces until the new ones are whole,",
                                                  "and CAMPAIGN.SIT cannot be read.",
                                                  "Allow reading it (its permissions),", "then save again."}));
    shown_box b;
    b.title = boxes[1].front();
    b.lines.assign(boxes[1].begin() + 1, boxes[1].end());
    EXPECT_TRUE(passed_over_box_fits(b));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(read_text_file(names[i]), before[i]) << names[i];
}

// The "Missions Passed Over!" box at its widest fits the screen: every
// side and kind a situation may list, the highest mission number it may
// hold, the most copies, the most missions named and the longest file name.
TEST_F(CampaignOnWorld, TheWidestMissionsPassedOverBoxFitsTheScreen)
{
    for (int kind = 0; kind <= MT_BATTLEFIELD_AIR_INTERD; ++kind)
        for (int from : {0, 2}) {
            std::vector<passed_over_mission> missions;
            for (int side = from; side < from + static_cast<int>(MISSIONS_NAMED) + 1; ++side)
                missions.push_back({3 * MAX_MISS_TABLE - 1, side, kind, MAX_SIT_MISSIONS - 1, side == from});
            for (const size_t named : {MISSIONS_NAMED, MISSIONS_NAMED + 1}) {
                const std::vector<passed_over_mission> shown(missions.begin(),
                                                             missions.begin() + static_cast<std::ptrdiff_t>(named));
                const std::vector<std::string> lines = missions_passed_over_lines("CAMPAIGN.SIT", shown);
                shown_box box;
                box.title = lines.front();
                box.lines.assign(lines.begin() + 1, lines.end());
                EXPECT_TRUE(passed_over_box_fits(box)) << kind << " " << from << " " << named;
            }
        }
}

TEST_F(CampaignOnWorld, ATurnThatCannotRunStillLeavesTheSitesCapacitiesSet)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_TRUE(fs::exists("CAMPAIGN.SIT"));
    {
        std::FILE* f = std::fopen("CAMPAIGN.SIT", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("damaged", f);
        std::fclose(f);
    }
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_FALSE(plan_test::messages().empty());
    // Every site shows the capacity its structures give, not the 0 of a
    // site no turn has computed.
    std::vector<int> loaded;
    bool some_site = false;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        const auto* s = static_cast<Target_Site*>(d);
        loaded.push_back(s->capacity);
        some_site = some_site || (s->kind != SITE_AIRFIELD && s->kind != SITE_PORT && s->capacity > 0);
    }
    EXPECT_TRUE(some_site);
    set_site_capacities(1);
    std::vector<int> computed;
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        computed.push_back(static_cast<Target_Site*>(d)->capacity);
    EXPECT_EQ(loaded, computed);
}

TEST_F(CampaignOnWorld, ACampaignSavedWithoutMissionsLoadsAgain)
{
    ASSERT_EQ(expand_files_together({{"2cdata.dat", "CAMPAIGN.CG"}, {"2mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    clear_missions();
    ASSERT_GE(save_files(0), 1);
    plan_test::clear_test_plan();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_EQ(Num_Missions, 0);
    EXPECT_GT(Num_Mobiles, 500);
}

// A continued campaign whose marker has a unit after it: the Order of
// Battle deletes a unit before the marker, and the next save must write the
// clock into the marker, not into the unit that moved to its old place.
TEST_F(CampaignOnWorld, TheClockFindsTheMarkerAfterAUnitBeforeItIsDeleted)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();  // the first save adds the marker at the end
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(continuing_cmpn, 1);
    ASSERT_EQ(dead_swede_subsc, Num_Mobiles - 1);
    const int hour = world_status_conf[1];

    ASSERT_EQ(oob_add_unit(8, 0, oob_fewest_aircraft_base(0), oob_ground_sites(0), OOB_WINDOW), OOB_ADDED);
    const FULL_MOBILE_TYPE* added = Mobile[Num_Mobiles - 1];
    const std::string name = added->pilot.name;
    uint8_t values[6];
    std::copy(std::begin(added->pilot.values), std::end(added->pilot.values), values);
    ASSERT_TRUE(oob_del_unit_search(MEDIUM_GROUND, -1, 1, 3, OOB_WINDOW));
    const int units = Num_Mobiles;
    world_status_conf[1] = hour + 8;
    ASSERT_GE(save_files(0), 1);

    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(Num_Mobiles, units);  // no second marker
    ASSERT_EQ(continuing_cmpn, 1);
    EXPECT_EQ(Mobile[dead_swede_subsc]->pilot.values[1], hour + 8);
    int markers = 0, found = 0;
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        markers += is_campaign_marker(u) ? 1 : 0;
        if (name != u->pilot.name)
            continue;
        ++found;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(u->pilot.values[k], values[k]) << k;  // its crew values kept
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(found, 1);
}

TEST_F(CampaignOnWorld, ADamagedCampaignFileLeavesAnEmptyPlanInNoMode)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    std::string text = read_text_file("CAMPAIGN.CG");
    text.replace(text.find("MOB "), 4, "MOX ");
    write_bytes("CAMPAIGN.CG", std::vector<uint8_t>(text.begin(), text.end()));
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    EXPECT_EQ(Global_Mode, 0);
    EXPECT_EQ(Num_Mobiles, 0);
    EXPECT_EQ(Qty_Gr_Ms, 0);
    EXPECT_EQ(airbase_qty, 0);
    // One box: the reader's, naming file, line and reason.
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "Request Failed!");
    EXPECT_EQ(plan_test::messages()[0][2].rfind("CAMPAIGN.CG, line ", 0), 0u);
}

TEST_F(CampaignOnWorld, ACampaignFileThatIsNoFileIsToldAndNoNewCampaignOffered)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    const std::string mission = read_text_file("MISSION.CFG");
    fs::remove("CAMPAIGN.CG");
    fs::create_directory("campaign.cg");
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    EXPECT_EQ(Global_Mode, 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0], (std::vector<std::string>{"Can't open file!", "CAMPAIGN.CG is a directory."}));
    EXPECT_TRUE(fs::is_directory("campaign.cg"));
    EXPECT_EQ(read_text_file("MISSION.CFG"), mission);

    // A file that cannot be read is told with the reason.
    fs::remove("campaign.cg");
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    fs::permissions("MISSION.CFG", fs::perms::none);
    if (FILE* f = std::fopen("MISSION.CFG", "rb")) {
        std::fclose(f);
        GTEST_SKIP() << "files stay readable (run as root)";
    }
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    fs::permissions("MISSION.CFG", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0].back(), "MISSION.CFG: Permission denied.");
}

TEST_F(CampaignOnWorld, NewCampaignWithoutAskingTakesScenarioZeroAndACorruptScenarioChangesNothing)
{
    int diff = -1, perf = -1;
    ASSERT_EQ(generate_new_campaign(0, &diff, &perf), 1);
    EXPECT_EQ(diff, 6);
    EXPECT_EQ(perf, 1);
    const std::string campaign = read_text_file("CAMPAIGN.CG");
    const std::string mission = read_text_file("MISSION.CFG");

    // A damaged mission data file: neither campaign file changes.
    std::vector<uint8_t> bad = read_bytes("0mdata.dat");
    bad.resize(bad.size() / 2);
    write_bytes("0mdata.dat", bad);
    std::vector<uint8_t> other = read_bytes("3cdata.dat");
    write_bytes("0cdata.dat", other);
    EXPECT_EQ(generate_new_campaign(0, &diff, &perf), 0);
    EXPECT_EQ(read_text_file("CAMPAIGN.CG"), campaign);
    EXPECT_EQ(read_text_file("MISSION.CFG"), mission);

    // A rename that fails once the set's journal is in place: the new
    // campaign file is there already, and the box does not say that
    // nothing changed.
    write_bytes("0cdata.dat", read_bytes("3cdata.dat"));
    write_bytes("0mdata.dat", read_bytes("3mdata.dat"));
    plan_test::messages().clear();
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "MISSION.CFG" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(generate_new_campaign(0, &diff, &perf), 0);
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Generation Failed!", "The campaign's files were not all",
                                        "replaced; the next load or save", "tries to put the rest in place.",
                                        std::string("MISSION.CFG: ") + std::strerror(EIO)}));
    EXPECT_NE(read_text_file("CAMPAIGN.CG"), campaign);
    EXPECT_EQ(read_text_file("MISSION.CFG"), mission);
    ASSERT_TRUE(plat::finish_saved_set("."));
    EXPECT_NE(read_text_file("MISSION.CFG"), mission);

    // A folder another copy of the program holds, and a read-only disk:
    // told as such, and nothing changes.
    const std::string before_campaign = read_text_file("CAMPAIGN.CG");
    const std::string before_mission = read_text_file("MISSION.CFG");
    const struct {
        const char* what;
        std::function<int(const std::string&, plat::WriteStep)> hook;
        std::vector<std::string> head;
    } cases[] = {
        {"a held folder",
         [](const std::string&, plat::WriteStep step) {
             return step == plat::WriteStep::lock ? EWOULDBLOCK : step == plat::WriteStep::wait ? 1 : 0;
         },
         {"Folder In Use!", "Another copy of the program is using", "this folder, so nothing was written:"}},
        {"a read-only disk",
         [](const std::string&, plat::WriteStep step) { return step == plat::WriteStep::open ? EROFS : 0; },
         {"Generation Failed!", "This folder is on a read-only disk:", "nothing can be written here."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::messages().clear();
        plat::set_write_step_hook(c.hook);
        EXPECT_EQ(generate_new_campaign(0, &diff, &perf), 0);
        plat::set_write_step_hook(nullptr);
        ASSERT_EQ(plan_test::messages().size(), 1u);
        const std::vector<std::string>& box = plan_test::messages()[0];
        ASSERT_GE(box.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(box.begin(), box.begin() + 3), c.head);
        std::string text;
        for (const std::string& l : box)
            text += l + " ";
        EXPECT_NE(text.find("No new campaign was made, and no file changed."), std::string::npos) << text;
        EXPECT_EQ(text.find("could not be expanded"), std::string::npos) << text;
        EXPECT_EQ(read_text_file("CAMPAIGN.CG"), before_campaign);
        EXPECT_EQ(read_text_file("MISSION.CFG"), before_mission);
    }

    // A missing one is named before anything is expanded.
    fs::remove("0mdata.dat");
    plan_test::messages().clear();
    EXPECT_EQ(generate_new_campaign(0, &diff, &perf), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Generation Failed!", "Cannot open 0MDATA.DAT", "and/or 0CDATA.DAT"}));
}

}  // namespace

// The program itself on the sample world, started in campaign mode without a
// campaign: it offers a new one, the user takes difficulty 6, performance and
// the first scenario; the campaign loads and its rows are listed; Ctrl+S
// writes every file. A second run loads what was saved and saves the same
// bytes again; Backup and Restore from the Campaign menu give the same files.
#include "files/config_file.h"
#include "kit/msgbox.h"
#include "kit/keys_cursor.h"
#include "kit/gstring.h"
#include "kit/radio.h"
#include "views/victory_conditions.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

class CampaignProgramOnWorld : public shell_test::SampleWorldRunTest {
protected:
    CampaignProgramOnWorld() : SampleWorldRunTest("varnok_world_cmpn_") {}
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        shell_test::start_in_campaign_mode(".");
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }
    void answer(unsigned char key) { hb.wait_for(plat::kEventBox).key(key, 0); }
    std::vector<std::string> campaign_files()
    {
        std::vector<std::string> out;
        for (const char* f : {"MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT"})
            out.push_back(read_text_file(f));
        return out;
    }
    std::vector<shown_box> boxes;
};

constexpr unsigned char ENTER = 13, ESC = 27, CTRL_S = 19;

TEST_F(CampaignProgramOnWorld, NewCampaignLoadsSavesAndLoadsAgainToTheSameFiles)
{
    answer(ENTER);  // No Active Campaign!: generate one
    answer(ENTER);  // difficulty: item "6"
    answer(ENTER);  // performance: Yes
    answer(ENTER);  // scenario: Standard
    hb.wait_for(plat::kEventMainLoop).marker([] {
        EXPECT_EQ(Global_Mode, 1);
        EXPECT_EQ(Global_Diff, 5);
        EXPECT_EQ(Global_Perf1, 1);
        EXPECT_GT(Total_Grd_Groups, 3);  // the scenario's three and the first turn's convoys
        EXPECT_GT(Num_Mobiles, 500);
    });
    hb.polls(2).key(CTRL_S, 0).polls(20).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "No Active Campaign!");
    const std::vector<std::string> first = campaign_files();
    EXPECT_NE(first[1].find("DIFFICULTY 5\r\nPERFORMANCE 1\r\n"), std::string::npos);

    shell_test::release_program();
    shell_test::reset_program_state();
    boxes.clear();
    hb.wait_for(plat::kEventMainLoop).polls(2).key(CTRL_S, 0).polls(20).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().title;
    const std::vector<std::string> second = campaign_files();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

// The Victory Conditions window's rows as "NAME Side", up to the first
// empty row.
std::vector<std::string> victory_rows()
{
    std::vector<std::string> out;
    const auto& fields = Window[WIN_VICTORY]->widgets->text_fields;
    for (size_t i = 0; i + 1 < fields.size() && fields[i]->getstring()[0] != '\0'; i += 2)
        out.push_back(std::string(fields[i]->getstring()) + " " + fields[i + 1]->getstring());
    return out;
}

// A campaign the user has just had made is new by the user's word: the
// situation file of an older one beside it goes without a box.
TEST_F(CampaignProgramOnWorld, ANewCampaignMadeBesideAnOldSituationTellsNothingOfIt)
{
    write_text_file("CAMPAIGN.SIT", "an older campaign's");
    for (int i = 0; i < 4; ++i)
        answer(ENTER);  // a new campaign: difficulty 6, performance, Standard
    hb.wait_for(plat::kEventMainLoop).marker([] {
        EXPECT_EQ(Global_Mode, 1);
        EXPECT_EQ(continuing_cmpn, 0);
        EXPECT_FALSE(std::filesystem::exists("CAMPAIGN.SIT"));
    });
    hb.polls(2).key(CTRL_S, 0).polls(20).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "No Active Campaign!");
    for (const shown_box& b : boxes)
        EXPECT_NE(b.title, "Situation Passed Over!");
}

// Another copy of the program makes and saves a campaign in the folder
// while this one asks "No Active Campaign!": once the questions are
// answered, the folder is looked at again, and that campaign is loaded, not
// replaced by a new one.
TEST_F(CampaignProgramOnWorld, ACampaignMadeWhileNoActiveCampaignIsAskedIsLoadedNotReplaced)
{
    std::vector<std::string> theirs;
    hb.wait_for(plat::kEventBox)
        .marker([&] {
            ASSERT_EQ(expand_files_together({{"3cdata.dat", "CAMPAIGN.CG"}, {"3mdata.dat", "MISSION.CFG"}}), 1);
            theirs = {read_text_file("MISSION.CFG"), read_text_file("CAMPAIGN.CG")};
        })
        .key(ENTER, 0);  // No Active Campaign!: generate one
    for (int i = 0; i < 4; ++i)
        answer(ENTER);  // difficulty 6, performance, Standard; "Campaign Found!"
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(Global_Mode, 1);
        EXPECT_EQ(cmpn_loaded, 1);
        EXPECT_EQ((std::vector<std::string>{read_text_file("MISSION.CFG"), read_text_file("CAMPAIGN.CG")}), theirs);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(boxes.size(), 3u);  // the difficulty and the scenario are no boxes
    EXPECT_EQ(boxes[0].title, "No Active Campaign!");
    EXPECT_EQ(boxes[2].title, "Campaign Found!");
    EXPECT_EQ((std::vector<std::string>{read_text_file("MISSION.CFG"), read_text_file("CAMPAIGN.CG")}), theirs);
}

// While another copy of the program holds the folder once the questions
// after "No Active Campaign!" are answered, the user is told so, and no
// campaign is made over it: nothing is expanded, not even aside, and the
// folder is waited for once.
TEST_F(CampaignProgramOnWorld, ANewCampaignIntoAFolderHeldAfterItsQuestionsSaysSoAndMakesNothing)
{
    int written = 0, waits = 0;
    hb.wait_for(plat::kEventBox)
        .marker([&] {
            plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
                written += step == plat::WriteStep::open;
                waits += step == plat::WriteStep::wait;
                return step == plat::WriteStep::lock ? EWOULDBLOCK : step == plat::WriteStep::wait ? 1 : 0;
            });
        })
        .key(ENTER, 0);  // No Active Campaign!: generate one
    for (int i = 0; i < 3; ++i)
        answer(ENTER);  // difficulty 6, performance, Standard
    hb.wait_for(plat::kEventBox).marker([] { plat::set_write_step_hook(nullptr); }).key(ENTER, 0);
    hb.wait_for(plat::kEventMainLoop).polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].title, "Folder In Use!");
    std::string text;
    for (const std::string& l : boxes[2].lines)
        text += l + " ";
    EXPECT_NE(text.find("No new campaign was made, and no file changed."), std::string::npos) << text;
    EXPECT_FALSE(fs::exists("CAMPAIGN.CG"));
    EXPECT_FALSE(fs::exists("MISSION.CFG"));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(waits, 1);
}

// A folder with a campaign file and no mission file: while "No Active
// Campaign!" and its questions are asked, another program writes the
// campaign file again. Bytes that differ, at the same size and time, are a
// change: no campaign is made over it, and the user is asked again, the
// file left as that program wrote it. The same bytes back are none: the new
// campaign is made.
TEST_F(CampaignProgramOnWorld, ACampaignFileRewrittenWhileNoActiveCampaignIsAskedIsReplacedOnlyWhenUnchanged)
{
    for (const bool differs : {true, false}) {
        SCOPED_TRACE(differs ? "other bytes" : "the same bytes");
        ASSERT_EQ(expand_files_together({{"3cdata.dat", "CAMPAIGN.CG"}}), 1);
        std::string theirs;
        hb.wait_for(plat::kEventBox)
            .marker([&] {
                theirs = read_text_file("CAMPAIGN.CG");
                const fs::file_time_type when = fs::last_write_time("CAMPAIGN.CG");
                if (differs) {
                    const size_t at = theirs.find_first_of("0123456789");
                    ASSERT_NE(at, std::string::npos);
                    theirs[at] = theirs[at] == '1' ? '2' : '1';
                }
                write_text_file("CAMPAIGN.CG", theirs);
                fs::last_write_time("CAMPAIGN.CG", when);
            })
            .key(ENTER, 0);  // No Active Campaign!: generate one
        for (int i = 0; i < 3; ++i)
            answer(ENTER);  // difficulty 6, performance, Standard
        if (differs)
            answer(ESC);  // No Active Campaign!, asked again: no
        hb.wait_for(plat::kEventMainLoop).marker([&] { EXPECT_EQ(cmpn_loaded, differs ? 0 : 1); });
        hb.polls(2).press('x', plat::kAlt);
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(boxes.size(), differs ? 3u : 2u);
        EXPECT_EQ(boxes.back().title, differs ? "No Active Campaign!" : "Campaign Generation");
        EXPECT_EQ(read_text_file("CAMPAIGN.CG") == theirs, differs);
        EXPECT_EQ(fs::exists("MISSION.CFG"), !differs);
        shell_test::release_program();
        shell_test::reset_program_state();
        boxes.clear();
    }
}

// A new "Standard" campaign's Victory Conditions: NATO's list names the
// Russian sites it must take, none met yet; the first save adds Russia's
// list, which the window shows once its side is chosen.
TEST_F(CampaignProgramOnWorld, ANewCampaignsVictoryConditionsShowBothSidesGoals)
{
    answer(ENTER);  // No Active Campaign!: generate one
    answer(ENTER);  // difficulty
    answer(ENTER);  // performance
    answer(ENTER);  // scenario: Standard
    hb.wait_for(plat::kEventMainLoop).marker([] { Toggle_Window(WIN_VICTORY); });
    hb.polls(10).marker([this] {
        mwindow& w = *Window[WIN_VICTORY];
        ASSERT_EQ(w.state, WIN_OPEN);
        EXPECT_TRUE(w.widgets->radios[0]->is_checked());
        EXPECT_EQ(victory_rows(), (std::vector<std::string>{"SEVERMORSK Nato", "APATITY Nato", "ALAKURTTI Nato"}));
        EXPECT_EQ(vic_share_met(0), 0);
        EXPECT_EQ(vic_share_met(1), 0);  // no list yet
        hb.key(CTRL_S, 0).polls(20).marker([this] {
            EXPECT_EQ(vic_share_met(1), 0);
            const Gradio& russian = *Window[WIN_VICTORY]->widgets->radios[1];
            hb.move(russian.x + 3, russian.y - 3).down(1).polls(2).up(1).polls(10).marker([] {
                EXPECT_TRUE(Window[WIN_VICTORY]->widgets->radios[1]->is_checked());
                EXPECT_EQ(victory_rows(),
                          (std::vector<std::string>{"KRISTIANSAND Russian", "RYGGE Russian", "BERGEN Russian"}));
                EXPECT_EQ(vic_share_met(0), 0);
            });
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run(), 0);
    EXPECT_NE(read_text_file("KOVANODE.DAT").find("DEFEAT_NODES\r\nKRISTIANSAND\r\nRUSSIAN\r\n"), std::string::npos);
}

TEST_F(CampaignProgramOnWorld, DecliningLeavesNoModeAndACorruptScenarioChangesNothing)
{
    answer(ESC);  // No Active Campaign!: no
    hb.wait_for(plat::kEventMainLoop).marker([] { EXPECT_EQ(Global_Mode, 0); });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(std::filesystem::exists("CAMPAIGN.CG"));

    shell_test::release_program();
    shell_test::reset_program_state();
    std::vector<uint8_t> bad = read_bytes("0cdata.dat");
    bad.resize(bad.size() - 40);
    write_bytes("0cdata.dat", bad);
    answer(ENTER);
    answer(ENTER);
    answer(ENTER);
    answer(ENTER);
    answer(ENTER);  // Generation Failed!
    hb.wait_for(plat::kEventMainLoop).marker([] { EXPECT_EQ(Global_Mode, 0); });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(std::filesystem::exists("CAMPAIGN.CG"));
    EXPECT_FALSE(std::filesystem::exists("MISSION.CFG"));
}

}  // namespace

// The two files of a campaign that do not agree are refused whole, with
// one box naming the file and the line or unit; at the boundary the load
// goes on.
TEST_F(CampaignOnWorld, CampaignFilesThatDoNotAgreeAreRefusedNamingTheLineOrUnit)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    const std::string mission = read_text_file("MISSION.CFG");
    const std::string campaign = read_text_file("CAMPAIGN.CG");
    // The files written as at rest: an hour ago, so that the load takes
    // no other program for still writing them.
    auto load = [&](const std::string& m, const std::string& c) {
        write_text_file("MISSION.CFG", m);
        write_text_file("CAMPAIGN.CG", c);
        const timespec hour_ago[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "DKOVAFLT.DAT"})
            utimensat(AT_FDCWD, name, hour_ago, 0);
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        return Read_Cmpn_Data();
    };
    auto expect_refused = [&](const std::string& where, const std::string& why) {
        EXPECT_EQ(Global_Mode, 0);
        EXPECT_EQ(Num_Mobiles, 0);
        EXPECT_EQ(Qty_Pl_Ms + Qty_Gr_Ms + Qty_Sh_Ms, 0);
        ASSERT_EQ(plan_test::messages().size(), 1u);
        const std::vector<std::string>& box = plan_test::messages()[0];
        EXPECT_EQ(box[0], "Request Failed!");
        EXPECT_NE(std::find(box.begin(), box.end(), where), box.end()) << box[2];
        EXPECT_NE(box.back().find(why), std::string::npos) << box.back();
    };

    // The mission count exactly met loads; one more than the file holds is
    // refused at the count's line.
    ASSERT_EQ(load(mission, campaign), 1);
    const size_t count_at = mission.find("NUM_MISSIONS ");
    ASSERT_NE(count_at, std::string::npos);
    const int missions = std::stoi(words_at(mission, count_at)[1]);
    EXPECT_EQ(load(with_word(mission, count_at, 1, std::to_string(missions + 1)), campaign), 0);
    expect_refused("MISSION.CFG, line " + std::to_string(line_at(mission, count_at)) + ":",
                   "a mission count of " + std::to_string(missions + 1));

    // Cut at a record boundary inside the last mission, after its first
    // flight or group (or, with one, before it): the members its line
    // gives are not all there, refused at the mission's line.
    const size_t last_at = mission.rfind("\nMISSION ") + 1;
    const size_t first_member = std::min(mission.find("\nFLIGHT ", last_at), mission.find("\nGROUP ", last_at)) + 1;
    ASSERT_NE(first_member, 0u);
    const std::string member_word = mission.substr(first_member, mission.find(' ', first_member) - first_member);
    const size_t second_member = mission.find("\n" + member_word + " ", first_member);
    const int members = std::stoi(words_at(mission, last_at)[7]);
    const size_t cut = members >= 2 ? second_member + 1 : first_member;
    ASSERT_NE(second_member == std::string::npos, members >= 2);
    EXPECT_EQ(load(mission.substr(0, cut), campaign), 0);
    expect_refused("MISSION.CFG, line " + std::to_string(line_at(mission, last_at)) + ":",
                   "but the file ends after " + std::to_string(members >= 2 ? 1 : 0));

    // A free aircraft that claims the last mission loads; one that claims
    // the first number past the file's missions is refused, named.
    size_t free_at = 0;
    for (size_t at = campaign.find("MOB PL "); at != std::string::npos; at = campaign.find("MOB PL ", at + 1))
        if (words_at(campaign, at)[3] == "OK" && words_at(campaign, at)[14] == "-1") {
            free_at = at;
            break;
        }
    ASSERT_NE(free_at, 0u);
    const size_t pil = campaign.find("PIL ", free_at);
    const std::string name = words_at(campaign, pil)[1];
    // Its seat is none, so that only the mission counts.
    const std::string seatless = with_word(with_word(campaign, free_at, 10, "-1"), free_at, 18, "-1");
    EXPECT_EQ(load(mission, with_word(seatless, free_at, 14, std::to_string(missions - 1))), 1)
        << (plan_test::messages().empty() ? "" : plan_test::messages()[0].back());
    EXPECT_EQ(load(mission, with_word(seatless, free_at, 14, std::to_string(missions))), 0);
    int number = 0;
    for (size_t at = campaign.find("MOB "); at < free_at; at = campaign.find("MOB ", at + 1))
        ++number;
    expect_refused("CAMPAIGN.CG, unit " + name + " (number " + std::to_string(number) + "):",
                   "claims mission " + std::to_string(missions));

    // A pilot line renamed names no aircraft: refused at that line.
    const size_t first_pil = mission.find("\nPIL ") + 1;
    ASSERT_NE(first_pil, 0u);
    EXPECT_EQ(load(with_word(mission, first_pil, 1, "\"NOBODY\""), campaign), 0);
    expect_refused("MISSION.CFG, line " + std::to_string(line_at(mission, first_pil)) + ":", "\"NOBODY\"");

    // A pilot line removed leaves its aircraft claiming a seat that another
    // takes: two units on one seat, refused.
    std::string removed = mission;
    removed.erase(first_pil, removed.find('\n', first_pil) + 1 - first_pil);
    EXPECT_EQ(load(removed, campaign), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_NE(plan_test::messages()[0].back().find("two units on one seat"), std::string::npos)
        << plan_test::messages()[0].back();
    EXPECT_EQ(plan_test::messages()[0][2].rfind("MISSION.CFG, line ", 0), 0u);
}

// A mission file whose numbers have a gap in the middle is renumbered
// densely on load; the campaign file's claims and the player's mission
// follow, so every unit sits in the same flight or group, seat for seat, as
// in the files without the gap.
TEST_F(CampaignOnWorld, AGapInTheMissionNumbersKeepsEveryUnitInItsFlightOrGroup)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    const std::string mission = read_text_file("MISSION.CFG");
    const std::string campaign = read_text_file("CAMPAIGN.CG");
    // Where each unit sits: its mission, flight or group and seat, and
    // whether that member holds it.
    auto seats = [] {
        std::vector<std::string> out;
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            const ::mission* m = u->flight != nullptr ? static_cast<const ::mission*>(u->flight->mission)
                               : u->group != nullptr ? static_cast<const ::mission*>(u->group->mission)
                                                     : nullptr;
            out.push_back(std::string(u->pilot.name) + " " + std::to_string(u->mission) + "/" +
                          std::to_string(u->index) + "/" + std::to_string(u->seat) + " in " +
                          (m != nullptr ? std::to_string(m->number) : "none"));
        }
        return out;
    };
    auto load = [](const std::string& m, const std::string& c) {
        write_text_file("MISSION.CFG", m);
        write_text_file("CAMPAIGN.CG", c);
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        const int r = Read_Cmpn_Data();
        for (const auto& box : plan_test::messages())
            ADD_FAILURE() << box.back();
        return r;
    };
    ASSERT_EQ(load(mission, campaign), 1);
    const std::vector<std::string> dense = seats();
    const int loaded = Num_Missions;
    const int missions = std::stoi(words_at(mission, mission.find("NUM_MISSIONS ")).at(1));
    ASSERT_GE(missions, 4);
    size_t claimed = 0;
    for (const std::string& s : dense)
        claimed += s.find(" in none") == std::string::npos;
    ASSERT_GT(claimed, 0u);

    // Every number from the middle one on raised by 5, wherever either file
    // stores it: missions, targets, reservations and the units' claims.
    const int gap = missions / 2;
    auto raised = [gap](const std::string& w) {
        const int n = std::stoi(w);
        return std::to_string(n >= gap ? n + 5 : n);
    };
    auto shift = [&](std::string text, const std::string& key, size_t word) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            if (at != 0 && text[at - 1] != '\n')
                continue;
            text = with_word(text, at, word, raised(words_at(text, at).at(word)));
        }
        return text;
    };
    std::string gapped = shift(shift(mission, "MISSION ", 6), "TARGET MISSION ", 2);
    gapped = shift(gapped, "TIMESLOT ", 6);
    std::string claims = campaign;
    for (size_t at = claims.find("MOB "); at != std::string::npos; at = claims.find("MOB ", at + 1))
        if (words_at(claims, at).at(14) != "-1")
            claims = with_word(claims, at, 14, raised(words_at(claims, at).at(14)));
    ASSERT_NE(gapped, mission);
    ASSERT_NE(claims, campaign);

    // The player's flight names its mission as the mission file does: the
    // file's last plane mission, past the gap, stays the player's; a number
    // in the gap names no mission (not the plane mission that now holds
    // it), so there is no player flight. The missions the turn planned after
    // the file's are in neither file.
    int player = -1, in_gap = -1;
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        if (plane_miss[i]->number >= missions)
            continue;
        player = std::max(player, plane_miss[i]->number);
        if (plane_miss[i]->number >= gap && plane_miss[i]->number < gap + 5)
            in_gap = plane_miss[i]->number;
    }
    ASSERT_GE(player, gap);
    ASSERT_GE(in_gap, gap);
    write_text_file("DKOVAFLT.DAT", "DKOVA_MISSION " + raised(std::to_string(player)) + "\r\nDKOVA_FLIGHT 0\r\n");
    struct every_flight_flies {
        every_flight_flies() { verify_flight_flyable_test_stand_in = [](flight*) { return 1; }; }
        ~every_flight_flies() { verify_flight_flyable_test_stand_in = nullptr; }
    } flies;

    ASSERT_EQ(load(gapped, claims), 1);
    EXPECT_EQ(Num_Missions, loaded);
    EXPECT_EQ(seats(), dense);
    EXPECT_EQ(plane_mission::player_mission, player);
    EXPECT_EQ(flight::player_flight, 0);
    ASSERT_GE(plane_mission::player_mission_subscrpt, 0);
    EXPECT_EQ(plane_miss[plane_mission::player_mission_subscrpt]->number, player);
    write_text_file("DKOVAFLT.DAT", "DKOVA_MISSION " + std::to_string(in_gap) + "\r\nDKOVA_FLIGHT 0\r\n");
    ASSERT_EQ(load(gapped, claims), 1);
    EXPECT_EQ(plane_mission::player_mission, -1);

    // A free aircraft's claim moved into the gap: alive, it claims a mission
    // the file does not hold and is refused at its line; dead, it loads and
    // claims none.
    size_t free_at = 0;
    for (size_t at = claims.find("MOB PL "); at != std::string::npos && free_at == 0; at = claims.find("MOB PL ", at + 1))
        if (words_at(claims, at).at(3) == "OK" && words_at(claims, at).at(14) == "-1")
            free_at = at;
    ASSERT_NE(free_at, 0u);
    const std::string name = words_at(claims, claims.find("PIL ", free_at)).at(1);
    const std::string claims_gap = with_word(with_word(with_word(claims, free_at, 10, "-1"), free_at, 18, "-1"),
                                             free_at, 14, std::to_string(gap + 2));
    write_text_file("MISSION.CFG", gapped);
    write_text_file("CAMPAIGN.CG", claims_gap);
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Request Failed!", "The campaign file is damaged.",
                                        "CAMPAIGN.CG, line " + std::to_string(line_at(claims_gap, free_at)) + ":",
                                        "a unit that claims mission " + std::to_string(gap + 2) +
                                            ", which MISSION.CFG does not hold."}));

    ASSERT_EQ(load(gapped, with_word(claims_gap, free_at, 3, "DEAD")), 1);
    const auto dead = std::find_if(Mobile, Mobile + Num_Mobiles,
                                   [&name](const FULL_MOBILE_TYPE* u) { return name == u->pilot.name; });
    ASSERT_NE(dead, Mobile + Num_Mobiles);
    EXPECT_EQ((*dead)->status, UNIT_DEAD);
    EXPECT_EQ((*dead)->mission, -1);
}

// Every new "Standard" campaign starts with a NATO convoy under way: its
// truck, from a port, reached an airfield at 07:21, before the campaign's
// first clock (08:00), and leaves it at 08:06. No turn delivered the first
// unloading, so the next turn hands the truck's load (650 from a port to
// an airfield) over at the second: the airfield has that load more than
// after the same turn from a situation in which a turn had delivered the
// first, and as much as from one that an older build saved with the first
// marked in the Mission Profile.
TEST_F(CampaignOnWorld, TheConvoyANewCampaignStartsWithHandsOverItsLoadAtTheNextTurn)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_EQ(world_status_conf[0], 0);
    ASSERT_EQ(world_status_conf[1], 8);
    // The convoy's member, and whether a saved mission is that convoy.
    const group* convoy = nullptr;
    int first = -1, second = -1;
    for (dblink* d = grps_start; d != nullptr && convoy == nullptr; d = d->next) {
        const auto* g = static_cast<const group*>(d);
        std::vector<int> unloadings;
        for (int k = 0; k < g->wpt_count; ++k)
            if (g->wpts[k]->action == ACT_UNLOAD)
                unloadings.push_back(k);
        if (g->mission->mis_type == MT_LAND_SUPPLY && g->allegiance == 0 && unloadings.size() == 2 &&
            g->wpts[unloadings[0]]->hour < 8 && g->wpts[unloadings[1]]->hour == 8) {
            convoy = g;
            first = unloadings[0];
            second = unloadings[1];
        }
    }
    ASSERT_NE(convoy, nullptr);
    const int waypoints = convoy->wpt_count;
    auto is_convoy = [&](const mis_info& m) {
        return m.mis_type == MT_LAND_SUPPLY && m.alleg == 0 && m.fg_qty == 1 && m.fg[0].wp_qty == waypoints &&
               m.fg[0].wp[first].action == ACT_UNLOAD && m.fg[0].wp[first].hour < 8 &&
               m.fg[0].wp[second].action == ACT_UNLOAD && m.fg[0].wp[second].hour == 8;
    };
    const Target_Site* origin = nullptr;
    const Target_Site* depot = nullptr;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        const auto* s = static_cast<const Target_Site*>(d);
        if (origin == nullptr && s->pos.x == convoy->wpts[0]->x && s->pos.y == convoy->wpts[0]->y)
            origin = s;
        if (depot == nullptr && s->pos.x == convoy->wpts[second]->x && s->pos.y == convoy->wpts[second]->y)
            depot = s;
    }
    ASSERT_NE(origin, nullptr);
    ASSERT_NE(depot, nullptr);
    ASSERT_EQ(origin->kind, SITE_PORT);
    ASSERT_EQ(depot->kind, SITE_AIRFIELD);
    ASSERT_EQ(convoy->unit_type, 49);
    const int load = convoy->count * Unit_Supply_Capacity(73);
    const std::string name = depot->name;
    // The airfield's saved supply leaves room for the load, low enough that
    // the turn's later steps (flights trimmed to supply, the computer's
    // planning) do alike after both turns.
    const int saved = 1000;
    ASSERT_LT(saved + load + depot->supply_rate, depot->max_supply);

    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    write_text_file("CAMPAIGN.CG",
                    std::regex_replace(cg, clock, "WORLD_STATUS 0 16 ", std::regex_constants::format_first_only));
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* n : {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "KOVANODE.DAT", "DKOVAFLT.DAT"})
        files[n] = read_bytes(n);
    // The airfield's supply after the turn to 16:00, with the first
    // unloading's waypoint carrying that value where the delivery mark goes.
    auto after_turn = [&](int32_t first_mark) {
        for (const auto& [n, bytes] : files)
            write_bytes(n, bytes);
        situation sit;
        std::string why;
        const std::vector<uint8_t>& bytes = files["CAMPAIGN.SIT"];
        EXPECT_TRUE(decode_situation(bytes.data(), bytes.size(), sit, why)) << why;
        for (int i = 0; i < sit.site_qty; ++i)
            if (name == sit.sites[i]->name)
                sit.sites[i]->supply = saved;
        int convoys = 0;
        for (int i = 0; i < sit.mssn_qty; ++i)
            if (is_convoy(*sit.mssns[i])) {
                ++convoys;
                sit.mssns[i]->fg[0].wp[first].reserved1 = first_mark;
            }
        EXPECT_EQ(convoys, 1);
        write_bytes("CAMPAIGN.SIT", encode_situation(sit));
        plat::rand_reset();
        load_and_save();
        for (dblink* d = tgts_start; d != nullptr; d = d->next)
            if (auto* s = static_cast<Target_Site*>(d); name == s->name)
                return s->supply;
        return -1;
    };
    const int delivered = after_turn(0);
    EXPECT_EQ(delivered, after_turn(LOAD_HANDED_OVER) + load) << name;
    // A situation saved before the delivery mark existed holds the Mission
    // Profile's mark there: that waypoint delivered nothing.
    EXPECT_EQ(after_turn(1), delivered) << name;
}

// The first site of the plan at a waypoint's place; null when none.
const Target_Site* site_under(const FULL_WYPT_TYPE& w)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        if (const auto* s = static_cast<const Target_Site*>(d); s->pos.x == w.x && s->pos.y == w.y)
            return s;
    return nullptr;
}

// A new "Standard" campaign, one period flown: a convoy of four trucks
// unloads within it at a site with room for their loads, and the sortie
// killed one of them, dead in the campaign file and reported in the summary
// by mission and type, as a simulator reports kills. Every site's supply in
// the situation is low. Whether it was the convoy's last truck or its
// first, the load leaves every site with the same supply, one truck's load
// less at the convoy's destination than with no truck killed.
TEST_F(CampaignOnWorld, AConvoyDeliversAsMuchWhicheverOfItsTrucksWasKilled)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_EQ(world_status_conf[0], 0);
    ASSERT_EQ(world_status_conf[1], 8);
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* n : {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "KOVANODE.DAT", "DKOVAFLT.DAT"})
        files[n] = read_bytes(n);
    situation sit;
    std::string why;
    const std::vector<uint8_t>& saved = files["CAMPAIGN.SIT"];
    ASSERT_TRUE(decode_situation(saved.data(), saved.size(), sit, why)) << why;

    // The first convoy of four trucks whose first unloading falls within
    // the period (8:00 to 16:00) at a site with room for four loads; what
    // one truck carries there; its records, in pool order.
    const mis_info* convoy = nullptr;
    const Target_Site* dest = nullptr;
    int per_truck = 0;
    for (int i = 0; i < sit.mssn_qty && convoy == nullptr; ++i) {
        const mis_info& m = *sit.mssns[i];
        if (m.mis_type != MT_LAND_SUPPLY || m.fg_qty != 1 || m.fg[0].type != 49 || m.fg[0].qty != 4)
            continue;
        const FULL_WYPT_TYPE* unload = std::find_if(m.fg[0].wp, m.fg[0].wp + m.fg[0].wp_qty,
                                                    [](const FULL_WYPT_TYPE& w) { return w.action == ACT_UNLOAD; });
        if (unload == m.fg[0].wp + m.fg[0].wp_qty || unload->hour < 8 || unload->hour >= 16)
            continue;
        const Target_Site* to = site_under(*unload);
        const Target_Site* from = site_under(m.fg[0].wp[0]);
        if (to == nullptr || from == nullptr)
            continue;
        const int load = Unit_Supply_Capacity(from->kind == SITE_PORT && to->kind == SITE_AIRFIELD ? 73 : 49);
        if (to->max_supply > 10 + 4 * load + to->supply_rate) {
            convoy = &m;
            dest = to;
            per_truck = load;
        }
    }
    ASSERT_NE(convoy, nullptr);
    const std::string name = dest->name;
    std::vector<int> trucks;
    for (int i = 0; i < sit.mob_qty; ++i)
        if (sit.mobs[i]->mission == convoy->mis_num)
            trucks.push_back(i);
    ASSERT_EQ(trucks.size(), 4u);
    for (int i = 0; i < sit.site_qty; ++i)
        sit.sites[i]->supply = 10;
    const std::vector<uint8_t> low = encode_situation(sit);

    // The period flown: the campaign file's clock at its end, and its unit
    // lines in pool order (the records' order).
    std::string cg = read_text_file("CAMPAIGN.CG");
    const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
    ASSERT_TRUE(std::regex_search(cg, clock));
    cg = std::regex_replace(cg, clock, "WORLD_STATUS 0 16 ", std::regex_constants::format_first_only);
    std::vector<size_t> units;
    for (size_t p = cg.find("MOB "); p != std::string::npos; p = cg.find("MOB ", p + 1))
        if (p == 0 || cg[p - 1] == '\n')
            units.push_back(p);
    ASSERT_GT(units.size(), static_cast<size_t>(trucks.back()));

    // Every site's supply after the load, with record `killed` of the
    // convoy dead (none: -1).
    auto after_load = [&](int killed) {
        for (const auto& [n, bytes] : files)
            write_bytes(n, bytes);
        write_bytes("CAMPAIGN.SIT", low);
        std::string text = cg;
        std::string summary = "Campaign Time is Day 1 at 08:00:00\r\nCOLLISION TIME AT DAY 1 HOUR 15 MIN 40\r\n";
        if (killed >= 0) {
            const size_t line = units[static_cast<size_t>(killed)];
            EXPECT_EQ(words_at(text, line).at(3), "OK");
            text = with_word(text, line, 3, "DEAD");
            summary += "TARGET MISSION #" + std::to_string(convoy->mis_num) +
                       "\r\nTARGET: BEDFORD\r\nCOLLISION RESULT DEAD\r\n";
        }
        write_text_file("CAMPAIGN.CG", text);
        write_text_file("SUM0.TXT", summary);
        plat::rand_reset();
        load_and_save();
        std::map<std::string, int> out;
        for (dblink* d = tgts_start; d != nullptr; d = d->next) {
            const auto* s = static_cast<const Target_Site*>(d);
            out[std::string(s->name) + " " + std::to_string(s->pos.x) + "," + std::to_string(s->pos.y)] = s->supply;
        }
        return out;
    };
    const std::string at_dest = name + " " + std::to_string(dest->pos.x) + "," + std::to_string(dest->pos.y);
    const std::map<std::string, int> untouched = after_load(-1);
    const std::map<std::string, int> last = after_load(trucks.back());
    const std::map<std::string, int> first = after_load(trucks.front());
    EXPECT_EQ(last, first);
    EXPECT_EQ(untouched.at(at_dest) - first.at(at_dest), per_truck) << name;
}

// A directory in place of the situation is told as unreadable: the turn
// does not run and the files' plan stays, the battle results kept.
TEST_F(CampaignOnWorld, ADirectoryInPlaceOfTheSituationIsToldAsUnreadable)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    load_and_save();
    ASSERT_TRUE(fs::exists("RESULTS.DAT"));
    const std::vector<uint8_t> results = read_bytes("RESULTS.DAT");
    fs::remove("CAMPAIGN.SIT");
    fs::create_directory("CAMPAIGN.SIT");
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Problem!", "Cannot open Situation file.", "CAMPAIGN.SIT is a directory."}));
    EXPECT_TRUE(fs::is_directory("CAMPAIGN.SIT"));
    EXPECT_EQ(read_bytes("RESULTS.DAT"), results);
}

// A refused campaign's files stay for repair: no save of any kind writes
// over them while no campaign is loaded.
TEST_F(CampaignOnWorld, AfterARefusedLoadNoSaveWritesOverTheCampaign)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    std::string text = read_text_file("CAMPAIGN.CG");
    const size_t at = text.find("NUM_MOBILES ");
    ASSERT_NE(at, std::string::npos);
    const int units = std::stoi(words_at(text, at)[1]);
    text = with_word(text, at, 1, std::to_string(units - 100));
    write_text_file("CAMPAIGN.CG", text);
    const std::vector<uint8_t> campaign = read_bytes("CAMPAIGN.CG");
    const std::vector<uint8_t> mission = read_bytes("MISSION.CFG");
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 0);
    plan_test::messages().clear();
    EXPECT_EQ(save_files(0), -2);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "No Campaign Loaded!");
    EXPECT_EQ(read_bytes("CAMPAIGN.CG"), campaign);
    EXPECT_EQ(read_bytes("MISSION.CFG"), mission);
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
}

TEST_F(CampaignOnWorld, ANewCampaignSavedThreeTimesHoldsOneMarker)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(continuing_cmpn, 0);
    auto markers = [] {
        int n = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            n += is_campaign_marker(Mobile[i]) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(markers(), 0);
    const int units = Num_Mobiles;
    for (int save = 1; save <= 3; ++save) {
        world_status_conf[1] = 8 + save;
        ASSERT_GE(save_files(0), 1);
        EXPECT_EQ(markers(), 1) << save;
        EXPECT_EQ(Num_Mobiles, units + 1) << save;
        EXPECT_EQ(Mobile[dead_swede_subsc]->pilot.values[1], 8 + save);
    }
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(continuing_cmpn, 1);
    EXPECT_EQ(markers(), 1);
}

namespace {

// The plan files of a save of the loaded campaign, with the situation.
const char* const PLAN_FILES[] = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT"};
std::vector<std::string> saved_plan()
{
    File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
    EXPECT_GE(save_files(0), 1);
    std::vector<std::string> files;
    for (const char* f : PLAN_FILES)
        files.push_back(read_text_file(f));
    return files;
}

// The names of the plan files that differ between two saves, or that the
// first did not write.
std::string differing(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::string names;
    for (size_t i = 0; i < std::size(PLAN_FILES); ++i)
        if (a.at(i).empty() || a.at(i) != b.at(i))
            names += std::string(names.empty() ? "" : " ") + PLAN_FILES[i];
    return names;
}

}  // namespace

// A save leaves the plan it writes as it was: every scenario saved again
// in the same sitting writes the same plan files.
TEST_F(CampaignOnWorld, EveryScenarioSavedAgainWritesTheSamePlan)
{
    for (int s = 0; s < 7; ++s) {
        const std::string digit = std::to_string(s);
        ASSERT_EQ(expand_files_together({{digit + "cdata.dat", "CAMPAIGN.CG"}, {digit + "mdata.dat", "MISSION.CFG"}}),
                  1);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1) << s;
        const std::vector<std::string> first = saved_plan();
        EXPECT_EQ(differing(first, saved_plan()), "") << "scenario " << s;
    }
}

// The Russian Wild Weasel of an interdiction of BERGEN, aimed at NATO's
// convoy there, member 0 of mission 0 once the column and NATO's ships are
// deleted: its numbers read (0, 0) as they do for no target. Saving again
// keeps it on that convoy rather than aim it past the convoy it attacks
// itself.
TEST_F(CampaignOnWorld, SavingAgainKeepsAWeaselOnMissionZerosConvoy)
{
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_EQ(ground_miss[0]->number, 0);
    ASSERT_EQ(del_grd_miss(0), -1);
    ASSERT_EQ(ship_miss[0]->number, 0);
    ASSERT_EQ(del_sea_miss(0), -1);
    ASSERT_EQ(ground_miss[0]->number, 0);
    ASSERT_EQ(ground_miss[0]->allegiance, 0);
    ASSERT_EQ(ground_miss[0]->groups[0]->unit_type, 49);  // trucks, which weasels attack
    ASSERT_EQ(std::string(Airbase[1]->name), "BERGEN");
    ASSERT_EQ(Airbase[1]->pos.x, ground_miss[0]->groups[0]->pos.x);
    ASSERT_EQ(Airbase[1]->pos.y, ground_miss[0]->groups[0]->pos.y);
    ASSERT_EQ(std::string(Airbase[9]->name), "Kilpyavr");
    ASSERT_EQ(Create_Mission(MEDIUM_AIR, 1, 4, -1, Airbase[9]->pos, Airbase[1]->pos, -1, -1, -1, -1, 0), 1);
    const int raid = plane_miss[Qty_Pl_Ms - 1]->number;
    auto weasel = [raid]() -> flight* {
        auto* m = dynamic_cast<plane_mission*>(find_mission(raid));
        for (int k = 0; m != nullptr && k < m->count; ++k)
            if (m->flights[k]->task == 1)
                return m->flights[k];
        return nullptr;
    };
    ASSERT_NE(weasel(), nullptr);
    ASSERT_EQ(weasel()->tgt_mission, 0);
    ASSERT_EQ(weasel()->tgt_index, 0);
    ASSERT_EQ(weasel()->held_by_grps, std::vector<group*>{ground_miss[0]->groups[0]});
    // The campaign written as it stands (the weasel's target (0, 0)), with
    // its marker, so that the load takes it as a campaign carried on.
    ASSERT_EQ(update_dead_swede(), 1);
    ASSERT_EQ(save_mission_file("MISSION.CFG"), 1);
    ASSERT_EQ(save_campaign_file("CAMPAIGN.CG"), 1);

    // Loaded, the weasel's (0, 0) is no target: the first save aims it at
    // the convoy, and every save writes the same plan.
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_NE(weasel(), nullptr);
    ASSERT_TRUE(weasel()->held_by_grps.empty());
    const std::vector<std::string> first = saved_plan();
    const group* convoy = ground_miss[0]->groups[0];
    EXPECT_EQ(weasel()->tgt_mission, 0);
    EXPECT_EQ(weasel()->tgt_index, 0);
    EXPECT_EQ(weasel()->held_by_grps, std::vector<group*>{ground_miss[0]->groups[0]});
    EXPECT_EQ(convoy->get_is_targeted(), 1);
    for (int save = 2; save <= 3; ++save)
        EXPECT_EQ(differing(first, saved_plan()), "") << "save " << save;
    EXPECT_EQ(weasel()->held_by_grps, std::vector<group*>{ground_miss[0]->groups[0]});
}
