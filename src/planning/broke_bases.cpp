/*
 * Walks the airbase table and, for each base that is not usable, deletes every air mission
 * starting at its site whose get_leftover() is 0, passing a reason to note_player_mission_deleted
 * before del_air_miss.
 */
#include "planning/broke_bases.h"

#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/delete_missions.h"
#include "model/sim_conditions.h"

void del_flts_from_broke_bases()
{
    // Bounded by both the count and the table size, so a count above MAX_BASE_TABLE never reads
    // past the table.
    for (int b = 0; b < airbase_qty && b < MAX_BASE_TABLE; ++b) {
        const base* ab = Airbase[b];
        if (ab == nullptr || ab->is_usable())
            continue;
        for (int i = 0; i < Qty_Pl_Ms;) {
            plane_mission* m = plane_miss[i];
            // A deletion closes the gap: the next mission is at the same entry.
            if (m != nullptr && m->start_site == ab->site_id && m->get_leftover() == 0) {
                note_player_mission_deleted(m, "its base can no longer be used, so its mission was deleted");
                del_air_miss(m);
            } else {
                ++i;
            }
        }
    }
}
