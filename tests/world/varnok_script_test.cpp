// The script runner on the sample world: the program's exit code comes back
// and its last screen is written as a PNG picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the runner with the words; its exit code, or -1. What it prints goes
// to the file out when given.
int run_runner(std::vector<std::string> words, const std::string& out = "")
{
    words.insert(words.begin(), std::string(VARNOK_BINARY_DIR) + "/varnok_script");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (!out.empty()) posix_spawn_file_actions_addopen(&quiet, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VarnokScript, RunsTheProgramOnTheSampleWorldAndSavesItsScreen)
{
    TempDir tmp("script");
    const std::string world = tmp.file("world");
    ASSERT_EQ(shell_test::make_sample_world(world), 0);
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"# leave once the desktop runs\nwait main_loop\nkey alt+x\n", 0},
        {"wait main_loop\n", 125},   // the script runs dry: the run ends, the screen is kept
        {"wait nothing\n", 2},       // a bad script is refused before the program starts
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string script = tmp.file("s" + std::to_string(n) + ".txt");
        const std::string png = tmp.file("s" + std::to_string(n++) + ".png");
        write_text_file(script, c.script);
        EXPECT_EQ(run_runner({world, script, png}), c.code) << c.script;
        const std::vector<uint8_t> bytes = read_bytes(png);
        if (c.code == 2) {
            EXPECT_TRUE(bytes.empty()) << c.script;
            continue;
        }
        ASSERT_GT(bytes.size(), 8u) << c.script;
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG") << c.script;
    }
}

// Scripts answer the boxes that come of a user's change, by keys and by
// clicks, with `wait box` after other steps (a box already on screen
// waits for its answer, however many polls it took to appear). The sample
// world's desktop: Del Flight at (570, 355), Del Mission at (587, 341); the
// File menu's Exit to DOS at (40, 89); the exit's "Changes Made!" has
// " No " at (311, 220), that of Alt+6 at (311, 227); Theater > Occupation
// at (260, 74), in it Russian (465, 102) and Fill (466, 297), and the NATO
// zone at (300, 130); "Missions Deleted!" has OK at (320, 263).
TEST(VarnokScript, ScriptsAnswerTheBoxesOfAChange)
{
    TempDir tmp("answers");
    const std::string sim = tmp.file("sim"), campaign = tmp.file("campaign");
    ASSERT_EQ(shell_test::make_sample_world(sim), 0);
    ASSERT_EQ(shell_test::make_sample_world(campaign), 0);
    shell_test::start_in_campaign_mode(campaign);
    write_text_file(tmp.file("new.txt"), shell_test::NEW_CAMPAIGN_SCRIPT);
    ASSERT_EQ(run_runner({campaign, tmp.file("new.txt"), tmp.file("new.png")}), 0);

    // The first flight of the first mission is the player's: its deletion,
    // and that of its mission, name the flight that takes the role.
    const std::string del_flight = "wait main_loop\nclick 570 355\npolls 20\nwait box\nkey enter\npolls 20\n";
    const std::string del_mission = "wait main_loop\nclick 587 341\npolls 20\nwait box\nkey enter\npolls 20\n";
    const std::string exit_box = "key alt+f\nclick 40 89\npolls 20\nwait box\n";
    const std::string six_box = "key alt+6\npolls 20\nwait box\n";
    // Victory conditions taken as offered, then out.
    const std::string six_done = "polls 20\nwait box\nkey enter\npolls 20\nwait main_loop\nkey alt+x\n";
    const std::string stroke = "wait main_loop\nkey alt+t\npolls 20\nclick 260 74\npolls 30\nclick 465 102\n"
                               "polls 5\nclick 466 297\npolls 5\nclick 300 130\npolls 20\nwait box\n";
    const std::string exit_no = "polls 20\n" + exit_box + "click 311 220\n";
    struct Case {
        const char* name;
        bool on_campaign;
        std::string script;
        const char* file;   // changed by the run, or not
        bool saved;
        int code;
    } cases[] = {
        // Esc closes the box and the program stays: asked again, and Esc
        // again, it waits in its main loop when the script has run out.
        {"exit esc", false, del_flight + exit_box + "key esc\nwait main_loop\n" + exit_box + "key esc\n",
         "SAMPLE.CFG", false, 125},
        {"exit no by click", true, del_mission + exit_box + "click 311 220\n", "MISSION.CFG", false, 0},
        {"exit yes by key", true, del_mission + exit_box + "key enter\n", "MISSION.CFG", true, 0},
        {"alt+6 no by click", true, del_mission + six_box + "click 311 227\n" + six_done, "MISSION.CFG", false, 0},
        {"alt+6 yes by key", true, del_mission + six_box + "key enter\n" + six_done, "MISSION.CFG", true, 0},
        {"deleted ok by key", true, stroke + "key enter\n" + exit_no, "MISSION.CFG", false, 0},
        {"deleted ok by click", true, stroke + "click 320 263\n" + exit_no, "MISSION.CFG", false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string world = tmp.file("w" + std::to_string(n));
        std::filesystem::copy(c.on_campaign ? campaign : sim, world, std::filesystem::copy_options::recursive);
        const std::string before = read_text_file(world + "/" + c.file);
        const std::string script = tmp.file("a" + std::to_string(n) + ".txt");
        const std::string out = tmp.file("a" + std::to_string(n++) + ".out");
        write_text_file(script, c.script);
        EXPECT_EQ(run_runner({world, script, script + ".png"}, out), c.code) << c.name;
        if (c.code == 125) {
            EXPECT_NE(read_text_file(out).find("a rest or blocking read with nothing scripted"), std::string::npos)
                << c.name << ": " << read_text_file(out);
        }
        EXPECT_EQ(read_text_file(world + "/" + c.file) != before, c.saved) << c.name;
    }
}


// The n-th route (from 0) of a mission file: its WP_ROUTE line and the
// place and action of its staging waypoint ("x y ACTION"), or empty texts.
std::pair<std::string, std::string> staged_route_of(const std::string& text, int n)
{
    std::istringstream in(text);
    std::string line, route;
    int seen = -1, staging = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("WP_ROUTE ", 0) == 0 && ++seen == n) {
            route = line;
            int count = 0, zero = 0;
            if (std::sscanf(line.c_str(), "WP_ROUTE %d %d %d", &count, &zero, &staging) != 3)
                return {route, ""};
        } else if (seen == n && staging >= 0 && line.rfind("WAYPOINT ", 0) == 0) {
            std::istringstream w(line);
            std::string word, x, y, alt, a, b, action;
            int index = -1;
            w >> word >> index >> x >> y >> alt >> a >> b >> action;
            if (index == staging)
                return {route, x + " " + y + " " + action};
        }
    }
    return {route, ""};
}

