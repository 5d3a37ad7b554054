/*
 * Defines one global byte, backdoor, which starts at zero.
 */
#include "campaign/backdoor.h"

unsigned char backdoor = 0;
