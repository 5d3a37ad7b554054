// The save sequence's test seam: a test may put a stand-in of its own here,
// which the save sequence then runs in its place.
#include "files/save_files.h"

int (*save_files_test_stand_in)(int) = nullptr;
