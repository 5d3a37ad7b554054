// The mission factory of the advisors and of the computer's own planning:
// one complete air, ground or sea mission built without any dialog and
// entered in the plan as a new-mission wizard would (mission, flights or
// groups with their units, pilots and timeslots, route, targets, stores,
// list rows, supply charged and loaded), or nothing at all.
#pragma once

#include <string>
#include <vector>

#include "model/plan_types.h"

// Builds one mission of the medium (0 air, 1 ground, 2 sea) for the side.
// from: the start position (air: the airbase there when base_index is -1;
// ground: the start zone and site); to: the target or destination (sea: a
// port's sector). base_index: air the entry of Airbase, sea the entry of
// Port (required); tgt_ref and tgt_index: the attacked mission and its
// flight or group (air only); tot: seconds of the day over the target, -1
// for none (air only); announce: non-zero shows the success message, zero
// lets a ground supply group size itself by its start site's idle supply
// units. The spare value is never read. Result 1 when the mission is in the
// plan, 0 when refused (Mission_Refusal() says why); a refusal leaves the
// plan as it was, except that changes[3] stays raised by one once the
// mission object was made.
int Create_Mission(missmedium medium, int side, mistype type, int spare, THR_POS_TYPE from, THR_POS_TYPE to,
                   int base_index, int tgt_ref, int tgt_index, long tot, int announce);
// Whether Create_Mission would build this air mission now, asked without
// building it: the builder's own build is run until every flight has its
// aircraft and route, and then taken back, leaving the plan as it was.
// Result 1 or 0; on 0, Mission_Refusal() says why.
int Air_Mission_Builds(int side, mistype type, THR_POS_TYPE from, THR_POS_TYPE to, int base_index, int tgt_ref,
                       int tgt_index, long tot);
// Why the last refused Create_Mission or Air_Mission_Builds was refused:
// the lines of a refusal box after its title, as the air wizard words them
// ("No mission has been created." where nothing more is known).
const std::vector<std::string>& Mission_Refusal();
// The same with base index, target reference and index and time on target
// -1, and the message shown. The destination is `from` for an air mission
// (a combat air patrol over its start), sector (-1, -1) otherwise.
int Create_Mission(missmedium medium, int side, mistype type, int spare, THR_POS_TYPE from);

// The side blocs of the ground planning: side 0 bloc +1, side 1 bloc -1,
// sides 2 to 5 by their mutual attitudes with sides 0 and 1 (both above 99
// or both below -99), then every zone and every road node's side byte.
void rebuild_blocs();
// Only the sides' blocs (super_alleg), by the same rules.
void rebuild_side_blocs();

// 1 when the land mask "GD_LND.PCX" (colour 15 land, row 400 - y for
// sector y) shows water at one of the six points between a and b (the ends
// are not tested). The picture is decoded once and kept; without it the
// answer is 0.
int water_in_path(THR_POS_TYPE a, THR_POS_TYPE b);
// Drops the kept land mask, so that the next test reads the file again.
void forget_land_mask();

inline constexpr int MAX_ROAD_ROUTE = 30;

// The road nodes a ground route of the mission type passes from `from` to
// `to` for a side of the bloc: 1 with nodes[0 .. *count - 1] (a count of 0:
// the group goes straight), 0 when the walk finds no route.
int road_route(THR_POS_TYPE from, THR_POS_TYPE to, int bloc, mistype type, int nodes[MAX_ROAD_ROUTE], int* count);
