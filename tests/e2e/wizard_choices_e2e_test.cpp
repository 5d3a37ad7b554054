// The sample world's wizards on a campaign as the program makes it, new (at
// 08:00) and after one and two periods flown by the sortie stand-in (16:00
// and 00:00 of the next day), each question after the mission type answered
// as offered: the first port, site, zone or airbase each wizard offers has
// the free units its mission type needs. NATO's supply run from its first
// port (whose ships of the running supply run are away), NATO's land supply
// from the first site offered, its combat sortie of three groups from its
// first zone, and the Russians' resupply by air (whose transports at the
// first bases all fly the computer's supply) are each built. The land
// supplies of both sides, taken with every default, offer only the escort
// they can make. Every member of each new mission stands at the start of
// its route, in the plan and in the file saved after them; and a land
// supply's escort moves on with its trucks.
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "planning/air_wizard.h"
#include "planning/map_picker.h"
#include "model/site.h"
#include "platform/input.h"
#include "support/program_run.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

constexpr unsigned char WC_ENTER = 13, WC_DOWN = 80;

// One request: the window whose Add Mission opens the wizard, the side
// (its place in the wizard's list) and the mission type by its label.
struct wc_request {
    const char* what;
    int window;
    int side;
    const char* type;
    int mis_type;
};

// What a request came to: the title of the box that ended it, and the type
// of the newest mission of its medium then.
struct wc_outcome {
    std::string title = "no outcome";
    std::string line;
    int made_type = -1;
    std::vector<std::string> titles;  // of every box on the way
    int number = -1;                  // of the mission made
    int members = 0;                  // its flights or groups
    std::vector<std::string> off_start;  // its members not at their route's start
};

// The staging waypoints of every route of mission `number` in a mission
// file's text (the third value of its WP_ROUTE lines).
std::vector<int> stagings_in(const std::string& text, int number)
{
    std::vector<int> out;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;)
            w.push_back(x);
        if (w.empty())
            continue;
        if (w[0] == "MISSION")
            inside = w.size() >= 7 && w[6] == std::to_string(number);
        else if (inside && w[0] == "WP_ROUTE" && w.size() >= 4)
            out.push_back(std::stoi(w[3]));
    }
    return out;
}

class WizardChoicesOnWorld : public shell_test::SampleWorldRunTest {
protected:
    WizardChoicesOnWorld() : SampleWorldRunTest("vk_e2e_wizards_") {}
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    std::vector<wc_request> requests = {
        {"NATO sea supply", WIN_SEA_MISSIONS, 0, "SEA SUPPLY", 5},
        {"NATO land supply", WIN_GROUND_MISSIONS, 0, "LAND SUPPLY", 17},
        {"Russian land supply", WIN_GROUND_MISSIONS, 1, "LAND SUPPLY", 17},
        {"NATO combat sortie", WIN_GROUND_MISSIONS, 0, "COMBAT SORTIE", 21},
        {"Russian resupply", WIN_AIR_MISSIONS, 1, "RESUPPLY", 17},
    };
    std::vector<wc_outcome> outcomes = std::vector<wc_outcome>(requests.size());
    std::vector<shown_box> boxes;
    size_t boxes_before = 0;

