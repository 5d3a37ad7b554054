/*
 * Defines the engine's flag byte, starting with every bit clear.
 */
#include "model/backdoor.h"

unsigned char backdoor = 0;
