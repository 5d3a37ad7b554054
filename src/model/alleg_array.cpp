/*
 * Storage for the alliance tables: zero, with null rows, until filled.
 */
#include "model/alleg_array.h"

signed char* Alleg_Array[ALLEG_SIDES] = {};
signed char super_alleg[ALLEG_SIDES] = {};
signed char Super_Alleg_Mtx[40][40] = {};
