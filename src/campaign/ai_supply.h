// The computer's supply war, planned once per campaign turn for every side
// at once: supply convoys, air supply, ferries and airlifts, and the
// interceptions of the enemies' supply missions.
#pragma once

// Plans the supply and ferry missions of every side. A non-zero argument
// shows the progress panel "Adding Supply Missions". Returns 1.
int gen_AI_sply_mssns(int show_progress);

// Plans the attacks on the supply missions of each side's enemies. A
// non-zero argument shows the progress panel "Adding Intercept Missions".
// Returns 1.
int gen_AI_splyintc_mssns(int show);
