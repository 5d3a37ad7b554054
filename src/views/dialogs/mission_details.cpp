// The "Mission Details" dialog: the selected sea or ground mission shown one
// group at a time, with its task, unit type and quantity (units taken from
// the pool or given back in campaign mode), its waypoints (select, add,
// delete, action) and, in simulator-mission mode, its start waypoint. Every
// change goes straight into the plan; OK and Enter close it.
#include "views/dialogs/mission_details.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/group_missions.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/dropbox.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/widget.h"
#include "windows/help_context.h"

namespace {

constexpr int W = 313;
constexpr int H = 126;
constexpr int FIRST_SHIP = 36;
constexpr int FIRST_GROUND = 49;

struct details {
    bool ground;
    bool sim;
    mission* m;
    int* sel_group;
    int* sel_wpt;
    int x = 30, y = 0;
    int changed = 0;

    group* grp() const
    {
        group* const* groups = groups_of(m);
        const int g = std::clamp(*sel_group, 0, std::max(0, m->count - 1));
        return groups != nullptr ? groups[g] : nullptr;
    }
    const base* start_port() const
    {
        for (int i = 0; i < port_qty; ++i)
            if (Port[i] != nullptr && Port[i]->site_id == m->start_site)
                return Port[i];
        return nullptr;
    }
    // The group's area: ground units within 3 sectors of its first waypoint,
    // ships at home at the mission's start site (reserves: at the start port).
    bool in_area(const FULL_MOBILE_TYPE* u, const group* g, bool reserve) const
    {
        if (ground) {
            if (g->wpt_count == 0 || g->wpts[0] == nullptr)
                return false;
            return std::abs(u->pilot.pos.x - g->wpts[0]->x) <= 3 && std::abs(u->pilot.pos.y - g->wpts[0]->y) <= 3;
        }
        if (!reserve)
            return homed_at(*u, m->start_site);
        const base* p = start_port();
        return p != nullptr && u->pilot.pos.x == p->pos.x && u->pilot.pos.y == p->pos.y;
    }
    bool same_side(const FULL_MOBILE_TYPE* u) const
    {
        return u != nullptr && u->medium == (ground ? MEDIUM_GROUND : MEDIUM_SEA) && u->allegiance == m->allegiance;
    }
};

void take_unit(FULL_MOBILE_TYPE* u, mission* m, group* g, int slot)
{
    u->mission = m->number;
    adjust_zone_array(u, 1);
    u->index = static_cast<int8_t>(g->index);
    u->seat = static_cast<int8_t>(slot);
    if (slot >= 0 && slot < MAX_GROUP_UNITS)
        g->units[slot] = u;
    u->group = g;
}

void release_unit(FULL_MOBILE_TYPE* u, group* g)
{
    adjust_zone_array(u, -1);
    for (FULL_MOBILE_TYPE*& e : g->units)
        if (e == u)
            e = nullptr;
    u->clear_assignment();
}

bool belongs(const FULL_MOBILE_TYPE* u, const mission* m, const group* g)
{
    return u->mission == m->number && u->index == g->index;
}

// Takes up to n free units of the type in the group's area, active ones
// first, then reserves while they may be used; slots from `slot` on. With
// take false the units are only counted.
int take_units(const details& d, group* g, int type, int n, int slot, bool take = true)
{
    int taken = 0;
    for (int pass = 0; pass < 2 && taken < n; ++pass) {
        if (pass == 1 && Global_Reserved_Sanctity == 2)
            break;
        for (int i = 0; i < Num_Mobiles && taken < n; ++i) {
            FULL_MOBILE_TYPE* u = Mobile[i];
            if (!d.same_side(u) || u->mission != -1 || u->type != type)
                continue;
            if (u->status != (pass == 0 ? UNIT_OK : UNIT_RESERVED) || !d.in_area(u, g, pass == 1))
                continue;
            if (take)
                take_unit(u, d.m, g, slot + taken);
            ++taken;
        }
    }
    return taken;
}

void trouble(const char* text)
{
    corner_write(text);
    beep();
}

// A new unit type for the group. The new units are counted first: when
// fewer than the group's count can be had, nothing changes and the result
// is false. Otherwise every unit the group holds goes back, whatever its
// type or status (a reserve stays a reserve), and as many of the new type
// take the slots from 0.
bool exchange_units(const details& d, group* g, int new_type)
{
    const int n = g->count;
    if (take_units(d, g, new_type, n, 0, false) < n) {
        trouble("Trouble reassigning!");
        return false;
    }
    int released = 0;
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (d.same_side(u) && belongs(u, d.m, g)) {
            release_unit(u, g);
            ++released;
        }
    }
    if (released > n)
        trouble("Trouble returning!");
    for (FULL_MOBILE_TYPE*& e : g->units)
        e = nullptr;
    take_units(d, g, new_type, n, 0);
    if (released < n)
        trouble("Trouble reassigning!");
    return true;
}