    // The type's place in the list the wizard offers; -1 when not offered.
    static int type_place(const wc_request& r)
    {
        std::vector<std::string> labels;
        if (r.window == WIN_SEA_MISSIONS) {
            labels = {"PATROL", "SEA SUPPLY", "AIR DEFENSE", "FERRY"};
        } else if (r.window == WIN_GROUND_MISSIONS) {
            labels = {"AIR DEFENSE PATROL", "LAND SUPPLY", "POINT AIR DEFENSE", "RELOCATE UNITS", "COMBAT SORTIE"};
        } else {
            int counts[NUM_MISTYPES] = {};
            count_available(static_cast<allegiances>(r.side), counts);
            for (const offered_type& t : offered_types(static_cast<allegiances>(r.side), counts))
                labels.emplace_back(t.label);
        }
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == r.type)
                return static_cast<int>(i);
        return -1;
    }

    // The members of a mission that do not stand at the start of their
    // route: staging waypoint 0, placed at that waypoint's sector.
    template <class Member>
    static std::vector<std::string> members_off_start(Member* const* members, int count)
    {
        std::vector<std::string> off;
        for (int k = 0; k < count; ++k) {
            const Member* g = members[k];
            if (g != nullptr && g->wpt_count > 0 &&
                (g->cur_wpt != 0 || g->pos.x != g->wpts[0]->x || g->pos.y != g->wpts[0]->y))
                off.push_back("member " + std::to_string(k) + " staging " + std::to_string(g->cur_wpt));
        }
        return off;
    }
    // The newest mission of the window's medium; null when none.
    static const mission* newest(int window)
    {
        if (window == WIN_SEA_MISSIONS && Qty_Sh_Ms > 0)
            return ship_miss[Qty_Sh_Ms - 1];
        if (window == WIN_GROUND_MISSIONS && Qty_Gr_Ms > 0)
            return ground_miss[Qty_Gr_Ms - 1];
        if (window == WIN_AIR_MISSIONS && Qty_Pl_Ms > 0)
            return plane_miss[Qty_Pl_Ms - 1];
        return nullptr;
    }

    static void note_newest(int window, wc_outcome& o)
    {
        const mission* m = newest(window);
        if (m == nullptr)
            return;
        o.made_type = m->mis_type;
        o.number = m->number;
        o.members = m->count;
        if (const auto* a = dynamic_cast<const plane_mission*>(m))
            o.off_start = members_off_start(a->flights, a->count);
        else if (const auto* sm = dynamic_cast<const ship_mission*>(m))
            o.off_start = members_off_start(sm->groups, sm->count);
        else if (const auto* gm = dynamic_cast<const ground_mission*>(m))
            o.off_start = members_off_start(gm->groups, gm->count);
    }

    // Down `downs` times in the next box, then Enter.
    void choose(int downs)
    {
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < downs; ++i)
            hb.key(0, WC_DOWN);
        hb.key(WC_ENTER, 0);
    }

    // Request i from its window's Add Mission, then the next; after the last
    // the campaign is saved and the program left.
    void ask(size_t i)
    {
        if (i == requests.size()) {
            hb.polls(5).press('s', plat::kCtrl).answer_boxes(WC_ENTER, 0).polls(20).press('x', plat::kAlt);
            return;
        }
        // The mission lists share one place: the one asked for is brought
        // in front (opened when closed), unless it is there already.
        const mwindow& list = *Window[requests[i].window];
        if (list.state != WIN_OPEN || list.focus_level != 1)
            Toggle_Window(requests[i].window);
        hb.polls(10).marker([this, i] {
            const wc_request& r = requests[i];
            const int place = type_place(r);
            if (place < 0) {
                outcomes[i].title = "not offered";
                ask(i + 1);
                return;
            }
            boxes_before = boxes.size();
            const Button& add = *Window[r.window]->widgets->buttons[0];
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            choose(r.side);
            choose(place);
            answer(i, 0);
        });
    }

    // Enter on each box and picker of the wizard, as offered, until the box
    // that ends the request.
    void answer(size_t i, int step)
    {
        hb.wait_for(plat::kEventBox).marker([this, i, step] {
            const bool ended = boxes.size() > boxes_before &&
                               (boxes.back().title == "Mission Request Successful." ||
                                boxes.back().title == "Mission Request Failed!" ||
                                boxes.back().title == "Cannot Add Mission!");
            hb.key(WC_ENTER, 0);
            if (ended || step > 12) {
                for (size_t b = boxes_before; b < boxes.size(); ++b)
                    outcomes[i].titles.push_back(boxes[b].title);
                if (ended) {
                    outcomes[i].title = boxes.back().title;
                    outcomes[i].line = boxes.back().lines.empty() ? "" : boxes.back().lines[0];
                    note_newest(requests[i].window, outcomes[i]);
                }
                hb.polls(20).marker([this, i] { ask(i + 1); });
                return;
            }
            answer(i, step + 1);
        });
    }

    void expect_every_request_built()
    {
        box_record = &boxes;
        hb.wait_for(plat::kEventMainLoop).polls(30).marker([this] { ask(0); });
        EXPECT_EQ(run({}), 0);
        const std::string saved = read_text_file("MISSION.CFG");
        for (size_t i = 0; i < requests.size(); ++i) {
            SCOPED_TRACE(requests[i].what);
            EXPECT_EQ(outcomes[i].title, "Mission Request Successful.") << outcomes[i].line;
            EXPECT_EQ(outcomes[i].made_type, requests[i].mis_type);
            // Nothing offered as it was offered is refused on the way.
            for (const std::string& t : outcomes[i].titles)
                EXPECT_NE(t, "Can't Create Escort Group!");
            // Every member of the new mission stands at the start of its
            // route, in the plan as in the saved file.
            EXPECT_EQ(outcomes[i].off_start, std::vector<std::string>{});
            const std::vector<int> stagings = stagings_in(saved, outcomes[i].number);
            EXPECT_FALSE(stagings.empty());
            EXPECT_EQ(stagings, std::vector<int>(stagings.size(), 0));
        }
    }
};

