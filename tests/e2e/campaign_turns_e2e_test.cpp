// Campaign turns on the sample world, run as a user runs them, every step a
// fresh process: the program (on the scripted backend) generates a campaign
// from the Standard scenario and saves it; then turn after turn the sortie
// stand-in flies the period and the program loads the campaign (its turn
// runs) and saves it again. After every turn the plan is checked as a
// player would see it: no mission twice, no unit on two flights or groups,
// every carried mission under way further along its route, no carried
// mission of any kind gone before its route ends nor kept after it, long
// convoys that reach their destination and leave the plan, units destroyed
// that stay destroyed, new supply missions every day, every site's supply
// within its bounds. The same run in another directory writes the same
// bytes, also when a load and save in between was killed in the middle of
// its save, which leaves the old files whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "campaign/mission_recreate.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const kCampaignFiles[] = {"CAMPAIGN.SIT", "RESULTS.DAT", "CAMPAIGN.CG", "MISSION.CFG"};
// Everything a campaign save writes, and the sortie's summary.
const char* const kSaveSet[] = {"MISSION.CFG", "CAMPAIGN.CG",  "CAMPAIGN.SIT", "RESULTS.DAT",
                                "KOVANODE.DAT", "DKOVAFLT.DAT", "SUM0.TXT"};

// One waypoint of the mission file: sector and fine position, action and
// time of day (hours may pass 24).
struct waypoint {
    long x = 0, y = 0;  // in 1/2048 sector
    std::string action;
    long seconds = 0;
};

// One flight or group of the mission file: position, current waypoint and
// its route.
struct member {
    long x = -1, y = -1;  // in 1/2048 sector
    int cur = -1;
    std::vector<waypoint> route;

    bool stands_still(int leg) const
    {
        return leg + 1 < static_cast<int>(route.size()) && route[leg].x / 2048 == route[leg + 1].x / 2048 &&
               route[leg].y / 2048 == route[leg + 1].y / 2048;
    }
    // How far along its leg from the current waypoint to the next, 0 to 1.
    double along() const
    {
        if (cur < 0 || cur + 1 >= static_cast<int>(route.size()))
            return 0;
        const waypoint& a = route[cur];
        const waypoint& b = route[cur + 1];
        const double leg = std::hypot(double(b.x - a.x), double(b.y - a.y));
        return leg == 0 ? 0 : std::hypot(double(x - a.x), double(y - a.y)) / leg;
    }
};

struct file_mission {
    std::string medium, side, type;
    int number = -1;
    std::vector<member> members;

    bool moving() const
    {
        return type == "SEA_SUPPLY" || type == "FERRY" || type == "LAND_SUPPLY" || type == "BATTLEFIELD_AIR_INTERD";
    }
    // What names the route whatever its progress: medium, side, type and the
    // sectors of its members' waypoints.
    std::string key() const
    {
        std::string k = medium + " " + side + " " + type;
        for (const member& m : members) {
            k += " |";
            for (const waypoint& w : m.route)
                k += " " + std::to_string(w.x / 2048) + "," + std::to_string(w.y / 2048);
        }
        return k;
    }
};

std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// The missions of a mission file, read from its text.
std::vector<file_mission> missions_of(const std::string& path)
{
    std::vector<file_mission> out;
    std::istringstream in(read_text_file(path));
    bool in_member = false, member_pos = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = words_of(line);
        if (w.empty())
            continue;
        if (w[0] == "MISSION" && w.size() >= 8) {
            out.push_back({w[1], w[2], w[3], std::stoi(w[6]), {}});
            in_member = false;
        } else if (w[0] == "BASE") {
            in_member = false;
        } else if ((w[0] == "FLIGHT" || w[0] == "GROUP") && !out.empty()) {
            out.back().members.emplace_back();
            in_member = member_pos = true;
        } else if (in_member && w[0] == "3DP" && member_pos && w.size() >= 6) {
            out.back().members.back().x = std::stol(w[1]) * 2048 + std::stol(w[4]);
            out.back().members.back().y = std::stol(w[2]) * 2048 + std::stol(w[5]);
            member_pos = false;
        } else if (in_member && w[0] == "WP_ROUTE" && w.size() >= 4) {
            out.back().members.back().cur = std::stoi(w[3]);
        } else if (in_member && w[0] == "WAYPOINT" && w.size() >= 11 && w[1] != "99") {
            waypoint p;
            p.x = std::stol(w[2]) * 2048 + std::stol(w[5]);
            p.y = std::stol(w[3]) * 2048 + std::stol(w[6]);
            p.action = w[7];
            p.seconds = std::stol(w[8]) * 3600 + std::stol(w[9]) * 60 + std::stol(w[10]);
            out.back().members.back().route.push_back(p);
        }
    }
    return out;
}

