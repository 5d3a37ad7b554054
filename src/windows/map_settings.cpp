/*
 * Defines the Theatre Map's settings word, with every bit clear at start-up.
 */
#include "windows/map_settings.h"

unsigned short mapo = 0;
