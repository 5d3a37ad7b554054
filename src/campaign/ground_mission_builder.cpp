// The ground branch of the mission builder: the groups of the mission type
// with units taken from a zone around the start, their first waypoints, the
// master group's road route, the other groups following it, and once the
// mission is finished every unit linked to its group.
#include "campaign/mission_builder.h"
#include "campaign/mission_builder_parts.h"
#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/allocation.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/units.h"
#include "planning/group_missions.h"
#include "kit/helpers.h"
#include "kit/requests.h"

namespace {

// Attitude of side a toward side b, read from slot b + 1 of a's row; a side with no row gives 0
// toward every side.
signed char attitude(int a, int b)
{
    return Alleg_Array[a] != nullptr ? Alleg_Array[a][b + 1] : 0;
}

}  // namespace

void rebuild_side_blocs()
{
    super_alleg[0] = 1;
    super_alleg[1] = -1;
    // Friendship is tested before hostility and side 0 before side 1, each test needing both
    // directions past the bound: a side at 150 toward side 0 but 99 back fails the first test, and
    // one mutually above 99 with side 1 and below -99 with side 0 takes -1 from the second.
    for (int s = 2; s < ALLEG_SIDES; ++s) {
        signed char bloc = 0;
        if (attitude(0, s) > 99 && attitude(s, 0) > 99)
            bloc = 1;
        else if (attitude(1, s) > 99 && attitude(s, 1) > 99)
            bloc = -1;
        else if (attitude(1, s) < -99 && attitude(s, 1) < -99)
            bloc = 1;
        else if (attitude(0, s) < -99 && attitude(s, 0) < -99)
            bloc = -1;
        super_alleg[s] = bloc;
    }
}

// Zones and road nodes take their blocs from super_alleg, so rebuild_side_blocs must run first; a
// zone whose side lies outside 0..ALLEG_SIDES-1 gets 10, a value no bloc takes.
void rebuild_blocs()
{
    rebuild_side_blocs();
    for (int r = 0; r < ALLEG_ROWS; ++r)
        for (int c = 0; c < ALLEG_COLS; ++c) {
            const int side = Alleg_Mtx[r][c];
            Super_Alleg_Mtx[r][c] = side >= 0 && side < ALLEG_SIDES ? super_alleg[side] : 10;
        }
    for (node_type& n : route) {
        // Zone rows count from the top of the 400-sector map in tens: y 395 gives row 0 and y 0
        // gives 40, and rows and columns past the matrix are clamped to its edges below.
        int row = (400 - n.y) / 10;
        int col = n.x / 10;
        // Sector row 0 belongs to the southernmost zone row.
        row = row < 0 ? 0 : row > ALLEG_ROWS - 1 ? ALLEG_ROWS - 1 : row;
        col = col < 0 ? 0 : col > ALLEG_COLS - 1 ? ALLEG_COLS - 1 : col;
        n.side = static_cast<uint8_t>(Super_Alleg_Mtx[row][col]);
    }
}

namespace builder {

namespace {

constexpr int MAX_ASKED = 6;  // units one allocation call takes

// The shape of one mission type: the task bits whose groups must be built and those that may be,
// the waypoints each group starts with, and the task whose first group becomes the master that
// lays the road route.
struct ground_plan {
    int type;
    unsigned required;
    unsigned optional;
    int wpts;
    int master_task;
};

constexpr unsigned ground_bit(int task) { return task_bit(task); }

constexpr ground_plan GROUND_PLANS[] = {
    {1, ground_bit(TASK_INTCPT), ground_bit(TASK_INTCPT), 2, TASK_INTCPT},
    {10, ground_bit(TASK_INTCPT), ground_bit(TASK_INTCPT), 1, TASK_INTCPT},
    {13, ground_bit(TASK_ESCORT), ground_bit(TASK_ESCORT), 2, TASK_ESCORT},
    {17, ground_bit(TASK_SUPPLY), ground_bit(TASK_ESCORT) | ground_bit(TASK_SUPPLY), 2, TASK_SUPPLY},
};

// Builds one ground mission: run picks the plan and drives build_group once per group, the
// master's road route is copied to the other groups at the end, and units_ keeps one row per group
// for the undo record and for link_group_units.
class ground_build {
public:
    ground_build(ground_mission* m, const build_call& c) : m_(m), c_(c) {}
    int run();

private:
    ground_mission* m_;
    const build_call& c_;
    const ground_plan* plan_ = nullptr;
    THR_POS_TYPE start_;
    group* master_ = nullptr;
    bool routed_ = false;
    // The road nodes from origin to destination, searched once and shared by every group with more
    // than one waypoint.
    int nodes_[MAX_ROAD_ROUTE] = {};
    int node_count_ = 0;
    FULL_MOBILE_TYPE* units_[MAX_MEMBERS][MAX_GROUP_UNITS] = {};

