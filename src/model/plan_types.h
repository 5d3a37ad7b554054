// The small records that every plan object and every file uses: theatre
// positions, waypoints, times of day, base reservations, crew and pilot
// records and attack routes.
//
// In memory these are ordinary structs. Where a record travels into a file it
// keeps the 32-bit DOS layout byte for byte (little-endian, no padding); each
// such record has an explicit pack/unpack pair here that writes and reads it
// field by field, and a *_SIZE constant. Never copy the structs as raw memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include "kit/geometry.h"

// Enumerations are plain integers; these names only document a field's range.
using mistype = int;
using missmedium = int;
using allegiances = int;
using mobiletypes = int;
using waypoint_actions = int;
using Target_Site_Type = int;
using weapons = int;
using unit_purposes = int;
using flight_task = int;
using target_structure_type = int;

// Where a computed point is meant to be: the screen, the window's memory
// picture (origin and scroll taken as 0), or the profile's memory picture.
enum map_plot_type { PLOT_SCREEN = 0, PLOT_BUFFER = 1, PLOT_PROFILE = 3 };

// A position in the theatre: 400 x 400 sectors, offsets in 1/2048 sector.
struct THR_POS_TYPE {
    int32_t x = 0;
    int32_t y = 0;
    int32_t alt = 0;
    int32_t x_off = 0;
    int32_t y_off = 0;
    int32_t extra = 0;
};

// One waypoint of a flight or group.
struct FULL_WYPT_TYPE {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t alt = 0;
    int32_t x_off = 0;
    int32_t y_off = 0;
    int32_t action = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    // A live waypoint's mark that a turn delivered its flight's or group's
    // load there. Held in memory only: no file writes it (the situation
    // keeps it in its record's reserved1), and no view reads it, since a
    // live waypoint's reserved values are the views' selection flags.
    bool load_handed_over = false;
};

// A waypoint at a position: the first five position fields are taken, the
// sixth is dropped.
FULL_WYPT_TYPE wypt_from_pos(const THR_POS_TYPE& p, int index = 0);
// The position of a waypoint: its five position fields, 0 as the sixth.
THR_POS_TYPE extract_pos(const FULL_WYPT_TYPE& w);

// A time of day (hours not wrapped).
struct WPT_TIME_TYPE {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// One take-off, landing or launch reservation at a base.
struct TIMESLOT_TYPE {
    int8_t day = 0;
    int8_t hour = 0;
    int8_t minute = 0;
    int32_t action = 0;
    int32_t mis_type = 0;
    int32_t mission = 0;
    int8_t index = 0;
};

// The crew record inside a unit, which also holds the unit's position.
struct FULL_PILOT_TYPE {
    char name[18] = {};
    uint8_t values[6] = {};
    int8_t flag = 0;
    THR_POS_TYPE pos;
};

// A flight's pilot record as the mission file carries it.
struct PILOT_MISSNFILE_TYPE {
    char name[20] = {};
    uint8_t values[6] = {};
};

// One node of an attack route.
struct ATTK_NODE_TYPE {
    int32_t x = 0;
    int32_t y = 0;
    int32_t alt = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    int32_t p5 = 0;
    int32_t action = 0;
};

// One attack route of a flight: up to ten nodes relative to the target.
struct ATTK_ROUTE_TYPE {
    int32_t qty_nodes = 0;
    ATTK_NODE_TYPE node[10];
};

// Byte sizes of the packed forms.
inline constexpr size_t THR_POS_SIZE = 24;
inline constexpr size_t FULL_WYPT_SIZE = 48;
inline constexpr size_t WPT_TIME_SIZE = 12;
inline constexpr size_t COORD_SIZE = 8;
inline constexpr size_t RECT_SIZE = 16;
inline constexpr size_t TIMESLOT_SIZE = 16;
inline constexpr size_t FULL_PILOT_SIZE = 49;
inline constexpr size_t PILOT_MISSNFILE_SIZE = 26;
inline constexpr size_t ATTK_ROUTE_SIZE = 284;

// Little-endian field access used by every packed record.
void put_i8(uint8_t* out, int8_t v);
void put_i16(uint8_t* out, int16_t v);
void put_i32(uint8_t* out, int32_t v);
int8_t get_i8(const uint8_t* in);
int16_t get_i16(const uint8_t* in);
int32_t get_i32(const uint8_t* in);

// Packers write exactly *_SIZE bytes; unpackers read exactly *_SIZE bytes.
// Fixed-width names are terminated by the unpacker.
void pack(const THR_POS_TYPE& r, uint8_t* out);
void pack(const FULL_WYPT_TYPE& r, uint8_t* out);
void pack(const WPT_TIME_TYPE& r, uint8_t* out);
void pack(const coord& r, uint8_t* out);
void pack(const rect& r, uint8_t* out);
void pack(const TIMESLOT_TYPE& r, uint8_t* out);
void pack(const FULL_PILOT_TYPE& r, uint8_t* out);
void pack(const PILOT_MISSNFILE_TYPE& r, uint8_t* out);
void pack(const ATTK_ROUTE_TYPE& r, uint8_t* out);

void unpack(const uint8_t* in, THR_POS_TYPE& r);
void unpack(const uint8_t* in, FULL_WYPT_TYPE& r);
void unpack(const uint8_t* in, WPT_TIME_TYPE& r);
void unpack(const uint8_t* in, coord& r);
void unpack(const uint8_t* in, rect& r);
void unpack(const uint8_t* in, TIMESLOT_TYPE& r);
void unpack(const uint8_t* in, FULL_PILOT_TYPE& r);
void unpack(const uint8_t* in, PILOT_MISSNFILE_TYPE& r);
void unpack(const uint8_t* in, ATTK_ROUTE_TYPE& r);
