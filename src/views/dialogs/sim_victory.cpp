/*
 * Edits the global simulation victory conditions. The dialog shows up to five conditions joined by
 * AND, each a percent of one mission's flight or group with a required outcome. It also sets the
 * exit-on-conditions flag and the mission's default weather and time. The sim_vict helpers copy
 * those globals into a snapshot and back, keep the sim_cond array packed, and clamp a condition to
 * its mission. Sim_Vict_Dlg takes a snapshot and edits the globals live as the user clicks; Cancel
 * puts the snapshot back, and OK calls note_change only when the values differ. Most edits also
 * call briefing_due_for_conditions, because the briefing states the conditions.
 */
#include "views/dialogs/sim_victory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "files/briefing.h"
#include "files/mission_file.h"
#include "files/tokenizer.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/countbox.h"
#include "kit/dropbox.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/widget.h"
#include "windows/help_context.h"

namespace sim_vict {

snapshot take()
{
    snapshot s;
    // Copies every global the dialog can touch, including the regen flags.
    s.num_cond = num_cond;
    s.sim_vic_cond_set = sim_vic_cond_set;
    s.cmplt_pct = cmplt_pct;
    s.exit_on_cond = exit_on_cond;
    s.tmout_min = tmout_min;
    s.tmout_sec = tmout_sec;
    s.hour = world_status_mssn[1];
    s.weather = world_status_mssn[3];
    s.regen = global_regen_brf;
    s.regen_conds = regen_brf_conds;
    // A null slot inside num_cond is copied as a default condition, so conds always holds
    // min(num_cond, MAX_SIM_COND) entries, or none when num_cond is negative.
    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i)
        s.conds.push_back(sim_cond[i] != nullptr ? *sim_cond[i] : SIM_COND_TYPE{});
    return s;
}

void put_back(const snapshot& s)
{
    // Frees every slot of sim_cond, not only the first num_cond, before refilling it with fresh
    // copies.
    for (SIM_COND_TYPE*& c : sim_cond) {
        delete c;
        c = nullptr;
    }
    for (size_t i = 0; i < s.conds.size() && i < MAX_SIM_COND; ++i)
        sim_cond[i] = new SIM_COND_TYPE(s.conds[i]);
    // num_cond is taken from the size of the restored list.
    num_cond = static_cast<int>(s.conds.size());
    sim_vic_cond_set = s.sim_vic_cond_set;
    cmplt_pct = s.cmplt_pct;
    exit_on_cond = s.exit_on_cond;
    tmout_min = s.tmout_min;
    tmout_sec = s.tmout_sec;
    world_status_mssn[1] = s.hour;
    world_status_mssn[3] = s.weather;
    global_regen_brf = s.regen;
    regen_brf_conds = s.regen_conds;
}

// Whether the dialog's values are the same in a and b.
bool same_values(const snapshot& a, const snapshot& b)
{
    // Two conditions match when all four fields do; std::equal with both ranges also requires the
    // same number of conditions.
    auto cond_same = [](const SIM_COND_TYPE& x, const SIM_COND_TYPE& y) {
        return x.kind == y.kind && x.mission == y.mission && x.index == y.index && x.percent == y.percent;
    };
    // regen and regen_conds are not compared, so a change to them alone counts as no change.
    return a.num_cond == b.num_cond && a.sim_vic_cond_set == b.sim_vic_cond_set && a.cmplt_pct == b.cmplt_pct &&
           a.exit_on_cond == b.exit_on_cond && a.tmout_min == b.tmout_min && a.tmout_sec == b.tmout_sec &&
           a.hour == b.hour && a.weather == b.weather &&
           std::equal(a.conds.begin(), a.conds.end(), b.conds.begin(), b.conds.end(), cond_same);
}

std::vector<mission*> mission_list()
{
    std::vector<mission*> list;
    // Missions come in plane, ship, ground order. Each table is bounded by both its count and
    // MAX_MISS_TABLE, and empty slots are skipped.
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr) list.push_back(plane_miss[i]);
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (ship_miss[i] != nullptr) list.push_back(ship_miss[i]);
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        if (ground_miss[i] != nullptr) list.push_back(ground_miss[i]);
    return list;
}

int member_count(const mission* m)
{
    // Clamps the member count into 0..MAX_MEMBERS, so a count of -2 gives 0.
    return m == nullptr ? 0 : (m->count < 0 ? 0 : (m->count > MAX_MEMBERS ? MAX_MEMBERS : m->count));
}

