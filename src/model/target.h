// Targetable structures of a site with their attacker records, and the
// site markers of the site-status lists.
#pragma once

#include <cstdint>

#include "model/lists.h"

inline constexpr int MAX_COURTERS = 6;

// One attacker of a structure: a flight and the aircraft slot that holds
// the structure in the flight's assigned table. Empty: (null, 0xFF).
struct targeting_record {
    flight* attacker = nullptr;
    int8_t slot = -1;

    bool operator==(const targeting_record& o) const
    {
        return attacker == o.attacker && slot == o.slot;
    }
};

class target {
public:
    int type = 0;
    char name[30] = {};
    int x = 0;
    int y = 0;
    int z = 0;
    int extra1 = 0;
    int extra2 = 0;
    int extra3 = 0;
    targeting_record courters[MAX_COURTERS];
    int pic_x = -1;
    int pic_y = -1;
    // A flight slot holds this structure without an attacker record (the
    // records were full when it was assigned).
    bool unrecorded_attackers = false;

    static target* oth_nearby[MAX_OTH_NEARBY];
    static int ttl_oth_nearby;

    target() = default;
    // Empties every flight slot that still names this structure, recorded
    // attacker or not, so no flight keeps a pointer to it.
    virtual ~target();

    int is_targeted() const;
    // Record n; an empty record for n outside 0..5.
    targeting_record get_courters(int n) const;
    int set_courter(flight* f, char slot);
    int set_courter(targeting_record r);
    int get_is_courter(flight* f, char slot) const;
    int get_is_courter(targeting_record r) const;
    int get_is_courter(flight* f) const;
    int clear_courter(flight* f, char slot);
    int clear_courter(targeting_record r);
    int hit(int px, int py) const;
    // Weight of the structure in its site's supply capacity (site_supply.cpp).
    int get_rel_strg_wt() const;
};

// Structure types that are never drawn, hit or counted in a site's spread.
bool tgt_type_hidden(int type);

// A site marker of the site-status lists.
struct shrt_tgt {
    int8_t selected = 0;
    int8_t kind = 0;
    int32_t subscript = 0;
    int8_t allegiance = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t size = 0;   // the site's supply
    int32_t row_x = 0;  // marker point
    int32_t row_y = 0;
    int32_t extra = 0;

    int hit(int px, int py) const;
};
