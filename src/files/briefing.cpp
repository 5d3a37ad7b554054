#include "files/briefing.h"

int global_regen_brf = 0;
