// The supply state of the theatre's sites: what each site can hold, what it
// gains each turn, when it needs supply or has supply to spare, and how many
// free supply units it owns. The campaign turn recomputes these in a fixed
// order: capacities, maximum supplies, supply values; on a new campaign
// initial_sply_set and the deletion of flights from broken airbases follow;
// reset_sply_flags runs before the computer plans its supply missions.
#pragma once

#include "model/plan_types.h"

class Target_Site;

// Target_Site::Set_Capacity for every site, in list order.
void set_site_capacities(int);
// Target_Site::Set_MaxSply for one site, or for every site (null).
void set_site_maxsplys(int);
void set_site_maxsplys(int, Target_Site* site);
// Rate, need and surplus levels, flags and supply-unit counts of every site;
// a non-zero argument shows the progress panel.
void set_site_supply_values(int show_progress);
// A new campaign's ports and airfields start with at least 3000 (or their
// maximum, when lower).
void initial_sply_set();
// Every site's flags raised as its supply stands, and its free supply units
// counted again.
void reset_sply_flags();
// Counts the free supply units (in service, and reserves unless reserves are
// never used) into the idle_supply_units of their owning sites.
void count_supply_units();

long distance(Target_Site* a, Target_Site* b);
// Entries of the port (airbase) table held by the side.
int has_port(int allegiance);
int has_airbase(int allegiance);
