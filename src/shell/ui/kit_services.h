// The services of the shell that the widget kit calls: cursor visibility and
// shape, emptying the keyboard (main loop), flat text, the warning sound and
// the diagnostic sink (shared helpers), and the screen shot.
#pragma once

#include "shell/helpers.h"
#include "shell/mainloop.h"
#include "shell/screen.h"
