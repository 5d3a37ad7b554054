// The sea branch of the mission builder: the start and destination ports,
// the groups with ships from the start port, their first waypoints, the
// master group's route out of the harbour, along the sea lane (or the outer
// lane when the port's own lane would be too long) and back, and the other
// groups following it.
#include <cstdlib>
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

namespace builder {

namespace {

constexpr int MT_PATROL = 1;
constexpr int MT_SEA_SUPPLY = 5;
constexpr int MT_AIR_DEFENSE = 10;
constexpr int MT_FERRY = 13;

// One waypoint of a sea route after the launch: its sector, whether it
// lies on a lane or a harbour exit (altitude 0), and its action.
struct sea_point {
    int x;
    int y;
    bool on_lane;
    int action;
};

struct port_exits {
    std::vector<sea_point> points;  // E[0] .. E[n - 1]
    int last_x;                     // E[n - 1], or the port itself without exits
    int last_y;
};

port_exits exits_of(const base* p)
{
    port_exits e;
    const int n = p->approach_qty < 0 ? 0 : p->approach_qty > MAX_APPROACH ? MAX_APPROACH : p->approach_qty;
    for (int i = 0; i < n; ++i)
        if (const int32_t* a = p->approach[i])
            e.points.push_back({a[0], a[1], true, ACT_NONE});
    e.last_x = e.points.empty() ? p->pos.x : e.points.back().x;
    e.last_y = e.points.empty() ? p->pos.y : e.points.back().y;
    return e;
}

int stretch_length(int a, int b)
{
    return std::abs(a - b) + 1;
}

void add_stretch(std::vector<sea_point>& out, const lane_node* lane, int a, int b)
{
    const int step = a <= b ? 1 : -1;
    for (int i = a;; i += step) {
        out.push_back({lane[i].x, lane[i].y, true, ACT_NONE});
        if (i == b)
            break;
    }
}

void add_exits(std::vector<sea_point>& out, const port_exits& e, bool outward)
{
    const int n = static_cast<int>(e.points.size());
    for (int i = 0; i < n; ++i)
        out.push_back(e.points[static_cast<size_t>(outward ? n - 1 - i : i)]);
}

// The waypoints of the master group between its launch and its landing,
// as the route of the mission type lays them; false when the route would
// pass the 30 waypoints of a group or the ports lie on different lanes.
bool sea_route(int type, const base* S, const base* D, const THR_POS_TYPE& to, std::vector<sea_point>& out)
{
    out.clear();
    if (lane_number(S->circuit) != lane_number(D->circuit))
        return false;
    const port_exits es = exits_of(S);
    const port_exits ed = exits_of(D);
    const int hs = static_cast<int>(es.points.size());
    const int hd = static_cast<int>(ed.points.size());
    int lane_n = 0;
    const lane_node* lane = lane_of_circuit(S->circuit, &lane_n);
    int a = S->junction;
    int n = 0;

    if (type == MT_FERRY) {
        int b = D->junction;
        if (a < 0 || a >= lane_n || b < 0 || b >= lane_n)
            return false;
        n = 2 + hs + hd + stretch_length(a, b);
        if (n > MAX_WPTS)
            return false;
        add_exits(out, es, true);
        add_stretch(out, lane, a, b);
        add_exits(out, ed, false);
        return true;
    }

    if (type == MT_PATROL || type == MT_AIR_DEFENSE) {
        const int figure = type == MT_PATROL ? 4 : 2;
        int b = nearest_lane_node(lane_of_circuit(D->circuit), lane_choosable(D->circuit), to.x, to.y);
        if (a < 0 || a >= lane_n)
            return false;
        n = 2 + 2 * hs + 2 * stretch_length(a, b) + figure;
        if (n >= MAX_WPTS) {
            lane = outer_circuit;
            a = nearest_lane_node(outer_circuit, outer_circuit_nodes, es.last_x, es.last_y);
            b = nearest_lane_node(outer_circuit, outer_circuit_nodes, to.x, to.y);
            n = 2 + 2 * hs + 2 * stretch_length(a, b) + figure;
            if (n > MAX_WPTS)
                return false;
        }
        add_exits(out, es, true);
        add_stretch(out, lane, a, b);
        const int tx = to.x, ty = to.y;
        if (type == MT_PATROL) {
            out.push_back({tx - 3, ty - 3, false, ACT_NONE});
            out.push_back({tx + 3, ty - 3, false, ACT_NONE});
            out.push_back({tx + 3, ty + 3, false, ACT_NONE});
            out.push_back({tx - 3, ty + 3, false, ACT_NONE});
        } else {
            out.push_back({tx, ty, false, ACT_NONE});
            out.push_back({tx, ty, false, ACT_NONE});
        }
        add_stretch(out, lane, b, a);
        add_exits(out, es, false);
        return true;
    }

    // Sea supply.
    int b = D->junction;
    if (a < 0 || a >= lane_n || b < 0 || b >= lane_n)
        return false;
    n = 2 + 2 * hs + 2 * hd + 2 * stretch_length(a, b) + 2;
    if (n >= MAX_WPTS) {
        lane = outer_circuit;
        a = nearest_lane_node(outer_circuit, outer_circuit_nodes, es.last_x, es.last_y);
        b = nearest_lane_node(outer_circuit, outer_circuit_nodes, ed.last_x, ed.last_y);
        n = 2 + 2 * hs + 2 * hd + 2 * stretch_length(a, b) + 2;
        if (n > MAX_WPTS)
            return false;
    }
    add_exits(out, es, true);
    add_stretch(out, lane, a, b);
    add_exits(out, ed, false);
    out.push_back({D->pos.x, D->pos.y, false, ACT_UNLOAD});
    out.push_back({D->pos.x, D->pos.y, false, ACT_UNLOAD});
    add_exits(out, ed, true);
    add_stretch(out, lane, b, a);
    add_exits(out, es, false);
    return true;
}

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

