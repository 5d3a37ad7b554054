/*
 * Runs the map pick for adding a sea mission: a start port in mode 0, or in mode 1 a port to ferry
 * to or resupply, a patrol point, or another side's sea mission to attack. Get_port gathers the
 * offer, draws it through map_picker, then hands the picker three callbacks (panel refresh, click,
 * accept) and turns what was chosen into its return value. The circuit passed by pointer is read
 * in mode 1 to filter ports and snap a patrol point, and written in mode 0 by the chosen start
 * port. After the run the screen and every pick mark are restored, whatever the result.
 */
#include "planning/port_picker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/map_picker.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "windows/help_context.h"

namespace {

// The frame stands at column 115; the sea picker's points are read one
// column further right (its map and icons are not).
constexpr int FRAME_X = 115;
constexpr int POINT_X = 116;
// Mode 1 kinds that choose the pick: 19 an attack area, 22 a patrol point, 24 and 26 a port. Any
// other mode 1 kind offers no port, area or point.
constexpr int KIND_ATTACK = 19;
constexpr int KIND_PATROL = 22;
// Cap on attack area records; the loop that builds them stops there.
constexpr int MAX_AREAS = 50;
constexpr int KIND_FERRY = 24;
constexpr int KIND_SUPPLY = 26;

}  // namespace

// Keeps a point that lies in open water of its circuit's zone. Circuit 2 belongs to water_zone0,
// circuit 1 to water_zone1, and circuit 0 to water outside both. Any other circuit, including -1,
// leaves the point as it is. A point that fails the test moves to the nearest choosable lane node
// of the circuit.
void snap_patrol_point(int circuit, THR_POS_TYPE* pos)
{
    const int x = pos->x, y = pos->y;
    bool keep = false;
    switch (circuit) {
    case 2: keep = in_water_zone(water_zone0, x, y) && map_picker::open_water(x, y); break;
    case 1: keep = in_water_zone(water_zone1, x, y) && map_picker::open_water(x, y); break;
    case 0:
        keep = !in_water_zone(water_zone0, x, y) && !in_water_zone(water_zone1, x, y) &&
               map_picker::open_water(x, y);
        break;
    default: return;
    }
    if (keep)
        return;
    const lane_node* lane = lane_of_circuit(circuit);
    const int n = nearest_lane_node(lane, lane_choosable(circuit), x, y);
    pos->x = lane[n].x;
    pos->y = lane[n].y;
}

// With no circuit given the caller's circuit is -1. A mode 1 port filter then passes only ports
// whose circuit is -1, and the patrol snap leaves the point alone.
int Get_port(int side, int mode, int kind, THR_POS_TYPE* pos)
{
    int circuit = -1;
    return Get_port(side, mode, kind, pos, &circuit);
}