// After two periods (day 2 00:00) NATO's BARDUFOSS has one free SLX, one
// short of the two a STANDBY/INTERCEPT asks for, and ANDENES has four free
// A-10s, too few for a SEAD's flights: each refusal names that cause, not
// range, and a base where the side has the aircraft.
TEST_F(WizardChoicesOnWorld, ABaseShortOfAircraftIsToldSo)
{
    campaign(2);
    box_record = &boxes;
    struct refusal_seen {
        const char* type;
        const char* base;
        shown_box box;
    };
    std::vector<refusal_seen> seen = {{"STANDBY/INTERCEPT", "BARDUFOSS", {}}, {"SEAD", "ANDENES", {}}};
    std::function<void(size_t, int)> told;
    std::function<void(size_t)> request = [&](size_t i) {
        if (i == seen.size()) {
            hb.polls(5).press('x', plat::kAlt);
            return;
        }
        const mwindow& list = *Window[WIN_AIR_MISSIONS];
        if (list.state != WIN_OPEN || list.focus_level != 1)
            Toggle_Window(WIN_AIR_MISSIONS);
        hb.polls(10).marker([&, i] {
            const wc_request r{seen[i].type, WIN_AIR_MISSIONS, 0, seen[i].type, -1};
            const int place = type_place(r);
            ASSERT_GE(place, 0) << seen[i].type;
            const Button& add = *Window[WIN_AIR_MISSIONS]->widgets->buttons[0];
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            choose(0);  // NATO
            choose(place);
            hb.wait_for(plat::kEventBox).marker([&, i] {
                // The start base, clicked on the map.
                const base* b = nullptr;
                for (int k = 0; k < airbase_qty && b == nullptr; ++k)
                    if (upper_case(Airbase[k]->name) == seen[i].base)
                        b = Airbase[k];
                ASSERT_NE(b, nullptr) << seen[i].base;
                const map_picker pk(116);
                boxes_before = boxes.size();
                hb.click(pk.screen_x(b->pos.x), pk.screen_y(b->pos.y)).polls(3).key(WC_ENTER, 0);
                told(i, 0);
            });
        });
    };
    // Enter on each box as offered (the flights), until the refusal.
    told = [&](size_t i, int step) {
        hb.wait_for(plat::kEventBox).marker([&, i, step] {
            const bool ended = boxes.size() > boxes_before && (boxes.back().title == "Mission Request Failed!" ||
                                                               boxes.back().title == "Cannot Add Mission!" ||
                                                               boxes.back().title == "Mission Request Successful.");
            hb.key(WC_ENTER, 0);
            if (ended || step > 4) {
                if (ended)
                    seen[i].box = boxes.back();
                hb.polls(20).marker([&, i] { request(i + 1); });
                return;
            }
            told(i, step + 1);
        });
    };
    hb.wait_for(plat::kEventMainLoop).polls(30).marker([&] { request(0); });
    EXPECT_EQ(run({}), 0);
    const shown_box& standby = seen[0].box;
    EXPECT_EQ(standby.title, "Mission Request Failed!");
    ASSERT_EQ(standby.lines.size(), 4u);
    EXPECT_EQ(standby.lines[0], "There are insufficient free assets");
    EXPECT_EQ(standby.lines[1], "at this base to execute this task:");
    EXPECT_EQ(standby.lines[2], "it needs 2 aircraft of one type.");
    EXPECT_EQ(standby.lines[3], "RYGGE has free aircraft for it.");
    const shown_box& sead = seen[1].box;
    EXPECT_EQ(sead.title, "Cannot Add Mission!");
    ASSERT_EQ(sead.lines.size(), 3u);
    EXPECT_EQ(sead.lines[0], "ANDENES has too few free aircraft");
    EXPECT_EQ(sead.lines[1], "for the flights of this mission.");
    EXPECT_EQ(sead.lines[2], "Start it from RYGGE instead.");
}