namespace {

SIM_COND_TYPE* append(int kind, int mission_number)
{
    // Refuses with nullptr when the array is full or num_cond is negative.
    if (num_cond < 0 || num_cond >= MAX_SIM_COND)
        return nullptr;
    auto* c = new SIM_COND_TYPE();
    c->kind = kind;
    c->mission = mission_number;
    // A new condition starts at the first member and 100 percent.
    c->index = 0;
    c->percent = 100;
    // Frees any object left in the slot just past the end before taking it over.
    delete sim_cond[num_cond];
    sim_cond[num_cond++] = c;
    return c;
}

}  // namespace

void default_condition()
{
    const std::vector<mission*> list = mission_list();
    const mission* found = nullptr;
    // Three passes choose the mission: the first air mission of allegiance 1, else any mission of
    // allegiance 1, else any mission with a non-zero allegiance.
    for (const mission* m : list)
        if (found == nullptr && m->medium == MEDIUM_AIR && m->allegiance == 1) found = m;
    for (const mission* m : list)
        if (found == nullptr && m->allegiance == 1) found = m;
    for (const mission* m : list)
        if (found == nullptr && m->allegiance != 0) found = m;
    // Kind 0 is shown as "destroyed". With no such mission, kind 3 ("launched") is added for
    // mission number 0.
    if (found != nullptr)
        append(0, found->number);
    else
        append(3, 0);
    exit_on_cond = 1;
    // A new condition is a new objective for the briefing.
    briefing_due_for_conditions();
}

void drop_no_ammo()
{
    // Removes only the first no-ammo condition found.
    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i)
        if (sim_cond[i] != nullptr && sim_cond[i]->kind == SIM_COND_NO_AMMO) {
            delete_condition(i);
            return;
        }
}

bool add_condition()
{
    // Five is the number of rows the dialog can show.
    if (num_cond >= 5)
        return false;
    return append(0, 0) != nullptr;
}

void delete_condition(int i)
{
    if (i < 0 || i >= num_cond || i >= MAX_SIM_COND)
        return;
    delete sim_cond[i];
    // Later conditions move up one slot so the array stays packed. Deleting index 1 of 3 moves the
    // old index 2 to 1 and leaves slot 2 null.
    for (int k = i; k + 1 < num_cond && k + 1 < MAX_SIM_COND; ++k)
        sim_cond[k] = sim_cond[k + 1];
    sim_cond[num_cond - 1] = nullptr;
    --num_cond;
}

void fit_condition(int i)
{
    if (i < 0 || i >= num_cond || sim_cond[i] == nullptr)
        return;
    SIM_COND_TYPE& c = *sim_cond[i];
    const mission* m = ::find_mission(c.mission);
    // A condition whose mission number finds no mission is left untouched.
    if (m == nullptr)
        return;
    const SIM_COND_TYPE was = c;
    const int n = member_count(m);
    // Pulls the member index into range: with 3 members an index of 5 becomes 2, and with no
    // members it becomes 0.
    if (c.index >= n)
        c.index = n > 0 ? n - 1 : 0;
    if (c.index < 0)
        c.index = 0;
    // Only air missions offer all four outcomes. Other media are forced to kind 0, which matches
    // the single enabled entry that draw_row gives them.
    if (m->medium != MEDIUM_AIR)
        c.kind = 0;
    // The briefing states the conditions: a changed one must be rewritten.
    if (c.index != was.index || c.kind != was.kind)
        briefing_due_for_conditions();
}

int hour_of_item(int item)
{
    // Item 0 (Night) is hour 0, item 1 (Day) is hour 8, and any other item is hour 16.
    return item == 0 ? 0 : (item == 1 ? 8 : 16);
}

int item_of_hour(int hour)
{
    // Hours 0–4 and 21–24 read as Night and hours 5–15 as Day. Every other hour, including
    // out-of-range ones, reads as Twilight, so hour_of_item's 16 maps back to item 2.
    if ((hour >= 0 && hour <= 4) || (hour >= 21 && hour <= 24))
        return 0;
    if (hour >= 5 && hour <= 15)
        return 1;
    return 2;
}

}  // namespace sim_vict

int set_default_conds()
{
    return 1;
}

namespace {

using namespace sim_vict;

constexpr int W = 575;
constexpr int H = 177;
// The number of condition rows shown, the same cap that add_condition applies.
constexpr int ROWS = 5;
constexpr int HELP_CONTEXT = 24;
// The dialog's face colour, used as the background of widgets and erased areas.
constexpr int FACE = 249;

const char* const outcomes[] = {"destroyed", "on target", "landed", "launched"};
const char* const weathers[] = {"Good", "Fair", "Poor"};
const char* const times[] = {"Night", "Day", "Twilight"};

// Holds the widgets of one run. build places them, draw_fixed and draw_rows paint them from the
// globals, and left_click and step_counters write user input straight back into the globals.
struct dialog {
    int x0 = 0, y0 = 0;
    int n_missions = 0;
    Bevel frame;
    CountBox pct[ROWS], mis[ROWS], mem[ROWS];
    Dropbox outcome[ROWS];
    Gcheckbox connector[ROWS];
    Dropbox weather, time_of_day;
    Gcheckbox exit_box;
    Button ok, cancel, helpb;

