// The contents of the three mission lists (Air, Sea and Ground Mission
// Control): the rows, their sorting, the list buttons and the clicks are not
// built, so the table is empty.
#include "views/window_kinds.h"

const window_contents mission_list_contents{};
