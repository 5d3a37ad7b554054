// The Simulator, File and Help menu commands on the sample world, through
// the menus of the running program: Open and New Simulation, Save As, Exit
// to DOS with unsaved work, the Preferences dialog and the About box.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "files/briefing.h"
#include "files/campaign_file.h"
#include "files/config_file.h"
#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "platform/fg.h"
#include "planning/mission_lists.h"
#include "platform/input.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "shell/save_sequence.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/countbox.h"
#include "kit/file_box.h"
#include "kit/help.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "support/program_run.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned char SIM_ENTER = 13;
constexpr unsigned char ESC = 27;
constexpr unsigned char SIM_DOWN = 80;
constexpr unsigned char SIM_RIGHT = 77;

std::string read_sim_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<unsigned char> page()
{
    const unsigned char* p = plat::page_pixels(plat::visual_page());
    return std::vector<unsigned char>(p, p + 640 * 400);
}

class MenuCommands : public shell_test::BoxRecordingRunTest {
protected:
    MenuCommands() : BoxRecordingRunTest("vk_simcmd_") {}

    // File > item, and File > Simulator > item, by keys.
    void file_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, SIM_DOWN);
        hb.key(SIM_ENTER, 0);
    }
    void simulator_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5).key(0, SIM_DOWN).key(0, SIM_RIGHT).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, SIM_DOWN);
        hb.key(SIM_ENTER, 0);
    }
    // Steps added by a marker run after everything already scripted: each
    // test is one chain, and its last link ends the program.
    void then(std::function<void()> f) { hb.polls(20).marker(std::move(f)); }
    void quit() { hb.polls(5).press('x', plat::kAlt); }

    // The " No " button of the "Changes Made!" box (a title and two lines).
    static void click_no(plat::headless::HeadlessBackend& hb)
    {
        fgf_select(regsys);
        const int row = box_row();
        const int H = row * 8;
        const int top = fg_getmaxy() / 2 - H / 2;
        const int cx = fg_getmaxx() / 2;
        hb.click(cx - 24 + 8, top + H - 25 + 4);
    }

    bool shown(const std::string& title) const
    {
        for (const shown_box& b : boxes)
            if (b.title == title)
                return true;
        return false;
    }

};

