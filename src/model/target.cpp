/*
 * Keeps each structure's table of up to six attacker records, each a flight and the aircraft slot
 * that holds the structure, answers queries over it, and tests screen points against structures
 * and site markers. set_courter refuses a record already present and stores a new one in the first
 * empty entry; clear_courter empties the first equal entry. The destructor empties the assigned
 * slots of the recorded attackers, and only when unrecorded_attackers is set does it also walk
 * every flight in the flts_start list.
 */
#include "model/target.h"

#include "model/flight.h"

target* target::oth_nearby[MAX_OTH_NEARBY] = {};
int target::ttl_oth_nearby = 0;

target::~target()
{
    for (targeting_record& c : courters) {
        // A recorded slot outside 0..5 is never used as an index, and a slot that now holds
        // another structure is left alone.
        if (c.attacker != nullptr && c.slot >= 0 && c.slot < 6 && c.attacker->assigned[c.slot] == this)
            c.attacker->assigned[c.slot] = nullptr;
        c = targeting_record{};
    }
    if (!unrecorded_attackers)
        return;
    // This walk visits every flight of the plan, so it runs only when some slot may hold this
    // structure without a record.
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        for (::target*& slot : static_cast<flight*>(d)->assigned)
            if (slot == this)
                slot = nullptr;
}

bool tgt_type_hidden(int type) { return type == 49 || type == 83 || type == 84; }

int target::is_targeted() const
{
    int n = 0;
    for (const targeting_record& r : courters)
        if (r.attacker != nullptr)
            ++n;
    return n;
}

targeting_record target::get_courters(int n) const
{
    if (n < 0 || n >= MAX_COURTERS)
        return targeting_record{};
    return courters[n];
}

int target::set_courter(flight* f, char slot)
{
    targeting_record r;
    r.attacker = f;
    r.slot = static_cast<int8_t>(slot);
    return set_courter(r);
}

// Returns 1 when stored, and 0 both for a duplicate record and when all six entries are taken.
int target::set_courter(targeting_record r)
{
    if (get_is_courter(r))
        return 0;
    for (targeting_record& c : courters) {
        if (c.attacker == nullptr) {
            c = r;
            return 1;
        }
    }
    return 0;
}

int target::get_is_courter(flight* f, char slot) const
{
    targeting_record r;
    r.attacker = f;
    r.slot = static_cast<int8_t>(slot);
    return get_is_courter(r);
}

int target::get_is_courter(targeting_record r) const
{
    for (const targeting_record& c : courters)
        if (c == r)
            return 1;
    return 0;
}

int target::get_is_courter(flight* f) const
{
    // A null flight never matches, so empty records are not counted as held by null.
    for (const targeting_record& c : courters)
        if (f != nullptr && c.attacker == f)
            return 1;
    return 0;
}

int target::clear_courter(flight* f, char slot)
{
    targeting_record r;
    r.attacker = f;
    r.slot = static_cast<int8_t>(slot);
    return clear_courter(r);
}

int target::clear_courter(targeting_record r)
{
    for (targeting_record& c : courters) {
        if (c == r) {
            c = targeting_record{};
            return 1;
        }
    }
    return 0;
}

int target::hit(int px, int py) const
{
    if (tgt_type_hidden(type))
        return 0;
    // The hit box is 19 by 19 pixels centred on the picture point: pic (100, 50) accepts x 91..109
    // and y 41..59.
    return px >= pic_x - 9 && px <= pic_x + 9 && py >= pic_y - 9 && py <= pic_y + 9;
}

int shrt_tgt::hit(int px, int py) const
{
    if (px < row_x - 1 || px > row_x + 6)
        return 0;
    if (py >= row_y - 5 && py <= row_y + 1)
        return 1;
    // The column is row_x-1..row_x+6, and the bar grows upward with the supply: size 2500 accepts
    // y from row_y-10 to row_y+1.
    return py >= row_y - size / 500 - 5 && py <= row_y + 1;
}
