// What the sea and ground wizards share: the groups of a sea or ground
// mission, the half-built mission taken out on every way out, each group's
// units linked once the mission stands, their failure box, and the success
// box of every new-mission wizard.
#pragma once

#include "model/group.h"

class mission;
class FULL_MOBILE_TYPE;

// The group table of a sea or ground mission; null for any other.
group** groups_of(mission* m);

// Removes a half-built sea or ground mission: its groups from the last with
// their list rows (units and timeslots released), then the mission and its
// slot in its table.
void discard_group_mission(mission* m);

// Slot i of each group becomes the unit the request marked for it
// (units[group][slot]); a slot whose unit is missing or marked otherwise
// sends "trouble tmob" to the diagnostics.
void link_group_units(mission* m, FULL_MOBILE_TYPE* const (*units)[MAX_GROUP_UNITS]);

// The finish of a new sea or ground mission before it is counted: its
// groups retimed, marked as made by the user, their units paid for, a
// supply mission's cargo loaded (the Supply window marked), its start and
// end hours from group 0, and (but in simulator-mission mode, where no
// units are taken) each group's units linked.
void finish_group_mission(mission* m, bool supply, FULL_MOBILE_TYPE* const (*units)[MAX_GROUP_UNITS]);

// The titled "Mission Request Failed!" box after a beep, its body line2
// and line3. With reserves_hint, under the policy that keeps reserves
// sacred, " " and "Releasing your reserves may help." follow without a
// Help button; otherwise the box has Help in context help (none if -1).
void request_failed_box(const char* line2, const char* line3, bool reserves_hint, int help);

// The titled "Mission Request Successful." box naming the mission by its
// number plus one.
void tell_mission_made(const mission* m);
