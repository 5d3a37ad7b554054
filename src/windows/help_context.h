// The help context of the window in front.
#pragma once

// Sets Help::curr_context from the window in front; 46 when none. Returns 1.
int set_help_context();
