#include "planning/sim_briefing.h"

#include "files/file_services.h"
#include "model/mission.h"
#include "planning/player_flight.h"
#include "kit/kit_globals.h"

namespace {

brf_result write_for_player(const char* mission, int ask, bool padded)
{
    // The briefing describes the player's flight: with none to be had it
    // is not written, and the box says why.
    if (plane_mission::player_mission_subscrpt == -1 && choose_player_flight() == 0) {
        file_message_box(with_lines(no_player_flight_lines(), {"No briefing was written."}));
        return BRF_NOT_WRITTEN;
    }
    return write_sim_brf(mission, ask, padded);
}

}  // namespace

brf_result generate_sim_brf(const char* mission, int ask)
{
    return write_for_player(mission, ask, TEST != 0);
}

brf_result generate_sim_brf()
{
    return generate_sim_brf("UNKNOWN", 1);
}

brf_result temp_generate_sim_brf(const char* mission, int ask)
{
    return write_for_player(mission, ask, true);
}
