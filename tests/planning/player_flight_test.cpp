// Choosing the player's flight and moving it to flight 0 of mission 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/mission_rows.h"
#include "support/plan_fixture.h"
#include "model/sim_conditions.h"
#include "planning/player_flight.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "support/headless_test.h"

class PlayerFlight : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        fg_setmode(24);
        plan_test::clear_test_plan();
        global_regen_brf = 0;
        regen_brf_player = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < num_cond; ++i) {
            delete sim_cond[i];
            sim_cond[i] = nullptr;
        }
        num_cond = 0;
        box_record = nullptr;
        plan_test::clear_test_plan();
        rebuild_mission_rows();
        HeadlessTest::TearDown();
    }

    // An air mission with flyable flights (type 5, side 0, hours 0 to 1).
    plane_mission* air(int number, int flights, int site = 10)
    {
        auto* m = new plane_mission();
        m->number = number;
        m->start_site = site;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (int i = 0; i < flights; ++i) {
            m->create_new_flight();
            flight* f = m->flights[i];
            f->ac_type = 5;
            for (int k = 0; k < 2; ++k) {
                FULL_WYPT_TYPE w;
                w.index = k;
                w.hour = k;
                f->Add_waypoint(w);
            }
        }
        return m;
    }
    static void cond(int kind, int mission, int index)
    {
        auto* c = new SIM_COND_TYPE();
        c->kind = kind;
        c->mission = mission;
        c->index = index;
        sim_cond[num_cond++] = c;
    }
    static base* airfield(int site_id)
    {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->site_id = site_id;
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        return b;
    }
    static void slot(base* b, int mission, int index)
    {
        auto* t = new TIMESLOT_TYPE();
        t->mission = mission;
        t->index = static_cast<int8_t>(index);
        b->tslots[b->tslot_qty++] = t;
    }
    static void choose(plane_mission* m, int subscript, int index)
    {
        plane_mission::player_mission = m->number;
        plane_mission::player_mission_subscrpt = subscript;
        flight::player_flight = index;
        player_ac_set = 1;
    }
};

