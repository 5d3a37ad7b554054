// The sea branch of the mission builder: the start and destination ports,
// the groups with ships from the start port, their first waypoints, the
// master group's route out of the harbour, along the sea lane (or the outer
// lane when the port's own lane would be too long) and back, and the other
// groups following it; each group holds the ships taken for it.
#include <vector>

#include "campaign/mission_builder.h"
#include "campaign/mission_builder_parts.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/time_distance.h"
#include "planning/group_missions.h"

namespace builder {

namespace {

constexpr int MT_PATROL = SEA_PATROL;
constexpr int MT_SEA_SUPPLY = SEA_SUPPLY;
constexpr int MT_AIR_DEFENSE = SEA_AIR_DEFENSE;
constexpr int MT_FERRY = SEA_FERRY;

class sea_build {
public:
    sea_build(ship_mission* m, const build_call& c) : m_(m), c_(c) {}
    int run();

private:
    ship_mission* m_;
    const build_call& c_;
    base* start_ = nullptr;
    base* dest_ = nullptr;
    group* master_ = nullptr;
    std::vector<sea_point> route_;
    FULL_MOBILE_TYPE* units_[MAX_MEMBERS][MAX_GROUP_UNITS] = {};

    // 1 complete, 0 no ships (the group stays for the caller).
    int build_group(int task, int ships, bool may_be_master);
};

int sea_build::run()
{
    if (c_.side < 0 || c_.side > 5)
        return 0;
    m_->allegiance = c_.side;
    const int type = c_.type;
    if (type != MT_PATROL && type != MT_SEA_SUPPLY && type != MT_AIR_DEFENSE && type != MT_FERRY)
        return 0;
    m_->mis_type = type;
    if (c_.base_index < 0 || c_.base_index >= port_qty || Port[c_.base_index] == nullptr ||
        Port[c_.base_index]->circuit == -1)
        return 0;
    start_ = Port[c_.base_index];
    m_->start_site = start_->site_id;
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE && dest_ == nullptr; ++i)
        if (Port[i] != nullptr && Port[i]->pos.x == c_.to.x && Port[i]->pos.y == c_.to.y)
            dest_ = Port[i];
    if (dest_ == nullptr)
        return 0;
    if (!sea_route(type, start_, dest_, c_.to.x, c_.to.y, route_))
        return 0;

    if (type == MT_SEA_SUPPLY) {
        m_->create_new_group();
        if (m_->count != 1 || !build_group(TASK_SUPPLY, 3, true))
            return 0;
        // A second supply group of three ships when the port has them.
        const int before = m_->count;
        m_->create_new_group();
        if (m_->count > before && !build_group(TASK_SUPPLY, 3, false))
            m_->delete_group(before);
        const int escort = m_->count;
        m_->create_new_group();
        if (m_->count > escort && !build_group(TASK_ESCORT, 2, false))
            m_->delete_group(escort);
    } else {
        const int task = type == MT_FERRY ? TASK_ESCORT : TASK_INTCPT;
        m_->create_new_group();
        if (m_->count != 1 || !build_group(task, 2, true))
            return 0;
    }
    copy_master_route(m_->groups, m_->count, master_);
    for (int i = 0; i < m_->count; ++i)
        if (group* g = m_->groups[i])
            hold_in_theatre(g->wpts, g->wpt_count);

    m_->synchronize(0);
    load_stores(m_);
    pay_4_units(m_);
    // Each group holds the ships taken for it, as the wizard's groups do (in
    // simulator-mission mode no ships are taken).
    if (Global_Mode != 2)
        link_group_units(m_, units_);
    m_->vc_gen = 2;
    if (const group* first = m_->groups[0])
        set_mission_hours(m_, first->wpts, first->wpt_count);
    ++Qty_Sh_Ms;
    ++Num_Missions;
    return 1;
}

int sea_build::build_group(int task, int ships, bool may_be_master)
{
    const int gi = m_->count - 1;
    group* g = m_->groups[gi];
    start_group(g, task, c_.side, start_->pos);
    g->Airbase_Number = start_->site_id;
    g->home_port_ptr = start_;

    long time = clock_hour_secs();
    int seat = 0;
    int ship_type = 0;
    int count = ships;
    if (!start_->Get_Unit(c_.type, task, m_->number, gi, &seat, &ship_type, &count, &time, -1))
        return 0;
    build_undo().allocated(m_->number, gi, units_[gi], MAX_GROUP_UNITS);
    group_units(g, count, ship_type);
    if (may_be_master)
        master_ = g;

    const WPT_TIME_TYPE t = wpt_time(time);
    for (int i = 0; i < 2; ++i) {
        FULL_WYPT_TYPE w = wpt_at(start_->pos, i);
        if (c_.type == MT_FERRY && i == 1)
            place_exactly(w, c_.to);
        w.hour = t.hour;
        w.minute = t.minute + 15 * (i + 1);
        w.second = t.second;
        w.action = i == 0 ? ACT_LAUNCH : ACT_LANDING;
        g->Add_waypoint(w);
    }
    if (g == master_)
        lay_sea_route(g, route_, c_.type != MT_FERRY ? &start_->pos : nullptr);
    return append_row(m_, g);
}

}  // namespace

int build_sea(ship_mission* m, const build_call& c)
{
    sea_build b(m, c);
    return b.run();
}

}  // namespace builder
