// Services of views/ that are not built yet.
#include "model/target.h"
#include "shell/ui/not_built_yet.h"
#include "views/dialogs/mission_details.h"
#include "views/view_options.h"

int miss_dtl_dlg(int)
{
    not_built_yet("miss_dtl_dlg (the mission details dialog)");
    return 0;
}

void set_views()
{
    not_built_yet("set_views");
}

void target::show(int, int, int, int, quadord)
{
    not_built_yet("target::show (the structure pictures of a site)");
}

void target::show(int, int, int, int, quadord, int)
{
    not_built_yet("target::show (the structure pictures of a site)");
}

void target::show_dead_X(int, int, int, int, quadord)
{
    not_built_yet("target::show_dead_X (the destroyed mark of a structure)");
}