    int build_group(int task);  // 1 complete, 0 no units or no route
    int lay_route(group* g);    // 0 when the route does not fit the group
};

int ground_build::run()
{
    if (c_.side == -1)
        return 0;
    m_->allegiance = c_.side;
    // No break: the last plan of the type wins, and a type with no plan builds nothing.
    for (const ground_plan& p : GROUND_PLANS)
        if (p.type == c_.type)
            plan_ = &p;
    if (plan_ == nullptr)
        return 0;
    m_->mis_type = c_.type;
    // A missing origin is only reported; the build goes on from the site nearest to it.
    if (c_.from.x == -1)
        corner_write("Trouble generating");
    start_ = get_closest_site_posit(c_.from);

    // build_members gets three steps: add a group (success only when the count grew), fill it for
    // a task, and drop the last group when filling fails; a zero result ends the build with
    // nothing counted.
    const int built = build_members(
        plan_->required, plan_->optional,
        [this] {
            const int before = m_->count;
            m_->create_new_group();
            return m_->count > before;
        },
        [this](int task) { return build_group(task) != 0; }, [this] { m_->delete_group(m_->count - 1); });
    if (!built)
        return 0;
    // Runs once every group exists, since master_ is set while the groups are filled.
    copy_master_route(m_->groups, m_->count, master_);
    for (int i = 0; i < m_->count; ++i)
        if (group* g = m_->groups[i])
            hold_in_theatre(g->wpts, g->wpt_count);

    m_->synchronize(0);
    m_->vc_gen = 2;
    if (const group* first = m_->groups[0])
        set_mission_hours(m_, first->wpts, first->wpt_count);
    load_stores(m_);
    pay_4_units(m_);
    link_group_units(m_, units_);
    ++Qty_Gr_Ms;
    ++Num_Missions;
    const int air_base = Narrowcast(WIN_AIR_BASE);
    const int site_status = Narrowcast(WIN_SITE_STATUS);
    const int map = Narrowcast(WIN_THEATRE_MAP);
    if (air_base == 1 || site_status == 1 || map == 1)
        rebuild_screen = 1;
    return 1;
}

int ground_build::build_group(int task)
{
    // The group to fill is the last one, which run's create step has just added.
    const int gi = m_->count - 1;
    group* g = m_->groups[gi];
    start_group(g, task, c_.side, start_);

    // Two units by default; an unannounced supply group asks for the start site's idle
    // medium-ground supply units, at least 1, and the cap below holds every request to MAX_ASKED:
    // 9 idle units give 6, none gives 1.
    int count = 2;
    if (c_.announce == 0 && task == TASK_SUPPLY) {
        const Target_Site* s = get_site(start_);
        count = s != nullptr ? s->idle_supply_units[MEDIUM_GROUND] : 0;
        if (count <= 0)
            count = 1;
    }
    if (count > MAX_ASKED)
        count = MAX_ASKED;

    // The search covers five sectors each way from the origin; count goes in by pointer and is
    // then used as the group's size.
    miss_zone zone;
    zone.setcenter(c_.from.x, c_.from.y);
    zone.left = c_.from.x - 5;
    zone.right = c_.from.x + 5;
    zone.top = c_.from.y - 5;
    zone.bottom = c_.from.y + 5;
    zone.center_x = c_.from.x;
    zone.center_y = c_.from.y;
    zone.allegiance = c_.side;
    int seat = 0;
    int unit_type = 0;
    if (!zone.get_unit(c_.type, task, m_->number, gi, &seat, &unit_type, &count, -1))
        return 0;
    build_undo().allocated(m_->number, gi, units_[gi], MAX_GROUP_UNITS);

    // Only the first group of the master task becomes master; later groups of that task follow its
    // route.
    const bool master = task == plan_->master_task && master_ == nullptr;
    group_units(g, count, unit_type);
    if (master)
        master_ = g;

    const int n = plan_->wpts;
    for (int i = 0; i < n; ++i) {
        FULL_WYPT_TYPE w = wpt_at(start_, i);
        // Only a waypoint between the first and the last is moved, 2(i + 1) sectors diagonally
        // from the start; the plans above, of one or two waypoints, have none.
        if (i != 0 && i != n - 1) {
            w.x = start_.x + 2 * (i + 1);
            w.y = start_.y + 2 * (i + 1);
        }
        if (c_.type == 13 && n > 1 && i == n - 1)
            place_exactly(w, c_.to);
        w.hour = world_status_conf[1];
        w.action = n == 1 ? ACT_SCAN_TO_FIRE : ACT_NONE;
        g->Add_waypoint(w);
    }
    if (n > 1) {
        // The search uses the bloc of the mission's side, side 0's when the side is out of range;
        // a failed search fails this group.
        if (!routed_) {
            if (!road_route(c_.from, c_.to, super_alleg[c_.side >= 0 && c_.side < ALLEG_SIDES ? c_.side : 0],
                            c_.type, nodes_, &node_count_))
                return 0;
            routed_ = true;
        }
        if (master && !lay_route(g))
            return 0;
    }
    return append_row(m_, g);
}

int ground_build::lay_route(group* g)
{
    // With c road nodes the master's route runs out along the nodes, stops twice at the
    // destination and comes back along them reversed; type 13 goes one way only. With c = 3, types
    // 17 and 1 need 10 waypoints: 0 the start, 1 to 3 the nodes, 4 and 5 the destination, 6 to 8
    // the nodes reversed, 9 the group's own last waypoint. Any other task and type leave the route
    // as built.
    const int c = node_count_;
    int total = 0;
    if (g->task == TASK_SUPPLY && c_.type == 17)
        total = 2 * c + 4;
    else if (g->task == TASK_ESCORT && c_.type == 13)
        total = c + 2;
    else if (g->task == TASK_INTCPT && c_.type == 1)
        total = 2 * c + 4;
    else
        return 1;
    // A path the shortening could not bring down is no route.
    if (total > MAX_WPTS)
        return 0;

    // Copies of the last first waypoint go in before it.
    const FULL_WYPT_TYPE last = *g->wpts[g->wpt_count - 1];
    while (g->wpt_count < total) {
        FULL_WYPT_TYPE w = last;
        w.index = g->wpt_count - 1;
        if (!g->Add_waypoint(w))
            return 0;
    }
    // node_at puts waypoint k on a road node at ground level with the start's offsets; at_to moves
    // waypoint k onto the destination and keeps its other fields.
    auto node_at = [&](int k, int node, int action) {
        FULL_WYPT_TYPE* w = g->wpts[k];
        w->x = route[node].x;
        w->y = route[node].y;
        w->alt = 0;
        w->x_off = start_.x_off;
        w->y_off = start_.y_off;
        w->reserved1 = 0;
        w->reserved2 = 0;
        w->action = action;
    };
    auto at_to = [&](int k, int action) {
        FULL_WYPT_TYPE* w = g->wpts[k];
        w->x = c_.to.x;
        w->y = c_.to.y;
        w->action = action;
    };
    if (c_.type == 13) {
        for (int i = 0; i < c; ++i)
            node_at(1 + i, nodes_[i], ACT_NONE);
        return 1;
    }
    // Type 17 unloads at both destination waypoints and takes no action elsewhere; type 1 scans to
    // fire on every node and at the destination.
    const int action = c_.type == 17 ? ACT_NONE : ACT_SCAN_TO_FIRE;
    const int drop = c_.type == 17 ? ACT_UNLOAD : ACT_SCAN_TO_FIRE;
    for (int i = 0; i < c; ++i)
        node_at(1 + i, nodes_[i], action);
    at_to(1 + c, drop);
    at_to(2 + c, drop);
    for (int i = 0; i < c; ++i)
        node_at(3 + c + i, nodes_[c - 1 - i], action);
    return 1;
}

}  // namespace

// 1 when the mission was built and counted, 0 otherwise.
int build_ground(ground_mission* m, const build_call& c)
{
    ground_build b(m, c);
    return b.run();
}

}  // namespace builder
