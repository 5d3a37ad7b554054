// Deleting whole missions. Mission numbers are dense over the three media:
// after a mission is deleted every number above it is lowered by one
// wherever a mission number is stored (missions, target references, list
// rows, base reservations, units, the player's mission, the current
// selections, partner missions, the simulator's victory conditions), and
// references to the deleted mission are cleared. Below them, the emptying
// of the whole plan.
#pragma once

#include <functional>
#include <vector>

class mission;
class plane_mission;

// The air mission of plane_miss entry GAM_Subscript, entry index, or m.
// Result 0 when there is nothing to delete, -1 after deleting.
int del_air_miss();
int del_air_miss(int index);
int del_air_miss(plane_mission* m);

// The sea or ground mission of ship_miss / ground_miss entry index (or of
// the current selection). Result 0 for an empty entry, -1 after deleting.
int del_sea_miss();
int del_sea_miss(int index);
int del_grd_miss();
int del_grd_miss(int index);

// A mission that has run its course leaves the plan as a deleted one does
// (its units freed, every mission number above it lowered), but nothing it
// cost or carried goes back to a site: result -1, or 0 when m is in no
// mission table.
int end_mission(mission* m);
// The same for several missions at once, with one renumbering of every
// stored mission number, so that ending many costs a walk of the plan, not
// one per mission. Entries in no mission table are skipped. Result: the
// number of missions ended.
int end_missions(const std::vector<mission*>& ended);

// Deleting one member of the current mission (the last member is never
// deleted: result 0), or group group_index of ground_miss entry
// mission_index. The member's row goes, the later members and the targets
// pointing at them move down one index, and a target naming the deleted
// member names the mission's first member instead. Result 1 after the
// deletion.
int del_air_flight();
int del_sea_group();
int del_grd_group();
int del_grd_group(int mission_index, int group_index);

// Lowers by one every stored mission number above n and clears the
// references to n. Run by the deleters after mission n has gone.
void renumber_missions_after(int n);

// Emptying the plan. A step, when given, is called after each unit of work,
// for a progress display.
using plan_step = std::function<void()>;

// Deletes the missions of the three tables with their flights and groups,
// and sets the mission counts to 0. Calls step 1000 times.
void delete_mission_tables(const plan_step& step = {});
// Deletes every mission with its flights, groups and list rows, takes the
// missions' reservations off the bases, and resets the mission counts, the
// current selections, the player's flight and the simulator's victory
// conditions. Calls step 7000 times plus once for each list row.
void clear_missions(const plan_step& step = {});
// Deletes every unit and the alliance attitudes.
void clear_units();
// Deletes every site (airbases, ports, other sites) with the per-base
// records and the short site descriptions, and resets their counts. Calls
// step 900 times.
void clear_sites(const plan_step& step = {});
// What a display of the whole clearing is told: step as above, and the
// start and end of the missions' part (the units go right after it) and of
// the sites' part.
struct plan_clearing_display {
    plan_step step;
    std::function<void()> missions_begin;
    std::function<void()> missions_end;
    std::function<void()> sites_begin;
    std::function<void()> sites_end;
};
// The whole plan: the bookmarked flights are forgotten, then the missions,
// the units and the sites go, in that order, and the victory nodes are reset.
void clear_plan(const plan_clearing_display& display = {});
