#include "planning/base_picker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/allocation.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/air_mission_build.h"
#include "planning/map_picker.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "windows/help_context.h"

namespace {

constexpr int ORIGIN_X = 116;
constexpr int MAX_BASE_CANDIDATES = 600;
constexpr int MAX_MARKERS = 50;
constexpr int CODE_AIRBASE = 18;
constexpr int CODE_SEA = 19;
constexpr int CODE_TANKER = 20;
constexpr int CODE_WATCHER = 21;
constexpr int CODE_PATROL = 22;
constexpr int CODE_SITE = 23;
constexpr int CODE_OWN_BASE = 24;
constexpr int CODE_CATEGORY = 25;
constexpr int CAT_MARITIME = 3;

int patrol_offset = 0;  // turns for every patrol pick of the program's run

const char* const category_labels[5] = {"AIR DEFENSE", "COMMUNICATIONS", "POLITICAL/INDUSTRIAL", "MARITIME",
                                        "SUPPLY"};

bool category_kind(int category, int kind)
{
    switch (category) {
    case 0: return kind == 0 || kind == 7 || kind == 15 || kind == 16;
    case 1: return kind == 0 || kind == 1 || kind == 3;
    case 2: return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 13;
    case 4:
        return kind == 3 || kind == 8 || kind == 9 || kind == 10 || kind == 11 || kind == 14 ||
               kind == 17;
    default: return false;
    }
}

// The unit purposes that fit a mission type and how many aircraft it needs
// (need -1: no type is fitting at all).
struct purpose_fit {
    int need;
    bool any;
    int a, b;
    bool fits(int purpose) const { return any || purpose == a || purpose == b; }
};

purpose_fit fit_for(int mis_type, bool for_range)
{
    switch (mis_type) {
    case 1: case 2: case 9: case 12: case 18: case 19: return {2, false, 6, 7};
    case 3: case 4: case 11: case 16: case 21: case 22: case 23: return {2, false, 5, 7};
    case 6: return {1, false, 2, 2};
    case 7: return {1, false, 3, 3};
    case 8: return {1, false, 1, 1};
    case 17: return {1, false, 4, 4};
    case 13: return {1, true, 0, 0};
    default: return for_range ? purpose_fit{0, true, 0, 0} : purpose_fit{-1, false, -1, -1};
    }
}

int purpose_of(FULL_MOBILE_TYPE* u)
{
    if (u->purpose == 0)
        u->purpose = unit_purpose(u->type);
    return u->purpose;
}

// In campaign mode the start pick first offers the first base that has as
// many free aircraft of a fitting purpose as the mission type needs (its
// others may all fly missions already), so that the first choice can be
// built; the first base when none has, and in the simulator's mode.
int first_with_free_aircraft(const std::vector<Target_Site*>& bases, int side, int mis_type)
{
    const purpose_fit fit = fit_for(mis_type, false);
    if (Global_Mode != 1 || fit.need < 0)
        return 0;
    for (size_t k = 0; k < bases.size(); ++k) {
        int n = 0;
        for (int u = 0; u < Num_Mobiles && n < fit.need; ++u) {
            FULL_MOBILE_TYPE* unit = Mobile[u];
            if (unit != nullptr && unit->medium == 0 && unit->owning_site == bases[k] && unit->allegiance == side &&
                unit->mission == -1 && unit->status != 0 && fit.fits(purpose_of(unit)))
                ++n;
        }
        if (n >= fit.need)
            return static_cast<int>(k);
    }
    return 0;
}

// The flights of a mission type that the builder takes aircraft for at
// airbase b, as the target picker tests them: every flight the mission has
// by default, in the order of their tasks, but a flight with no aircraft of
// its types there at all (refused whatever the target). counted tells
// whether there is one; least and type get the shortest figure of reach of
// them and its aircraft type.
std::vector<asked_flight> asked_flights(const base* b, int mis_type, bool* counted, long* least, int* type)
{
    std::vector<asked_flight> asked;
    *counted = false;
    for (const offered_flight& of : offered_flights(mis_type)) {
        if (of.state == 0)
            continue;
        const ac_reach_figure r = ac_reach(b, of.task, aircraft_wanted(of.task));
        if (!r.aircraft)
            continue;
        asked.push_back({of.task, aircraft_wanted(of.task)});
        if (!*counted || r.reach < *least) {
            *counted = true;
            *least = r.reach;
            *type = r.type;
        }
    }
    std::stable_sort(asked.begin(), asked.end(),
                     [](const asked_flight& x, const asked_flight& y) { return x.task < y.task; });
    return asked;
}

// Whether airbase b gives every flight of the mission type that it has
// aircraft for those aircraft at all: a target at the base itself is
// reached. Where it cannot, no target is out of range: the base's aircraft
// are too few.
bool aircraft_for_mission(const base* b, int mis_type, int side, long takeoff)
{
    bool counted = false;
    long least = -1;
    int type = -1;
    const std::vector<asked_flight> asked = asked_flights(b, mis_type, &counted, &least, &type);
    WPT_THR_POS_TYPE via;
    return !asked.empty() && mission_reach(b, b->pos, asked, side, takeoff, &via) != 0;
}

std::string site_name(const Target_Site* s)
{
    return upper_case(std::string(s->name, strnlen(s->name, sizeof s->name)).c_str());
}

// One candidate site with its own table index, so that the answer never
// depends on names.
struct candidate {
    Target_Site* site;
    int index;
};

const char* base_status_text(int status)
{
    if (status == 1)
        return "STATUS: UNDAMAGED";
    if (status == 2)
        return "STATUS: DAMAGED";
    return "STATUS: NONOPERATIONAL";
}

}  // namespace