    void build()
    {
        x0 = fg_getmaxx() / 2 - W / 2;
        y0 = fg_getmaxy() / 2 - H / 2;
        fgf_select(boldsys);
        frame.init(x0, y0, W, H, 1, "Set Simulation Victory Conditions");
        fgf_select(regsys);
        for (int i = 0; i < ROWS; ++i) {
            // Each row sits 16 pixels below the one above, starting 30 below the top.
            const int y = y0 + 30 + 16 * i;
            pct[i].init(0, x0 + 47, y, FACE, " ", 101, CB_SIGNED, 0);
            // The mission counter ranges over the listed missions, so n_missions must be set
            // before build.
            mis[i].init(1, x0 + 170, y, FACE, "pct of Mission ", n_missions, CB_SIGNED);
            mem[i].init(1, x0 + 268, y, FACE, ", Flt/Grp ", 1, CB_SIGNED);
            outcome[i].init(x0 + 354, y, FACE, ", must be ", 4, outcomes);
            // Row 0 has no connector, so the first condition can be neither joined nor removed
            // from here.
            if (i > 0)
                connector[i].init(x0 + 12, y0 + 32 + 16 * i, " ");
            connector[i].set_bkcolor(FACE);
        }
        weather.init(x0 + 126, y0 + 119, FACE, "Default Weather:", 3, weathers);
        time_of_day.init(x0 + 275, y0 + 119, FACE, "Default Time: ", 3, times);
        exit_box.init(x0 + 35, y0 + 141, "Exit Simulator when these criteria are met.");
        exit_box.set_bkcolor(FACE);
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        ok.init(x0 + 397, y0 + 138, " OK ", 0);
        cancel.init(x0 + 442, y0 + 138, " Cancel ", 0);
        helpb.init(x0 + 507, y0 + 138, " Help ", 0);
    }

    void draw_fixed()
    {
        frame.show();
        fgf_select(regsys);
        fgf_justify(-1, 0);
        printflat(x0 + 48, y0 + 19, "To Accomplish Simulation:", 15);
        fgf_select(tiny);
        printflat(x0 + 469, y0 + 17, "|", 29);
        printflat(x0 + 469, y0 + 20, "|", 29);
        printflat(x0 + 472, y0 + 17, "MISS", 29);
        printflat(x0 + 494, y0 + 17, "|", 29);
        printflat(x0 + 494, y0 + 20, "|", 29);
        printflat(x0 + 500, y0 + 17, "MISS", 29);
        printflat(x0 + 525, y0 + 17, "|", 29);
        printflat(x0 + 525, y0 + 20, "|", 29);
        printflat(x0 + 533, y0 + 17, "GRP", 29);
        printflat(x0 + 438, y0 + 23, "ALLEG  | MED | TYPE  | ROLE", 29);
        fgf_select(regsys);
        ok.show();
        cancel.show();
        helpb.show();
        if (exit_on_cond != 0) exit_box.set_check(); else exit_box.set_uncheck();
        exit_box.show();
        // Every weather and time item is enabled.
        const int all[3] = {1, 1, 1};
        weather.show();
        // A weather value outside 0–2 shows as Good (item 0).
        weather.update(3, all, world_status_mssn[3] >= 0 && world_status_mssn[3] <= 2 ? world_status_mssn[3] : 0);
        time_of_day.show();
        time_of_day.update(3, all, item_of_hour(world_status_mssn[1]));
    }

