// Campaign turns on the sample world, run as a user runs them, every step a
// fresh process: the program (on the scripted backend) generates a campaign
// from the Standard scenario and saves it; then three times the sortie
// stand-in flies the period and the program loads the campaign (its turn
// runs) and saves it again. The moving missions are neither lost nor
// doubled, stand where the sortie left them on their routes and never go
// back along them; the same run in another directory writes the same bytes,
// also when a load and save in between was killed in the middle of its
// save, which leaves the old files whole.
//
// The stand-in (tools/varnok_sortie) leaves a mission whose route is flown
// to its end standing at its last waypoint, as the simulator leaves it in
// the mission file; the turn may then end it, as it may end one the sortie
// destroyed. The supply ships of the Standard scenario sail on through all
// three periods.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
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

// One flight or group of the mission file: position, current waypoint and
// the x, y sectors of its waypoints.
struct member {
    int x = -1, y = -1, cur = -1;
    std::vector<std::pair<int, int>> route;
};

struct file_mission {
    std::string medium, side, type;
    int number = -1;
    std::vector<member> members;

    bool moving() const
    {
        return type == "SEA_SUPPLY" || type == "FERRY" || type == "LAND_SUPPLY" || type == "BATTLEFIELD_AIR_INTERD";
    }
    // What names the mission whatever its number and progress: medium, side,
    // type and the routes of its members.
    std::string key() const
    {
        std::string k = medium + " " + side + " " + type;
        for (const member& m : members) {
            k += " |";
            for (const auto& [x, y] : m.route)
                k += " " + std::to_string(x) + "," + std::to_string(y);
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
        } else if (in_member && w[0] == "3DP" && member_pos && w.size() >= 3) {
            out.back().members.back().x = std::stoi(w[1]);
            out.back().members.back().y = std::stoi(w[2]);
            member_pos = false;
        } else if (in_member && w[0] == "WP_ROUTE" && w.size() >= 4) {
            out.back().members.back().cur = std::stoi(w[3]);
        } else if (in_member && w[0] == "WAYPOINT" && w.size() >= 4) {
            out.back().members.back().route.emplace_back(std::stoi(w[2]), std::stoi(w[3]));
        }
    }
    return out;
}

std::map<std::string, const file_mission*> moving_by_key(const std::vector<file_mission>& all)
{
    std::map<std::string, const file_mission*> out;
    for (const file_mission& m : all)
        if (m.moving())
            out[m.key()] = &m;
    return out;
}

// The clock of a campaign file: day and hour.
std::pair<int, int> clock_of(const std::string& path)
{
    std::istringstream in(read_text_file(path));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = words_of(line);
        if (w.size() >= 3 && w[0] == "WORLD_STATUS")
            return {std::stoi(w[1]), std::stoi(w[2])};
    }
    return {-1, -1};
}

