// The "Mission Details" dialog of Sea and Ground Mission Control.
#pragma once

// Shows and edits the selected sea (window 4) or ground (window 5) mission
// one group at a time. 1 when the user changed anything or chose another
// group or waypoint, else 0 (also when refused).
int miss_dtl_dlg(int window);