TEST_F(PlayerFlight, QuietChoiceAndTheAskedChoice)
{
    air(3, 2);
    plane_mission* zero = air(0, 1);
    GAM_Subscript = 0;
    Global_Air_Flight = 1;
    // Flight 0 of mission 0 comes first, whatever is selected.
    EXPECT_EQ(Set_Player_AC_Dlg(0), 1);
    EXPECT_EQ(plane_mission::player_mission, 0);
    EXPECT_EQ(plane_mission::player_mission_subscrpt, 1);
    EXPECT_EQ(flight::player_flight, 0);
    EXPECT_EQ(player_ac_set, 1);
    // Found by its mission's number, not by its place in the table.
    EXPECT_EQ(current_player_flight(), zero->flights[0]);

    // Asked, on a flight of another type: the box, and the choice stays.
    plane_miss[0]->flights[1]->ac_type = 7;
    std::vector<shown_box> boxes;
    box_record = &boxes;
    hb.polls(6).key(13, 0);  // OK
    EXPECT_EQ(Set_Player_AC_Dlg(1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Not a Stormlancer Flight!");
    EXPECT_EQ(boxes[0].lines,
              (std::vector<std::string>{"Please select a Stormlancer flight and",
                                        "press the \"Set Player Flight\" again."}));
    EXPECT_EQ(boxes[0].help, 23);
    EXPECT_EQ(plane_mission::player_mission, 0);

    // The selected flight qualifies: taken; then it is the player's already.
    plane_miss[0]->flights[1]->ac_type = 5;
    EXPECT_EQ(Set_Player_AC_Dlg(1), 1);
    EXPECT_EQ(plane_mission::player_mission, 3);
    EXPECT_EQ(flight::player_flight, 1);

    // Quietly, with mission 0 no longer flyable and nothing selected: 0,
    // though a player flight is chosen.
    zero->flights[0]->ac_type = 7;
    GAM_Subscript = -1;
    EXPECT_EQ(Set_Player_AC_Dlg(0), 0);
    EXPECT_EQ(player_ac_set, 1);
}

// The player's flight is found only among its mission's flights: the first
// and the last are found; an index at the count (its slot still holding a
// flight) or below 0 finds none, and neither does a choice not set.
TEST_F(PlayerFlight, FoundAmongItsMissionsFlightsOnly)
{
    plane_mission* m = air(4, 3);
    m->count = 2;  // the third flight's slot kept, but not counted
    const struct {
        int index;
        flight* found;
    } cases[] = {{0, m->flights[0]}, {1, m->flights[1]}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        choose(m, 0, c.index);
        EXPECT_EQ(current_player_flight(), c.found) << c.index;
    }
    choose(m, 0, 0);
    player_ac_set = 0;
    EXPECT_EQ(current_player_flight(), nullptr);
    m->count = 3;
}

TEST_F(PlayerFlight, QuietSearchWalksAllFlights)
{
    plane_mission* a = air(1, 2);
    a->flights[0]->ac_type = 7;
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    EXPECT_EQ(Set_Player_AC_Dlg(0), 1);
    EXPECT_EQ(flight::player_flight, 1);
    a->flights[1]->ac_type = 7;
    player_ac_set = 0;
    EXPECT_EQ(Set_Player_AC_Dlg(0), 0);
}

TEST_F(PlayerFlight, FlightTwoOfMissionSevenBecomesFlightZeroOfMissionZero)
{
    Global_Mode = 2;
    base* field = airfield(10);
    plane_mission* zero = air(0, 1);
    plane_mission* seven = air(7, 3);
    flight* player = seven->flights[2];
    flight* first = seven->flights[0];
    slot(field, 7, 0);
    slot(field, 7, 2);
    slot(field, 0, 0);
    cond(0, 7, 2);
    cond(1, 7, 0);
    cond(2, 0, 0);
    // A ground group targets the player's flight; a flight targets flight 1
    // of the former mission 0.
    ground_mission* g = new ground_mission();
    g->number = 1;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, g);
    g->create_new_group();
    g->groups[0]->tgt_mission = 7;
    g->groups[0]->tgt_index = 2;
    first->tgt_mission = 0;
    first->tgt_index = 1;
    choose(seven, 1, 2);

    EXPECT_EQ(set_player_flight_zero(), 1);
    EXPECT_EQ(seven->number, 0);
    EXPECT_EQ(zero->number, 7);
    EXPECT_EQ(seven->flights[0], player);
    EXPECT_EQ(player->index, 0);
    EXPECT_EQ(seven->flights[2], first);
    EXPECT_EQ(first->index, 2);
    // The reservations follow the flights and the numbers.
    EXPECT_EQ(field->tslots[0]->mission, 0);
    EXPECT_EQ(field->tslots[0]->index, 2);
    EXPECT_EQ(field->tslots[1]->mission, 0);
    EXPECT_EQ(field->tslots[1]->index, 0);
    EXPECT_EQ(field->tslots[2]->mission, 7);
    EXPECT_EQ(field->tslots[2]->index, 0);
    // So do the victory conditions, and the briefing that describes them
    // is due again.
    EXPECT_EQ(sim_cond[0]->mission, 0);
    EXPECT_EQ(sim_cond[0]->index, 0);
    EXPECT_EQ(sim_cond[1]->mission, 0);
    EXPECT_EQ(sim_cond[1]->index, 2);
    EXPECT_EQ(sim_cond[2]->mission, 7);
    EXPECT_EQ(sim_cond[2]->index, 0);
    EXPECT_EQ(global_regen_brf, 1);
    // Target references.
    EXPECT_EQ(g->groups[0]->tgt_mission, 0);
    EXPECT_EQ(g->groups[0]->tgt_index, 0);
    EXPECT_EQ(first->tgt_mission, 7);
    EXPECT_EQ(first->tgt_index, 1);
    // The player's flight and the selection.
    EXPECT_EQ(plane_mission::player_mission, 0);
    EXPECT_EQ(plane_mission::player_mission_subscrpt, 1);
    EXPECT_EQ(flight::player_flight, 0);
    EXPECT_EQ(Global_Air_Mission, 0);
    EXPECT_EQ(GAM_Subscript, 1);
    EXPECT_EQ(Global_Air_Flight, 0);
    EXPECT_EQ(player->get_desc_ptr()->index, 0);
}

// The briefing is due exactly when a condition's mission or member changes:
// one naming the player's mission or mission 0 does, one naming another
// mission (or another member of mission 0 when only the flights exchange)
// does not, and neither does a plan without conditions.
TEST_F(PlayerFlight, ARenumberedConditionMakesTheBriefingDue)
{
    struct Case {
        const char* what;
        int player_mission;   // the player's mission's number (mission 0 is another)
        int player_index;     // the player's flight in it (of three)
        std::vector<std::pair<int, int>> conditions;  // (mission, index)
        int due;
    };
    const Case cases[] = {
        {"a condition on the player's mission", 5, 0, {{9, 0}, {5, 2}}, 1},
        {"a condition on mission 0", 5, 0, {{0, 0}}, 1},
        {"conditions on other missions only", 5, 0, {{9, 0}, {4, 1}}, 0},
        {"no condition", 5, 0, {}, 0},
        {"flights exchanged: a condition on the player's flight", 0, 2, {{0, 2}}, 1},
        {"flights exchanged: a condition on flight 0", 0, 2, {{0, 0}}, 1},
        {"flights exchanged: another member of mission 0", 0, 2, {{0, 1}, {5, 2}}, 0},
    };
    for (const Case& c : cases) {
        plan_test::clear_test_plan();
        for (int i = 0; i < num_cond; ++i) {
            delete sim_cond[i];
            sim_cond[i] = nullptr;
        }
        num_cond = 0;
        global_regen_brf = 0;
        regen_brf_player = 0;
        Global_Mode = 2;
        airfield(10);
        plane_mission* player = air(c.player_mission, 3);
        if (c.player_mission != 0)
            air(0, 1);
        else
            air(5, 3);
        for (const auto& [mission, index] : c.conditions)
            cond(1, mission, index);
        choose(player, 0, c.player_index);
        EXPECT_EQ(set_player_flight_zero(), 1) << c.what;
        EXPECT_EQ(player->number, 0) << c.what;
        EXPECT_EQ(player->flights[0]->index, 0) << c.what;
        EXPECT_EQ(global_regen_brf, c.due) << c.what;
        // The cause named: the player's flight, moved to the first slot.
        EXPECT_EQ(regen_brf_player, c.due) << c.what;
    }
}

// Every reference names the mission and member it named before: member 0
// of the former mission 0 (a reference (0, 0) of a recorded attacker), the
// flights of the player's mission, units, far reservations and refuelling
// partners; a flight without a target keeps none.
TEST_F(PlayerFlight, EveryReferenceFollowsItsMissionAndMember)
{
    Global_Mode = 2;
    base* home = airfield(10);
    base* far = airfield(20);
    ground_mission* sam = new ground_mission();
    sam->number = 0;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, sam);
    sam->create_new_group();
    sam->create_new_group();
    plane_mission* four = air(4, 3);
    plane_mission* strike = air(3, 2);
    flight* player = four->flights[2];
    flight* lead = four->flights[0];
    // Weasels of mission 3 on the SAM mission's groups 0 and 1.
    flight* weasel = strike->flights[0];
    weasel->tgt_mission = 0;
    weasel->tgt_index = 0;
    sam->groups[0]->set_flts_targeted_here(weasel);
    flight* second = strike->flights[1];
    second->tgt_mission = 0;
    second->tgt_index = 1;
    sam->groups[1]->set_flts_targeted_here(second);
    // The SAM group aims at the lead of mission 4, the other at nothing.
    sam->groups[0]->tgt_mission = 4;
    sam->groups[0]->tgt_index = 0;
    lead->set_grps_targeted_here(sam->groups[0]);
    // A reservation of the player's flight at a far base, a partner and units.
    slot(far, 4, 2);
    slot(home, 4, 0);
    strike->partner_mission = 0;
    four->partner_mission = 3;
    auto* u = new FULL_MOBILE_TYPE();
    u->mission = 4;
    u->index = 2;
    auto* v = new FULL_MOBILE_TYPE();
    v->mission = 0;
    v->index = 1;
    Mobile[Num_Mobiles++] = u;
    Mobile[Num_Mobiles++] = v;
    Global_Grd_Mission = 0;
    cond(0, 0, 1);
    choose(four, 0, 2);

    const player_flight_undo undo;
    EXPECT_EQ(set_player_flight_zero(), 1);
    EXPECT_EQ(four->number, 0);
    EXPECT_EQ(sam->number, 4);
    EXPECT_EQ(four->flights[0], player);
    EXPECT_EQ(weasel->tgt_mission, 4);
    EXPECT_EQ(weasel->tgt_index, 0);
    EXPECT_EQ(second->tgt_mission, 4);
    EXPECT_EQ(second->tgt_index, 1);
    EXPECT_EQ(sam->groups[0]->tgt_mission, 0);
    EXPECT_EQ(sam->groups[0]->tgt_index, 2);  // the lead, now in slot 2
    EXPECT_EQ(four->flights[2], lead);
    EXPECT_EQ(sam->groups[1]->tgt_mission, 0);  // no target stays none
    EXPECT_EQ(sam->groups[1]->tgt_index, 0);
    EXPECT_EQ(far->tslots[0]->mission, 0);
    EXPECT_EQ(far->tslots[0]->index, 0);
    EXPECT_EQ(home->tslots[0]->mission, 0);
    EXPECT_EQ(home->tslots[0]->index, 2);
    EXPECT_EQ(strike->partner_mission, 4);
    EXPECT_EQ(four->partner_mission, 3);
    EXPECT_EQ(u->mission, 0);
    EXPECT_EQ(u->index, 0);
    EXPECT_EQ(v->mission, 4);
    EXPECT_EQ(v->index, 1);
    EXPECT_EQ(Global_Grd_Mission, 4);
    EXPECT_EQ(sim_cond[0]->mission, 4);
    EXPECT_EQ(sim_cond[0]->index, 1);

    // A refused conversion puts every number back.
    undo.restore();
    EXPECT_EQ(four->number, 4);
    EXPECT_EQ(sam->number, 0);
    EXPECT_EQ(weasel->tgt_mission, 0);
    EXPECT_EQ(sam->groups[0]->tgt_mission, 4);
    EXPECT_EQ(sam->groups[0]->tgt_index, 0);
    EXPECT_EQ(far->tslots[0]->mission, 4);
    EXPECT_EQ(far->tslots[0]->index, 2);
    EXPECT_EQ(strike->partner_mission, 0);
    EXPECT_EQ(u->mission, 4);
    EXPECT_EQ(u->index, 2);
    EXPECT_EQ(v->mission, 0);
    EXPECT_EQ(Global_Grd_Mission, 0);
    EXPECT_EQ(sim_cond[0]->mission, 0);
}

