// PLACEHOLDER for the map window's display-switch menu map_feature_dlg:
// nothing is chosen and nothing changes (0). Delete this file when the menu
// commands land.
#include "shell/not_built_yet.h"
#include "windows/map_features.h"

int map_feature_dlg(int, int, int, int)
{
    not_built_yet_note("map_feature_dlg");
    return 0;
}
