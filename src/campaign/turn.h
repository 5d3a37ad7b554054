// The campaign's turn between two sorties, run once each time a campaign is
// loaded.
#pragma once

// The between-turn step: takes in the sortie's results, repairs and supplies
// the sites, advances the saved missions and plans the computer's missions.
// 1 done, 0 when the situation file cannot be read, -1 when it is later than
// the campaign clock.
int analyze_situation(int show_progress);