// What the situation file in dir holds, by the program's reader: the
// clock, each saved mission by number, each site's supply by name.
struct saved_mission {
    int type = -1, start_day = 0, start_hour = 0, start = 0, end = 0;
    int first = 0, last = 0;  // hours of its first member's first and last waypoint
};
struct saved_situation {
    bool read = false;
    int day = 0, hour = 0;
    std::vector<int> numbers;
    std::map<int, saved_mission> missions;
    std::map<std::string, int> supply;
};

saved_situation situation_in(const fs::path& dir)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    auto held = std::make_unique<situation>();
    Sit = held.get();
    saved_situation out;
    if (read_situation(0) == 1) {
        out.read = true;
        out.day = Sit->sit_time[0];
        out.hour = Sit->sit_time[1];
        for (int i = 0; i < Sit->mssn_qty; ++i) {
            const mis_info& m = *Sit->mssns[i];
            saved_mission s;
            s.type = m.mis_type;
            s.start_day = m.strt_time[0];
            s.start_hour = m.strt_time[1];
            s.start = m.strt_hour;
            s.end = m.end_hour;
            if (m.fg_qty > 0 && m.fg[0].wp_qty > 0) {
                s.first = m.fg[0].wp[0].hour;
                s.last = m.fg[0].wp[m.fg[0].wp_qty - 1].hour;
            }
            out.numbers.push_back(m.mis_num);
            out.missions[m.mis_num] = s;
        }
        for (int i = 0; i < Sit->site_qty; ++i)
            out.supply[Sit->sites[i]->name] = Sit->sites[i]->supply;
    }
    Sit = nullptr;
    fs::current_path(old);
    return out;
}

// The units of a campaign file that are dead, by name; only this program's
// own names ("VARNKnnn"), which never repeat.
std::set<std::string> dead_units(const fs::path& file)
{
    std::set<std::string> out;
    std::istringstream in(read_text_file(file.string()));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = words_of(line);
        if (w.size() >= 6 && w[0] == "MOB" && w[3] == "DEAD" && w[5].rfind("\"VARNK", 0) == 0)
            out.insert(w[5]);
    }
    return out;
}

std::map<std::string, std::vector<uint8_t>> save_set(const fs::path& dir)
{
    std::map<std::string, std::vector<uint8_t>> out;
    for (const char* f : kSaveSet)
        out[f] = fs::exists(dir / f) ? read_bytes((dir / f).string()) : std::vector<uint8_t>{};
    return out;
}

