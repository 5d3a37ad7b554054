// Services of planning/ that are not built yet.
#include "planning/ground_wizard.h"
#include "planning/sea_wizard.h"
#include "shell/ui/not_built_yet.h"

int add_miss_sea()
{
    not_built_yet("add_miss_sea (the sea-mission wizard)");
    return 0;
}

int add_miss_grd()
{
    not_built_yet("add_miss_grd (the ground-mission wizard)");
    return 0;
}

