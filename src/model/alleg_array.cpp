#include "model/alleg_array.h"

signed char* Alleg_Array[ALLEG_SIDES] = {};
