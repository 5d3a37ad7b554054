/*
 * Runs the ground-mission wizard's map picker and returns the pick. Get_grd_zone first builds the
 * offers: either the 10-by-10-sector cells of a 40-by-40 grid that belong to the side or its bloc,
 * or a list of sites in offer order. It then saves the screen and draws the frame, the offers and
 * a first selection through map_picker, and hands the picker's loop three lambdas: refresh_panel,
 * click and can_accept. These share selection, px/py, mark and at_capacity, which click and the
 * panel keep in step. After the loop the screen is restored, site marks are cleared, a sea patrol
 * point is moved ashore and a capacity veto is applied.
 */
#include "planning/zone_picker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/allocation.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/time_distance.h"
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

constexpr int ZONE_ORIGIN_X = 115;
constexpr int ICON_Y = -16;  // the icons' y origin: screen y = -16 + 400 - sector y
constexpr int ZONE_KIND_PATROL = 22;
constexpr int KIND_MOVE = 24;
constexpr int ZONE_KIND_SUPPLY = 26;
constexpr int SITE_POL = 5;
constexpr int GRID = 40;

// True for the same side. Otherwise each side must rate the other above 99 in Alleg_Array, whose
// row for a side is read at the other side's index plus one. A side out of range or a missing row
// gives false.
bool allied(int a, int b)
{
    if (a == b)
        return true;
    if (a < 0 || a >= ALLEG_SIDES || b < 0 || b >= ALLEG_SIDES || Alleg_Array[a] == nullptr ||
        Alleg_Array[b] == nullptr)
        return false;
    return Alleg_Array[a][b + 1] > 99 && Alleg_Array[b][a + 1] > 99;
}

// The side's sites in offer order: airbases, ports inside the theatre,
// other sites but oil platforms; `skip` leaves some out.
template <class Skip>
void side_sites(int side, std::vector<Target_Site*>& out, Skip skip)
{
    // Adds a site only when it exists, belongs to `side`, is not skipped and the list holds fewer
    // than 600 entries, so later groups are the ones dropped when the cap is reached.
    auto offer = [&](Target_Site* s) {
        if (s != nullptr && s->allegiance == side && !skip(s) && out.size() < 600)
            out.push_back(s);
    };
    for (int i = 0; i < airbase_qty; ++i)
        offer(Airbase[i]);
    for (int i = 0; i < port_qty; ++i)
        if (Port[i] != nullptr && Port[i]->edge == 0)
            offer(Port[i]);
    for (int i = 0; i < other_tgt_qty; ++i)
        if (Target[i] != nullptr && Target[i]->kind != SITE_POL)
            offer(Target[i]);
}

// With Global_Reserved_Sanctity 2 only status 1 counts as free; otherwise any nonzero status does.
bool free_status(const FULL_MOBILE_TYPE* u)
{
    return Global_Reserved_Sanctity == 2 ? u->status == 1 : u->status != 0;
}

// The first of the sites from which a land supply gets its trucks and the
// escort it offers, from the five sectors round it; else the first from
// which it gets its trucks; else the first site.
int first_supply_source(const std::vector<Target_Site*>& sites, int side)
{
    // The first site that gives trucks but no escort, kept as the fallback; -1 while none has been
    // seen.
    int trucks_only = -1;
    for (size_t k = 0; k < sites.size(); ++k) {
        const miss_zone z = units_zone(side, sites[k]->pos);
        if (!z.has_unit(17, TASK_SUPPLY, -1))
            continue;
        if (z.has_unit(17, TASK_ESCORT, -1))
            return static_cast<int>(k);
        if (trucks_only < 0)
            trucks_only = static_cast<int>(k);
    }
    // Index 0 comes back even when no site qualifies or the list is empty, so the caller calls
    // this only with at least one site.
    return trucks_only >= 0 ? trucks_only : 0;
}

}  // namespace

