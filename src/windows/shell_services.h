// What the window system and its files use of the shell and of the widget
// kit, from their own headers.
#pragma once

#include "shell/globals.h"
#include "shell/helpers.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "shell/not_built_yet.h"
#include "shell/pictures.h"
#include "shell/screen.h"
#include "shell/ui/widget.h"

// Owned by the window contents.
extern int global_pref;  // medium of the route last selected: 0 air, 1 ground, 2 sea