// One more unit takes the next slot; one fewer gives back the unit of the
// last slot and clears that entry, so the unit table stays dense.
void change_quantity(const details& d, group* g, int old_qty, int new_qty)
{
    int done = 0;
    if (new_qty > old_qty) {
        done = take_units(d, g, g->unit_type, new_qty - old_qty, old_qty);
    } else {
        for (int slot = old_qty - 1; slot >= new_qty; --slot) {
            FULL_MOBILE_TYPE* u = slot < MAX_GROUP_UNITS ? g->units[slot] : nullptr;
            if (u == nullptr) {
                for (int i = 0; i < Num_Mobiles && u == nullptr; ++i)
                    if (d.same_side(Mobile[i]) && belongs(Mobile[i], d.m, g) && Mobile[i]->seat == slot)
                        u = Mobile[i];
            }
            if (u != nullptr) {
                release_unit(u, g);
                ++done;
            }
        }
    }
    if (done != std::abs(new_qty - old_qty))
        trouble("Trouble reassigning!");
}

// The waypoint that "Add Wypt" puts after waypoint c: between c and c + 1,
// or 3 sectors north-east of a lone first waypoint; its place inside the
// theatre. Its time is half-way from c's to c + 1's, rounded down, whichever
// of the two is the later, so it always lies between them. A route begun
// before the clock's day keeps its negative hours: the new time lies between
// its neighbours' there too, and is stored as every time before the day is.
bool add_waypoint(const details& d, group* g)
{
    const int n = g->wpt_count;
    int c = *d.sel_wpt;
    if (c == n - 1 && n > 2)
        c = n - 2;
    if (n >= MAX_WPTS || (d.ground && d.sim && n >= 2) || n < 1) {
        beep();
        return false;
    }
    FULL_WYPT_TYPE w;
    if (n == 1) {
        const FULL_WYPT_TYPE& a = *g->wpts[0];
        w = a;
        w.index = 1;
        w.x = std::min(a.x + 3, 399);
        w.y = std::min(a.y + 3, 399);
        w.alt = 0;
        const WPT_TIME_TYPE t = wpt_time(wpt_digital(&a) + 1309);
        w.hour = t.hour;
        w.minute = t.minute;
        w.second = t.second;
    } else if (c < n - 1) {
        const FULL_WYPT_TYPE& a = *g->wpts[c];
        const FULL_WYPT_TYPE& b = *g->wpts[c + 1];
        auto mid = [](int p, int q) { return std::min(p, q) + std::abs(p - q) / 2; };
        w.index = b.index;
        w.x = std::clamp(mid(a.x, b.x), 0, 399);
        w.y = std::clamp(mid(a.y, b.y), 0, 399);
        w.alt = mid(a.alt, b.alt);
        w.x_off = mid(a.x_off, b.x_off);
        w.y_off = mid(a.y_off, b.y_off);
        const long ta = wpt_digital(&a);
        const long tb = wpt_digital(&b);
        const long diff = tb - ta;
        const long half = diff >= 0 ? diff / 2 : -((-diff + 1) / 2);   // rounded down
        const WPT_TIME_TYPE t = wpt_time(ta + half);
        w.hour = t.hour;
        w.minute = t.minute;
        w.second = t.second;
        w.index = c + 1;
    } else {
        beep();
        return false;
    }
    w.action = ACT_NONE;
    w.reserved1 = 0;
    w.reserved2 = 0;
    if (!g->Add_waypoint(w))
        return false;
    if (n > 1)
        *d.sel_wpt = c + 1;
    return true;
}

}  // namespace

