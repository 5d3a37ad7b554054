// Units the campaign makes of its own: supply aircraft for a new campaign,
// transports for the computer's emergency airlift and the units of saved
// missions made again. Each is named with a running number, given its crew
// data from an existing unit of its medium and entered in the unit pool.
// Also the capital-unit service, which never limits anything: no unit type
// is a capital unit.
#pragma once

#include <cstddef>

#include "model/plan_types.h"

class Target_Site;
class FULL_MOBILE_TYPE;

// The highest number used in the names of created units (a double quote,
// VARNK, the number, a double quote); -1 until the names were scanned.
extern int hi_strt;

// Bit of the campaign's flag byte that makes create_units by purpose take the
// second supply type; add_cargo_units sets it around one call.
inline constexpr unsigned char BACKDOOR_CARGO = 0x08;

// Makes count units of the type the purpose, medium and side give, at the
// site. Result 1 when every unit was made (also for count 0 or less); 0 when
// the pool could not take them all (those that fit are made) or no type
// serves that purpose and medium.
int create_units(Target_Site* site, allegiances side, unit_purposes purpose, missmedium medium, int count);
// The same for a given unit type (its medium: air below 36, sea to 48,
// ground from 49).
int create_units(Target_Site* site, allegiances side, mobiletypes type, int count);

// Every airfield of a campaign not processed before gets its transports:
// 4 Il-76 and a Mi-26 on a Russian or Baltic one, 2 C-17, 3 C-130 and 3
// Chinooks on any other.
void add_cargo_units();

// The next numbered name of a unit the system makes (aircraft and ships): a
// double quote, VARNK, hi_strt + 1 in at least three digits, a double quote;
// hi_strt is looked up first while it is -1, and takes the new number. The
// name is cut to size - 1 characters and terminated.
void name_numbered_unit(char* name, size_t size);

// A random index of the n units in the pool before a new one: the next draw
// modulo n - 1, or 0 without a draw when n is 1 or less. The last existing
// unit is never drawn.
int random_pool_index(int n);

// Gives the new unit u the sixteen file_values and the six crew values of a
// template of its medium among the n units before it: random_pool_index(n)
// is drawn until the unit there has u's medium, at most n + 1 times; the
// unit at index 0 serves when no draw found one. Nothing for n below 1.
void copy_crew(FULL_MOBILE_TYPE* u, int n);

// Raises hi_strt to the largest number read (every digit) after a double
// quote and VARNK in the names of the unit list.
void set_hi_strt_number();

int is_capital_unit(mobiletypes type);
void Set_Cptl_Units_Allwd();
