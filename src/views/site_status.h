// The Site Status window's state kept over the run.
#pragma once

// Sets back to 0 the counter with which repeated clicks on a cluster of
// overlapping sites step through them.
void reset_site_status_clicks();