// The campaign in dir loaded and saved in a child process that is killed
// at the first step `at` of the safe writer for a file whose name holds
// `file` (any file when empty): whether it died there.
bool killed_save(const fs::path& dir, const std::string& file, plat::WriteStep at)
{
    const pid_t pid = fork();
    if (pid == 0) {
        fs::current_path(dir);
        set_file_ui_hook([](const std::vector<std::string>&) {});
        plat::set_write_step_hook([&](const std::string& name, plat::WriteStep step) {
            if (step == at && name.find(file) != std::string::npos)
                raise(SIGKILL);
            return 0;
        });
        plan_test::clear_test_plan();
        Global_Veskaro = 1;
        Global_Mode = 1;
        if (Read_Cmpn_Data() == 1)
            save_files(0);
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class CampaignTurnsOnWorld : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        tmp.write_text("new.txt", shell_test::NEW_CAMPAIGN_SCRIPT);
        tmp.write_text("turn.txt", shell_test::SAVE_SCRIPT);
    }

    // A fresh sample world in run/ whose configuration starts the program in
    // campaign mode.
    fs::path world(const std::string& run)
    {
        const fs::path dir = tmp.path() / run;
        EXPECT_EQ(shell_test::make_sample_world(dir), 0);
        shell_test::start_in_campaign_mode(dir);
        return dir;
    }

    // The program run in dir from a script; its exit code.
    int program(const fs::path& dir, const std::string& script)
    {
        // The load after a sortie answers the box of the player's flight.
        if (script == "turn.txt")
            tmp.write_text(script, shell_test::after_sortie(dir, shell_test::SAVE_TOLD_SCRIPT));
        return shell_test::run_tool("varnok_script",
                                    {dir.string(), tmp.file(script), (tmp.path() / "screen.png").string()});
    }

    std::vector<std::vector<uint8_t>> files(const fs::path& dir)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const char* f : kCampaignFiles)
            out.push_back(read_bytes((dir / f).string()));
        return out;
    }

    // The whole run: the new campaign saved, then three sorties and loads.
    // The four campaign files after each save. `interrupted` runs a load
    // and save before the second turn's that is killed in the middle of its
    // save (while the situation file is written, and before the first of
    // the new files takes the place of an old one): the files stay as they
    // were.
    std::vector<std::vector<std::vector<uint8_t>>> campaign(const fs::path& dir, bool interrupted)
    {
        std::vector<std::vector<std::vector<uint8_t>>> saves;
        EXPECT_EQ(program(dir, "new.txt"), 0);
        saves.push_back(files(dir));
        for (int turn = 1; turn <= 3; ++turn) {
            EXPECT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0) << turn;
            if (interrupted && turn == 2) {
                const std::map<std::string, std::vector<uint8_t>> before = save_set(dir);
                EXPECT_TRUE(killed_save(dir, "CAMPAIGN.SIT", plat::WriteStep::write));
                EXPECT_TRUE(save_set(dir) == before);
                EXPECT_TRUE(killed_save(dir, "", plat::WriteStep::rename));
                EXPECT_TRUE(save_set(dir) == before);
            }
            EXPECT_EQ(program(dir, "turn.txt"), 0) << turn;
            saves.push_back(files(dir));
        }
        return saves;
    }

    TempDir tmp{"campaign_turns"};
};

// What one save leaves: the clock, the carried missions of the mission
// file, the situation and the units that are dead.
struct save_state {
    long hour = 0;  // absolute
    std::vector<file_mission> missions;
    saved_situation sit;
    std::set<std::string> dead;

    // A carried mission's identity: its route and its start hour, which
    // stay while it is carried. Two missions made on one route in one turn
    // share it: they are a pair.
    std::string identity(const file_mission& m) const
    {
        auto it = sit.missions.find(m.number);
        return m.key() + " @" + std::to_string(it == sit.missions.end() ? -1 : it->second.start);
    }
    std::map<std::string, std::vector<const file_mission*>> by_identity() const
    {
        std::map<std::string, std::vector<const file_mission*>> out;
        for (const file_mission& m : missions)
            out[identity(m)].push_back(&m);
        return out;
    }
    // Seconds from the campaign's start of a waypoint time of mission m.
    long absolute(const file_mission& m, long seconds) const
    {
        auto it = sit.missions.find(m.number);
        return (it == sit.missions.end() ? 0 : it->second.start_day * 24L * 3600) + seconds;
    }
};

save_state state_of(const fs::path& dir)
{
    save_state s;
    s.sit = situation_in(dir);
    s.hour = s.sit.day * 24L + s.sit.hour;
    for (const file_mission& m : missions_of((dir / "MISSION.CFG").string()))
        if (m.moving())
            s.missions.push_back(m);
    s.dead = dead_units(dir / "CAMPAIGN.CG");
    return s;
}

// Where a member stands along its route: the current waypoint, then how far
// along the leg to the next.
std::pair<int, double> progress(const member& m)
{
    return {m.cur, m.along()};
}

// The turns run on the sample world, the stand-in between the loads, and a
// second run in another directory that must write the same bytes.
class TurnsOnWorld : public CampaignTurnsOnWorld {
protected:
    static constexpr int kTurns = 10;

