#include "files/player_flight_file.h"

#include "files/config_file.h"
#include "model/flight.h"
#include "model/lists.h"

int (*verify_flight_flyable_test_stand_in)(flight* f) = nullptr;

int verify_flight_flyable(flight* f)
{
    if (verify_flight_flyable_test_stand_in != nullptr)
        return verify_flight_flyable_test_stand_in(f);
    if (f == nullptr || f->ac_type != 5 || f->allegiance != 0 || f->wpt_count < 2)
        return 0;
    const int hour = world_status_conf[1];
    if (f->Get_waypoint_time(0).hour < hour)
        return 0;
    if (f->Get_waypoint_time(f->wpt_count - 1).hour > hour + 7)
        return 0;
    if (File_Config.player_rule & 0x01) {
        const int minimum = (File_Config.player_rule >> 1) & 0x07;
        if (f->count < minimum)
            return 0;
    }
    return 1;
}
