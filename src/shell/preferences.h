// The preferences dialog ("Configuration Preferences"): the option bits of
// the configuration block, the reserve policy and the simulator's directory,
// and the writing of "KOVA.CFG".
#pragma once

// Check boxes and radios take effect in memory at once. Returns 1 after OK
// (which writes "KOVA.CFG" when it does not exist yet) or Enter, -1 after
// Cancel or Esc, which put back the values the dialog found (a file already
// written by " Save " stays). The argument is not read.
int Config_Dlg(int);

// The longest simulator directory the configuration holds.
inline constexpr int MAX_SIM_DIR = 259;