    // The saved campaign loaded in this process as the program loads it (a
    // reload at the same clock): units and members agree, no unit is on two
    // flights or groups nor two units on one seat, and every site's supply,
    // as saved and as loaded, lies within 0 and its maximum.
    void expect_sound_load(const fs::path& dir, const saved_situation& sit, const std::string& when)
    {
        const fs::path old = fs::current_path();
        fs::current_path(dir);
        plan_test::reset_plan();
        Global_Veskaro = 1;
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1) << when;
        EXPECT_EQ(verify_mobs_2_flts(), 1) << when;
        std::set<const FULL_MOBILE_TYPE*> taken;
        for (dblink* d = flts_start; d != nullptr; d = d->next) {
            const auto* f = static_cast<const flight*>(d);
            for (int i = 0; i < f->count && i < 6; ++i) {
                if (f->aircraft[i] != nullptr) {
                    EXPECT_TRUE(taken.insert(f->aircraft[i]).second) << when << " " << f->aircraft[i]->pilot.name;
                }
            }
        }
        for (dblink* d = grps_start; d != nullptr; d = d->next) {
            const auto* g = static_cast<const group*>(d);
            for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i) {
                if (g->units[i] != nullptr) {
                    EXPECT_TRUE(taken.insert(g->units[i]).second) << when << " " << g->units[i]->pilot.name;
                }
            }
        }
        std::set<std::tuple<int, int, int>> seats;
        for (int i = 0; i < Num_Mobiles; ++i) {
            if (const FULL_MOBILE_TYPE* u = Mobile[i]; u->mission != -1) {
                EXPECT_TRUE(seats.insert({u->mission, u->index, u->seat}).second)
                    << when << " mission " << u->mission << " member " << int(u->index) << " seat " << int(u->seat);
            }
        }
        int sites = 0;
        for (dblink* d = tgts_start; d != nullptr; d = d->next) {
            const auto* site = static_cast<const Target_Site*>(d);
            EXPECT_GE(site->supply, 0) << when << " " << site->name;
            EXPECT_LE(site->supply, site->max_supply) << when << " " << site->name;
            auto it = sit.supply.find(site->name);
            if (it == sit.supply.end())
                continue;
            ++sites;
            EXPECT_GE(it->second, 0) << when << " saved " << site->name;
            EXPECT_LE(it->second, site->max_supply) << when << " saved " << site->name;
        }
        EXPECT_GT(sites, 100) << when;
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old);
    }

    // The campaign made and played for kTurns turns in dir and again in
    // twin: every save's state, the units the sorties destroyed before each
    // load, and whether the two runs wrote the same bytes at every save.
    void play(std::vector<save_state>& saves, std::vector<std::set<std::string>>& destroyed)
    {
        const fs::path dir = world("run");
        const fs::path twin = world("twin");
        ASSERT_EQ(program(dir, "new.txt"), 0);
        ASSERT_EQ(program(twin, "new.txt"), 0);
        EXPECT_TRUE(files(dir) == files(twin));
        saves.push_back(state_of(dir));
        destroyed.emplace_back();
        for (int turn = 1; turn <= kTurns; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
            ASSERT_EQ(shell_test::run_tool("varnok_sortie", {twin.string()}), 0);
            destroyed.push_back(dead_units(dir / "CAMPAIGN.CG"));
            ASSERT_EQ(program(dir, "turn.txt"), 0);
            ASSERT_EQ(program(twin, "turn.txt"), 0);
            EXPECT_TRUE(files(dir) == files(twin));
            saves.push_back(state_of(dir));
            expect_sound_load(dir, saves.back().sit, "turn " + std::to_string(turn));
        }
    }

    // Every carried mission is carried once along its route to its end.
    static void expect_missions_carried_to_their_ends(const std::vector<save_state>& saves);
    // Units the sorties destroyed stay destroyed in every later save.
    static void expect_destroyed_units_stay_destroyed(const std::vector<save_state>& saves,
                                                      const std::vector<std::set<std::string>>& destroyed);
};

// Both sets of checks read one play of the ten turns (in run and in twin):
// the play is the longest of the end-to-end tests, so it is played once.
TEST_F(TurnsOnWorld, TenTurnsCarryEveryMissionToItsEndAndKeepTheDestroyedDead)
{
    std::vector<save_state> saves;
    std::vector<std::set<std::string>> destroyed;
    play(saves, destroyed);
    ASSERT_EQ(saves.size(), static_cast<size_t>(kTurns + 1));
    {
        SCOPED_TRACE("every mission carried once along its route to its end");
        expect_missions_carried_to_their_ends(saves);
    }
    {
        SCOPED_TRACE("destroyed units stay destroyed");
        expect_destroyed_units_stay_destroyed(saves, destroyed);
    }
}

