// The air-defence reach of each unit type.
#pragma once

// Reach in distance units of which one sector holds three; 0 for a type
// without air defence (and for any value outside the unit types).
float get_AA_range(int unit_type);