TEST_F(MenuCommands, OpenSimulationNamesThePlanOnlyAfterARead)
{
    write_file(dir / "JUNK.CFG", "HELLO THERE\n");
    write_file(dir / "BROKEN.CFG", "NUM_MISSIONS 5000\n");
    fs::copy_file(dir / "SAMPLE.CFG", dir / "OTHER.CFG");
    write_file(dir / "MISSION.CFG", "");
    write_file(dir / "ADDON1.CFG", "");
    int missions = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        missions = Qty_Pl_Ms;
        ASSERT_GT(missions, 0);
        // The chooser's list leaves the program's own names out.
        for (const std::string& n : file_box_list("*.CFG"))
            EXPECT_TRUE(n != "MISSION.CFG" && n != "ADDON1.CFG" && n != "KOVA.CFG") << n;
        simulator_item(1);
        hb.wait_for(plat::kEventBox).key(ESC, 0);  // cancel in the chooser
        then([&] {
            EXPECT_STREQ(simfile, "SAMPLE.CFG");
            EXPECT_EQ(Qty_Pl_Ms, missions);
            simulator_item(1);
            hb.wait_for(plat::kEventBox).key('J', 0).key(SIM_ENTER, 0);  // no mission file
            then([&] {
                EXPECT_STREQ(simfile, "SAMPLE.CFG");
                EXPECT_EQ(Qty_Pl_Ms, missions);
                simulator_item(1);
                hb.wait_for(plat::kEventBox).key('B', 0).key(SIM_ENTER, 0);  // refused by the reader
                hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
                then([&] {
                    EXPECT_STREQ(simfile, "NONE");
                    EXPECT_EQ(Qty_Pl_Ms, 0);
                    // As New Simulation leaves it: the mission read next
                    // has its own briefing, so no save asks to update it.
                    global_regen_brf = 1;
                    simulator_item(1);
                    hb.wait_for(plat::kEventBox).key('O', 0).key(SIM_ENTER, 0);
                    then([&] {
                        EXPECT_STREQ(simfile, "OTHER.CFG");
                        EXPECT_EQ(global_regen_brf, 0);
                        EXPECT_EQ(Qty_Pl_Ms, missions);
                        EXPECT_EQ(Global_Mode, 2);
                        quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, NewSimulationWithPendingWorkAsksFirst)
{
    int missions = -1;
    const std::string sample = read_sim_file(dir / "SAMPLE.CFG");
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        missions = Qty_Pl_Ms;
        changes[3] = 1;
        simulator_item(0);
        hb.wait_for(plat::kEventBox).key(ESC, 0);  // Cancel: everything stays
        then([&] {
            EXPECT_TRUE(shown("Changes Made!"));
            EXPECT_STREQ(simfile, "SAMPLE.CFG");
            EXPECT_EQ(Qty_Pl_Ms, missions);
            EXPECT_EQ(changes[3], 1);
            simulator_item(0);
            hb.wait_for(plat::kEventBox).marker([&] {
                click_no(hb);  // No: on without saving
                then([&] {
                    EXPECT_STREQ(simfile, "NONE");
                    EXPECT_EQ(Qty_Pl_Ms, 0);
                    EXPECT_EQ(save_as, 1);
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(read_sim_file(dir / "SAMPLE.CFG"), sample);
}

TEST_F(MenuCommands, ExitToDosAsksWhenOnlyTheMissionCountChanged)
{
    bool running = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ++push_mis_qty;  // the plan no longer has the missions last read
        file_item(4);
        hb.wait_for(plat::kEventBox).key(ESC, 0);
        then([&] {
            running = true;
            EXPECT_TRUE(shown("Changes Made!"));
            quit();
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(running);
    // Alt+X ends without handing the unsaved plan over.
    EXPECT_FALSE(fs::exists(dir / "KORVAN" / "ADDON1.CFG"));
}

TEST_F(MenuCommands, SaveAsCancelledKeepsTheNameAndAsksAgain)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        simulator_item(3);
        hb.wait_for(plat::kEventBox).key(ESC, 0);
        then([&] {
            EXPECT_STREQ(simfile, "SAMPLE.CFG");
            EXPECT_EQ(save_as, 1);
            quit();
        });
    });
    EXPECT_EQ(run({}), 0);
}

// The sample's player flight is flight 0 of mission 0: its save renumbers
// nothing and asks nothing. With the patrol's flight as the player's, the
// save makes its mission 0, the conditions on the strike and on mission 0
// follow, and the briefing is asked about; so it is after deleting the
// player's mission.
TEST_F(MenuCommands, SavingAsksAboutTheBriefingOnlyWhenItsPlayerFlightOrConditionsChange)
{
    const std::string sample = read_sim_file(dir / "SAMPLE.CFG");
    const std::string briefing = read_sim_file(dir / "SAMPLE.BRF");
    auto asked = [this] {
        int n = 0;
        for (const shown_box& b : boxes)
            n += b.title == "Update Briefing File?";
        return n;
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        global_regen_brf = 0;  // as a fresh start leaves it
        hb.key(0, 60);         // F2
        then([&] {
            EXPECT_EQ(asked(), 0);
            EXPECT_EQ(read_sim_file(dir / "SAMPLE.CFG"), sample);
            EXPECT_EQ(read_sim_file(dir / "SAMPLE.BRF"), briefing);
            EXPECT_EQ(plane_mission::player_mission, 0);
            // The patrol's flight, flight 0 of mission 3, as a quiet
            // choice takes it.
            const int patrol = mission_subscript(ROWS_AIR, 3);
            ASSERT_GE(patrol, 0);
            plane_mission::player_mission = 3;
            plane_mission::player_mission_subscrpt = patrol;
            flight::player_flight = 0;
            hb.key(0, 60);
            hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
            then([&] {
                EXPECT_EQ(asked(), 1);
                EXPECT_EQ(plane_mission::player_mission, 0);
                const std::string saved = read_sim_file(dir / "SAMPLE.CFG");
                for (const char* line : {"CONDITION TARGET 3 0 50\r\n", "CONDITION KILLED 2 0 50\r\n",
                                         "CONDITION LANDED 3 0 50\r\n", "MISSION PLANE NATO CAP OK 1 0 1\r\n"})
                    EXPECT_NE(saved.find(line), std::string::npos) << line;
                // Del Mission on the player's mission; the other air
                // mission's row is then chosen.
                EXPECT_EQ(del_air_miss(plane_mission::player_mission_subscrpt), -1);
                EXPECT_EQ(player_ac_set, 0);
                reset_scanner_wins();
                GAM_Subscript = 0;
                Global_Air_Mission = plane_miss[0]->number;
                Global_Air_Flight = 0;
                hb.key(0, 60);
                hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
                then([&] {
                    EXPECT_EQ(asked(), 2);
                    EXPECT_EQ(work_pending(), 0);
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

// Del Flight in Air Mission Control, on the second flight of a mission (the
// player's flight is the first).
void del_second_flight()
{
    for (int i = 0; i < Qty_Pl_Ms; ++i)
        if (plane_miss[i]->count >= 2 && flight::player_flight != 1) {
            GAM_Subscript = i;
            Global_Air_Flight = 1;
            EXPECT_EQ(del_air_flight(), 1);
            reset_scanner_wins();  // the lists shown, as after the button
            return;
        }
    ADD_FAILURE() << "no mission of two flights";
}

size_t flight_lines(const std::string& text)
{
    size_t n = 0;
    for (size_t at = 0; (at = text.find("\nFLIGHT ", at)) != std::string::npos; ++at)
        ++n;
    return n;
}

// An edit of the plan alone is unsaved work: Exit to DOS asks, and No ends
// leaving the file as it was.
TEST_F(MenuCommands, ExitToDosAsksAfterAnEditAndNoLeavesTheFile)
{
    const std::string sample = read_sim_file(dir / "SAMPLE.CFG");
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        del_second_flight();
        file_item(4);
        hb.wait_for(plat::kEventBox).marker([&] { click_no(hb); });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(shown("Changes Made!"));
    EXPECT_EQ(read_sim_file(dir / "SAMPLE.CFG"), sample);
}

// Yes saves the edit, then ends.
TEST_F(MenuCommands, ExitToDosAfterAnEditYesSavesIt)
{
    const std::string sample = read_sim_file(dir / "SAMPLE.CFG");
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        del_second_flight();
        file_item(4);
        hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);  // Yes
        hb.wait_for(plat::kEventBox).key(ESC, 0);        // the briefing kept
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(shown("Changes Made!"));
    EXPECT_EQ(flight_lines(read_sim_file(dir / "SAMPLE.CFG")), flight_lines(sample) - 1);
}

// A member whose route is cut below its staging waypoint, through the
// windows in simulator mode: the strike lead (Flight Control, Set Start),
// the first ground group and the first sea group (Mission Details, Strt
// Wpt). Its start is set on its last waypoint, the second waypoint is
// deleted, Ctrl+S saves, and the file opens again with the start on the
// route's last waypoint: the same one, now one lower, or, for the ground
// group (two waypoints in simulator mode), the one before the start deleted.
enum class staged_kind { flight, ground, sea };

struct staged_case {
    const char* name;
    staged_kind kind;
};

void PrintTo(const staged_case& c, std::ostream* os)
{
    *os << c.name;
}

// The member's route length and staging waypoint in the plan as it is.
std::pair<int, int> staged_route(staged_kind kind)
{
    if (kind == staged_kind::flight) {
        const flight* f = plane_miss[mission_subscript(ROWS_AIR, 0)]->flights[0];
        return {f->wpt_count, f->cur_wpt};
    }
    const group* g = kind == staged_kind::ground ? ground_miss[0]->groups[0] : ship_miss[0]->groups[0];
    return {g->wpt_count, g->cur_wpt};
}

// Every WP_ROUTE line of a mission file whose staging waypoint (its third
// value) is not one of the route's waypoints (the first value counts them).
std::vector<std::string> staging_outside(const std::string& text)
{
    std::vector<std::string> bad;
    for (size_t at = 0; (at = text.find("WP_ROUTE ", at)) != std::string::npos; ++at) {
        const std::string line = text.substr(at, text.find('\r', at) - at);
        int count = 0, zero = 0, staging = 0;
        if (std::sscanf(line.c_str(), "WP_ROUTE %d %d %d", &count, &zero, &staging) != 3 || staging < 0 ||
            staging >= count)
            bad.push_back(line);
    }
    return bad;
}

coord button_centre(const Button& b) { return {b.x + b.get_width() / 2, b.y + b.get_height() / 2}; }

class StagingAfterACut : public MenuCommands, public ::testing::WithParamInterface<staged_case> {
protected:
    // n clicks on a counter's up arrow, each let through the dialog.
    void step_up(const CountBox& c, int n)
    {
        const coord up = button_centre(c.get_increment());
        for (int i = 0; i < n; ++i)
            hb.click(up.x, up.y).polls(4);
    }

    // Flight Control on the strike lead: Set Start on its last waypoint,
    // then Del on its second.
    void cut_flight_route(std::function<void()> next)
    {
        GAM_Subscript = mission_subscript(ROWS_AIR, 0);
        Global_Air_Mission = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 0;
        show_window(WIN_FLIGHT_CONTROL);
        Broadcast();
        const int count = staged_route(staged_kind::flight).first;
        hb.polls(10).marker([this, count, next] {
            kind_widgets& k = *Window[WIN_FLIGHT_CONTROL]->widgets;
            const coord start = button_centre(*k.buttons[3]);
            hb.click(start.x, start.y).wait_for(plat::kEventBox).marker([this, count, next] {
                // The dialog's counter as it places it.
                fgf_select(regsys);
                CountBox c;
                c.init(1, 319 + 40, 249 - 71, 249, "Start Flight at Wypt: ", count, CB_SIGNED_BIG);
                step_up(c, count - 1);
                hb.key(SIM_ENTER, 0).polls(10).marker([this, next] {
                    kind_widgets& k = *Window[WIN_FLIGHT_CONTROL]->widgets;
                    step_up(*k.counters[2], 1);  // "Wypt:" on the second
                    hb.polls(5).marker([this, next] {
                        const coord del = button_centre(*Window[WIN_FLIGHT_CONTROL]->widgets->buttons[1]);
                        hb.click(del.x, del.y);
                        then(next);
                    });
                });
            });
        });
    }

    // Mission Details on the first group of the first ground or sea
    // mission: Strt Wpt on its last waypoint, then Del Wypt on its second.
    void cut_group_route(bool ground, std::function<void()> next)
    {
        const int window = ground ? WIN_GROUND_MISSIONS : WIN_SEA_MISSIONS;
        if (ground) {
            GGM_Subscript = 0;
            Global_Grd_Mission = ground_miss[0]->number;
            Global_Grd_Group = 0;
            Global_Grd_Wypt = 0;
        } else {
            GSM_Subscript = 0;
            Global_Sea_Mission = ship_miss[0]->number;
            Global_Sea_Group = 0;
            Global_Sea_Wypt = 0;
        }
        show_window(window);
        Broadcast();
        const int count = staged_route(ground ? staged_kind::ground : staged_kind::sea).first;
        hb.polls(10).marker([this, window, count, next] {
            const coord details = button_centre(*Window[window]->widgets->buttons[4]);
            hb.click(details.x, details.y).wait_for(plat::kEventBox).marker([this, count, next] {
                // The dialog's counters and Del Wypt as it places them.
                const int X = 30, Y = fg_getmaxy() / 2 - 63;
                fgf_select(regsys);
                CountBox start, wpt;
                start.init(1, X + 121, Y + 77, 249, "Strt Wpt:", MAX_WPTS, CB_SIGNED_BIG, 0);
                wpt.init(1, X + 218, Y + 47, 151, "Waypoint:", MAX_WPTS, CB_SIGNED_BIG, 0);
                step_up(start, count - 1);
                step_up(wpt, 1);
                hb.click(X + 240, Y + 103).polls(4).key(SIM_ENTER, 0);
                then(next);
            });
        });
    }
};

TEST_P(StagingAfterACut, TheSavedFileOpensWithTheStartOnTheSameWaypoint)
{
    const staged_kind kind = GetParam().kind;
    int count = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        count = staged_route(kind).first;
        ASSERT_GE(count, 2);
        ASSERT_EQ(staged_route(kind).second, 0);
        auto saved_and_opened = [&] {
            // The start followed its waypoint down by one.
            EXPECT_EQ(staged_route(kind), std::make_pair(count - 1, count - 2));
            hb.press('s', plat::kCtrl);
            then([&] {
                const std::string saved = read_sim_file(dir / "SAMPLE.CFG");
                const std::string line = "WP_ROUTE " + std::to_string(count - 1) + " 0 " +
                                         std::to_string(count - 2) + "\r\n";
                EXPECT_NE(saved.find(line), std::string::npos) << line;
                EXPECT_EQ(staging_outside(saved), std::vector<std::string>{});
                // File > Simulator > Open, SAMPLE.CFG.
                boxes.clear();
                simulator_item(1);
                hb.wait_for(plat::kEventBox).key('S', 0).key(SIM_ENTER, 0);
                then([&] {
                    EXPECT_TRUE(boxes.empty()) << boxes[0].title;
                    EXPECT_STREQ(simfile, "SAMPLE.CFG");
                    EXPECT_EQ(Qty_Gr_Ms, 1);
                    EXPECT_EQ(Qty_Sh_Ms, 1);
                    EXPECT_EQ(staged_route(kind), std::make_pair(count - 1, count - 2));
                    quit();
                });
            });
        };
        if (kind == staged_kind::flight)
            cut_flight_route(saved_and_opened);
        else
            cut_group_route(kind == staged_kind::ground, saved_and_opened);
    });
    EXPECT_EQ(run({}), 0);
}

INSTANTIATE_TEST_SUITE_P(Members, StagingAfterACut,
                         ::testing::Values(staged_case{"flight", staged_kind::flight},
                                           staged_case{"ground_group", staged_kind::ground},
                                           staged_case{"sea_group", staged_kind::sea}),
                         [](const ::testing::TestParamInfo<staged_case>& info) { return info.param.name; });

// A left click on row `row` of the drop-down whose frame is r.
void click_menu_row(plat::headless::HeadlessBackend& hb, const menu_rect& r, int row)
{
    fgf_select(boldsys);
    const int row_h = fgf_height("X", 1) + 5;
    hb.click((r.left + r.right) / 2, r.top + row * row_h + row_h / 2);
}

// In campaign mode the Simulator cascade greys Save Simulation: a click on
// it runs nothing (no new simulation, no box), and the campaign stays as
// it was loaded.
TEST_F(MenuCommands, AClickOnTheGreyedSaveSimulationLeavesTheCampaignAsItWas)
{
    campaign(0);
    int missions = -1, mode = -1;
    std::string name;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        mode = Global_Mode;
        ASSERT_EQ(mode, 1);
        missions = Num_Missions;
        name = simfile;
        boxes.clear();
        hb.polls(5).press('f', plat::kAlt).polls(5).key(0, SIM_DOWN).key(0, SIM_RIGHT).polls(5).marker([&] {
            ASSERT_EQ(menu0b[2].state, inactive);  // "Save Simulation"
            click_menu_row(hb, cas, 2);
            hb.polls(10).marker([&] {
                EXPECT_EQ(Global_Mode, mode);
                EXPECT_EQ(Num_Missions, missions);
                EXPECT_EQ(simfile, name);
                hb.key(ESC, 0).polls(3).key(ESC, 0);
                then([&] {
                    EXPECT_TRUE(boxes.empty()) << boxes[0].title;
                    EXPECT_EQ(Global_Mode, mode);
                    EXPECT_EQ(Num_Missions, missions);
                    EXPECT_EQ(work_pending(), 0);
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

// In simulator mode Theater greys Bases: a click on it opens no window.
TEST_F(MenuCommands, AClickOnTheGreyedBasesOpensNoWindow)
{
    std::vector<int> states;
    auto window_states = [] {
        std::vector<int> out;
        for (int i = 0; i < NUM_WINDOWS; ++i)
            out.push_back(Window[i] != nullptr ? Window[i]->state : -1);
        return out;
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(Global_Mode, 2);
        states = window_states();
        boxes.clear();
        hb.polls(5).press('t', plat::kAlt).polls(5).marker([&] {
            ASSERT_EQ(menu3[0].state, inactive);  // "Bases"
            click_menu_row(hb, ver, 0);
            hb.polls(10).key(ESC, 0);
            then([&] {
                EXPECT_TRUE(boxes.empty()) << boxes[0].title;
                EXPECT_EQ(window_states(), states);
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

// Every file under dir with its bytes.
std::map<fs::path, std::string> files_under(const fs::path& dir)
{
    std::map<fs::path, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[fs::relative(e.path(), dir)] = read_sim_file(e.path());
    return out;
}

// In a new campaign, Theater > Alliances and one left click on the grid's
// NATO-toward-Russia cell (a step of the attitude), then File > Exit to
// DOS: "Changes Made!" is asked, and the answer runs. The attitude the
// click made, and the files as they stood before the run.
class AllianceEditAtExit : public MenuCommands {
protected:
    void edit_then_exit(bool yes)
    {
        campaign(0);
        before = files_under(dir);
        hb.wait_for(plat::kEventMainLoop).marker([this, yes] {
            ASSERT_EQ(Global_Mode, 1);
            ASSERT_NE(Alleg_Array[0], nullptr);
            was = Alleg_Array[0][2];
            hb.polls(5).press('t', plat::kAlt).polls(5).marker([this, yes] {
                click_menu_row(hb, ver, 4);  // "Alliances"
                hb.polls(10).marker([this, yes] {
                    const mwindow& w = *Window[WIN_ALLIANCES];
                    ASSERT_EQ(w.state, WIN_OPEN);
                    hb.click(w.x + 75 + 64 + 10, w.y + 35 + 10).polls(10).marker([this, yes] {
                        made = Alleg_Array[0][2];
                        ASSERT_NE(made, was);
                        file_item(4);
                        if (yes)
                            hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
                        else
                            hb.wait_for(plat::kEventBox).marker([this] { click_no(hb); });
                    });
                });
            });
        });
        EXPECT_EQ(run({}), 0);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].title, "Changes Made!");
    }

    std::map<fs::path, std::string> before;
    int was = 0, made = 0;
};

TEST_F(AllianceEditAtExit, NoLeavesEveryFileAsItWas)
{
    edit_then_exit(false);
    EXPECT_TRUE(files_under(dir) == before);
}

TEST_F(AllianceEditAtExit, YesSavesTheAttitudeTheClickMade)
{
    edit_then_exit(true);
    EXPECT_NE(read_sim_file(dir / "CAMPAIGN.CG"), before[fs::path("CAMPAIGN.CG")]);
    // The campaign read back holds the click's attitude.
    Alleg_Array[0][2] = static_cast<signed char>(was);
    ASSERT_NE(read_campaign_file("CAMPAIGN.CG"), 0);
    ASSERT_NE(Alleg_Array[0], nullptr);
    EXPECT_EQ(Alleg_Array[0][2], made);
}

TEST_F(MenuCommands, SaveAsShowsTheNewNameOnTheDesktopAtOnce)
{
    // The desktop's title strip at the top of the screen.
    auto title_strip = [] {
        std::vector<unsigned char> p = page();
        p.resize(640 * 12);
        return p;
    };
    auto save_as_named = [&](const std::string& name) {
        simulator_item(3);
        hb.wait_for(plat::kEventBox).key(static_cast<unsigned char>(name[0]), 0).polls(3);
        for (size_t i = 1; i < name.size(); ++i)
            hb.key(static_cast<unsigned char>(name[i]), 0);
        hb.key(SIM_ENTER, 0).polls(3).key(SIM_ENTER, 0);
    };
    std::vector<unsigned char> after;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        // A first save, then a second under another name, which has
        // nothing else to redraw than the name.
        save_as_named("first");
        then([&] {
            save_as_named("newname");
            then([&] {
                EXPECT_STREQ(simfile, "NEWNAME.CFG");
                after = title_strip();
                // The strip as a full redraw of the desktop gives it.
                rebuild_screen = 1;
                then([&] {
                    EXPECT_EQ(after, title_strip());
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(fs::exists(dir / "NEWNAME.CFG"));
}

// The members' lines of a mission file in order: each mission, each
// flight's or group's line with its task, and the target it names.
std::vector<std::string> member_lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        for (const char* word : {"MISSION ", "FLIGHT ", "GROUP ", "TARGET ", "TARGET_AREA ", "CONDITION "})
            if (line.rfind(word, 0) == 0)
                out.push_back(line.substr(0, line.find_last_not_of("\r ") + 1));
    }
    return out;
}

// A plan whose player's flight is not in mission 0 and whose members aim
// across missions: Save As renumbers it once (the patrol becomes mission 0,
// the strike mission 3, every reference with them), and the file opened and
// saved again is the same file, every task and target as written first.
TEST_F(MenuCommands, ASaveAsThatRenumbersOpensAndSavesAgainUnchanged)
{
    std::string first;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        auto air = [](int number) { return plane_miss[mission_subscript(ROWS_AIR, number)]; };
        ASSERT_EQ(Qty_Gr_Ms, 1);
        ASSERT_EQ(Qty_Sh_Ms, 1);
        group* const ships = ship_miss[0]->groups[0];
        group* const guns = ground_miss[0]->groups[0];
        group* const sam = ground_miss[0]->groups[1];
        flight* const strike = air(0)->flights[0];
        flight* const escort = air(0)->flights[1];
        flight* const patrol = air(3)->flights[0];
        // A SEAD strike, a Wild Weasel on the SAM battery, the destroyers
        // on the strike lead and the guns on the patrol.
        strike->task = TASK_SEAD_STRIKE;
        escort->task = TASK_WW;
        escort->tgt_mission = 2;
        escort->tgt_index = 1;
        sam->set_flts_targeted_here(escort);
        ships->tgt_mission = 0;
        ships->tgt_index = 0;
        strike->set_grps_targeted_here(ships);
        guns->tgt_mission = 3;
        guns->tgt_index = 0;
        patrol->set_grps_targeted_here(guns);
        // The patrol's flight is the player's.
        plane_mission::player_mission = 3;
        plane_mission::player_mission_subscrpt = mission_subscript(ROWS_AIR, 3);
        flight::player_flight = 0;
        note_change();
        simulator_item(3);
        hb.wait_for(plat::kEventBox).key('R', 0).polls(3);
        for (const char c : std::string("OUND"))
            hb.key(static_cast<unsigned char>(c), 0);
        hb.key(SIM_ENTER, 0).polls(3).key(SIM_ENTER, 0);
        then([&] {
            ASSERT_STREQ(simfile, "ROUND.CFG");
            first = read_sim_file(dir / "ROUND.CFG");
            // Open it, and save it again.
            simulator_item(1);
            hb.wait_for(plat::kEventBox).key('R', 0).key(SIM_ENTER, 0);
            then([&] {
                EXPECT_STREQ(simfile, "ROUND.CFG");
                EXPECT_EQ(plane_mission::player_mission, 0);
                EXPECT_EQ(work_pending(), 0);
                note_change();
                hb.key(0, 60);  // F2
                then([&] { quit(); });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    const std::vector<std::string> want = {
        "CONDITION TARGET 3 0 50",
        "CONDITION KILLED 2 0 50",
        "CONDITION LANDED 3 0 50",
        "MISSION PLANE NATO CAP OK 1 0 1",
        "FLIGHT 2 SLX INTERCEPT OK",
        "TARGET MISSION 0 GROUP 0",
        "MISSION SHIP RUSSIAN AIR_DEFENSE OK 2 1 1",
        "GROUP 2 UDALOY_CLASS ESCORT OK",
        "TARGET MISSION 3 GROUP 0",
        "MISSION GBASED RUSSIAN AIR_DEFENSE OK -1 2 2",
        "GROUP 4 ZSU_23_4_SHILKA ESCORT OK",
        "TARGET MISSION 0 GROUP 0",
        "GROUP 3 SA_6 ESCORT OK",
        "TARGET MISSION 0 GROUP 0",
        "MISSION PLANE NATO AF_KILL OK 0 3 2",
        "FLIGHT 4 SLX SEAD_STRIKE OK",
        "TARGET MISSION 0 GROUP 0",
        "TARGET_AREA AIRFIELD ALAKURTTI",
        "FLIGHT 2 SLX WW OK",
        "TARGET MISSION 2 GROUP 1",
    };
    EXPECT_EQ(member_lines(first), want);
    EXPECT_EQ(read_sim_file(dir / "ROUND.CFG"), first);
}

// Beside a campaign (its CAMPAIGN.CG and MISSION.CFG), Save Simulation As
// "mission" asks a question that names the campaign's file. Enter is No:
// the name is asked again (Escape there ends the Save As); Escape is
// Cancel; either way the file and the simulation's name stay. Only a click
// on Yes writes the simulation over it. Over a simulator file of its own
// the Save As keeps the ordinary question, which Enter answers Yes.
TEST_F(MenuCommands, SaveAsOverTheCampaignsMissionFileAsksNamingItAndOnlyYesWrites)
{
    const std::string campaign_mission = "the campaign's missions\r\n";
    write_file(dir / "CAMPAIGN.CG", "the campaign\r\n");
    write_file(dir / "MISSION.CFG", campaign_mission);
    // Save Simulation As, "mission" typed into the chooser (no listed name
    // begins with it, so the field is edited and a second Enter takes it).
    auto save_as_mission = [&] {
        simulator_item(3);
        hb.wait_for(plat::kEventBox).key('m', 0).polls(3);
        for (char c : std::string("ission"))
            hb.key(static_cast<unsigned char>(c), 0);
        hb.key(SIM_ENTER, 0).polls(3).key(SIM_ENTER, 0);
    };
    auto kept = [&](const char* how) {
        EXPECT_EQ(read_sim_file(dir / "MISSION.CFG"), campaign_mission) << how;
        EXPECT_STREQ(simfile, "SAMPLE.CFG") << how;
        ASSERT_EQ(boxes.size(), 1u) << how;
        const shown_box& asked = boxes[0];
        EXPECT_EQ(asked.title, "Campaign File!") << how;
        EXPECT_EQ(asked.lines, (std::vector<std::string>{"MISSION.CFG is this folder's campaign",
                                                         "mission file: saving the simulation over",
                                                         "it leaves a campaign that does not load.",
                                                         "Save the simulation over it? Yes saves",
                                                         "it there; No (Enter) asks for another",
                                                         "name; Cancel saves nothing."}))
            << how;
        EXPECT_EQ(asked.buttons, 3) << how;
        EXPECT_EQ(asked.enter, -1) << how;
        boxes.clear();
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        save_as_mission();
        hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);  // No: the name again
        hb.wait_for(plat::kEventBox).key(ESC, 0);        // the chooser: no name
        then([&] {
            kept("Enter");
            save_as_mission();
            hb.wait_for(plat::kEventBox).key(ESC, 0);  // Cancel
            then([&] {
                kept("Escape");
                save_as_mission();
                hb.wait_for(plat::kEventBox).marker([&] {
                    // Yes, the first of the three buttons.
                    fgf_select(regsys);
                    const int H = box_row() * static_cast<int>(boxes.back().lines.size() + 6);
                    const int top = fg_getmaxy() / 2 - H / 2;
                    hb.click(fg_getmaxx() / 2 - 85 + 8, top + H - 25 + 4);
                    then([&] {
                        EXPECT_STREQ(simfile, "MISSION.CFG");
                        EXPECT_NE(read_sim_file(dir / "MISSION.CFG"), campaign_mission);
                        boxes.clear();
                        // SAMPLE.CFG, proposed by its first letter: the ordinary question.
                        simulator_item(3);
                        hb.wait_for(plat::kEventBox).key('s', 0).polls(3).key(SIM_ENTER, 0);
                        hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
                        then([&] {
                            ASSERT_EQ(boxes.size(), 1u);
                            EXPECT_EQ(boxes[0].title, "OK to Overwrite?");
                            EXPECT_EQ(boxes[0].enter, 1);
                            EXPECT_STREQ(simfile, "SAMPLE.CFG");
                            quit();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, GenerateBriefingSavesAnUnnamedMissionFirst)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        simulator_item(0);  // New Simulation: unnamed and empty
        then([&] {
            boxes.clear();
            simulator_item(5);
            // The save refuses the empty mission, and that ends the command.
            hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
            then([&] {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].title, "No Stormlancers!");
                EXPECT_STREQ(simfile, "NONE");
                EXPECT_EQ(save_as, 1);
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    // No briefing was written: SAMPLE.BRF is the only one.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".BRF") {
            EXPECT_EQ(e.path().filename(), "SAMPLE.BRF");
        }
    }
}

TEST_F(MenuCommands, EditBriefingWritesAMissingBriefingFirstAndOpensIt)
{
    fs::remove(dir / "SAMPLE.BRF");
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        boxes.clear();
        simulator_item(6);
        hb.wait_for(plat::kEventBox).marker([&] {
            // The editor is open on the briefing just written.
            EXPECT_TRUE(fs::exists(dir / "SAMPLE.BRF"));
            hb.key(ESC, 0);
        });
        then([&] {
            EXPECT_TRUE(boxes.empty());
            quit();
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_NE(read_sim_file(dir / "SAMPLE.BRF").find("Simulation Name: SAMPLE"), std::string::npos);
}

// The preferences dialog's places, as it lays itself out.
struct prefs_layout {
    int L, T, rs;
    prefs_layout()
    {
        fgf_select(regsys);
        rs = fgf_height("H", 1) + 2;
        L = fg_getmaxx() / 2 - 205;
        T = fg_getmaxy() / 2 - 100;
    }
    coord button(int i) const
    {
        const int xs[] = {75, 123, 196, 255};  // OK, Cancel, Save, Help
        return {L + xs[i] + 8, T + 175 + 4};
    }
    coord uk_spellings() const { return {L + 25 + 4, T + 50 + 6 * rs + 4}; }
    coord no_enemy_info() const { return {L + 251 + 4, T + 102 + 4}; }
    coord directory() const { return {L + 252 + 100, T + 159}; }
    coord reserves(int i) const { return {L + 25 + 4, T + 50 + i * rs - 4}; }
};

TEST_F(MenuCommands, PreferencesLeftWithEscapePutBackTheWholeScreen)
{
    std::vector<uint8_t> before;
    auto visual = [] {
        const uint8_t* p = plat::page_pixels(plat::visual_page());
        return std::vector<uint8_t>(p, p + 640 * 400);
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        before = visual();
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            // Twenty of the widest letter of the sample world's regular font
            // would stand past the dialog's frame.
            const prefs_layout p;
            EXPECT_GT(p.L + 252 + 20 * fgf_width("W", 1) + 2 + 2, p.L + 410);
            // Help while it is open is the "Program Configuration" section.
            EXPECT_EQ(Help::curr_context, 17);
            hb.key(ESC, 0);
            then([&] {
                // The main loop has redrawn nothing: the box put it all back.
                const std::vector<uint8_t> after = visual();
                int differ = 0;
                for (size_t i = 0; i < after.size(); ++i)
                    differ += after[i] != before[i];
                EXPECT_EQ(differ, 0);
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, PreferencesKeepTheDirectoryFieldInsideTheDialog)
{
    std::vector<uint8_t> before;
    auto visual = [] {
        const uint8_t* p = plat::page_pixels(plat::visual_page());
        return std::vector<uint8_t>(p, p + 640 * 400);
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        before = visual();
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            const prefs_layout p;
            // The sample world's regular font: 20 of its "W" do not fit.
            ASSERT_GT(p.L + 252 + 20 * fgf_width("W", 1) + 2, p.L + 410);
            const std::vector<uint8_t> open = visual();
            auto at = [&](int x, int y) { return open[static_cast<size_t>(y) * 640 + x]; };
            // Along the field's rows: right of the dialog the desktop as it
            // was; the field's colour up to a margin inside the face.
            int outside = 0, field_right = -1;
            for (int y = p.T + 150; y <= p.T + 168; ++y) {
                for (int x = p.L + 411; x < 640; ++x)
                    outside += at(x, y) != before[static_cast<size_t>(y) * 640 + x];
            }
            for (int x = p.L + 252; x < 640; ++x)
                if (at(x, p.T + 159) == 151)
                    field_right = x;
            EXPECT_EQ(outside, 0);
            EXPECT_GT(field_right, p.L + 380);        // the field is there, wide
            EXPECT_LE(field_right, p.L + 400);        // and ends inside the face
            EXPECT_NE(at(p.L + 403, p.T + 159), 151);
            hb.key(ESC, 0);
            then([&] { quit(); });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, PreferencesWriteTheFileOnlyAsTheButtonsSay)
{
    std::string on_disk;
    uint8_t uk_before = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        on_disk = read_sim_file(dir / "KOVA.CFG");
        uk_before = File_Config.flags0 & CFG0_UK_SPELLING;
        // With the file present, OK does not write it; the box's bit stays.
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            const prefs_layout p;
            hb.click(p.uk_spellings().x, p.uk_spellings().y).polls(3);
            hb.click(p.button(0).x, p.button(0).y);
            then([&] {
                EXPECT_EQ(read_sim_file(dir / "KOVA.CFG"), on_disk);
                EXPECT_NE(File_Config.flags0 & CFG0_UK_SPELLING, uk_before);
                // Save, then Cancel: the file has the new value, memory the old.
                file_item(3);
                hb.wait_for(plat::kEventBox).marker([&] {
                    const prefs_layout p;
                    hb.click(p.uk_spellings().x, p.uk_spellings().y).polls(3);
                    hb.click(p.button(2).x, p.button(2).y);
                    hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);  // " Configuration Saved. "
                    hb.polls(5).click(p.button(1).x, p.button(1).y);
                    then([&] {
                        EXPECT_NE(File_Config.flags0 & CFG0_UK_SPELLING, uk_before);
                        const std::string saved = read_sim_file(dir / "KOVA.CFG");
                        ASSERT_EQ(saved.size(), FILE_CONFIG_SIZE);
                        EXPECT_EQ(static_cast<uint8_t>(saved[0]) & CFG0_UK_SPELLING, uk_before);
                        // Without the file: Enter does not write it, OK does.
                        fs::remove(dir / "KOVA.CFG");
                        file_item(3);
                        hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);
                        then([&] {
                            EXPECT_FALSE(fs::exists(dir / "KOVA.CFG"));
                            file_item(3);
                            hb.wait_for(plat::kEventBox).marker([&] {
                                const prefs_layout p;
                                hb.polls(3).click(p.button(0).x, p.button(0).y);
                                hb.wait_for(plat::kEventBox).key(SIM_ENTER, 0);  // " Configuration Saved. "
                                then([&] {
                                    EXPECT_TRUE(fs::exists(dir / "KOVA.CFG"));
                                    quit();
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, PreferencesRefuseAnEmptyDirectoryAndGreyRussiaOnly)
{
    std::string directory;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        directory = path_2_kova;
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            const prefs_layout p;
            hb.click(p.directory().x, p.directory().y).polls(3);
            for (size_t i = 0; i < directory.size() + 2; ++i)
                hb.key(8, 0);
            hb.key(SIM_ENTER, 0).polls(5);
            hb.click(p.no_enemy_info().x, p.no_enemy_info().y).polls(5).marker([&] {
                EXPECT_EQ(path_2_kova, directory);
                for (int w : {WIN_AIR_MISSIONS, WIN_SEA_MISSIONS, WIN_GROUND_MISSIONS})
                    for (int s = 0; s < 6; ++s)
                        EXPECT_EQ(Window[w]->side_boxes[s]->is_grayed(), s == 1 ? 1 : 0) << w << " " << s;
                EXPECT_EQ(Hide_Allegiance[1], 1);
                hb.key(ESC, 0);
                then([&] {
                    // Cancel puts the option back, and the windows follow it.
                    EXPECT_NE(File_Config.display & 0x01, 0);
                    for (int w : {WIN_AIR_MISSIONS, WIN_SEA_MISSIONS, WIN_GROUND_MISSIONS})
                        EXPECT_EQ(Window[w]->side_boxes[1]->is_grayed(), 0) << w;
                    EXPECT_EQ(Hide_Allegiance[1], 0);
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, PreferencesHoldADirectoryLongerThanTheFieldShows)
{
    const std::string longer = "C:\\KORVAN\\CAMPAIGNS\\NORTHERN\\SORTIES";
    std::string directory;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        directory = path_2_kova;
        std::snprintf(path_2_kova, sizeof path_2_kova, "%s", longer.c_str());
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            const prefs_layout p;
            hb.click(p.directory().x, p.directory().y).polls(3);
            hb.key(0, 79).key('X', 0).key(SIM_ENTER, 0).polls(5);  // End, X
            hb.click(p.button(0).x, p.button(0).y);
            then([&] {
                EXPECT_EQ(std::string(path_2_kova), longer + "X");
                // The exit copies into the simulator's directory: a real one.
                std::snprintf(path_2_kova, sizeof path_2_kova, "%s", directory.c_str());
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, ReservesRadioMarksTheWindowsOnlyWhenItChanges)
{
    auto clear_marks = [] {
        for (int w : {WIN_ARMAMENTS, WIN_AIR_MISSIONS, WIN_FLIGHT_CONTROL})
            Window[w]->redraw_flag = 0;
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(Global_Reserved_Sanctity, 0);
        file_item(3);
        hb.wait_for(plat::kEventBox).marker([&] {
            const prefs_layout p;
            clear_marks();
            hb.click(p.reserves(0).x, p.reserves(0).y).polls(5).marker([&, p] {
                EXPECT_EQ(Window[WIN_AIR_MISSIONS]->redraw_flag, 0);  // already chosen
                EXPECT_EQ(Window[WIN_ARMAMENTS]->redraw_flag, 0);
                hb.click(p.reserves(2).x, p.reserves(2).y).polls(5).marker([&] {
                    EXPECT_EQ(Global_Reserved_Sanctity, 2);
                    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->redraw_flag, 1);
                    hb.key(ESC, 0);
                    then([&] {
                        EXPECT_EQ(Global_Reserved_Sanctity, 0);  // Cancel puts it back
                        quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(MenuCommands, AboutBoxAndThePageAfterIt)
{
    std::vector<unsigned char> before;
    // The desktop as the main loop redraws it, before and after the box.
    hb.wait_for(plat::kEventMainLoop).marker([&] { rebuild_screen = 1; });
    then([&] {
        before = page();
        hb.polls(5).press('h', plat::kAlt).polls(5).key(0, SIM_DOWN).key(SIM_ENTER, 0);
        hb.wait_for(plat::kEventBox).marker([&] {
            const std::vector<unsigned char> now = page();
            const int cx = 319, cy = 199;
            auto px = [&](int x, int y) { return now[y * 640 + x]; };
            EXPECT_EQ(px(cx - 223 + 2, cy - 159 + 30), 200);        // the bevel's face
            // The picture from its top-left corner on.
            int picture = 0;
            for (int y = cy - 144; y < cy - 104; ++y)
                for (int x = cx - 218; x < cx - 178; ++x)
                    picture += px(x, y) != 200 && px(x, y) != 249;
            EXPECT_GT(picture, 0);
            bool ok_face = false, text = false;
            for (int x = cx + 175; x < cx + 205; ++x)
                ok_face |= px(x, cy + 143) != before[(cy + 143) * 640 + x];
            for (int y = cy + 76; y <= cy + 87; ++y)
                for (int x = cx - 40; x <= cx + 40; ++x)
                    text |= px(x, y) == 0;  // the raised text's shadow
            EXPECT_TRUE(ok_face);
            EXPECT_TRUE(text);
            hb.key(SIM_ENTER, 0);
            then([&] {
                EXPECT_TRUE(page() == before);
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

}  // namespace