void TurnsOnWorld::expect_missions_carried_to_their_ends(const std::vector<save_state>& saves)
{
    // A long convoy (30 hours or more from its first waypoint to its last):
    // the saves it was seen in, its first unloading and its end.
    struct convoy {
        std::vector<int> seen;
        long unload = -1, end = 0;
        int unload_index = -1;
    };
    std::map<std::string, convoy> convoys;
    std::map<int, int> made_by_day;  // new supply missions, by the day of the turn that made them
    for (size_t t = 0; t < saves.size(); ++t) {
        SCOPED_TRACE("save " + std::to_string(t));
        const save_state& now = saves[t];
        ASSERT_TRUE(now.sit.read);
        EXPECT_EQ(now.hour, 8 + 8L * static_cast<long>(t));
        // The situation keeps every carried mission once, with the hours
        // of its route counted from its own start day: never the clock and
        // seven hours.
        EXPECT_EQ(std::set<int>(now.sit.numbers.begin(), now.sit.numbers.end()).size(), now.sit.numbers.size());
        EXPECT_EQ(now.sit.numbers.size(), now.missions.size());
        for (const file_mission& m : now.missions) {
            auto it = now.sit.missions.find(m.number);
            ASSERT_NE(it, now.sit.missions.end()) << m.key();
            const saved_mission& s = it->second;
            EXPECT_EQ(s.start, s.start_day * 24 + s.first) << m.key();
            EXPECT_EQ(s.end, s.start_day * 24 + s.last) << m.key();
        }
        const auto ids = now.by_identity();
        for (const auto& [id, ms] : ids) {
            const file_mission& m = *ms.front();
            if (m.type == "LAND_SUPPLY" && m.medium == "GBASED" && !m.members.empty() &&
                m.members[0].route.size() > 1 &&
                m.members[0].route.back().seconds - m.members[0].route.front().seconds >= 30 * 3600L) {
                convoy& c = convoys[id];
                c.seen.push_back(static_cast<int>(t));
                c.end = now.absolute(m, m.members[0].route.back().seconds);
                for (size_t k = 0; k < m.members[0].route.size() && c.unload < 0; ++k)
                    if (m.members[0].route[k].action == "UN_LOAD") {
                        c.unload = now.absolute(m, m.members[0].route[k].seconds);
                        c.unload_index = static_cast<int>(k);
                    }
                // At the first save after its unloading it stands past it.
                if (c.unload >= 0 && now.hour * 3600 > c.unload && t > 0 && saves[t - 1].hour * 3600 <= c.unload) {
                    for (const file_mission* p : ms)
                        EXPECT_GE(p->members[0].cur, c.unload_index) << id;
                }
            }
        }
        if (t == 0)
            continue;
        const save_state& was = saves[t - 1];
        const auto before = was.by_identity();
        // Nothing vanishes early, of any carried kind: every mission of the
        // last save is still carried (its route found as many times as
        // then), or its route ended at or before the new clock; one whose
        // route ended is no longer carried.
        for (const auto& [id, ms] : before) {
            const file_mission& a = *ms.front();
            long end = 0;
            for (const member& p : a.members)
                if (!p.route.empty())
                    end = std::max(end, was.absolute(a, p.route.back().seconds));
            auto it = ids.find(id);
            const size_t still = it == ids.end() ? 0 : it->second.size();
            if (end <= now.hour * 3600)
                EXPECT_EQ(still, 0u) << id << " carried past its end";
            else
                EXPECT_EQ(still, ms.size()) << id << " gone before its end at " << end / 3600;
        }
        for (const auto& [id, ms] : ids) {
            auto it = before.find(id);
            if (it == before.end()) {
                // Made by this turn, at its clock.
                for (const file_mission* m : ms) {
                    const saved_mission& s = now.sit.missions.at(m->number);
                    EXPECT_EQ(s.start_day * 24L + s.start_hour, now.hour) << id;
                    if (m->type != "BATTLEFIELD_AIR_INTERD")
                        ++made_by_day[static_cast<int>(now.hour / 24)];
                }
                continue;
            }
            // No mission twice: a route is carried by no more missions than
            // made it.
            EXPECT_LE(ms.size(), it->second.size()) << id;
            // Each member under way at the last save stands further along
            // its route, or waits on a leg whose ends are one place.
            const file_mission& a = *it->second.front();
            for (const file_mission* b : ms) {
                ASSERT_EQ(a.members.size(), b->members.size()) << id;
                for (size_t j = 0; j < a.members.size(); ++j) {
                    const member& p = a.members[j];
                    const member& q = b->members[j];
                    if (p.route.size() < 2 || was.absolute(a, p.route.front().seconds) > was.hour * 3600 ||
                        was.absolute(a, p.route.back().seconds) <= was.hour * 3600)
                        continue;
                    if (progress(q) == progress(p) && q.stands_still(q.cur))
                        continue;
                    EXPECT_GT(progress(q), progress(p)) << id << " member " << j;
                }
            }
        }
    }

    // Every long convoy whose route ended within the run was in the plan
    // from the save that made it until its end, and left it then.
    int ended = 0;
    for (const auto& [id, c] : convoys) {
        if (c.end / 3600 >= saves.back().hour)
            continue;
        ++ended;
        EXPECT_GE(c.unload, 0) << id;
        for (size_t t = static_cast<size_t>(c.seen.front()); t < saves.size(); ++t) {
            const bool present = std::find(c.seen.begin(), c.seen.end(), static_cast<int>(t)) != c.seen.end();
            EXPECT_EQ(present, c.end / 3600 >= saves[t].hour) << id << " save " << t;
        }
    }
    EXPECT_GT(ended, 0);
    // The computer makes new supply missions on every day.
    for (int day = 0; day <= static_cast<int>(saves.back().hour / 24); ++day)
        EXPECT_GT(made_by_day[day], 0) << "day " << day;
}