int Get_port(int side, int mode, int kind, THR_POS_TYPE* pos, int* circuit)
{
    Help::curr_context = mode == 0 ? 31 : 32;
    // The record at index Qty_Sh_Ms, one past the missions counted, gives the start site. It is
    // null when the index is outside the table, and then no port is excluded as the start.
    const ship_mission* m = Qty_Sh_Ms >= 0 && Qty_Sh_Ms < MAX_MISS_TABLE ? ship_miss[Qty_Sh_Ms] : nullptr;
    const int start_site = m != nullptr ? m->start_site : -1;
    const bool patrol = mode == 1 && kind == KIND_PATROL;
    const bool attack = mode == 1 && kind == KIND_ATTACK;
    const bool ports_mode = mode == 0 || (mode == 1 && (kind == KIND_FERRY || kind == KIND_SUPPLY));

    // The offer: ports whose lane data fits the lane tables only, so that a
    // route can always be laid from or to them.
    std::vector<Target_Site*> sites;
    std::vector<int> index_of;
    // At most 600 ports are offered. index_of keeps each offered port's place in Port, because the
    // return value is that place, not the place in the offer.
    if (ports_mode) {
        for (int i = 0; i < port_qty && static_cast<int>(sites.size()) < 600; ++i) {
            base* p = Port[i];
            if (p == nullptr || p->allegiance != side || !port_on_lane(p))
                continue;
            // A start port must pass safe_2_add_miss. A destination port must not be the mission's
            // start site and must lie on the caller's circuit.
            if (mode == 0 ? !safe_2_add_miss(p)
                          : (p->site_id == start_site || p->circuit != *circuit))
                continue;
            sites.push_back(p);
            index_of.push_back(i);
        }
    }
    base* start = nullptr;
    // Patrol and attack picks find the start port only to clear its pick mark and redraw it.
    if (patrol || attack)
        for (int i = 0; i < port_qty && start == nullptr; ++i)
            if (Port[i] != nullptr && Port[i]->site_id == start_site)
                start = Port[i];

    const char* line1 = "";
    if (mode == 0)
        line1 = "Start mission from which port?";
    else if (kind == KIND_PATROL)
        line1 = "Desired patrol area?";
    else if (kind == KIND_ATTACK)
        line1 = "Attack which area?";
    else if (kind == KIND_FERRY)
        line1 = "Ferry to which site?";
    else if (kind == KIND_SUPPLY)
        line1 = "Port to be resupplied?";
    const char* line2 = "Please select on the map.";
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    const char* measured = mode == 0 ? line1 : line2;
    // The frame is 20 pixels wider than the caption that is measured: line1 in the start pick,
    // line2 in every other pick.
    const int cap_w = fgf_width(measured, static_cast<int>(std::strlen(measured))) + 20;

    // The attack areas: one record per sea mission of another side, at its
    // typical point.
    std::vector<area_marker> areas;
    for (int i = 0; attack && i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i) {
        const ship_mission* sm = ship_miss[i];
        int x = 0, y = 0;
        if (sm == nullptr || sm->allegiance == side || sm->groups[0] == nullptr ||
            !typical_point(sm->groups[0]->wpts, sm->groups[0]->wpt_count, &x, &y))
            continue;
        if (static_cast<int>(areas.size()) >= MAX_AREAS)
            break;
        area_marker a;
        // Theatre coordinates become screen ones: x shifted right by POINT_X, y flipped against
        // 384. A typical point (10, 50) lands at (126, 334).
        a.zone.setcenter(x + POINT_X, 384 - y);
        a.zone.allegiance = sm->allegiance;
        a.zone.active = 0;
        a.number = sm->number;
        areas.push_back(a);
        // When the record count reaches MAX_AREAS the corner shows "error!", and the next mission
        // found ends the loop.
        if (static_cast<int>(areas.size()) == MAX_AREAS)
            corner_write("error!");
    }

    map_picker pk(FRAME_X);
    // With the screen not saved nothing is drawn and the pick returns -1.
    if (!pk.save_screen())
        return -1;
    pk.draw_frame("Add New Sea Mission", cap_w, 6 * h + 12, line1, line2, 39, 54);

    int chosen = -1;
    for (Target_Site* s : sites)
        pk.draw_site(s);
    if (!sites.empty()) {
        // The first port offered starts as the choice. In the start pick its circuit is written at
        // once, so accepting without a click still sets the circuit.
        chosen = 0;
        pk.select_site(sites, 0, pos);
        if (mode == 0)
            *circuit = static_cast<base*>(sites[0])->circuit;
    }

    // Clicked screen coordinates go back to theatre ones by undoing the shift and the flip, so a
    // click at x 216 gives pos->x = clamp_sector(100). The block saved under the last marker is
    // put back first, so only one marker shows at a time.
    auto place_point = [&](int x, int y) {
        pk.restore_block();
        // The point stays inside the theatre whatever was clicked.
        pos->x = clamp_sector(x - POINT_X);
        pos->y = clamp_sector(pk.map_bottom - y);
        pk.save_block(x, y);
        pk.draw_box_marker(x, y);
        chosen = 1;
    };
    auto activate = [&](size_t i) { pk.activate_marker(areas, i, POINT_X, pos); };
    if (attack) {
        if (start != nullptr) {
            start->pick_mark = 0;
            pk.draw_site(start);
        }
        // With no enemy area to offer, the attack pick gives up before any click, restoring the
        // screen and help context.
        if (areas.empty()) {
            pk.restore_screen();
            set_help_context();
            return -1;
        }
        for (const area_marker& a : areas)
            a.zone.show();
        activate(0);
        // Before any click the attack choice is the first area's mission number.
        chosen = areas[0].number;
    }
    if (patrol) {
        if (start != nullptr) {
            start->pick_mark = 0;
            pk.draw_site(start);
        }
        // The patrol marker starts at pos. When pos is exactly a port of this side that has a
        // valid lane junction, the marker starts at that junction's lane node instead, and the
        // mouse is moved onto it.
        int x = pos->x + POINT_X;
        int y = pk.map_bottom - pos->y;
        for (int i = 0; i < port_qty; ++i) {
            const base* p = Port[i];
            if (p == nullptr || p->allegiance != side || p->pos.x != pos->x || p->pos.y != pos->y)
                continue;
            if (p->junction != -1) {
                int n = 0;
                const lane_node* lane = lane_of_circuit(p->circuit, &n);
                if (p->junction >= 0 && p->junction < n) {
                    x = lane[p->junction].x + POINT_X;
                    y = pk.map_bottom - lane[p->junction].y;
                }
            }
            break;
        }
        fg_mousemov(x, y);
        place_point(x, y);
    }
    pk.show_drawn();

    auto refresh_panel = [&]() {
        std::vector<map_picker::panel_line> lines;
        if (ports_mode && chosen >= 0 && chosen < static_cast<int>(sites.size())) {
            const base* p = static_cast<const base*>(sites[static_cast<size_t>(chosen)]);
            lines.push_back({122, 94, upper_case(p->name)});
            if (Global_Mode == 1) {
                lines.push_back({122, 104, site_status_text(p->status)});
                lines.push_back({122, 114, site_supply_text(p->supply)});
            }
            lines.push_back({122, 124, "OCCUPATION: " + upper_case(Country_Name(p->allegiance))});
            if (Global_Mode == 1) {
                // Sea units of the port's owner are counted. In the start pick only units with no
                // mission count. A unit belongs to the port by its home site when
                // Global_Reserved_Sanctity is 2, and otherwise by standing at the port's position.
                const auto t = map_picker::tally(
                    [&](const FULL_MOBILE_TYPE* u) {
                        if (u->medium != MEDIUM_SEA || u->allegiance != p->allegiance)
                            return false;
                        if (mode == 0 && u->mission != -1)
                            return false;
                        return Global_Reserved_Sanctity == 2
                                   ? homed_at(*u, p->site_id)
                                   : (u->pilot.pos.x == p->pos.x && u->pilot.pos.y == p->pos.y);
                    },
                    [](int type) { return Sea_Type_Short(type); });
                map_picker::tally_lines(lines, t, 122, 126, 216, false, 136);
            }
        }
        // The patrol and area picks show no panel, nor does a pick with no
        // port offered: the map under it stays as drawn.
        if (!lines.empty())
            pk.draw_panel(116, 226, 89, 228, lines);
    };

    auto click = [&](int x, int y) {
        if (attack) {
            // Areas are tested from the last drawn back to the first, so where areas overlap the
            // one drawn on top takes the click.
            for (size_t i = areas.size(); i-- > 0;)
                if (areas[i].zone.hit(x, y)) {
                    activate(i);
                    chosen = 1;
                    return;
                }
            return;
        }
        if (patrol) {
            place_point(x, y);
            return;
        }
        const int i = map_picker::site_under(sites, 0, false, x, y);
        // In the start pick every port the choice passes under the mouse
        // writes its circuit, up to the first one not chosen yet, which
        // becomes the choice: the circuit is the chosen port's.
        if (mode == 0)
            for (Target_Site* s : sites)
                if (s->hit(x, y)) {
                    *circuit = static_cast<base*>(s)->circuit;
                    if (!s->pick_mark)
                        break;
                }
        if (i >= 0) {
            chosen = i;
            pk.select_site(sites, i, pos);
        }
    };
    // Any choice may be accepted; the checks come after the run.
    auto can_accept = [&]() { return true; };

    int result = pk.run(refresh_panel, click, can_accept);

    pk.restore_screen();
    map_picker::clear_marks(sites);
    if (start != nullptr)
        start->pick_mark = 0;
    // The snap runs once the pick is over, so the point may have moved from where the marker
    // showed it.
    if (patrol)
        snap_patrol_point(*circuit, pos);
    set_help_context();
    wait_buttons_released(1);
    // Cancelling, or ending with nothing chosen, gives -1. A patrol pick gives 1, with the point
    // in pos. An attack pick gives chosen. A port pick gives the port's place in Port.
    if (result != 1 || chosen < 0)
        return -1;
    if (patrol || attack)
        return patrol ? 1 : chosen;
    return index_of[static_cast<size_t>(chosen)];
}