TEST_F(PlayerFlight, NothingToDoOrNothingToFind)
{
    plane_mission* m = air(4, 3);
    choose(m, 0, 2);
    EXPECT_EQ(set_player_flight_zero(), 1);  // not simulator-mission mode
    EXPECT_EQ(m->flights[2]->index, 2);

    Global_Mode = 2;
    player_ac_set = 0;
    EXPECT_EQ(set_player_flight_zero(), 0);

    // No mission numbered 0: the flights are exchanged all the same. A
    // missing reservation is told on standard output and passed over.
    base* field = airfield(10);
    field->tslot_qty = 1;
    choose(m, 0, 2);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(set_player_flight_zero(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Timeslot doesn't exist!\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't find the zero mission!"), std::string::npos);
    EXPECT_EQ(m->flights[0]->index, 0);
    EXPECT_EQ(flight::player_flight, 0);
    EXPECT_EQ(m->number, 4);
}

TEST_F(PlayerFlight, InMissionZeroTheRowsFollowTheExchangedFlights)
{
    Global_Mode = 2;
    plane_mission* m = air(0, 2);
    flight* player = m->flights[1];
    choose(m, 0, 0);
    EXPECT_EQ(set_player_flight_zero(), 1);  // already in place
    choose(m, 0, 1);
    EXPECT_EQ(set_player_flight_zero(), 1);
    EXPECT_EQ(m->flights[0], player);
    ASSERT_NE(player->get_desc_ptr(), nullptr);
    EXPECT_EQ(player->get_desc_ptr()->index, 0);
    EXPECT_EQ(GAM_Subscript, 0);
    EXPECT_EQ(Global_Air_Flight, 0);
}

// The way out of "No Player's Flight!": a Stormlancer flight of the
// player's side that fails by its hours alone is named with its reason, and
// setting its times is offered beside planning one; a flight that fails
// otherwise is named, and only planning is offered; with no such flight
// the box says so. In a simulation there are always aircraft to plan with;
// in a campaign without a Stormlancer left the box says so instead.
TEST_F(PlayerFlight, TheNoFlightBoxNamesTheClosestFlightAndAWayThatWorks)
{
    const struct {
        const char* what;
        int flights, ac_type, side, take_off;
        const char* named;
        bool times;
    } cases[] = {
        {"a Stormlancer flight taking off before the clock", 1, 5, 0, -1,
         "Ms 1 Flt 1: 0 SLX Escort cannot be: it takes off at 23:00 -1 day, before the clock's 00:00.", true},
        {"a Stormlancer flight with no landing", 1, 5, 0, 99, "Ms 1 Flt 1: 0 SLX Escort cannot be: its route has no "
                                                              "landing.",
         false},
        {"another aircraft of the player's side", 1, 8, 0, 0, "No flight is one.", false},
        {"Stormlancers of another side", 1, 5, 1, 0, "No flight is one.", false},
        {"no flight", 0, 5, 0, 0, "No flight is one.", false},
    };
    for (const int mode : {2, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", simulation" : ", campaign without aircraft"));
            plan_test::clear_test_plan();
            Global_Mode = mode;
            plane_mission* m = air(0, c.flights);
            for (int i = 0; i < c.flights; ++i) {
                flight* f = m->flights[i];
                f->ac_type = c.ac_type;
                f->allegiance = c.side;
                if (c.take_off == 99)
                    f->Del_waypoint(1);
                else
                    f->wpts[0]->hour = c.take_off;
            }
            std::string said;
            for (const std::string& l : no_player_flight_lines())
                said += (said.empty() ? "" : " ") + l;
            const std::string rule = "No Player's Flight! The player flies a Nato flight of Stormlancers (SLX) that "
                                     "takes off at or after 00:00 and lands by 07:59. ";
            std::string way = mode == 1 ? "No Stormlancer (SLX) of Nato's is left to fly one."
                                        : "Plan a mission with such a flight (a STANDBY/INTERCEPT does not land), "
                                          "then choose it with Set Player Flight.";
            if (c.times)
                way = mode == 1 ? "Set a Stormlancer flight's times within those hours, then choose it with Set "
                                  "Player Flight. Otherwise no Stormlancer (SLX) of Nato's is left to fly one."
                                : "Set a Stormlancer flight's times within those hours, or plan a mission with such a "
                                  "flight (a STANDBY/INTERCEPT does not land), then choose it with Set Player Flight.";
            EXPECT_EQ(said, rule + c.named + " " + way);
        }
    }
    // Three such flights in a campaign without aircraft: the count of the
    // others is left out where the box would not leave its callers room
    // for their two lines (a box holds twelve).
    plan_test::clear_test_plan();
    Global_Mode = 1;
    plane_mission* m = air(0, 3);
    for (int i = 0; i < 3; ++i)
        m->flights[i]->wpts[0]->hour = -1;
    const std::vector<std::string> lines = no_player_flight_lines();
    EXPECT_LE(lines.size(), 10u);
    std::string said;
    for (const std::string& l : lines)
        said += (said.empty() ? "" : " ") + l;
    EXPECT_NE(said.find("Ms 1 Flt 1: 0 SLX Escort cannot be: it takes off at 23:00 -1 day, before the clock's 00:00."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("nor can"), std::string::npos) << said;
}

// The player's flight deleted, the flight after it moves into its place and
// takes its name: the box tells the flight that now flies as another flight
// of that name, never as the one lost.
TEST_F(PlayerFlight, AFlightTakingTheLostFlightsNameIsToldAsAnother)
{
    Global_Mode = 2;
    plane_mission* m = air(0, 2);
    choose(m, 0, 0);
    const flight* second = m->flights[1];
    player_role_watch role;
    ASSERT_EQ(role.text(), "Ms 1 Flt 1: 0 SLX Escort");
    m->delete_flight(0);
    const std::vector<std::string> lines = role.moved_lines({"was deleted."});
    EXPECT_EQ(current_player_flight(), second);
    EXPECT_EQ(lines, (std::vector<std::string>{"Player's Flight Changed!", "The player's flight, Ms 1 Flt 1: 0 SLX Escort,",
                                               "was deleted.", "The player now flies another flight of that",
                                               "name, Ms 1 Flt 1: 0 SLX Escort."}));
}
