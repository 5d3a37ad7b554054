// The campaign engine's internal flag byte. Bit 0x04 is set while the AI
// supply planner builds its missions (the zone allocation then takes only
// units at the zone's centre); bit 0x20 tells the Supply window that the
// display options changed.
#pragma once

extern unsigned char backdoor;

inline constexpr unsigned char BACKDOOR_SUPPLY_BUILD = 0x04;
inline constexpr unsigned char BACKDOOR_SPLY_DISPLAY = 0x20;