// The saved missions of the situation file in dir, by the program's reader.
std::vector<int> saved_mission_numbers(const fs::path& dir)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    Sit = new situation();
    std::vector<int> numbers;
    if (read_situation(0) == 1)
        for (int i = 0; i < Sit->mssn_qty; ++i)
            numbers.push_back(Sit->mssns[i]->mis_num);
    delete Sit;
    Sit = nullptr;
    fs::current_path(old);
    return numbers;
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
        tmp.write_text("new.txt",
                       "wait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\n"
                       "wait main_loop\nkey ctrl+s\npolls 20\nkey alt+x\n");
        tmp.write_text("turn.txt", "wait main_loop\nkey ctrl+s\npolls 20\nkey alt+x\n");
    }

    // A fresh sample world in run/ whose configuration starts the program in
    // campaign mode.
    fs::path world(const std::string& run)
    {
        const fs::path dir = tmp.path() / run;
        EXPECT_EQ(shell_test::make_sample_world(dir), 0);
        std::vector<uint8_t> bytes = read_bytes((dir / "KOVA.CFG").string());
        FILE_CONFIG_TYPE cfg;
        unpack(bytes.data(), cfg);
        cfg.flags0 = static_cast<uint8_t>((cfg.flags0 & ~CFG0_MODE_MASK) | (1 << CFG0_MODE_SHIFT));
        pack(cfg, bytes.data());
        write_bytes((dir / "KOVA.CFG").string(), bytes);
        return dir;
    }

    // The program run in dir from a script; its exit code.
    int program(const fs::path& dir, const std::string& script)
    {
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

TEST_F(CampaignTurnsOnWorld, ThreeTurnsKeepEveryMovingMissionOnceAndWhereItsRouteGoes)
{
    const fs::path dir = world("run");
    ASSERT_EQ(program(dir, "new.txt"), 0);
    for (const char* f : kCampaignFiles)
        ASSERT_TRUE(fs::exists(dir / f)) << f;
    std::pair<int, int> clock = clock_of((dir / "CAMPAIGN.CG").string());
    EXPECT_EQ(clock, (std::pair<int, int>{0, 8}));
    const std::vector<file_mission> first = missions_of((dir / "MISSION.CFG").string());
    // The scenario's own missions come first (numbers 0 to 6); the
    // computer's supply war of every turn adds its own after them.
    std::vector<file_mission> scenario;
    for (const file_mission& m : first)
        if (m.number < 7)
            scenario.push_back(m);
    const std::map<std::string, const file_mission*> moving = moving_by_key(scenario);
    ASSERT_EQ(moving.size(), 6u);  // two of each: sea supply, road supply, airlift or ferry
    EXPECT_GE(saved_mission_numbers(dir).size(), moving_by_key(first).size());

    std::vector<file_mission> previous = first;
    std::set<std::string> gone;  // scenario missions destroyed in a sortie
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
        const std::vector<file_mission> flown = missions_of((dir / "MISSION.CFG").string());
        const std::pair<int, int> next = clock_of((dir / "CAMPAIGN.CG").string());
        EXPECT_EQ(next.first * 24 + next.second, clock.first * 24 + clock.second + 8);
        clock = next;
        EXPECT_NE(read_text_file((dir / "SUM0.TXT").string()).find("COLLISION RESULT DEAD\r\n"), std::string::npos);

        ASSERT_EQ(program(dir, "turn.txt"), 0);
        EXPECT_EQ(clock_of((dir / "CAMPAIGN.CG").string()), clock);
        const std::vector<file_mission> saved = missions_of((dir / "MISSION.CFG").string());

        // The load doubles no moving mission: a route is there no more often
        // than the sortie left it, unless the turn's supply war planned the
        // same route again. A scenario mission may be gone, destroyed in the
        // sortie by the supply war's attacks. The situation keeps each
        // moving mission once.
        std::map<std::string, int> in_flown, in_saved;
        for (const file_mission& m : flown)
            if (m.moving())
                ++in_flown[m.key()];
        for (const file_mission& m : saved)
            if (m.moving())
                ++in_saved[m.key()];
        for (const auto& [key, m] : moving)
            EXPECT_LE(in_saved[key], in_flown[key] + 1) << key;
        // A scenario mission the load let go had finished its route in the
        // sortie (the turn ends it) or was hit by it: its number is among
        // the summary's targets. No other is lost.
        const std::string summary = read_text_file((dir / "SUM0.TXT").string());
        for (const file_mission& m : flown) {
            if (moving.count(m.key()) == 0 || in_saved[m.key()] != 0 || !gone.insert(m.key()).second)
                continue;
            bool finished = true;
            for (const member& f : m.members)
                finished = finished && f.cur + 1 >= static_cast<int>(f.route.size());
            const bool hit =
                summary.find("TARGET MISSION #" + std::to_string(m.number) + "\r\n") != std::string::npos;
            EXPECT_TRUE(finished || hit) << m.key();
        }
        const std::vector<int> numbers = saved_mission_numbers(dir);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());

        // Each flight and group of the scenario's missions that is there
        // once stands where the sortie moved it along its route, within a
        // sector, at the same leg of its route.
        const std::map<std::string, const file_mission*> before = moving_by_key(flown);
        for (const auto& [key, m] : moving_by_key(saved)) {
            if (moving.count(key) == 0 || in_saved[key] != 1 || in_flown[key] != 1)
                continue;
            ASSERT_EQ(before.count(key), 1u) << key;
            const file_mission& f = *before.at(key);
            ASSERT_EQ(f.members.size(), m->members.size()) << key;
            for (size_t j = 0; j < f.members.size(); ++j) {
                EXPECT_LE(std::abs(m->members[j].x - f.members[j].x), 1) << key << " member " << j;
                EXPECT_LE(std::abs(m->members[j].y - f.members[j].y), 1) << key << " member " << j;
                // A route the sortie flew to its end is ended by the turn;
                // what holds its key afterwards is a new mission at its
                // start, which may be the old one's end.
                if (f.members[j].cur + 1 < static_cast<int>(f.members[j].route.size()))
                    EXPECT_LE(std::abs(m->members[j].cur - f.members[j].cur), 1) << key << " member " << j;
            }
        }
        // Nothing of the scenario's goes back along its route from one save
        // to the next. A mission the turn ended, having flown its route to
        // the end or been hit in the sortie, may come back as the supply
        // war's new mission on the same route: those are not followed.
        std::map<std::string, int> in_previous;
        for (const file_mission& m : previous)
            if (m.moving())
                ++in_previous[m.key()];
        const std::map<std::string, const file_mission*> last = moving_by_key(previous);
        for (const auto& [key, m] : moving_by_key(saved)) {
            if (last.count(key) == 0 || moving.count(key) == 0 || in_previous[key] != 1 || in_saved[key] != 1 ||
                in_flown[key] != 1 || before.count(key) == 0 ||
                summary.find("TARGET MISSION #" + std::to_string(before.at(key)->number) + "\r\n") !=
                    std::string::npos)
                continue;
            const file_mission& f = *before.at(key);
            for (size_t j = 0; j < m->members.size() && j < last.at(key)->members.size(); ++j)
                if (j < f.members.size() && f.members[j].cur + 1 < static_cast<int>(f.members[j].route.size()))
                    EXPECT_GE(m->members[j].cur, last.at(key)->members[j].cur) << key << " member " << j;
        }
        previous = saved;
    }
    // Over the three turns every moving flight and group that the sorties
    // did not destroy has gone on along its route, unless it stood at its
    // end already at the first save.
    const std::map<std::string, const file_mission*> end = moving_by_key(previous);
    int under_way = 0;
    for (const auto& [key, m] : moving) {
        if (gone.count(key) != 0)
            continue;
        ASSERT_EQ(end.count(key), 1u) << key;
        for (size_t j = 0; j < m->members.size(); ++j) {
            const member& was = m->members[j];
            if (was.cur + 1 < static_cast<int>(was.route.size())) {
                ++under_way;
                EXPECT_GT(end.at(key)->members[j].cur, was.cur) << key << " member " << j;
            }
        }
    }
    EXPECT_GE(under_way, 6);  // every mission has a member still on its way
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