// The start set on a route's last waypoint, then a waypoint added on an
// earlier leg, all by clicks and keys: the saved route has the new waypoint
// and its start on the same waypoint. On the sample world's desktop Flight
// Control shows the strike: Set Start at (395, 246), in its dialog the
// counter's up arrow at (374, 183); Flight Control's "Wypt:" up arrow at
// (71, 279) and Add at (104, 280). Missions > Sea Mission Control at
// (200, 59), Ground at (200, 44), "Russian" at (470, 287), Mission Details
// at (535, 323) (the ground window's at (535, 320)); in the details "Strt
// Wpt:" up at (172, 218), "Waypoint:" up at (269, 188), Add Wypt at
// (230, 239), OK at (86, 239). A campaign's armoured column starts on a
// later waypoint of its route already: its start stays on that waypoint.
TEST(VarnokScript, AWaypointAddedBeforeTheStartKeepsTheSavedStart)
{
    TempDir tmp("setstart");
    const std::string sim = tmp.file("sim"), campaign = tmp.file("campaign");
    ASSERT_EQ(shell_test::make_sample_world(sim), 0);
    ASSERT_EQ(shell_test::make_sample_world(campaign), 0);
    shell_test::start_in_campaign_mode(campaign);
    write_text_file(tmp.file("new.txt"), shell_test::NEW_CAMPAIGN_SCRIPT);
    ASSERT_EQ(run_runner({campaign, tmp.file("new.txt"), tmp.file("new.png")}), 0);

    auto clicks = [](int x, int y, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "click " + std::to_string(x) + " " + std::to_string(y) + "\npolls 4\n";
        return s;
    };
    // More clicks than the route has waypoints: the counter stops at the last.
    const std::string flight = "click 395 246\npolls 20\nwait box\n" + clicks(374, 183, 12) +
                               "key enter\npolls 20\nwait main_loop\n" + clicks(71, 279, 2) + clicks(104, 280, 1);
    const std::string details = "polls 30\nwait main_loop\n";
    const std::string sea = "key alt+m\npolls 20\nclick 200 59\n" + details + "click 470 287\npolls 20\n" +
                            "click 535 323\npolls 20\nwait box\n" + clicks(172, 218, 12) + clicks(269, 188, 2) +
                            clicks(230, 239, 1) + "click 86 239\npolls 20\n";
    const std::string ground = "key alt+m\npolls 20\nclick 200 44\n" + details + "click 535 320\npolls 20\n" +
                               "wait box\n" + clicks(269, 188, 1) + clicks(230, 239, 1) + "click 86 239\npolls 20\n";
    const std::string six = "key alt+6\npolls 20\nwait box\nkey enter\npolls 20\n";
    const std::string save = "wait main_loop\nkey ctrl+s\npolls 20\nwait main_loop\nkey alt+x\n";
    struct Case {
        const char* name;
        bool on_campaign;
        std::string steps;
        const char* file;
        int route;              // which route of the file, from 0
        const char* start_on;   // the waypoint its start was on: "x y ACTION"
        const char* after;      // its WP_ROUTE line after
    } cases[] = {
        {"flight", false, flight, "SAMPLE.CFG", 0, "229 296 LANDING", "WP_ROUTE 8 0 7"},
        {"sea group", false, sea, "SAMPLE.CFG", 2, "355 338 PATROL_LOOP", "WP_ROUTE 6 0 5"},
        {"flight of a converted campaign", true, six + "wait main_loop\n" + flight, "TEMP2.CFG", 0,
         "175 211 LANDING", "WP_ROUTE 5 0 4"},
        {"campaign ground group", true, ground, "MISSION.CFG", 0, "193 240 NO_ACTION", "WP_ROUTE 8 0 5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string world = tmp.file("s" + std::to_string(n));
        std::filesystem::copy(c.on_campaign ? campaign : sim, world, std::filesystem::copy_options::recursive);
        const std::string script = tmp.file("s" + std::to_string(n++) + ".txt");
        write_text_file(script, "wait main_loop\n" + c.steps + save);
        ASSERT_EQ(run_runner({world, script, script + ".png"}, script + ".out"), 0) << c.name;
        const auto [route, start] = staged_route_of(read_text_file(world + "/" + c.file), c.route);
        EXPECT_EQ(route, c.after) << c.name;
        EXPECT_EQ(start, c.start_on) << c.name;
    }
}

}  // namespace
