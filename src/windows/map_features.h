// The Theatre Map's display-switch menu.
#pragma once

// Opens the menu at (x, y), w x h; 1 when a display option changed, 0 when
// nothing changed.
int map_feature_dlg(int x, int y, int w, int h);
