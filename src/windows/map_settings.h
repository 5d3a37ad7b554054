// The Theatre Map's settings word: bits 0-2 map picture, 3-4 SAMs, 5-6 Radar,
// 7-8 Scale, 9 Sites, 10 icon properties (a right click shows waypoint
// details), 11 Auto-Follow.
#pragma once

extern unsigned short mapo;

inline constexpr unsigned short MAPO_PICTURE_MASK = 0x0007;
inline constexpr unsigned short MAPO_RADAR_MASK = 0x0060;
inline constexpr int MAPO_RADAR_SHIFT = 5;
inline constexpr unsigned short MAPO_SAMS_MASK = 0x0018;
inline constexpr int MAPO_SAMS_SHIFT = 3;
inline constexpr unsigned short MAPO_SCALE_MASK = 0x0180;
inline constexpr int MAPO_SCALE_SHIFT = 7;
inline constexpr unsigned short MAPO_SITES = 0x0200;
inline constexpr unsigned short MAPO_ICON_PROPS = 0x0400;
inline constexpr unsigned short MAPO_AUTO_FOLLOW = 0x0800;
