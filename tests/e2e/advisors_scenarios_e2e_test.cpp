// The air, sea and ground advisors on each of the world's seven scenarios,
// as a user runs them: a new campaign, each advisor chosen from the menu for
// "All", Yes to every proposal (No only where a box offers to show a
// window), Ctrl+S; then the program in a fresh process of its own loads
// what was saved and saves it again, and what it saved is loaded here. No
// save and no load shows a box, the fresh process ends well, the load finds
// every mission, no unit is held by two flights or groups, no flight has
// more than six aircraft, and every strike the advisors built attacks the
// site its proposal named, with the same structures after the load. One
// test per scenario, so that they run side by side.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/compression.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "platform/fg.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "advisor_boxes.h"

namespace {

using namespace advisor_boxes;

constexpr int SCENARIO_SIDES = 6;

// The site an untargeted-site proposal names ("TAC AIR reports that NAME");
// empty for the other boxes.
std::string proposed_site(const shown_box& b)
{
    const std::string lead = "TAC AIR reports that ";
    if (b.lines.size() < 3 || b.lines[0].rfind("Untargeted Enemy ", 0) != 0 || b.lines[2].rfind(lead, 0) != 0)
        return "";
    const std::string rest = b.lines[2].substr(lead.size());
    return rest == "a likely enemy air patrol" ? "" : rest;
}

// What a strike flight attacks: its target area's name and, aircraft by
// aircraft, the structure's name and kind.
std::string attack_of(const flight* f)
{
    // A name read from the mission file keeps its line end.
    std::string s = f->tgt_area_name != nullptr ? f->tgt_area_name : "(none)";
    s = s.substr(0, s.find_first_of("\r\n"));
    for (int k = 0; k < f->count && k < 6; ++k) {
        const target* t = f->assigned[k];
        s += " | ";
        s += t != nullptr ? std::string(t->name) + "/" + std::to_string(t->type) : "(none)";
    }
    return s;
}

const plane_mission* air_mission_numbered(int number)
{
    for (int i = 0; i < Qty_Pl_Ms; ++i)
        if (plane_miss[i] != nullptr && plane_miss[i]->number == number)
            return plane_miss[i];
    return nullptr;
}

// The attacks of a mission's strike flights, in flight order.
std::vector<std::string> strikes_of(const plane_mission* m)
{
    std::vector<std::string> out;
    for (int k = 0; m != nullptr && k < m->count && k < MAX_MEMBERS; ++k)
        if (m->flights[k] != nullptr && m->flights[k]->task == TASK_STRIKE)
            out.push_back(attack_of(m->flights[k]));
    return out;
}

class AdvisorsOnScenario : public shell_test::SampleWorldRunTest, public ::testing::WithParamInterface<int> {
protected:
    AdvisorsOnScenario() : SampleWorldRunTest("vk_e2e_adv_scn_") {}
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        const std::string n = std::to_string(GetParam());
        ASSERT_EQ(expand_files_together({{n + "cdata.dat", "CAMPAIGN.CG"}, {n + "mdata.dat", "MISSION.CFG"}}), 1);
        box_record = &boxes;
        // A box that nobody answers (the script waits for the main loop)
        // ends the run with its lines.
        tell_last_box(hb, boxes);
    }
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    // Advisors > item (0 Air, 1 Sea, 2 Ground) for "All", every box answered
    // until the sixth side's summary; then `then`.
    void advisor(int item, std::function<void()> then)
    {
        open_advisor(hb, item, true);
        summaries = 0;
        answer(item, std::move(then));
    }
    void answer(int item, std::function<void()> then)
    {
        hb.wait_for(plat::kEventBox).marker([this, item, then] {
            const shown_box& b = boxes.back();
            took_new_mission();
            if (summary(b)) {
                hb.key(ENTER, 0);
                if (++summaries == SCENARIO_SIDES) {
                    hb.polls(10).marker(then);
                    return;
                }
            } else if (b.buttons == 3 && offers_a_window(b)) {
                click_no(hb, static_cast<int>(b.lines.size()) + 1);
            } else if (b.buttons == 3) {
                ++yes[item];
                pending_site = proposed_site(b);
                air_before = Qty_Pl_Ms;
                hb.key(ENTER, 0);
            } else {
                hb.key(ENTER, 0);  // the builder's answer
            }
            answer(item, then);
        });
    }
    // After a Yes on an untargeted site, the next box shows once the
    // builder has answered: the air mission it made, if any.
    void took_new_mission()
    {
        if (!pending_site.empty() && Qty_Pl_Ms == air_before + 1) {
            const plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
            built_strikes[m->number] = pending_site;
            const std::vector<std::string> s = strikes_of(m);
            EXPECT_FALSE(s.empty()) << pending_site;
            for (const std::string& a : s)
                EXPECT_EQ(a.substr(0, a.find(" | ")), pending_site) << "mission " << m->number + 1;
        }
        pending_site.clear();
    }

