// The campaign situation: what the campaign keeps of itself from one save to
// the next load, across a run of the simulator. The clock, every site's side,
// supply and structure strengths, every unit of the pool, and the missions
// that keep moving between turns (ferry, sea and land supply, battlefield air
// interdiction) with their flights or groups, routes and targets.
//
// A situation exists only while a continued campaign's turn is processed
// (the save writes the file record by record, from the live campaign); Sit
// points to it then and is null at all other times. Whoever creates it frees
// it and sets Sit back to null.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/plan_types.h"

class mission;

inline constexpr int MAX_SIT_SITES = 900;     // every live site: 150 airbases, 150 ports, 600 others
inline constexpr int MAX_SIT_MISSIONS = 1000;
inline constexpr int MAX_SIT_MOBS = 15000;
inline constexpr int MAX_SIT_FLTGRPS = 6;
inline constexpr int MAX_WAYPOINTS = 30;
inline constexpr int MAX_SIT_TGTS = 32;
inline constexpr int MAX_BNECKS = 6;

// Mission types that keep moving between turns.
inline constexpr int MT_SEA_SUPPLY = 5;
inline constexpr int MT_FERRY = 13;
inline constexpr int MT_LAND_SUPPLY = 17;
inline constexpr int MT_BATTLEFIELD_AIR_INTERD = 23;

inline bool keeps_moving(int mis_type)
{
    return mis_type == MT_FERRY || mis_type == MT_SEA_SUPPLY || mis_type == MT_LAND_SUPPLY ||
           mis_type == MT_BATTLEFIELD_AIR_INTERD;
}

// A site as saved.
struct SIT_SITE_TYPE {
    int32_t site_type = 0;
    char name[24] = {};
    int8_t alleg = 0;
    int32_t supply = 0;
    int32_t tgt_qty = 0;   // 0..32
    int8_t str_state = 0;  // 1 all intact, 2 individual strengths in force, -1 otherwise
    int32_t strength[MAX_SIT_TGTS] = {};
    int32_t str_sum = 0;

    bool operator==(const SIT_SITE_TYPE& o) const;
};

// A unit as saved.
struct SIT_MOBILE_TYPE {
    char name[18] = {};
    int32_t type = 0;
    int32_t status = 0;
    int32_t alleg = 0;
    int8_t strength = 0;
    int8_t slot = -1;
    int32_t mission = -1;
    int8_t fg_index = -1;
    int32_t home_site = -1;
    THR_POS_TYPE pos;
    // In memory only: the simulator's summary reported this unit lost. The
    // simulator marks such a unit dead in the campaign file as well, so the
    // pool already holds the loss.
    bool told_by_sim = false;

    bool operator==(const SIT_MOBILE_TYPE& o) const;
};

// A saved flight or group.
class fltgrp {
public:
    FULL_WYPT_TYPE wp[MAX_WAYPOINTS];
    int32_t wp_qty = 0;
    int32_t task = -1;
    int32_t qty = 0;
    int32_t type = -1;
    int32_t status = -1;
    THR_POS_TYPE pos;
    int32_t route_a = -1;
    int32_t route_b = -1;  // the current waypoint: the last one passed
    int32_t tgt_mis = 0;
    int32_t tgt_fg = 0;
    int32_t home_base = -1;
    int32_t bneck[MAX_BNECKS] = {-1, -1, -1, -1, -1, -1};
    int8_t bneck_qty = 0;

    fltgrp();
    fltgrp(const fltgrp&) = default;
    fltgrp& operator=(const fltgrp&) = default;

    // Back to the empty values.
    void initialize();
    // Appends w; a 31st waypoint is dropped with a diagnostic. 1 stored, 0 dropped.
    int add_wp(const FULL_WYPT_TYPE& w);
    // Waypoint num, which must be one in use (below wp_qty); an index outside
    // them is an error: no waypoint (and a diagnostic), never stale data.
    std::optional<FULL_WYPT_TYPE> get_wp(int num) const;
    const FULL_WYPT_TYPE* get_wp_ptr(int num) const;

    bool operator==(const fltgrp& o) const;
};

// A saved mission.
class mis_info {
public:
    int32_t fg_qty = 0;
    fltgrp fg[MAX_SIT_FLTGRPS];
    int32_t medium = 0;
    int32_t alleg = 0;
    int32_t mis_num = 0;
    int32_t mis_type = -1;
    int32_t status = 0;
    int32_t sply_carried = 0;
    int32_t strt_time[6] = {};
    int32_t strt_hour = 0;
    int32_t end_hour = 0;

    // Appends g; a 7th flight or group is dropped with a diagnostic.
    // 1 stored, 0 dropped.
    int add_FltGrp(const fltgrp& g);

    bool operator==(const mis_info& o) const;
};

class situation {
public:
    int32_t sit_time[6] = {};
    int32_t site_qty = 0;
    std::unique_ptr<SIT_SITE_TYPE> sites[MAX_SIT_SITES];
    int32_t ferry_mssn_qty = 0;
    int32_t sply_mssn_qty = 0;
    int32_t mssn_qty = 0;
    std::unique_ptr<mis_info> mssns[MAX_SIT_MISSIONS];
    int32_t mob_qty = 0;
    std::unique_ptr<SIT_MOBILE_TYPE> mobs[MAX_SIT_MOBS];

    situation() = default;
    situation(const situation&) = delete;
    situation& operator=(const situation&) = delete;
    situation& operator=(situation&&) = default;

    // Each appends a copy; at the table's limit the record is dropped (with a
    // diagnostic for the missions). 1 stored, 0 dropped. add_svd_Missions
    // also counts the ferry and the supply missions.
    int add_svd_Missions(const mis_info& m);
    // The same for a record made by the caller, which it takes over.
    int add_svd_Missions(std::unique_ptr<mis_info> m);
    int add_site(const SIT_SITE_TYPE& s);
    int add_mob(const SIT_MOBILE_TYPE& u);

    // Frees every record and sets the counts to 0.
    void clear();

    bool operator==(const situation& o) const;
};

extern situation* Sit;

// The supply that the mission's flights or groups carry.
int get_sply_qty(const mission* m);
