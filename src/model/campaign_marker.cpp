#include "model/campaign_marker.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "kit/helpers.h"

int continuing_cmpn = 0;
int dead_swede_subsc = -1;
char cmpn_time_str[64] = " ";

namespace {

constexpr int SWEDEN = 2;

void store_clock(FULL_MOBILE_TYPE* u)
{
    for (int i = 0; i < 6; ++i)
        u->pilot.values[i] = static_cast<uint8_t>(world_status_conf[i] & 0xFF);
}

}  // namespace

bool is_campaign_marker(const FULL_MOBILE_TYPE* u)
{
    return u != nullptr && u->status == UNIT_DEAD && u->allegiance == SWEDEN && u->medium == MEDIUM_AIR &&
           std::strncmp(u->pilot.name, MARKER_NAME, sizeof u->pilot.name) == 0;
}

int chk_4_dead_swede()
{
    continuing_cmpn = 0;
    dead_swede_subsc = -1;
    const int n = Num_Mobiles < MAX_MOBILES ? Num_Mobiles : MAX_MOBILES;
    for (int i = n - 1; i >= 0; --i) {
        if (is_campaign_marker(Mobile[i])) {
            dead_swede_subsc = i;
            continuing_cmpn = 1;
            return 1;
        }
    }
    return 0;
}

int update_dead_swede()
{
    if (dead_swede_subsc == -1)
        continuing_cmpn = 0;
    // The campaign's marker: the one its load found, or the one an earlier
    // save of this session made. Units deleted before it shift it down, so
    // the pool is searched when the index no longer holds it; only when
    // there is none is one made, so a campaign never holds two.
    if (!(dead_swede_subsc >= 0 && dead_swede_subsc < Num_Mobiles && dead_swede_subsc < MAX_MOBILES &&
          is_campaign_marker(Mobile[dead_swede_subsc]))) {
        dead_swede_subsc = -1;
        const int n = Num_Mobiles < MAX_MOBILES ? Num_Mobiles : MAX_MOBILES;
        for (int i = n - 1; i >= 0 && dead_swede_subsc == -1; --i)
            if (is_campaign_marker(Mobile[i]))
                dead_swede_subsc = i;
    }
    if (dead_swede_subsc != -1) {
        store_clock(Mobile[dead_swede_subsc]);
        return 1;
    }
    if (Num_Mobiles >= MAX_MOBILES)
        return 0;
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_AIR;
    u->type = 0;
    u->status = UNIT_DEAD;
    u->allegiance = SWEDEN;
    u->strength = 0;
    u->mission = -1;
    u->index = -1;
    u->seat = -1;
    u->home_site = 0;
    u->purpose = 0;
    std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", MARKER_NAME);
    THR_POS_TYPE p;
    if (airbase_qty > 0 && Airbase[0] != nullptr) {
        p.x = Airbase[0]->pos.x;
        p.y = Airbase[0]->pos.y;
    }
    p.x_off = 1024;
    p.y_off = 1024;
    u->pilot.pos = p;
    store_clock(u);
    enter_mobile(u);
    dead_swede_subsc = u->subscript;
    return 1;
}

int last_save_day()
{
    const int day = world_status_conf[0];
    const int i = dead_swede_subsc;
    if (i < 0 || i >= Num_Mobiles || i >= MAX_MOBILES || !is_campaign_marker(Mobile[i]))
        return day;
    // The days back from the clock to the last day with the saved low byte,
    // 0 to 255: a save is never later than the clock.
    const int back = ((day & 0xFF) - (Mobile[i]->pilot.values[0] & 0xFF)) & 0xFF;
    const long long saved = static_cast<long long>(day) - back;
    return saved < 0 ? 0 : static_cast<int>(saved);
}

void set_cmpn_time_str()
{
    const int hour = world_status_conf[1];
    std::snprintf(cmpn_time_str, sizeof cmpn_time_str, "DAY %d%s%d:00", world_status_conf[0] + 1,
                  hour < 10 ? "   HOUR 0" : "   HOUR ", hour);
}
