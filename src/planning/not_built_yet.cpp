// Services of planning/ that are not built yet.
#include "planning/flight_targeting.h"
#include "shell/ui/not_built_yet.h"

int flight_tgt_dlg(flight*)
{
    not_built_yet("flight_tgt_dlg (Flight Targeting dialog)");
    return 0;
}
