/*
 * Marks slots for minimised windows: get_free_spot takes the lowest free slot, set_free_spot frees
 * one, reclaim_free_spot retakes one, and out-of-range slots are ignored.
 */
#include "windows/minimised_slots.h"
#include "windows/mwindow.h"

int free_spot[NUM_WINDOWS] = {};

int get_free_spot()
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (free_spot[i] == 0) {
            free_spot[i] = 1;
            return i;
        }
    }
    return -1;
}

void set_free_spot(int slot)
{
    if (slot >= 0 && slot < NUM_WINDOWS)
        free_spot[slot] = 0;
}

void reclaim_free_spot(int slot)
{
    if (slot >= 0 && slot < NUM_WINDOWS)
        free_spot[slot] = 1;
}