    // Shows row i as the condition it holds, or greyed and blank.
    void draw_row(int i)
    {
        fgf_select(regsys);
        const int y = y0 + 30 + 16 * i;
        fg_setcolor(FACE);
        // Clears the row's allegiance, medium, type and role columns before they are printed
        // again.
        fg_clprect(x0 + 440, x0 + W - 8, y + 1, y + 14);
        if (i > 0) {
            // A connector is checked exactly when its row holds a condition, and the AND label's
            // colour follows the same test.
            if (i < num_cond) connector[i].set_check(); else connector[i].set_uncheck();
            connector[i].show();
            fgf_justify(-1, 0);
            printflat(x0 + 25, y0 + 31 + 16 * i, "AND", i < num_cond ? 29 : 24);
        }
        if (i >= num_cond || sim_cond[i] == nullptr) {
            pct[i].dis_able();
            mis[i].dis_able();
            mem[i].dis_able();
            pct[i].show();
            mis[i].show();
            mem[i].show();
            outcome[i].gray();
            outcome[i].show();
            return;
        }
        // fit_condition runs first so that c.index is a valid member index before it is used to
        // index flights or groups below.
        fit_condition(i);
        SIM_COND_TYPE& c = *sim_cond[i];
        pct[i].en_able();
        mis[i].en_able();
        mem[i].en_able();
        outcome[i].ungray();
        pct[i].show();
        pct[i].update(c.percent, 101);
        mis[i].show();
        mis[i].update(c.mission, n_missions);
        const mission* m = ::find_mission(c.mission);
        mem[i].show();
        // A mission without members still gets a range of 1.
        mem[i].update(c.index, m != nullptr && member_count(m) > 0 ? member_count(m) : 1);
        const int air[4] = {1, 1, 1, 1};
        const int ground[4] = {1, 0, 0, 0};
        outcome[i].show();
        // Air missions, and an unknown mission, enable all four outcomes; any other mission
        // enables only "destroyed".
        outcome[i].update(4, m == nullptr || m->medium == MEDIUM_AIR ? air : ground, c.kind);
        if (m != nullptr) {
            int task = 0;
            if (m->medium == MEDIUM_AIR) {
                const flight* f = static_cast<const plane_mission*>(m)->flights[c.index];
                task = f != nullptr ? f->task : 0;
            } else {
                // Sea and ground missions keep their groups in different types, so the cast
                // follows the medium.
                const group* g = m->medium == MEDIUM_SEA ? static_cast<const ship_mission*>(m)->groups[c.index]
                                                         : static_cast<const ground_mission*>(m)->groups[c.index];
                task = g != nullptr ? g->task : 0;
            }
            fgf_select(tiny);
            fgf_justify(-1, 0);
            const int ty = y0 + 32 + 16 * i;
            print3d(x0 + 455, ty, upper_text(Abbr_Alleg_Name(m->allegiance)).c_str(), 1, KC_BEVEL, 15);
            print3d(x0 + 485, ty, m->medium == MEDIUM_AIR ? "PL" : (m->medium == MEDIUM_SEA ? "SH" : "GR"), 1, KC_BEVEL, 15);
            print3d(x0 + 515, ty, upper_text(Abbr_Mission_Type(m->mis_type)).c_str(), 1, KC_BEVEL, 15);
            print3d(x0 + 548, ty, upper_text(Abbr_Flight_Type(task)).c_str(), 1, KC_BEVEL, 15);
            fgf_select(regsys);
        }
    }

    void draw_rows()
    {
        for (int i = 0; i < ROWS; ++i)
            draw_row(i);
    }

    void wait_release()
    {
        wait_buttons_released(1, false, &mousex, &mousey, &mousebuts);
    }

    // One pass over a left press; 1 OK, -1 Cancel, 0 on.
    int left_click()
    {
        // The checks run in this order, and the first widget hit ends the pass.
        if (ok.hit()) {
            ok.react();
            return 1;
        }
        if (cancel.hit()) {
            cancel.react();
            return -1;
        }
        if (helpb.hit()) {
            helpb.react();
            Help::curr_context = HELP_CONTEXT;
            help.show();
            return 0;
        }
        if (exit_box.hit()) {
            // Any state of the exit box other than 1 clears the flag.
            exit_on_cond = exit_box.react() == 1 ? 1 : 0;
            briefing_due_for_conditions();
            return 0;
        }
        if (time_of_day.hit()) {
            const int item = time_of_day.react();
            // Time is stored as an hour, so picking Twilight stores 16.
            if (item >= 0) world_status_mssn[1] = hour_of_item(item);
            briefing_due_for_conditions();
            return 0;
        }
        if (weather.hit()) {
            const int item = weather.react();
            if (item >= 0) world_status_mssn[3] = item;
            briefing_due_for_conditions();
            return 0;
        }
        for (int i = 0; i < ROWS; ++i) {
            // The outcome and member boxes respond only on rows that hold a condition.
            if (i < num_cond && outcome[i].hit()) {
                const int k = outcome[i].react();
                if (k >= 0 && k <= 3) sim_cond[i]->kind = k;
                briefing_due_for_conditions();
                draw_row(i);
                return 0;
            }
            if (i < num_cond && mem[i].hit()) {
                sim_cond[i]->index = mem[i].react();
                briefing_due_for_conditions();
                draw_row(i);
                return 0;
            }
            if (i > 0 && connector[i].hit()) {
                briefing_due_for_conditions();
                // A click on a used row's connector deletes that condition and moves the later
                // ones up. On an unused row, it adds a condition with mission 0, unless there are
                // no conditions or five already exist.
                if (i < num_cond) {
                    delete_condition(i);
                } else if (num_cond >= 1) {
                    // A row further down than the first free one acts on
                    // the first free row.
                    add_condition();
                }
                // All rows are redrawn because a deletion shifts every later row.
                draw_rows();
                return 0;
            }
        }
        return 0;
    }