int miss_dtl_dlg(int window)
{
    details d;
    d.ground = window == 5;
    d.sim = Global_Mode == 2;
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
    UnseenDrawing unseen;
    Help::curr_context = d.ground ? 10 : 19;
    const int sub = d.ground ? GGM_Subscript : GSM_Subscript;
    mission* m = nullptr;
    if (sub >= 0 && sub < MAX_MISS_TABLE)
        m = d.ground ? static_cast<mission*>(ground_miss[sub]) : static_cast<mission*>(ship_miss[sub]);
    if (m == nullptr || m->count <= 0) {
        beep();
        unseen.show();
        set_help_context();
        return 0;
    }
    d.m = m;
    d.sel_group = d.ground ? &Global_Grd_Group : &Global_Sea_Group;
    d.sel_wpt = d.ground ? &Global_Grd_Wypt : &Global_Sea_Wypt;
    *d.sel_group = std::clamp(*d.sel_group, 0, m->count - 1);
    d.y = fg_getmaxy() / 2 - 63;

    SavedArea saved;
    if (!saved.save(d.x, d.y, W, H)) {
        std::printf("Not enuf mem for tempbuff.\n");
        std::fflush(stdout);
        unseen.show();
        set_help_context();
        return 0;
    }

    fgf_select(regsys);
    Bevel frame;
    Panel wpt_panel;
    CountBox grp_box, qty_box, strt_box, wpt_box;
    Dropbox task_box, unit_box, act_box;
    Button add_btn, del_btn, ok_btn, help_btn;
    const char* qty_label = d.sim ? "Qty:" : "Unit Qty:";
    const int qty_x = d.sim ? 38 : 58;
    auto make = [&]() {
        const int X = d.x, Y = d.y;
        frame.init(X, Y, W, H, 1, d.ground ? "Ground Mission Details" : "Sea Mission Details");
        wpt_panel.init(X + 162, Y + 31, 140, 85, 0, 1, 151);
        grp_box.init(1, X + 256, Y + 16, 249, "Group:", static_cast<unsigned long>(m->count), CB_SIGNED);
        task_box.init(X + 41, Y + 47, 249, "Task:", 13, gr_ac);
        if (d.ground)
            unit_box.init(X + 38, Y + 62, 249, "Unit:", 23, grtype);
        else
            unit_box.init(X + 38, Y + 62, 249, "Unit:", 13, shtype);
        qty_box.init(0, X + qty_x, Y + 77, 249, qty_label, 10, CB_SIGNED, 1);
        strt_box.init(1, X + 121, Y + 77, 249, "Strt Wpt:", MAX_WPTS, CB_SIGNED_BIG, 0);
        wpt_box.init(1, X + 218, Y + 47, 151, "Waypoint:", MAX_WPTS, CB_SIGNED_BIG, 0);
        act_box.init(X + 205, Y + 77, 151, "Action:", 16, wayact);
        add_btn.init(X + 170, Y + 98, "Add Wypt", 0);
        del_btn.init(X + 235, Y + 98, "Del Wypt", 0);
        ok_btn.init(X + 40, Y + 98, " OK ", 0);
        help_btn.init(X + 79, Y + 98, " Help ", 0);
        add_btn.set_backcolor(151);
        del_btn.set_backcolor(151);
    };
    make();
    flushkey();

    bool redraw = true, refresh = true, text = true, done = false;
    // A group's task or unit type that its lists do not offer now (a task
    // its mission type does not list, a type no longer at hand) is still
    // shown in its field: the field tells what the group has.
    auto show_own_values = [&]() {
        const group* g = d.grp();
        if (g == nullptr)
            return;
        if (!task_box.offers(g->task))
            task_box.show_item(g->task);
        const int unit_item = g->unit_type - (d.ground ? FIRST_GROUND : FIRST_SHIP);
        if (!unit_box.offers(unit_item))
            unit_box.show_item(unit_item);
    };
    auto draw_all = [&]() {
        set_mouse(0);
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        frame.show();
        wpt_panel.show();
        fgf_select(regsys);
        // Texts hang from their y (their top row there), as the waypoint
        // time's cleared rectangle (63 to 74 for a time at 64) shows.
        fgf_justify(-1, 1);
        const int X = d.x, Y = d.y;
        printflat(X + 12, Y + 17, "Mission:");
        printflat(X + 98, Y + 17, "Type:");
        printflat(X + 70, Y + 34, "Group");
        printflat(X + 210, Y + 34, "Waypoint");
        printflat(X + 168, Y + 63, "Time:");
        grp_box.show();
        task_box.show();
        unit_box.show();
        qty_box.show();
        if (d.sim)
            strt_box.show();
        wpt_box.show();
        act_box.show();
        add_btn.show();
        del_btn.show();
        ok_btn.show();
        help_btn.show();
        show_own_values();
    };
    auto do_refresh = [&]() {
        group* g = d.grp();
        if (g == nullptr)
            return;
        // A waypoint index beyond this group's count is held at its last.
        *d.sel_wpt = std::clamp(*d.sel_wpt, 0, std::max(0, g->wpt_count - 1));
        grp_box.update(*d.sel_group, m->count);

        int at_hand[NUM_UNIT_TYPES] = {};
        at_hand[std::clamp(g->unit_type, 0, NUM_UNIT_TYPES - 1)] = g->count;
        if (Global_Mode == 1) {
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < Num_Mobiles; ++i) {
                    const FULL_MOBILE_TYPE* u = Mobile[i];
                    if (!d.same_side(u) || u->mission != -1 || u->type < 0 || u->type >= NUM_UNIT_TYPES)
                        continue;
                    const bool reserve = u->status == UNIT_RESERVED && Global_Reserved_Sanctity != 2;
                    if (d.ground && pass == 0 && (u->status == UNIT_OK || reserve) && d.in_area(u, g, false))
                        ++at_hand[u->type];
                    if (!d.ground && pass == 0 && u->status == UNIT_OK && d.in_area(u, g, false))
                        ++at_hand[u->type];
                    if (!d.ground && pass == 1 && reserve && d.in_area(u, g, true))
                        ++at_hand[u->type];
                }
            }
        } else {
            at_hand[std::clamp(g->unit_type, 0, NUM_UNIT_TYPES - 1)] = 9;
        }
        const int own = at_hand[std::clamp(g->unit_type, 0, NUM_UNIT_TYPES - 1)];
        qty_box.update(g->count, std::min(own, 9) + 1);
        const int wlimit = d.ground && d.sim ? 2 : MAX_WPTS;
        add_btn.set_able(g->wpt_count < wlimit);
        del_btn.set_able(*d.sel_wpt != 0);
        add_btn.show();
        del_btn.show();
        wpt_box.update(*d.sel_wpt, g->wpt_count);
        if (d.sim)
            strt_box.update(g->cur_wpt, g->wpt_count);

        // Unit types the side may use, and in campaign mode only those at hand.
        const int first = d.ground ? FIRST_GROUND : FIRST_SHIP;
        const int items = d.ground ? 23 : 13;
        const bool east = m->allegiance == 1 || m->allegiance == 3;
        int avail[23] = {};
        int n_avail = 0;
        for (int i = 0; i < items; ++i) {
            bool side_ok;
            if (d.ground)
                side_ok = east ? i >= 13 : i <= 12;
            else
                side_ok = i <= 1 || (east ? (i >= 7 && i <= 11) : (i >= 2 && i <= 6));
            if (side_ok && (Global_Mode != 1 || at_hand[first + i] >= g->count)) {
                avail[i] = 1;
                ++n_avail;
            }
        }
        unit_box.update(n_avail, avail, g->unit_type - first);

        int tasks[13] = {};
        int n_tasks = 0;
        auto offer = [&](std::initializer_list<int> list) {
            for (int t : list) {
                tasks[t] = 1;
                ++n_tasks;
            }
        };
        switch (m->mis_type) {
        case 0: case 10: case 14: offer({8}); break;
        case 1: case 13: offer({0, 8}); break;
        case 5: if (!d.ground) offer({0, 12}); break;
        case 16: if (!d.ground) offer({0, 7, 8}); break;
        case 17: if (d.ground) offer({0, 12}); break;
        case 21: if (d.ground) offer({0}); break;
        default: break;
        }
        if (d.ground && n_tasks == 0 && m->mis_type != 5 && m->mis_type != 16)
            corner_write("Undocumented mission type!");
        task_box.update(n_tasks, tasks, g->task);
        show_own_values();

        int acts[16] = {};
        int n_acts = 0;
        auto allow = [&](std::initializer_list<int> list) {
            for (int a : list) {
                acts[a] = 1;
                ++n_acts;
            }
        };
        const int w = *d.sel_wpt;
        if (d.ground) {
            if (m->mis_type == 17)
                allow({0, 9});
            else
                allow({0, 12, 13, 14});
        } else if (w == 0) {
            allow({15});
        } else if (w == g->wpt_count - 1) {
            allow({2});
        } else if (g->task == 0 || g->task == 12) {
            allow({0, 9, 10});
        } else if (g->task == 7 || g->task == 8) {
            allow({0, 9, 10, 12, 13, 14});
        }
        const int cur_act = g->wpt_count > 0 ? g->wpts[w]->action : -1;
        act_box.update(n_acts, acts, cur_act);
    };
    auto draw_texts = [&]() {
        group* g = d.grp();
        set_mouse(0);
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        fgf_select(regsys);
        fgf_justify(-1, 1);
        const int X = d.x, Y = d.y;
        // The mission's number and type never change while the dialog is
        // open: they are drawn over themselves, and nothing is cleared round
        // them (the labels "Type:" and "Group:" stand close by).
        print3d(X + 57, Y + 18, std::to_string(m->number + 1).c_str(), 1);
        print3d(X + 130, Y + 18, Mission_Type(m->mis_type), 1);
        fg_setcolor(151);
        fg_clprect(X + 198, X + 299, Y + 63, Y + 74);
        if (g == nullptr || g->wpt_count == 0)
            return;
        // The time of day the waypoint falls on, and its day beside it: a
        // route begun before the day's change keeps hours below 0 (hour -16
        // is 08:00:00 of the day before), one that ends after midnight
        // hours of 24 and more.
        const FULL_WYPT_TYPE* wp = g->wpts[*d.sel_wpt];
        const long t = digital_time(WPT_TIME_TYPE{wp->hour, wp->minute, wp->second});
        char text[9];
        time_text(t, 1, text);
        printflat(X + 199, Y + 64, text);
        const std::string day = day_text(day_of(t));
        if (!day.empty())
            printflat(X + 250, Y + 64, day.c_str());
    };
    auto move_dialog = [&]() {
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts != 1) {
            done = true;
            return;
        }
        const int dx = mousex - d.x, dy = mousey - d.y;
        int nx = d.x, ny = d.y;
        auto outline = [&]() { fg_boxx(nx, nx + W, ny, ny + H); };
        set_mouse(0);
        outline();
        while (mousebuts == 1) {
            held_mousepos(&mousex, &mousey, &mousebuts);
            // The whole dialog stays on the screen.
            const int tx = std::clamp(mousex - dx, 1, fg_getmaxx() - W);
            const int ty = std::clamp(mousey - dy, 3, fg_getmaxy() - H);
            if (tx != nx || ty != ny) {
                outline();
                nx = tx;
                ny = ty;
                outline();
            }
        }
        outline();
        if (nx != d.x || ny != d.y) {
            saved.restore();
            d.x = nx;
            d.y = ny;
            saved.save(d.x, d.y, W, H);
            make();
            redraw = true;
            refresh = true;  // the widgets made afresh take their values again
        }
    };

    box_opened();
    bool first_frame = true;
    while (!done) {
        if (redraw) {
            draw_all();
            text = true;
            redraw = false;
        }
        if (refresh) {
            do_refresh();
            text = true;
            refresh = false;
        }
        if (text) {
            draw_texts();
            text = false;
        }
        if (first_frame) {
            unseen.show();
            first_frame = false;
        }
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts == 1 || mousebuts == 2) {
            group* g = d.grp();
            if (ok_btn.hit()) {
                ok_btn.react();
                done = true;
            } else if (help_btn.hit()) {
                help_btn.react();
                help.show();
            } else if (grp_box.hit()) {
                grp_box.react();
                if (grp_box.get_current() != *d.sel_group) {
                    *d.sel_group = grp_box.get_current();
                    d.changed = 1;
                    refresh = true;
                }
            } else if (task_box.hit()) {
                const int item = task_box.react();
                if (item >= 0 && item != g->task) {
                    load_stores(g, ACT_UNLOAD);
                    pay_4_units(g, ACT_UNLOAD);
                    g->task = item;
                    task_box.set_current(item);
                    load_stores(g, ACT_LOAD);
                    pay_4_units(g, ACT_LOAD);
                    d.changed = 1;
                    note_change();
                    refresh = true;
                }
            } else if (unit_box.hit()) {
                const int item = unit_box.react();
                const int type = item + (d.ground ? FIRST_GROUND : FIRST_SHIP);
                if (item >= 0 && type != g->unit_type) {
                    if (Global_Mode != 1 || exchange_units(d, g, type)) {
                        g->unit_type = type;
                        d.changed = 1;
                        note_change();
                    }
                    refresh = true;
                }
            } else if (qty_box.hit()) {
                qty_box.react();
                const int q = qty_box.get_current();
                if (q != g->count) {
                    load_stores(g, ACT_UNLOAD);
                    pay_4_units(g, ACT_UNLOAD);
                    if (Global_Mode == 1)
                        change_quantity(d, g, g->count, q);
                    g->count = q;
                    load_stores(g, ACT_LOAD);
                    pay_4_units(g, ACT_LOAD);
                    d.changed = 1;
                    note_change();
                    refresh = true;
                }
            } else if (wpt_box.hit()) {
                wpt_box.react();
                if (wpt_box.get_current() != *d.sel_wpt) {
                    *d.sel_wpt = wpt_box.get_current();
                    d.changed = 1;
                    refresh = true;
                }
            } else if (d.sim && strt_box.hit()) {
                strt_box.react();
                if (strt_box.get_current() != g->cur_wpt) {
                    g->cur_wpt = strt_box.get_current();
                    d.changed = 1;
                    note_change();
                    refresh = true;
                }
            } else if (add_btn.hit()) {
                add_btn.react();
                if (add_waypoint(d, g)) {
                    d.changed = 1;
                    note_change();
                    refresh = true;
                }
            } else if (del_btn.hit()) {
                del_btn.react();
                const int c = *d.sel_wpt;
                if (c != 0 && c < g->wpt_count) {
                    g->Del_waypoint(c);
                    *d.sel_wpt = c - 1;
                    d.changed = 1;
                    note_change();
                    refresh = true;
                } else {
                    beep();
                }
            } else if (act_box.hit()) {
                const int item = act_box.react();
                if (item >= 0 && g->wpt_count > 0 && item != g->wpts[*d.sel_wpt]->action) {
                    g->wpts[*d.sel_wpt]->action = item;
                    d.changed = 1;
                    note_change();
                    refresh = true;
                }
            } else if (mousebuts == 1 && mousex >= d.x && mousex <= d.x + W && mousey >= d.y &&
                       mousey <= d.y + 10) {
                move_dialog();
            }
            wait_buttons_released(3);
        }
        if (done)
            break;
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        if (key == 0 && aux == 126)
            box_screen_shot();
        else if (key == 13)
            done = true;
    }

    // The list row of the group shows its new type, count and task.
    if (group* g = d.grp()) {
        const int medium = d.ground ? ROWS_GROUND : ROWS_SEA;
        int* total = nullptr;
        shrt_mis_desc** rows = full_rows(medium, &total);
        shrt_mis_desc** listed = in_use_rows(medium);
        auto update = [&](shrt_mis_desc* r) {
            if (r != nullptr && r->mission == m->number && r->index == g->index) {
                r->unit_type = static_cast<int8_t>(g->unit_type);
                r->unit_count = static_cast<int8_t>(g->count);
                r->task = static_cast<int8_t>(g->task);
            }
        };
        for (int i = 0; rows != nullptr && i < *total; ++i)
            update(rows[i]);
        for (int i = 0; listed != nullptr && i < MAX_MSSN_ROWS && listed[i] != nullptr; ++i)
            update(listed[i]);
    }
    saved.restore();
    set_mouse(1);
    box_closed();
    set_help_context();
    return d.changed;
}
