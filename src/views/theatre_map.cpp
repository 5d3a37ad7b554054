// The Theatre Map window's contents. Its view of the map picture, the zoom and
// the scrolling belong to the window system; the routes, icons and clicks of
// the contents are not built, so the table is empty.
#include "views/window_kinds.h"

const window_contents theatre_map_contents{};