    // 1 complete, 0 no ships (the group stays for the caller).
    int build_group(int task, int ships, bool may_be_master);
    void lay_route(group* g);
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
    if (!sea_route(type, start_, dest_, c_.to, route_))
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

    m_->synchronize(0);
    load_stores(m_);
    pay_4_units(m_);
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
    FULL_MOBILE_TYPE* units[MAX_GROUP_UNITS];
    build_undo().allocated(m_->number, gi, units, MAX_GROUP_UNITS);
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
        lay_route(g);
    return append_row(m_, g);
}

void sea_build::lay_route(group* g)
{
    const int n = static_cast<int>(route_.size()) + 2;
    FULL_WYPT_TYPE tmpl = *g->wpts[g->wpt_count - 1];
    tmpl.action = ACT_NONE;
    while (g->wpt_count < n) {
        FULL_WYPT_TYPE w = tmpl;
        w.index = 1;
        if (!g->Add_waypoint(w))
            return;
    }
    for (int k = 1; k < n - 1; ++k) {
        const sea_point& p = route_[static_cast<size_t>(k - 1)];
        FULL_WYPT_TYPE* w = g->wpts[k];
        *w = tmpl;
        w->index = k;
        w->x = p.x;
        w->y = p.y;
        if (p.on_lane)
            w->alt = 0;
        w->action = p.action;
        w->reserved1 = 0;
        w->reserved2 = 0;
    }
    if (c_.type != MT_FERRY) {
        place_exactly(*g->wpts[0], start_->pos);
        g->wpts[0]->action = ACT_LAUNCH;
        place_exactly(*g->wpts[n - 1], start_->pos);
        g->wpts[n - 1]->action = ACT_LANDING;
    }
}

}  // namespace

int build_sea(ship_mission* m, const build_call& c)
{
    sea_build b(m, c);
    return b.run();
}

}  // namespace builder
