// The attack-pattern library's file.
#pragma once

// Reads "ATTKPTTN.DAT" into a_pttns. 1 when the file was read to its end;
// 0 when it cannot be opened or is refused (a count, index or length out of
// bounds, a line too long): a refused file is reported to the user and
// leaves the library empty.
int read_at_patterns(int show_progress);