// The survivors of a group or flight are its living units, so a sunk escort
// ship never comes back to life at a later turn.
void TurnsOnWorld::expect_destroyed_units_stay_destroyed(const std::vector<save_state>& saves,
                                                         const std::vector<std::set<std::string>>& destroyed)
{
    size_t reported = 0;
    for (size_t t = 1; t < saves.size(); ++t) {
        reported += destroyed[t].size();
        for (size_t k = 1; k <= t; ++k)
            for (const std::string& name : destroyed[k])
                EXPECT_EQ(saves[t].dead.count(name), 1u) << name << " destroyed before load " << k << ", save " << t;
    }
    EXPECT_GT(reported, 0u);
}

// What a player counts after a load: the missions, the sea missions and the
// living ships serving on missions.
struct mission_counts {
    int missions = 0, sea = 0, ships = 0;
    bool operator==(const mission_counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const mission_counts& c)
{
    return out << c.missions << " missions, " << c.sea << " at sea, " << c.ships << " ships serving";
}

mission_counts counts_in(const fs::path& dir)
{
    mission_counts c;
    std::istringstream cfg(read_text_file((dir / "MISSION.CFG").string()));
    for (std::string line; std::getline(cfg, line);) {
        const std::vector<std::string> w = words_of(line);
        if (w.size() >= 2 && w[0] == "MISSION") {
            ++c.missions;
            c.sea += w[1] == "SHIP";
        }
    }
    std::istringstream cg(read_text_file((dir / "CAMPAIGN.CG").string()));
    for (std::string line; std::getline(cg, line);) {
        const std::vector<std::string> w = words_of(line);
        c.ships += w.size() >= 15 && w[0] == "MOB" && w[1] == "SH" && w[3] == "OK" && w[14] != "-1";
    }
    return c;
}

// NATO's sea supply convoy's first waypoint set to -1:00:00 in the mission
// file, as a user's edit or another program might leave it.
void first_convoy_hour_in_mission_file(const fs::path& dir)
{
    std::istringstream in(read_text_file((dir / "MISSION.CFG").string()));
    std::string out;
    bool convoy = false, done = false;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = words_of(line);
        if (!w.empty() && w[0] == "MISSION")
            convoy = w.size() >= 4 && w[1] == "SHIP" && w[2] == "NATO" && w[3] == "SEA_SUPPLY";
        if (convoy && !done && w.size() >= 11 && w[0] == "WAYPOINT" && w[1] == "0") {
            w[8] = "-1";
            const bool cr = line.back() == '\r';
            line.clear();
            for (const std::string& x : w)
                line += (line.empty() ? "" : " ") + x;
            if (cr)
                line += "\r";
            done = true;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(done);
    write_bytes((dir / "MISSION.CFG").string(), std::vector<uint8_t>(out.begin(), out.end()));
}

// The same hour in the situation file; or its clock set to the campaign's.
void edit_situation(const fs::path& dir, bool clock)
{
    const std::string file = (dir / "CAMPAIGN.SIT").string();
    const std::vector<uint8_t> bytes = read_bytes(file);
    auto s = std::make_unique<situation>();
    std::string why;
    ASSERT_TRUE(decode_situation(bytes.data(), bytes.size(), *s, why)) << why;
    if (clock) {
        std::istringstream cg(read_text_file((dir / "CAMPAIGN.CG").string()));
        for (std::string line; std::getline(cg, line);) {
            const std::vector<std::string> w = words_of(line);
            if (w.size() >= 4 && w[0] == "WORLD_STATUS")
                for (int k = 0; k < 3; ++k)
                    s->sit_time[k] = std::stoi(w[1 + static_cast<size_t>(k)]);
        }
    } else {
        bool done = false;
        for (int i = 0; i < s->mssn_qty && !done; ++i) {
            mis_info& m = *s->mssns[i];
            if (m.medium == MEDIUM_SEA && m.alleg == 0 && m.mis_type == MT_SEA_SUPPLY && m.fg_qty > 0) {
                m.fg[0].wp[0].hour = -1;
                done = true;
            }
        }
        EXPECT_TRUE(done);
    }
    write_bytes(file, encode_situation(*s));
}

// The load after one sortie, with the two files disagreeing on one hour of
// NATO's sea supply convoy, in either file, or with the situation's clock
// set to the campaign's: the save holds as many missions, sea missions and
// ships serving on them as the undamaged campaign's (for the clock, which
// runs no turn, as many as the sortie handed back). No convoy is built
// twice from the port's free ships.
TEST_F(CampaignTurnsOnWorld, FilesThatDisagreeOnAnHourOrAClockBuildNoMissionTwice)
{
    const fs::path dir = world("hours");
    ASSERT_EQ(program(dir, "new.txt"), 0);
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    const mission_counts handed_back = counts_in(dir);
    std::error_code ec;
    for (const char* copy : {"cfg", "sit", "clock"})
        fs::copy(dir, tmp.path() / copy, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec);
    first_convoy_hour_in_mission_file(tmp.path() / "cfg");
    edit_situation(tmp.path() / "sit", false);
    edit_situation(tmp.path() / "clock", true);

    ASSERT_EQ(program(dir, "turn.txt"), 0);
    const mission_counts undamaged = counts_in(dir);
    EXPECT_GT(undamaged.sea, 0);
    for (const char* copy : {"cfg", "sit", "clock"}) {
        SCOPED_TRACE(copy);
        ASSERT_EQ(program(tmp.path() / copy, "turn.txt"), 0);
        EXPECT_EQ(counts_in(tmp.path() / copy), std::string(copy) == "clock" ? handed_back : undamaged);
    }
}

TEST_F(CampaignTurnsOnWorld, TheSameRunTwiceWritesTheSameBytesAndAKilledSaveChangesNothing)
{
    const std::vector<std::vector<std::vector<uint8_t>>> a = campaign(world("one"), true);
    const std::vector<std::vector<std::vector<uint8_t>>> b = campaign(world("two"), false);
    ASSERT_EQ(a.size(), b.size());
    for (size_t s = 0; s < a.size(); ++s)
        for (size_t f = 0; f < a[s].size(); ++f) {
            EXPECT_FALSE(a[s][f].empty()) << "save " << s << " " << kCampaignFiles[f];
            EXPECT_TRUE(a[s][f] == b[s][f]) << "save " << s << " " << kCampaignFiles[f];
        }
}

}  // namespace
