// The sides an advisor of the Advisors menu reviews, asked for with the
// side dialog when the caller leaves the choice to the user.
#pragma once

#include <vector>

// allegiance -1 with noise not 0 asks with the side dialog titled `title`
// ("Nato" to "Danish", "All but Russian", "All"); 0 to 5 is that side, 6
// every side but Russia (0, 2, 3, 4, 5), 7 or more every side 0 to 5, in
// ascending order. Empty when the dialog was cancelled, or when no side is
// given and none may be asked for (a negative allegiance with noise 0).
std::vector<int> advisor_sides(const char* title, int allegiance, int noise);
