/*
 * Each entry point writes one line naming its rule to standard error and changes nothing else.
 */
#include "model/pending.h"

#include <cstdio>

void not_built_yet_release_tslots(flight*)
{
    std::fputs("not built yet: flight::release_tslots\n", stderr);
}

void not_built_yet_release_tslots(group*)
{
    std::fputs("not built yet: group::release_tslots\n", stderr);
}

void not_built_yet_adjust_zone_array(FULL_MOBILE_TYPE*, int)
{
    std::fputs("not built yet: adjust_zone_array\n", stderr);
}