    // The counters that step while a button is held, the right button at
    // the counter's held pace. True when one was hit.
    bool step_counters()
    {
        for (int i = 0; i < num_cond && i < ROWS; ++i) {
            if (pct[i].hit()) {
                // Between paced steps the hit is still reported, so the caller does not treat it
                // as a click.
                if (!pct[i].step_due(mousebuts))
                    return true;
                sim_cond[i]->percent = pct[i].react();
                // The step moves the value only; the field is drawn again.
                pct[i].update(sim_cond[i]->percent);
                briefing_due_for_conditions();
                return true;
            }
            if (mis[i].hit()) {
                if (!mis[i].step_due(mousebuts))
                    return true;
                // A new mission redraws the row, and draw_row's fit_condition clamps the member
                // index to that mission.
                sim_cond[i]->mission = mis[i].react();
                briefing_due_for_conditions();
                draw_row(i);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

int Sim_Vict_Dlg()
{
    // The mouse shape on entry is restored on every return.
    const int shape = mouse_shape;
    set_mouse(0);
    mouse_to(1);
    set_mouse(1);
    Help::curr_context = HELP_CONTEXT;
    const std::vector<mission*> list = mission_list();
    if (list.empty()) {
        beep();
        const char* lines[] = {"No Missions Found!", "You must create at least one mission",
                               "before you can set victory conditions."};
        OK_Box(lines, 3, 1);
        mouse_to(shape);
        set_mouse(0);
        return 0;
    }
    verify_sim_conds();
    if (sim_vic_cond_set == 0)
        set_default_conds();
    // The snapshot is taken before any default condition is added or no-ammo condition dropped.
    // Cancel therefore undoes those too, and OK reports them as a change.
    const snapshot before = take();

    dialog d;
    d.n_missions = static_cast<int>(list.size());
    d.build();
    UnseenDrawing unseen;
    SavedArea saved;
    if (!saved.save(d.x0, d.y0, W + 1, H + 1)) {
        // Nothing was shown, nothing set: the caller must not take the
        // conditions as set.
        std::fputs("Not enuf mem for tempbuff.\n", stderr);
        mouse_to(shape);
        return -1;
    }
    if (num_cond == 0)
        default_condition();
    drop_no_ammo();
    d.draw_fixed();
    d.draw_rows();
    unseen.show();
    flushkey();
    box_opened();

    int result = 0;
    // held is 1 while a left press that stepped a counter is still down. Until that button is
    // released, the press neither steps again nor counts as a click. A right press steps on every
    // pass, at the counter's pace.
    int held = 0;
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        const bool right = (mousebuts & 2) != 0;
        const bool left = (mousebuts & 1) != 0;
        if ((left && held == 0) || right) {
            if (d.step_counters()) {
                held = left ? 1 : 0;
                // Held on, the next step comes at the counter's pace; a
                // key waits for a pass that reads keys.
                plat::rest_reading_no_keys();
                continue;
            }
        }
        if (!left)
            held = 0;
        if (left && held == 0) {
            result = d.left_click();
            // Waits for the button to be released so that one press is handled once.
            d.wait_release();
            if (result != 0)
                break;
        }
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        // This extended key opens the dialog's help, like the Help button.
        if (key == 0 && aux == 59) {
            Help::curr_context = HELP_CONTEXT;
            help.show();
        } else if (key == 0 && aux == 126) {
            box_screen_shot();
        } else if (key == 13) {
            result = 1;
        } else if (key == 27) {
            result = -1;
        }
    }

    saved.restore();
    // These two values are set before the comparison, so on OK they count toward it; on Cancel,
    // put_back restores them from the snapshot with everything else.
    cmplt_pct = 100;
    sim_vic_cond_set = 1;
    if (result == -1)
        put_back(before);
    else if (!same_values(before, take()))
        note_change();
    box_closed();
    set_help_context();
    mouse_to(shape);
    // The result is 1 for OK or Enter and -1 for Cancel or Esc.
    return result;
}
