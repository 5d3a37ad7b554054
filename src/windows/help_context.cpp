/*
 * Records in Help::curr_context the help context number that belongs to the kind of window in
 * front.
 */
#include "windows/help_context.h"

#include "kit/help.h"
#include "windows/mwindow.h"

int set_help_context()
{
    mwindow* front = front_window();
    if (front == nullptr) {
        // With no window in front, the context is set to NUM_HELP_CONTEXTS rather than left as it
        // was.
        Help::curr_context = NUM_HELP_CONTEXTS;
        return 1;
    }
    switch (front->win_number) {
    case WIN_THEATRE_MAP: Help::curr_context = 28; break;
    case WIN_PROFILE: Help::curr_context = 13; break;
    case WIN_ARMAMENTS: Help::curr_context = 12; break;
    case WIN_AIR_MISSIONS: Help::curr_context = 20; break;
    case WIN_SEA_MISSIONS: Help::curr_context = 22; break;
    case WIN_GROUND_MISSIONS: Help::curr_context = 21; break;
    case WIN_FLIGHT_CONTROL: Help::curr_context = 2; break;
    case WIN_AIR_BASE: Help::curr_context = 1; break;
    case WIN_ALLIANCES: Help::curr_context = 3; break;
    case WIN_SITE_STATUS: Help::curr_context = 34; break;
    case WIN_SUPPLY: Help::curr_context = 27; break;
    case WIN_OCCUPATION: Help::curr_context = 14; break;
    case WIN_VICTORY: Help::curr_context = 4; break;
    case WIN_ORDER_OF_BATTLE: Help::curr_context = 16; break;
    // A window kind not listed leaves Help::curr_context at whatever value it already held, and
    // the function still returns 1.
    default: break;
    }
    return 1;
}
