// The targeted-here tables of flights and groups: which flights and groups
// have this one as their target. Both kinds keep the same two tables.
#pragma once

#include <algorithm>
#include <vector>

#include "model/flight.h"

// Stores p in the first empty entry; 0 when the table is full.
template <class T>
int store_first_free(T** table, T* p)
{
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        if (table[i] == nullptr) {
            table[i] = p;
            return 1;
        }
    }
    return 0;
}

// How many targeted-here tables and holder lists have been looked through:
// the measure of what a member's leaving the plan costs, which must not grow
// with the size of the plan.
inline long tgt_links_visited = 0;

// Clears every entry equal to p, so that no stale copy outlives it.
template <class T>
int clear_all(T** table, T* p)
{
    ++tgt_links_visited;
    int found = 0;
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        if (p != nullptr && table[i] == p) {
            table[i] = nullptr;
            found = 1;
        }
    }
    return found;
}

// How many flights and groups in all have this one as their target.
template <class F, class G>
int count_targeted_here(F* const* flts, G* const* grps)
{
    int n = 0;
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        if (flts[i] != nullptr)
            ++n;
        if (grps[i] != nullptr)
            ++n;
    }
    return n;
}

// The holders' side of the tables: every flight and group keeps the flights
// and groups whose tables hold it, each once, so that leaving the plan it
// clears those tables alone instead of looking through the whole plan.
template <class H>
void note_holder(std::vector<H*>& holders, H* h)
{
    if (std::find(holders.begin(), holders.end(), h) == holders.end())
        holders.push_back(h);
}

template <class H>
void drop_holder(std::vector<H*>& holders, H* h)
{
    ++tgt_links_visited;
    holders.erase(std::remove(holders.begin(), holders.end(), h), holders.end());
}
