// Sunk ships stay sunk, as a player sees it in the campaign's files over
// several turns on the sample world, every step a fresh process: the new
// campaign of the Standard scenario is saved; then each period the sortie
// stand-in flies it, and in the first two periods one more Type 42 of
// NATO's sea supply escort is sunk (dead in "CAMPAIGN.CG" and reported in
// "SUM0.TXT", as the simulator does); then the program loads the campaign
// (its turn runs) and saves it. A ship once sunk is never "OK" again, and
// while the run is under way the escort's unit count in "MISSION.CFG" is its
// number of living ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_services.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> sunk_words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

std::vector<std::string> lines_of(const fs::path& file)
{
    std::istringstream in(read_text_file(file.string()));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// NATO's sea supply mission with a Type 42 escort: its number and the
// escort's unit count and index, from the mission file.
struct escort {
    int mission = -1, index = -1, count = -1;
};

escort escort_of(const fs::path& dir)
{
    escort e;
    bool nato_sea_supply = false;
    int member = -1;
    for (const std::string& line : lines_of(dir / "MISSION.CFG")) {
        const std::vector<std::string> w = sunk_words_of(line);
        if (w.size() >= 8 && w[0] == "MISSION") {
            nato_sea_supply = w[2] == "NATO" && w[3] == "SEA_SUPPLY";
            member = -1;
            if (nato_sea_supply)
                e.mission = std::stoi(w[6]);
        } else if (nato_sea_supply && w.size() >= 3 && w[0] == "GROUP") {
            ++member;
            if (w[2] == "TYPE42_CLASS") {
                e.index = member;
                e.count = std::stoi(w[1]);
                return e;
            }
        }
    }
    return escort{};
}

// A unit line of the campaign file: status, strength, mission, index.
struct ship {
    std::string status;
    int strength = -1, mission = -2, index = -2;
};

std::map<std::string, ship> ships_of(const fs::path& dir)
{
    std::map<std::string, ship> out;
    for (const std::string& line : lines_of(dir / "CAMPAIGN.CG")) {
        const std::vector<std::string> w = sunk_words_of(line);
        if (w.size() >= 24 && w[0] == "MOB" && w[2] == "TYPE42_CLASS" && w[4] == "NATO")
            out[w[5]] = {w[3], std::stoi(w[7]), std::stoi(w[14]), std::stoi(w[18])};
    }
    return out;
}

// Sinks the first living ship of the escort: dead in the campaign file and
// reported in the summary under the mission number it was saved with.
std::string sink_one(const fs::path& dir, const escort& e)
{
    std::vector<std::string> lines = lines_of(dir / "CAMPAIGN.CG");
    std::string sunk;
    for (std::string& line : lines) {
        std::vector<std::string> w = sunk_words_of(line);
        if (w.size() >= 24 && w[0] == "MOB" && w[2] == "TYPE42_CLASS" && w[3] == "OK" &&
            std::stoi(w[14]) == e.mission && std::stoi(w[18]) == e.index) {
            w[3] = "DEAD";
            w[7] = "0";
            line.clear();
            for (const std::string& x : w)
                line += (line.empty() ? "" : " ") + x;
            sunk = w[5];
            break;
        }
    }
    if (sunk.empty())
        return sunk;
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    std::ofstream(dir / "CAMPAIGN.CG", std::ios::binary) << text;
    std::ofstream(dir / "SUM0.TXT", std::ios::binary | std::ios::app)
        << "TARGET MISSION #" << e.mission << "\r\nTARGET: TYPE 42\r\nCOLLISION RESULT DEAD\r\n";
    return sunk;
}

class SunkShipsOnWorld : public HeadlessTest {
protected:
    // A fresh sample world whose configuration starts the program in
    // campaign mode.
    fs::path world()
    {
        const fs::path dir = tmp.path() / "run";
        EXPECT_EQ(shell_test::make_sample_world(dir), 0);
        shell_test::start_in_campaign_mode(dir);
        tmp.write_text("new.txt", shell_test::NEW_CAMPAIGN_SCRIPT);
        tmp.write_text("turn.txt", shell_test::SAVE_SCRIPT);
        return dir;
    }

    int program(const fs::path& dir, const std::string& script)
    {
        // The load after a sortie answers the box of the player's flight.
        if (script == "turn.txt")
            tmp.write_text(script, shell_test::after_sortie(dir, shell_test::SAVE_TOLD_SCRIPT));
        return shell_test::run_tool("varnok_script",
                                    {dir.string(), tmp.file(script), (tmp.path() / "screen.png").string()});
    }

    TempDir tmp{"sunk_ships"};
};

TEST_F(SunkShipsOnWorld, ASunkShipNeverComesBackAndItsGroupCountsTheLivingOnly)
{
    const fs::path dir = world();
    ASSERT_EQ(program(dir, "new.txt"), 0);
    const escort first = escort_of(dir);
    ASSERT_GE(first.mission, 0);
    ASSERT_EQ(first.count, 2);
    std::vector<std::string> names;
    for (const auto& [name, s] : ships_of(dir))
        if (s.mission == first.mission && s.index == first.index)
            names.push_back(name);
    ASSERT_EQ(names.size(), 2u);

    std::map<std::string, bool> sunk;
    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
        const escort e = escort_of(dir);
        if (turn <= 2)
            sink_one(dir, e);  // unless the sortie sank the last one itself
        for (const auto& [name, s] : ships_of(dir))
            if (s.status == "DEAD")
                sunk[name] = true;
        ASSERT_EQ(program(dir, "turn.txt"), 0);

        const std::map<std::string, ship> now = ships_of(dir);
        int living = 0;
        for (const std::string& name : names) {
            const ship& s = now.at(name);
            if (sunk[name]) {
                EXPECT_EQ(s.status, "DEAD") << name;
                EXPECT_EQ(s.strength, 0) << name;
                EXPECT_EQ(s.mission, -1) << name;
            } else {
                EXPECT_EQ(s.status, "OK") << name;
                ++living;
            }
        }
        // The supply run is under way while its escort is sunk; once it
        // has reached its end the stand-in hands it back no more.
        const escort now_escort = escort_of(dir);
        if (turn <= 2) {
            ASSERT_GE(now_escort.mission, 0);
        }
        if (now_escort.mission >= 0) {
            EXPECT_EQ(now_escort.count, living);
        }
    }
    for (const std::string& name : names)
        EXPECT_TRUE(sunk[name]) << name;
}

}  // namespace