    // The plan's missions as the load must find them again: per mission
    // number its medium, type and member count, and the attacks of the
    // strikes the advisors built.
    std::map<int, std::string> missions() const
    {
        std::map<int, std::string> out;
        auto put = [&](const mission* m, const char* medium) {
            out[m->number] = std::string(medium) + " " + std::to_string(m->mis_type) + " " + std::to_string(m->count);
        };
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            put(plane_miss[i], "air");
        for (int i = 0; i < Qty_Sh_Ms; ++i)
            put(ship_miss[i], "sea");
        for (int i = 0; i < Qty_Gr_Ms; ++i)
            put(ground_miss[i], "ground");
        return out;
    }
    std::map<int, std::vector<std::string>> attacks() const
    {
        std::map<int, std::vector<std::string>> out;
        for (const auto& [number, site] : built_strikes)
            out[number] = strikes_of(air_mission_numbered(number));
        return out;
    }

    // The loaded plan: every unit held once, no flight above six aircraft.
    void units_held_once() const
    {
        std::set<const FULL_MOBILE_TYPE*> held;
        int flights = 0;
        auto hold = [&](const FULL_MOBILE_TYPE* u, int number) {
            if (u != nullptr) {
                EXPECT_TRUE(held.insert(u).second) << u->pilot.name << " held twice, again by mission " << number + 1;
            }
        };
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            for (int k = 0; k < plane_miss[i]->count && k < MAX_MEMBERS; ++k) {
                const flight* f = plane_miss[i]->flights[k];
                ++flights;
                EXPECT_LE(f->count, 6) << "mission " << plane_miss[i]->number + 1;
                for (const FULL_MOBILE_TYPE* u : f->aircraft)
                    hold(u, plane_miss[i]->number);
            }
        auto groups = [&](auto* const* table, int qty) {
            for (int i = 0; i < qty; ++i)
                for (int k = 0; k < table[i]->count && k < MAX_MEMBERS; ++k)
                    for (const FULL_MOBILE_TYPE* u : table[i]->groups[k]->units)
                        hold(u, table[i]->number);
        };
        groups(ship_miss, Qty_Sh_Ms);
        groups(ground_miss, Qty_Gr_Ms);
        EXPECT_GT(flights, 0);
    }

    std::vector<shown_box> boxes;
    int summaries = 0;
    int yes[3] = {};
    std::string pending_site;
    int air_before = 0;
    std::map<int, std::string> built_strikes;  // mission number -> site proposed
    TempDir script{"adv_scn_script"};
};

TEST_P(AdvisorsOnScenario, YesToEveryProposalSavesACampaignThatLoadsAsSaved)
{
    std::map<int, std::string> saved_missions;
    std::map<int, std::vector<std::string>> saved_attacks;
    size_t boxes_before_save = 0;
    hb.polls(30).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        advisor(0, [&] {
            advisor(1, [&] {
                advisor(2, [&] {
                    // Ctrl+S: the save shows no box and leaves the main loop.
                    boxes_before_save = boxes.size();
                    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
                        saved_missions = missions();
                        saved_attacks = attacks();
                        hb.press('x', plat::kAlt);
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(boxes.size(), boxes_before_save);
    EXPECT_GT(yes[0], 0);
    EXPECT_FALSE(built_strikes.empty());
    ASSERT_FALSE(saved_missions.empty());
    shell_test::release_program();
    shell_test::reset_program_state();

    // The program again, in a process of its own, loads what was saved and
    // saves it again. A box at the load or at the save waits for an answer
    // that the script never gives, so the run ends without exit code 0.
    const std::vector<std::string> files = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                            "KOVANODE.DAT", "DKOVAFLT.DAT", "RESULTS.DAT"};
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& f : files) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        std::filesystem::last_write_time(f, long_ago);
    }
    script.write_text("load_save.txt", "wait main_loop\nkey ctrl+s\nwait main_loop\npolls 5\nkey alt+x\n");
    EXPECT_EQ(shell_test::run_tool("varnok_script", {dir.string(), script.file("load_save.txt"),
                                                     script.file("screen.png"), "--", "CAMPAIGN"}),
              0);
    // Every file of the campaign was written again.
    for (const std::string& f : files)
        EXPECT_TRUE(std::filesystem::last_write_time(f) > long_ago) << f << " was not written again";

    // What that process saved, loaded here: the same missions, every unit
    // held once, and the strikes on the sites proposed, with the same
    // structures.
    boxes.clear();
    std::map<int, std::string> loaded_missions;
    std::map<int, std::vector<std::string>> loaded_attacks;
    size_t load_boxes = 0;
    hb.wait_for(plat::kEventMainLoop).polls(5).marker([&] {
        load_boxes = boxes.size();
        EXPECT_EQ(Global_Mode, 1);
        loaded_missions = missions();
        loaded_attacks = attacks();
        units_held_once();
        hb.press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(load_boxes, 0u);
    EXPECT_EQ(boxes.size(), 0u);
    EXPECT_EQ(loaded_missions, saved_missions);
    EXPECT_EQ(loaded_attacks, saved_attacks);
    for (const auto& [number, attacks] : loaded_attacks)
        for (const std::string& a : attacks)
            EXPECT_EQ(a.substr(0, a.find(" | ")), built_strikes[number]) << "mission " << number + 1;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AdvisorsOnScenario, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& p) { return "Scenario" + std::to_string(p.param); });

}  // namespace