void reset_patrol_offset()
{
    patrol_offset = 0;
}

int Get_base(int side, int for_target, int code, THR_POS_TYPE* pos, int* category, bool check_range,
             mobiletypes* aircraft, WPT_THR_POS_TYPE* via)
{
    const bool target = for_target != 0;
    const bool categories = target && category != nullptr && *category >= 0 &&
                            (code == CODE_AIRBASE || code == CODE_CATEGORY);
    Help::curr_context = target ? 30 : 29;
    if (categories)
        *category = 0;

    plane_mission* m = Qty_Pl_Ms >= 0 && Qty_Pl_Ms < MAX_MISS_TABLE ? plane_miss[Qty_Pl_Ms] : nullptr;
    const int mis_type = m != nullptr ? m->mis_type : 0;

    map_picker pk(ORIGIN_X);
    std::vector<candidate> cands;
    std::vector<Target_Site*> sites;
    std::vector<area_marker> markers;
    int chosen = -1;  // candidate index, or marker index
    int chosen_number = -1;

    // ---- Range preparation of a target pick ----
    base* start = nullptr;
    if (target && m != nullptr)
        for (int i = 0; i < airbase_qty && start == nullptr; ++i)
            if (Airbase[i] != nullptr && Airbase[i]->site_id == m->start_site)
                start = Airbase[i];
    THR_POS_TYPE start_pos = start != nullptr ? start->pos : (pos != nullptr ? *pos : THR_POS_TYPE{});
    int best_range = 0;
    std::vector<asked_flight> asked;
    if (target && check_range) {
        const purpose_fit fit = fit_for(mis_type, true);
        int numbers[NUM_AC_TYPES] = {};
        if (Global_Mode == 1) {
            for (int i = 0; i < Num_Mobiles; ++i) {
                FULL_MOBILE_TYPE* u = Mobile[i];
                if (u == nullptr || u->medium != 0 || u->allegiance != side)
                    continue;
                if (u->owning_site == nullptr)
                    u->set_owning_site();
                if (start != nullptr && u->owning_site == start && valid_ac_type(u->type))
                    ++numbers[u->type];
            }
        } else {
            const bool east = side == 1 || side == 4;
            for (int t = east ? 20 : 0; t <= (east ? 35 : 19); ++t)
                numbers[t] = 6;
        }
        int best_type = -1;
        for (int t = 0; t < NUM_AC_TYPES; ++t) {
            if (!fit.fits(unit_purpose(t)) || numbers[t] < fit.need)
                continue;
            if (AC[t].range_max > best_range) {
                best_range = AC[t].range_max;
                best_type = t;
            }
        }
        // The builder takes the aircraft of every flight the mission has by
        // default from the start base, one flight after another in the
        // order of their tasks, each from what the flights before it left
        // (a flight with no aircraft there at all is refused whatever the
        // target, and is not asked about here). Every target offered, and
        // the one chosen first, is tested so: one the mission can be built
        // on. The shortest figure of reach names the aircraft shown.
        bool counted = false;
        long least = -1;
        int reach_type = -1;
        if (start != nullptr)
            asked = asked_flights(start, mis_type, &counted, &least, &reach_type);
        if (counted) {
            best_range = least > 0 ? static_cast<int>(least) : 0;
            best_type = least > 0 ? reach_type : -1;
        }
        if (best_type >= 0 && aircraft != nullptr)
            *aircraft = best_type;
    }
    // The builder's own test of reach, from the earliest take-off the
    // wizard offers: out and back, or out and back to the tanker its search
    // would choose, for each of the mission's flights in turn.
    const long earliest = static_cast<long>(world_status_conf[1]) * 3600;
    auto reach_via = [&](THR_POS_TYPE to, WPT_THR_POS_TYPE* found) {
        WPT_THR_POS_TYPE scratch;
        if (!check_range)
            return true;
        if (!asked.empty())
            return mission_reach(start, to, asked, side, earliest, found ? found : &scratch) != 0;
        return air_reach(start_pos, to, best_range, side, earliest, found ? found : &scratch) != 0;
    };
    auto reach = [&](THR_POS_TYPE to) { return reach_via(to, nullptr); };

    // ---- Candidates ----
    auto list_sites = [&](int cat) {
        cands.clear();
        auto offer = [&](Target_Site* s, int idx) {
            if (static_cast<int>(cands.size()) < MAX_BASE_CANDIDATES)
                cands.push_back({s, idx});
        };
        if (!target) {
            const purpose_fit fit = fit_for(mis_type, false);
            for (int i = 0; i < airbase_qty; ++i) {
                base* b = Airbase[i];
                if (b == nullptr || b->allegiance != side || !safe_2_add_miss(b))
                    continue;
                if (Global_Mode == 1) {
                    if (fit.need < 0)
                        continue;
                    int n = 0;
                    int type = -1;
                    for (int u = 0; u < Num_Mobiles && n < fit.need; ++u) {
                        FULL_MOBILE_TYPE* unit = Mobile[u];
                        if (unit == nullptr || unit->medium != 0 || unit->owning_site != b ||
                            unit->allegiance != side || !fit.fits(purpose_of(unit)))
                            continue;
                        ++n;
                        type = unit->type;
                    }
                    if (n < fit.need)
                        continue;
                    if (aircraft != nullptr)
                        *aircraft = type;
                }
                offer(b, i);
            }
            return;
        }
        switch (code) {
        case CODE_AIRBASE:
        case CODE_OWN_BASE:
            for (int i = 0; i < airbase_qty; ++i) {
                base* b = Airbase[i];
                if (b == nullptr)
                    continue;
                const bool own = b->allegiance == side;
                if (code == CODE_AIRBASE ? own : (!own || b == start))
                    continue;
                if (reach(b->pos))
                    offer(b, i);
            }
            break;
        case CODE_SITE:
        case CODE_CATEGORY:
            if (code == CODE_CATEGORY && cat == CAT_MARITIME) {
                for (int i = 0; i < port_qty; ++i) {
                    base* p = Port[i];
                    if (p != nullptr && p->allegiance != side && p->edge == 0 && reach(p->pos))
                        offer(p, i);
                }
                break;
            }
            for (int i = 0; i < other_tgt_qty; ++i) {
                Target_Site* s = Target[i];
                if (s == nullptr || s->allegiance == side)
                    continue;
                const bool kind_ok = code == CODE_SITE ? (s->kind == 0 || s->kind == 7 || s->kind == 11 ||
                                                          s->kind == 15 || s->kind == 16)
                                                       : category_kind(cat, s->kind);
                if (kind_ok && reach(s->pos))
                    offer(s, i);
            }
            break;
        default: break;
        }
    };

    auto list_markers = [&]() {
        auto add_marker = [&](const mission* ms, FULL_WYPT_TYPE* const* w, int count, bool test_reach) {
            int x = 0, y = 0;
            if (!typical_point(w, count, &x, &y))
                return;
            if (static_cast<int>(markers.size()) >= MAX_MARKERS)
                return;  // the marker list holds 50
            area_marker mk;
            mk.zone.setcenter(x + ORIGIN_X, 384 - y);
            mk.zone.allegiance = ms->allegiance;
            mk.number = ms->number;
            if (test_reach) {
                THR_POS_TYPE p;
                p.x = mk.zone.center_x - ORIGIN_X;
                p.y = 384 - mk.zone.center_y;
                if (!reach(p))
                    return;
            }
            markers.push_back(mk);
        };
        if (code == CODE_TANKER || code == CODE_WATCHER) {
            for (int i = 0; i < Qty_Pl_Ms; ++i) {
                plane_mission* pm = plane_miss[i];
                if (pm == nullptr || pm == m || pm->allegiance == side || pm->flights[0] == nullptr)
                    continue;
                const bool wanted = code == CODE_TANKER ? pm->mis_type == 8
                                                        : (pm->mis_type == 6 || pm->mis_type == 7);
                if (wanted)
                    add_marker(pm, pm->flights[0]->wpts, pm->flights[0]->wpt_count, true);
            }
        } else if (code == CODE_SEA) {
            bool supply = false;
            for (int i = 0; i < Qty_Sh_Ms && !supply; ++i)
                supply = ship_miss[i] != nullptr && ship_miss[i]->allegiance != side &&
                         ship_miss[i]->mis_type == 5;
            for (int i = 0; i < Qty_Sh_Ms; ++i) {
                ship_mission* sm = ship_miss[i];
                if (sm == nullptr || sm->allegiance == side || sm->groups[0] == nullptr)
                    continue;
                if (supply && sm->mis_type != 5)
                    continue;
                add_marker(sm, sm->groups[0]->wpts, sm->groups[0]->wpt_count, false);
            }
        }
    };

    const bool marker_mode = target && (code == CODE_SEA || code == CODE_TANKER || code == CODE_WATCHER);
    const bool patrol_mode = target && code == CODE_PATROL;
    if (marker_mode)
        list_markers();
    else if (!patrol_mode)
        list_sites(categories ? 0 : -1);
    auto sync_sites = [&]() {
        sites.clear();
        for (const candidate& c : cands)
            sites.push_back(c.site);
    };
    sync_sites();

    // ---- Refusals: nothing to pick ----
    if (!target && cands.empty()) {
        // With no airbase to start from there is nothing to choose; say so
        // rather than open an empty map.
        beep();
        const char* lines[] = {"Cannot Add Mission!", "No airbase of this side can start",
                               "this mission."};
        OK_Box(lines, 3, 1);
        return -1;
    }
    if (target && check_range && !patrol_mode && (marker_mode ? markers.empty() : cands.empty()) &&
        start != nullptr && !aircraft_for_mission(start, mis_type, side, earliest)) {
        // Nothing is in reach because the start base's free aircraft cannot
        // make up the mission's flights: say so, and where the side has them.
        std::string where = "No base of this side has them now.";
        for (int i = 0; i < airbase_qty; ++i) {
            base* b = Airbase[i];
            if (b != nullptr && b != start && b->allegiance == side && safe_2_add_miss(b) &&
                aircraft_for_mission(b, mis_type, side, earliest)) {
                where = "Start it from " + site_name(b) + " instead.";
                break;
            }
        }
        const std::string first = site_name(start) + " has too few free aircraft";
        beep();
        const char* lines[] = {"Cannot Add Mission!", first.c_str(), "for the flights of this mission.", where.c_str()};
        OK_Box(lines, 4, 1);
        return -1;
    }
    if (target && !patrol_mode && (marker_mode ? markers.empty() : cands.empty())) {
        const char* second = "All Targets are out of range";
        if (code == CODE_AIRBASE || code == CODE_OWN_BASE)
            second = "All Airbases are out of range";
        else if (code == CODE_CATEGORY)
            second = "All Targets out of range";
        beep();
        const char* lines[] = {"No Legs Long Enough!", second};
        OK_Box(lines, 2, 1);
        return -1;
    }

    // ---- Opening ----
    fgf_select(regsys);
    const int h = fgf_height("H", 1);
    const char* line1 = "Start mission from which airbase?";
    if (target) {
        switch (code) {
        case CODE_AIRBASE:
        case CODE_CATEGORY: line1 = categories ? "Target Site Type:" : "Attack which site?"; break;
        case CODE_SEA:
        case CODE_TANKER:
        case CODE_WATCHER: line1 = "Attack which area?"; break;
        case CODE_PATROL: line1 = "Desired patrol area?"; break;
        case CODE_OWN_BASE: line1 = "Destination site?"; break;
        default: line1 = "Attack which site?"; break;
        }
    }
    const char* line2 = categories ? "Select target on map." : "Please select on the map.";
    const char* measured = target ? "Please select on the map." : line1;
    const int cap_w = fgf_width(measured, static_cast<int>(std::strlen(measured))) + 20;
    const int cap_h = 6 * h + 12 + (categories ? 58 : 0);

    if (!pk.save_screen())
        return -1;
    pk.draw_frame("Add New Mission", cap_w, cap_h, line1, line2, categories ? 35 : 39,
                  categories ? 114 : 54);

    std::vector<Gradio> cat_buttons(categories ? 5 : 0);
    if (categories) {
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        fgf_select(regsys);
        for (int i = 0; i < 5; ++i) {
            cat_buttons[i].init(134, 55 + h * i, category_labels[i]);
            if (i == 0)
                cat_buttons[i].set_check();
            cat_buttons[i].show();
        }
        fg_setclip(pk.map_left, pk.map_right, pk.map_top, pk.map_bottom);
    }

    if (start != nullptr) {
        start->pick_mark = 0;
        pk.draw_site(start);
    }
    for (Target_Site* s : sites)
        pk.draw_site(s);
    for (area_marker& mk : markers) {
        mk.zone.active = 0;
        mk.zone.show();
    }

    // ---- Initial choice ----
    int patrol_x = 0, patrol_y = 0;
    auto place_patrol = [&](int x, int y) {
        pk.restore_block();
        patrol_x = x;
        patrol_y = y;
        pos->x = pk.sector_x(x);
        pos->y = pk.sector_y(y);
        pk.save_block(x, y);
        pk.draw_box_marker(x, y);
    };
    auto activate_marker = [&](int i) {
        pk.activate_marker(markers, static_cast<size_t>(i), ORIGIN_X, pos);
        chosen = i;
        chosen_number = markers[static_cast<size_t>(i)].number;
    };

    if (patrol_mode) {
        // The start point turns round the start base from one patrol pick to
        // the next, and is kept inside the map area.
        int x = pk.screen_x(start_pos.x);
        int y = pk.screen_y(start_pos.y);
        const int dir = patrol_offset;
        patrol_offset = (patrol_offset + 1) % 4;
        if (dir == 0)
            x += 8;
        else if (dir == 1)
            y += 8;
        else if (dir == 2)
            x -= 8;
        else
            y -= 8;
        x = std::max(pk.map_left, std::min(pk.map_right, x));
        y = std::max(pk.map_top, std::min(pk.map_bottom, y));
        fg_mousemov(x, y);
        place_patrol(x, y);
        chosen = 0;
    } else if (marker_mode) {
        activate_marker(0);
    } else if (!sites.empty()) {
        chosen = target ? 0 : first_with_free_aircraft(sites, side, mis_type);
        pk.select_site(sites, chosen, pos);
    }
    pk.show_drawn();

    // ---- The panel ----
    const int panel_top = categories ? 129 : 89;
    auto refresh_panel = [&]() {
        std::vector<map_picker::panel_line> lines;
        const bool site_panel = !target || code == CODE_AIRBASE || code == CODE_OWN_BASE ||
                                code == CODE_SITE || code == CODE_CATEGORY;
        if (site_panel && chosen >= 0 && chosen < static_cast<int>(sites.size())) {
            Target_Site* s = sites[chosen];
            const bool typed = target && (code == CODE_SITE || code == CODE_CATEGORY);
            int y = code == CODE_CATEGORY && target ? 149 : 94;
            lines.push_back({123, y, upper_case(s->name)});
            y += 10;
            lines.push_back({123, y, "OCCUPATION: " + upper_case(Country_Name(s->allegiance))});
            y += 10;
            if (typed) {
                lines.push_back({123, y, "TYPE: " + upper_case(tgt_area_type(s->kind))});
                y += 10;
            }
            if (Global_Mode == 1) {
                lines.push_back({123, y, base_status_text(s->status)});
                y += 10;
                lines.push_back({123, y, site_supply_text(s->supply)});
            }
            if (!target && Global_Mode == 1) {
                const THR_POS_TYPE at = s->pos;
                auto t = map_picker::tally(
                    [&](const FULL_MOBILE_TYPE* u) {
                        return u->medium == 0 && u->allegiance == side && u->pilot.pos.x == at.x &&
                               u->pilot.pos.y == at.y && u->mission == -1;
                    },
                    [](int type) { return Abbr_AC_Type(type); });
                int row = 0;
                for (const auto& [count, name] : t) {
                    if (row >= 20)
                        break;
                    const int x = row < 10 ? 123 : 175;
                    const int yy = 133 + 8 * (row % 10);
                    lines.push_back({x, yy, std::to_string(count) + " " + name + (count > 1 ? "s" : "")});
                    ++row;
                }
                if (row == 0)
                    lines.push_back({123, 133, "NO UNITS"});
            }
        }
        pk.draw_panel(116, 226, panel_top, 215, lines);
    };

    // ---- Clicks ----
    auto click = [&](int x, int y) {
        if (categories) {
            for (int i = 0; i < 5; ++i) {
                if (i == *category || !cat_buttons[i].hit())
                    continue;
                fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
                for (int j = 0; j < 5; ++j)
                    if (j != i)
                        cat_buttons[j].uncheck();
                cat_buttons[i].check();
                *category = i;
                set_mouse(0);
                for (Target_Site* s : sites)
                    if (s->pick_mark) {
                        s->pick_mark = 0;
                        pk.draw_site(s);
                    }
                // The map again with the start base and the new category's
                // candidates; the list position stays when it still exists.
                // The picture would cover the caption, so it is drawn on the
                // hidden page and only the map area outside the caption is
                // copied to the visible page.
                const int visual = fg_getvpage(), hidden = 1 - visual;
                fg_copypage(visual, hidden);
                fg_setpage(hidden);
                fg_setclip(pk.map_left, pk.map_right, pk.map_top, pk.map_bottom);
                fg_move(pk.origin_x, pk.map_top);
                showpcx("POLIMAP5.PCX", 3);
                if (start != nullptr)
                    pk.draw_site(start);
                list_sites(i);
                sync_sites();
                for (Target_Site* s : sites)
                    pk.draw_site(s);
                if (sites.empty()) {
                    chosen = -1;
                } else {
                    if (chosen < 0 || chosen >= static_cast<int>(sites.size()))
                        chosen = 0;
                    pk.select_site(sites, chosen, pos);
                }
                fg_setpage(visual);
                const int cr = pk.cap_right(), cb = pk.cap_bottom();
                fg_transfer(cr + 1, pk.map_right, pk.map_top, pk.map_bottom, cr + 1, pk.map_bottom, hidden,
                            visual);
                fg_transfer(pk.map_left, cr, cb + 1, pk.map_bottom, pk.map_left, pk.map_bottom, hidden, visual);
                pk.refresh = true;
                return;
            }
        }
        if (marker_mode) {
            for (int i = static_cast<int>(markers.size()) - 1; i >= 0; --i) {
                if (markers[i].zone.hit(x, y)) {
                    activate_marker(i);
                    return;
                }
            }
            return;
        }
        if (patrol_mode) {
            // Only points of the map area outside the caption move the patrol
            // point, so that it stays inside the theatre.
            if (pk.in_map(x, y) && !pk.over_caption(x, y))
                place_patrol(x, y);
            return;
        }
        const bool step = target && (code == CODE_AIRBASE || code == CODE_SITE || code == CODE_OWN_BASE ||
                                     code == CODE_CATEGORY);
        const int i = map_picker::site_under(sites, step ? chosen + 1 : 0, step, x, y);
        if (i >= 0) {
            chosen = i;
            pk.select_site(sites, i, pos);
        }
    };
    auto can_accept = [&]() { return patrol_mode || chosen >= 0; };

    const int result = pk.run(refresh_panel, click, can_accept);

    // ---- Closing ----
    pk.restore_screen();
    map_picker::clear_marks(sites);
    if (start != nullptr)
        start->pick_mark = 0;
    if (result != 1)
        return -1;

    int answer = -1;
    if (patrol_mode) {
        answer = 1;
    } else if (marker_mode) {
        answer = chosen_number;
    } else {
        const candidate& c = cands[chosen];
        answer = c.index;
        if (target && check_range && via != nullptr)
            reach_via(c.site->pos, via);
    }
    set_help_context();
    wait_buttons_released(1);
    return answer;
}
