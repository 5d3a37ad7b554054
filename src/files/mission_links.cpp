// Linking after a mission file was read: target structures found by their
// place in a site, attackers recorded with the flights and groups they
// target, and the campaign's flights and groups that are already under way.
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "kit/helpers.h"
#include "model/lists.h"

target* match_target_pointer(THR_POS_TYPE pos, const target& t)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (s->pos.x != pos.x || s->pos.y != pos.y)
            continue;
        for (int i = 0; i < s->target_qty && i < MAX_SITE_TGTS; ++i) {
            target* c = s->targets[i];
            if (c != nullptr && c->x == t.x && c->y == t.y && c->z == t.z)
                return c;
        }
    }
    corner_write("Trouble Matching Target! KVREAD line 41");
    return nullptr;
}

void Link_Attkrs2MobTgts()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        if (f->tgt_mission == 0 && f->tgt_index == 0)
            continue;
        mission* m = find_mission(f->tgt_mission);
        if (m == nullptr)
            continue;
        if (m->medium != MEDIUM_AIR) {
            if (group* g = mission_group(m, f->tgt_index))
                g->set_flts_targeted_here(f);
        } else if (flight* tf = mission_flight(m, f->tgt_index)) {
            tf->set_flts_targeted_here(f);
        }
    }
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        auto* g = static_cast<group*>(d);
        if (g->tgt_mission == 0 && g->tgt_index == 0)
            continue;
        mission* m = find_mission(g->tgt_mission);
        if (m == nullptr)
            continue;
        if (m->medium != MEDIUM_AIR) {
            if (group* tg = mission_group(m, g->tgt_index))
                tg->set_grps_targeted_here(g);
        } else if (flight* tf = mission_flight(m, g->tgt_index)) {
            tf->set_grps_targeted_here(g);
        }
    }
}

// Site structures are linked while the file is read.
void Link_Attkrs2StaTgts() {}

namespace {

// Under way: already past its first waypoint, or its first waypoint lies
// before the campaign hour.
template <class T>
bool under_way(const T* o)
{
    if (o->cur_wpt > 0)
        return true;
    return o->wpt_count >= 2 && o->wpts[0] != nullptr && o->wpts[0]->hour < world_status_conf[1];
}

}  // namespace

int set_mobs_still_assigned()
{
    if (Global_Mode == 2)
        return 0;
    int result = 0;
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        if (f->launch_state == 0 && under_way(f))
            f->launch_state = 1;
        if (f->launch_state != 0) {
            result = 1;
            for (int i = 0; i < f->count && i < 6; ++i)
                if (f->aircraft[i] != nullptr)
                    f->aircraft[i]->home_site = -1;
        }
    }
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        auto* g = static_cast<group*>(d);
        if (g->launch_state == 0 && under_way(g))
            g->launch_state = 1;
        if (g->launch_state != 0) {
            result = 1;
            for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i)
                if (g->units[i] != nullptr)
                    g->units[i]->home_site = -1;
        }
    }
    return result;
}

void purge_bad_cptl_units()
{
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i) {
        base* b = Airbase[i];
        if (b == nullptr)
            continue;
        int excess = b->get_cptls_at_base() - b->get_cptl_units_allwd();
        // No unit type is a capital unit, so no base holds any to remove.
        if (excess <= 0)
            continue;
        corner_write("Capital units above a base's allowance are not removed.");
    }
}