miss_zone units_zone(int side, THR_POS_TYPE start)
{
    // A box ten sectors wide and high around the start: start (50,60) gives left 45, right 55, top
    // 55 and bottom 65, with the centre on the start and the zone inactive.
    miss_zone zone;
    zone.allegiance = side;
    zone.active = 0;
    zone.left = start.x - 5;
    zone.right = start.x + 5;
    zone.top = start.y - 5;
    zone.bottom = start.y + 5;
    zone.center_x = start.x;
    zone.center_y = start.y;
    return zone;
}

int Get_grd_zone(int side, int mode, int kind, THR_POS_TYPE* pos)
{
    // With marker -1 the point-defence caption is never chosen.
    int marker = -1;
    return Get_grd_zone(side, mode, kind, pos, &marker);
}

int Get_grd_zone(int side, int mode, int kind, THR_POS_TYPE* pos, int* marker)
{
    // The mode/kind pair picks the offers. Mode 0 offers zones for every kind but supply, and
    // sites for supply; mode 1 offers zones for patrol and sites for move and supply. Any other
    // pair offers neither, so selection stays -1 and the call ends with -1.
    const bool zone_mode = (mode == 0 && kind != ZONE_KIND_SUPPLY) || (mode == 1 && kind == ZONE_KIND_PATROL);
    const bool site_mode = (mode == 0 && kind == ZONE_KIND_SUPPLY) || (mode == 1 && (kind == KIND_MOVE || kind == ZONE_KIND_SUPPLY));
    const bool campaign = Global_Mode == 1;

    const char* line1 = "";
    if (mode == 0)
        line1 = kind == ZONE_KIND_SUPPLY ? " Site of supply source? "
                : (kind == ZONE_KIND_PATROL && marker != nullptr && *marker == 8888) ? " Area for Point Defense? "
                                                                                : " Start from which area? ";
    else if (kind == ZONE_KIND_PATROL)
        line1 = "Desired patrol area?";
    else if (kind == KIND_MOVE)
        line1 = "Move to which area?";
    else if (kind == ZONE_KIND_SUPPLY)
        line1 = "Site to be resupplied?";
    const char* line2 = mode == 0 ? "Please select on map." : "Please select on the map.";
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    // The box width follows the first caption line in mode 0 and the second line otherwise, plus
    // 20 pixels of margin.
    const char* measured = mode == 0 ? line1 : "Please select on the map.";
    const int cap_w = fgf_width(measured, static_cast<int>(std::strlen(measured))) + 20;

    // The offers.
    std::vector<miss_zone> zones;
    std::vector<int> zone_cell;  // row * 40 + column of each zone
    bool offered[GRID][GRID] = {};
    if (zone_mode) {
        // Mode 1 matches cells by bloc; a side outside 0..ALLEG_SIDES-1 is compared against -100
        // instead of indexing super_alleg.
        const int bloc = side >= 0 && side < ALLEG_SIDES ? super_alleg[side] : -100;
        // Columns form the outer loop, so zone numbers run down each column before moving to the
        // next; the zone index returned is the position in this column-major order.
        for (int c = 0; c < GRID; ++c)
            for (int r = 0; r < GRID; ++r) {
                const bool mine = mode == 0 ? Alleg_Mtx[r][c] == side : Super_Alleg_Mtx[r][c] == bloc;
                if (!mine)
                    continue;
                offered[r][c] = true;
                miss_zone z;
                // Cell row 7, column 3 spans x 30..40 and y 70..80 with centre (35, 75); these y
                // values grow down the screen, unlike theatre y.
                z.left = 10 * c;
                z.right = 10 * c + 10;
                z.top = 10 * r;
                z.bottom = 10 * r + 10;
                z.center_x = 10 * c + 5;
                z.center_y = 10 * r + 5;
                z.allegiance = side;
                z.active = 0;
                zones.push_back(z);
                zone_cell.push_back(r * GRID + c);
            }
    }
    std::vector<Target_Site*> sites;
    if (site_mode) {
        if (mode == 1 && kind == ZONE_KIND_SUPPLY && campaign) {
            // A campaign resupply destination may be a site of any of the six sides allied with
            // this one, including its own since allied(a, a) is true, with each side's sites in
            // offer order.
            for (int j = 0; j < 6; ++j)
                if (allied(side, j))
                    side_sites(j, sites, [](Target_Site*) { return false; });
        } else if (mode == 1 && kind == KIND_MOVE) {
            // *pos must hold the start on entry: a site standing exactly there is left out of the
            // move offers.
            const THR_POS_TYPE at = *pos;
            side_sites(side, sites, [&](Target_Site* s) { return s->pos.x == at.x && s->pos.y == at.y; });
        } else {
            side_sites(side, sites, [](Target_Site*) { return false; });
        }
    }

    map_picker pk(ZONE_ORIGIN_X);
    // Nothing has been drawn yet, so a failed buffer returns -1 with the screen untouched.
    if (!pk.save_screen())
        return -1;
    auto first_layer = [&]() {
        if (!zone_mode)
            return;
        // Icons are drawn as targets, then ports, then airbases, so airbase icons land on top;
        // only the zone picker shows this layer.
        for (int i = 0; i < other_tgt_qty; ++i)
            if (Target[i] != nullptr && Target[i]->allegiance == side && Target[i]->kind != SITE_POL)
                Target[i]->Show(ZONE_ORIGIN_X, ICON_Y, 1);
        for (int i = 0; i < port_qty; ++i)
            if (Port[i] != nullptr && Port[i]->allegiance == side && Port[i]->edge == 0)
                Port[i]->Show(ZONE_ORIGIN_X, ICON_Y, 1);
        for (int i = 0; i < airbase_qty; ++i)
            if (Airbase[i] != nullptr && Airbase[i]->allegiance == side)
                Airbase[i]->Show(ZONE_ORIGIN_X, ICON_Y, 1);
        // In the start picker, each unassigned free ground unit of the side becomes a colour-15
        // dot at screen (x + 115, 384 - y).
        if (mode == 0) {
            fg_setcolor(15);
            for (int i = 0; i < Num_Mobiles; ++i) {
                const FULL_MOBILE_TYPE* u = Mobile[i];
                if (u != nullptr && u->medium == MEDIUM_GROUND && u->allegiance == side && u->mission == -1 &&
                    free_status(u))
                    fg_point(u->pilot.pos.x + ZONE_ORIGIN_X, 384 - u->pilot.pos.y);
            }
        }
    };
    pk.draw_frame("Add New Ground Mission", cap_w, 6 * h + 12, line1, line2, 39, 54, first_layer);

    int selection = -1;
    bool at_capacity = false;
    int px = 0, py = 0;  // the zone point, theatre sectors
    miss_zone mark;
    // Moves the mark to theatre point (x, y). The block saved under the old mark is restored
    // first, then the block under the new one is saved, the mark box is built in row coordinates
    // (400 - y) and *pos is set to the point. For row 7, centre_y 75 gives y 325, mark rows 70..80
    // and screen y 59, the middle of that cell's 54..64 outline.
    auto draw_mark = [&](int x, int y) {
        pk.restore_block();
        px = x;
        py = y;
        const int sx = x + ZONE_ORIGIN_X, sy = 384 - y;
        pk.save_block(sx, sy);
        mark.left = x - 5;
        mark.right = x + 5;
        mark.top = 400 - y - 5;
        mark.bottom = 400 - y + 5;
        mark.allegiance = side;
        mark.active = 1;
        mark.show(ZONE_ORIGIN_X, ICON_Y);
        pos->x = x;
        pos->y = y;
        pos->alt = 0;
        pos->x_off = 0;
        pos->y_off = 0;
        pos->extra = 0;
    };

    if (zone_mode) {
        fg_setcolor(0);
        // Neighbours off the grid count as not offered, so edge cells get a border on their outer
        // side.
        auto is_offered = [&](int r, int c) { return r >= 0 && r < GRID && c >= 0 && c < GRID && offered[r][c]; };
        // Each offered cell draws only the sides it does not share with another offered cell, so
        // the lines trace the outline of the offered area rather than every cell.
        for (int c = 0; c < GRID; ++c)
            for (int r = 0; r < GRID; ++r) {
                if (!offered[r][c])
                    continue;
                const int x0 = 115 + 10 * c, x1 = 125 + 10 * c, y0 = 10 * r - 16, y1 = 10 * r - 6;
                if (!is_offered(r, c - 1)) {
                    fg_move(x0, y1);
                    fg_draw(x0, y0);
                }
                if (!is_offered(r + 1, c)) {
                    fg_move(x1, y1);
                    fg_draw(x0, y1);
                }
                if (!is_offered(r, c + 1)) {
                    fg_move(x1, y0);
                    fg_draw(x1, y1);
                }
                if (!is_offered(r - 1, c)) {
                    fg_move(x0, y0);
                    fg_draw(x1, y0);
                }
            }
        if (!zones.empty()) {
            // The first zone in column-major order is preselected, with the mark at its centre.
            selection = 0;
            draw_mark(zones[0].center_x, 400 - zones[0].center_y);
        }
    } else {
        // Sites are drawn in three passes (others, then airfields, then ports), so port icons end
        // up on top.
        auto draw_group = [&](int which) {
            for (Target_Site* s : sites) {
                const int group = s->kind == SITE_PORT ? 2 : s->kind == SITE_AIRFIELD ? 1 : 0;
                if (group == which)
                    pk.draw_site(s);
            }
        };
        draw_group(0);
        draw_group(1);
        draw_group(2);
        if (!sites.empty()) {
            // A land supply's source is first offered where the side has a
            // free truck to send, so that the first choice can be built.
            selection = mode == 0 && kind == ZONE_KIND_SUPPLY && campaign ? first_supply_source(sites, side) : 0;
            pk.select_site(sites, selection, pos);
        }
    }
    pk.show_drawn();

    auto gr_name = [](int type) { return Gr_Type_shrt(type); };
    auto refresh_panel = [&]() {
        std::vector<map_picker::panel_line> lines;
        int fill_right = 190;
        if (zone_mode) {
            if (mode == 0 && campaign) {
                fill_right = 171;
                // Counts the side's unassigned ground units within five sectors of the mark point
                // either way, the same box units_zone builds; a click that moves px and py changes
                // the count.
                const auto t = map_picker::tally(
                    [&](const FULL_MOBILE_TYPE* u) {
                        return u->medium == MEDIUM_GROUND && u->allegiance == side && u->mission == -1 &&
                               u->pilot.pos.x >= px - 5 && u->pilot.pos.x <= px + 5 &&
                               u->pilot.pos.y >= py - 5 && u->pilot.pos.y <= py + 5;
                    },
                    gr_name);
                map_picker::tally_lines(lines, t, 117, 83, 180, true, 90);
                // "NO UNITS" stands at x 122.
                if (!lines.empty() && lines.back().text == "NO UNITS")
                    lines.back().x = 122;
            }
        } else if (selection >= 0 && selection < static_cast<int>(sites.size())) {
            const Target_Site* s = sites[static_cast<size_t>(selection)];
            const std::string type = "TYPE: " + upper_case(tgt_area_type(s->kind));
            const std::string occupation = "OCCUPATION: " + upper_case(Country_Name(s->allegiance));
            const std::string supply = "SUPPLY: " + std::to_string(s->supply);
            if (mode == 0) {
                lines.push_back({122, 94, campaign ? upper_case(s->name) : std::string(s->name)});
                if (campaign) {
                    lines.push_back({122, 104, site_status_text(s->status)});
                    lines.push_back({122, 114, supply});
                    lines.push_back({122, 124, type});
                    const THR_POS_TYPE at = s->pos;
                    // For a start site, only unassigned units standing exactly on the site's
                    // position are tallied.
                    const auto t = map_picker::tally(
                        [&](const FULL_MOBILE_TYPE* u) {
                            return u->medium == MEDIUM_GROUND && u->allegiance == side && u->mission == -1 &&
                                   u->pilot.pos.x == at.x && u->pilot.pos.y == at.y;
                        },
                        gr_name);
                    map_picker::tally_lines(lines, t, 122, 125, 220, true, 134);
                }
            } else if (campaign) {
                lines.push_back({122, 94, upper_case(s->name)});
                lines.push_back({122, 104, site_status_text(s->status)});
                lines.push_back({122, 114, supply});
                lines.push_back({122, 124, type});
                lines.push_back({122, 134, occupation});
                // at_capacity is worked out again at each refresh, so it describes the site shown
                // last. The check covers only the side's own sites and goes through the site
                // closest to it.
                at_capacity = false;
                if (s->allegiance == side) {
                    Target_Site* near = closest_site(s->pos);
                    if (near != nullptr && !safe_2_add_miss(near)) {
                        lines.push_back({122, 146, "AREA AT CAPACITY"});
                        at_capacity = true;
                    } else {
                        const THR_POS_TYPE at = s->pos;
                        // Unlike the start tally, this one counts the side's ground units at the
                        // site whatever their mission.
                        const auto t = map_picker::tally(
                            [&](const FULL_MOBILE_TYPE* u) {
                                return u->medium == MEDIUM_GROUND && u->allegiance == side &&
                                       u->pilot.pos.x == at.x && u->pilot.pos.y == at.y;
                            },
                            gr_name);
                        map_picker::tally_lines(lines, t, 122, 136, 216, true, 146);
                    }
                }
            } else {
                lines.push_back({122, 94, s->name});
                lines.push_back({122, 104, type});
                lines.push_back({122, 114, occupation});
                at_capacity = false;
            }
        }
        pk.draw_panel(115, fill_right, 89, 167, lines);
    };

    // Zone clicks are hit-tested in cell coordinates (x - 115, y + 16). A hit keeps the clicked
    // point, not the cell centre, as the pick and asks for a panel refresh; clicks outside every
    // offered cell are ignored.
    auto click = [&](int x, int y) {
        if (zone_mode) {
            for (size_t i = 0; i < zones.size(); ++i) {
                if (zones[i].hit(x - ZONE_ORIGIN_X, y - ICON_Y)) {
                    selection = static_cast<int>(i);
                    draw_mark(x - ZONE_ORIGIN_X, 384 - y);
                    pk.refresh = true;
                    return;
                }
            }
            return;
        }
        const int i = map_picker::site_under(sites, 0, false, x, y);
        if (i >= 0) {
            selection = i;
            pk.select_site(sites, i, pos);
        }
    };
    // OK is always allowed here; the capacity refusal is applied only after the loop returns.
    auto can_accept = [&]() { return true; };

    int result = pk.run(refresh_panel, click, can_accept);

    pk.restore_screen();
    map_picker::clear_marks(sites);
    // A patrol point at sea goes to the nearest site on land.
    if (mode == 1 && kind == ZONE_KIND_PATROL && map_picker::open_water(pos->x, pos->y)) {
        const Target_Site* best = nullptr;
        long best_d = 0;
        for (int i = 0; i < other_tgt_qty; ++i) {
            const Target_Site* s = Target[i];
            if (s == nullptr)
                continue;
            const long d = distance(*pos, s->pos);
            if (best == nullptr || d < best_d) {
                best = s;
                best_d = d;
            }
        }
        if (best != nullptr) {
            pos->x = best->pos.x;
            pos->y = best->pos.y;
        }
    }
    // OK on a site flagged at capacity becomes a cancel.
    if (at_capacity && result == 1)
        result = -1;
    set_help_context();
    wait_buttons_released(1);
    if (result != 1 || selection < 0)
        return -1;
    return selection;
}
