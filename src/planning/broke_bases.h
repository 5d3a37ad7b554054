// Air missions of a new campaign that start at an airbase that cannot be
// used are deleted before the first turn.
#pragma once

// For every airbase of the airbase table that is not usable, every air
// mission starting there that is not under way from an earlier turn is
// deleted (its supply given back first), however many follow one another.
void del_flts_from_broke_bases();
