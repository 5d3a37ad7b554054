// The player's flight: the air flight the simulator's pilot flies, chosen
// among the flights that may be flown, and moved to flight slot 0 of
// mission 0 where the simulator looks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/sim_conditions.h"

class base;
class FULL_MOBILE_TYPE;
class flight;
class mission;
class plane_mission;
struct TIMESLOT_TYPE;

// Chooses the player's flight. ask 0 searches quietly (flight 0 of mission
// 0, else the selected flight, else the first flyable flight); ask 1 takes
// the selected flight or tells the user why not. Returns 1 when a player
// flight is set afterwards, else 0.
int Set_Player_AC_Dlg(int ask);
// The quiet choice of Set_Player_AC_Dlg(0), which with no mission selected
// (a deletion has just taken the selection away) looks no further, then the
// first flight that may be the player's: 1 when a player flight is set
// afterwards, 0 when no flight can be the player's.
int choose_player_flight();

// The choice of the player's flight for a simulation just read, whose file
// names it by its place: flight 0 of mission 0. When that flight cannot be
// flown the role goes quietly to another, and the box "Player's Flight
// Changed!" then names both, or says that none is left and how to plan one.
// Returns choose_player_flight's result.
int choose_player_flight_of_file();

// The player's flight as it is set now, null when none is (or the stored
// numbers name no flight).
flight* current_player_flight();
// A flight named for a message, as the mission list shows it:
// "Ms 3 Flt 1: 2 SLX Escort"; empty for none.
std::string flight_text(const flight* f);
// The player's flight so named; empty when no flight is the player's.
std::string player_flight_text();
// The lines that tell the user what the player flies after a change that
// took the player's flight away: the flight chosen in its place, or that
// none could be chosen and how to plan and choose one.
// lost: the name of the flight that lost the role, when one did; a flight
// in its place that now bears that name is told as another flight.
std::vector<std::string> player_flies_now_lines(const std::string& lost = {});
// Why no flight can be the player's (the aircraft, side, hours and size a
// player's flight must have at the clock's hour) and the ways to one: Set
// Player Flight, or a flight's times.
std::vector<std::string> no_player_flight_lines();
// The box "Player's Flight Changed!": what changed (the lines given), then,
// when the player's role passed to another flight or to none, what the
// player flies now (player_flies_now_lines). The lines, title first, and
// the box shown.
std::vector<std::string> player_flight_changed_lines(const std::vector<std::string>& what, bool role_moved,
                                                     const std::string& lost = {});
void tell_player_flight_changed(const std::vector<std::string>& what, bool role_moved);

// Why flight f cannot be the player's, as a clause of a sentence: its
// aircraft, its side, its route, its hours against the clock's, its size
// ("it takes off at 06:30, before the clock's 08:00"); empty when it can.
std::string why_not_flyable(flight* f);
// "can no longer be flown: <why>." ("can no longer be flown." without a
// reason) broken into lines of at most width characters.
std::vector<std::string> no_longer_flown_lines(const std::string& why, size_t width);

// The player's flight as it stands before an edit that may take the role
// away. Once the edit is done, tell_if_moved() chooses another flight
// quietly when none is the player's any more, and when the role is no
// longer on the flight it was on, "Player's Flight Changed!" names that
// flight (as the lists showed it before the edit) with `how` after it, then
// what the player flies now. Nothing is told when the role stayed, or when
// no flight was the player's before.
class player_role_watch {
public:
    player_role_watch();
    const flight* before() const { return before_; }
    const std::string& text() const { return text_; }
    // Whether a flight was the player's before and the role is elsewhere now.
    bool moved() const;
    // The lines of the box (the title first), empty when nothing is told;
    // tell_if_moved shows them and returns whether it did.
    std::vector<std::string> moved_lines(const std::vector<std::string>& how);
    bool tell_if_moved(const std::vector<std::string>& how);

private:
    const flight* before_;
    std::string text_;
};

// In simulator-mission mode moves the player's flight to flight slot 0 of
// mission number 0, and rebuilds the lists. Every stored mission number and
// member index (victory conditions, reservations at every base, target
// references, units, refuelling partners, selections) keeps naming the
// mission and member it named; the briefing is due again when a victory
// condition's numbers changed. Returns 1 when done
// or nothing was to be done, 0 when no player flight is chosen or no
// mission numbered 0 exists.
int set_player_flight_zero();

// Everything set_player_flight_zero and the choice of the player's flight
// may change, taken before them: mission numbers, the flights' slots,
// target references, reservations, units, refuelling partners, victory
// conditions, the player's flight and the selections. restore() puts the plan back exactly as it was taken,
// for a conversion to a simulation that is refused or fails after the
// exchange.
class player_flight_undo {
public:
    player_flight_undo();
    void restore() const;

private:
    struct slot {
        plane_mission* m;
        int k;
        flight* f;
    };
    // A reservation is put back only while its base still holds it: the
    // writer drops far reservations once the file is written.
    struct reservation {
        base* b;
        const TIMESLOT_TYPE* t;
        int32_t mission;
        int8_t index;
    };
    struct unit {
        FULL_MOBILE_TYPE* u;
        int mission;
        int8_t index;
    };
    std::vector<std::pair<int*, int>> ints_;
    std::vector<unit> units_;
    std::vector<reservation> reservations_;
    std::vector<slot> slots_;
    std::vector<SIM_COND_TYPE> conds_;
    int32_t cond_set_;
};