// The Russians' land supply from LOPAYA to APATITY, with its escort ticked
// as offered, on a new campaign: after the period flown by the sortie
// stand-in, the escort has moved on with the trucks, on the same leg of
// their route; and so has every group of every ground mission.
TEST_F(WizardChoicesOnWorld, ALandSupplysEscortMovesOnWithItsTrucks)
{
    campaign(0);
    requests = {{"Russian land supply", WIN_GROUND_MISSIONS, 1, "LAND SUPPLY", 17}};
    outcomes.assign(1, wc_outcome());
    expect_every_request_built();
    ASSERT_EQ(outcomes[0].made_type, 17);
    ASSERT_EQ(outcomes[0].members, 2);  // the trucks and their escort

    shell_test::release_program();
    shell_test::reset_program_state();
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    std::vector<std::string> apart;
    int escorted_supplies = 0;
    hb.answer_boxes(WC_ENTER, 0).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
        for (int i = 0; i < Qty_Gr_Ms; ++i) {
            const ground_mission* m = ground_miss[i];
            if (m == nullptr || m->count < 2)
                continue;
            const group* lead = m->groups[0];
            if (m->mis_type == 17 && m->allegiance == 1 && lead->cur_wpt > 0)
                ++escorted_supplies;
            for (int k = 1; k < m->count; ++k) {
                const group* g = m->groups[k];
                if (g->cur_wpt != lead->cur_wpt || std::abs(g->pos.x - lead->pos.x) > 1 ||
                    std::abs(g->pos.y - lead->pos.y) > 1)
                    apart.push_back("mission " + std::to_string(m->number) + " group " + std::to_string(k) +
                                    " at waypoint " + std::to_string(g->cur_wpt) + ", its lead at " +
                                    std::to_string(lead->cur_wpt));
            }
        }
    });
    hb.press('x', plat::kAlt).answer_boxes(WC_ENTER, 0);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_GE(escorted_supplies, 1);
    EXPECT_EQ(apart, std::vector<std::string>{});
}

TEST_F(WizardChoicesOnWorld, FirstChoicesBuildOnANewCampaign)
{
    campaign(0);
    expect_every_request_built();
}

TEST_F(WizardChoicesOnWorld, FirstChoicesBuildAfterOnePeriod)
{
    campaign(1);
    expect_every_request_built();
}

TEST_F(WizardChoicesOnWorld, FirstChoicesBuildAfterTwoPeriods)
{
    campaign(2);
    expect_every_request_built();
}

}  // namespace
