// Services of windows/ that are not built yet.
#include "model/flight.h"
#include "shell/ui/not_built_yet.h"
#include "windows/map_features.h"
#include "windows/route_drawing.h"
#include "windows/waypoint_icons.h"

void wpt_icn::details_react()
{
    not_built_yet("wpt_icn::details_react (waypoint details pop-up)");
}
