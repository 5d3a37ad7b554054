// The "Flight Targeting" dialog: each aircraft of a strike flight picks its
// structure on the site's picture. Picks take effect at once; when the lead's
// target changed, the stores and pattern are reloaded on closing (or before
// the Attack Pattern dialog opens) if the pattern no longer suits them.
#include "planning/flight_targeting.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/attack_pattern_dlg.h"
#include "planning/attack_patterns.h"
#include "planning/weapons.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "windows/help_context.h"
#include "windows/target_pictures.h"

namespace {

const char* const row_names[6] = {"Lead:", "Two:", "Three:", "Four:", "Five:", "Six:"};

Target_Site* site_named(int kind, const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto find = [name](auto* const* table, int qty) -> Target_Site* {
        for (int i = 0; i < qty; ++i)
            if (table[i] != nullptr && std::strcmp(table[i]->name, name) == 0)
                return table[i];
        return nullptr;
    };
    if (kind == SITE_PORT)
        return find(Port, port_qty);
    if (kind == SITE_AIRFIELD)
        return find(Airbase, airbase_qty);
    return find(Target, other_tgt_qty);
}

int site_structure_count(const Target_Site* s) { return s->target_qty < MAX_SITE_TGTS ? s->target_qty : MAX_SITE_TGTS; }

const char* background_of(int kind)
{
    switch (kind) {
    case 5: return "TGT_WTR.pcx";   // fuel and oil
    case SITE_PORT: return "TGT_SHR0.pcx";
    case 13: return "TGT_DAM.pcx";  // dam
    default: return "tgtbak.pcx";
    }
}

struct targeting_dlg {
    flight* f;
    Target_Site* site;
    int x1, y1, x2, y2, xr, xc;
    Bevel frame;
    Panel picture;
    Button ok, helpb, pattern;
    Gradio rows[6];
    Panel row_panels[6];
    int qty = 0;
    quadord spread{};

    // The area the structures are laid out in.
    int cx() const { return x1 + 187; }
    int cy() const { return y1 + 197; }

    // The row's target name: raised for the current row, else plain. A slot
    // without a target shows an empty panel.
    void write_row_target(int i, bool raised)
    {
        const int yi = y1 + 102 + 31 * (i + 1);
        row_panels[i].show();
        const ::target* t = f->assigned[i];
        const std::string name = t != nullptr ? upper_case(tgt_type_long(t->type)) : std::string();
        fgf_select(regsys);
        fgf_justify(-1, 1);
        print3d(xr + 10, yi + 7, name.c_str(), raised ? 1 : 0);
    }

    void draw_picture()
    {
        picture.show();
        fg_move(x1 + 8, y1 + 18);
        fg_tcdefine(0, 1);
        fg_showpcx(background_of(site->kind), 3);
        fg_setclip(x1 + 8, x1 + 367, y1 + 18, y1 + 377);
        const int n = site_structure_count(site);
        for (int i = 0; i < n; ++i) {
            target::ttl_oth_nearby = i < MAX_OTH_NEARBY ? i : MAX_OTH_NEARBY;
            target_show(site->targets[i], cx(), 355, cy(), 355, spread);
            if (i < MAX_OTH_NEARBY)
                target::oth_nearby[i] = site->targets[i];
        }
        for (int i = 0; i < n; ++i)
            if (site->strengths[i] < 50)
                target_show_dead_X(site->targets[i], cx(), 355, cy(), 355, spread);
        for (int i = 0; i < n; ++i) {
            ::target* t = site->targets[i];
            if (t != nullptr && t->is_targeted() && !t->get_is_courter(f))
                target_show_targeted(t, cx(), 355, cy(), 355, spread);
        }
        for (int i = 0; i < n; ++i) {
            ::target* t = site->targets[i];
            if (t == nullptr)
                continue;
            for (int k = 0; k < MAX_COURTERS; ++k) {
                const targeting_record r = t->get_courters(k);
                if (r.attacker != nullptr && r.attacker != f) {
                    target_show_targeted(t, cx(), 355, cy(), 355, spread);
                    break;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            ::target* t = site->targets[i];
            if (t != nullptr && t->get_is_courter(f))
                target_show_ac_tgt(t, cx(), 355, cy(), 355, spread, current_row(), f);
        }
        fg_setclip(x1 + 6, x2 - 6, y1 + 10, y2 - 6);
    }

    int current_row() const
    {
        for (int i = 0; i < qty; ++i)
            if (rows[i].is_checked())
                return i;
        return 0;
    }

    void draw_fixed()
    {
        frame.init(x1, y1, x2 - x1, y2 - y1, 1, "Flight Targeting");
        frame.show();
        picture.init(x1 + 7, y1 + 17, 361, 361, 0, 1, 193);
        fg_setclip(x1 + 6, x2 - 6, y1 + 10, y2 - 6);
        fgf_select(regsys);
        fgf_justify(-1, 1);
        const char* labels[6] = {"Mission:", "Flight:", "Target:", "Name:", "A/C Type:", "A/C Qty:"};
        for (int i = 0; i < 6; ++i)
            printflat(xr + 5, 28 + 13 * i, labels[i], KC_WHITE);
        fg_move(xr + 17, y2 - 47);
        fg_clpimage(TARGETED(), 18, 18);
        printflat(x2 - 68, y2 - 65, "Already", KC_PLAIN);
        printflat(x2 - 78, y2 - 57, "=", KC_PLAIN);
        printflat(x2 - 68, y2 - 55, "Targeted", KC_PLAIN);
        char text[48];
        // Mission numbers are shown from 1, as every other window shows them.
        std::snprintf(text, sizeof text, "%d", f->Get_Mission_Number() + 1);
        print3d(xr + 50, 29, text, 1);
        std::snprintf(text, sizeof text, "%d", f->index + 1);
        print3d(xr + 44, 42, text, 1);
        print3d(xr + 46, 55, tgt_area_type(f->tgt_area_type), 1);
        print3d(xr + 37, 68, f->tgt_area_name, 1);
        print3d(xr + 56, 81, AC_Type(f->ac_type), 1);
        std::snprintf(text, sizeof text, "%d", f->count);
        print3d(xr + 50, 94, text, 1);
        fgf_justify(0, 1);
        printflat(xc, y1 + 109, "Targets", KC_WHITE);
        fgf_justify(-1, 1);
        for (int i = 0; i < qty; ++i) {
            rows[i].show();
            write_row_target(i, i == 0);
        }
        ok.show();
        helpb.show();
        pattern.show();
    }
};

// The pattern check after the lead's target changed: a pattern that no
// longer suits the flight is replaced, with fresh stores. 1 when reloaded.
int check_pattern(flight* f)
{
    const attk_pttrns c = f->attk_pattern_specified ? static_cast<attk_pttrns>(f->attk_kind) : NO_PATTERN;
    if (get_appropriate_attk_pattern(f, c) == c)
        return 0;
    f->Set_Attk_Pattern_Specified(0);
    Load_Default(f->Get_Mission_Number(), f->index);
    vrfy_weps_2_pttn(f);
    f->attk_variant = 0;
    f->reset_attack_pattern();
    f->Set_Attk_Pattern_Specified(1);
    return 1;
}

}  // namespace

int flight_tgt_dlg(flight* f)
{
    if (f == nullptr)
        return 0;
    Help::curr_context = 8;
    if (f->tgt_area_name != nullptr) {
        if (char* lf = std::strchr(f->tgt_area_name, '\n'))
            *lf = '\0';
    }
    Target_Site* site = site_named(f->tgt_area_type, f->tgt_area_name);
    if (site == nullptr) {
        // The flight names a site the plan does not hold: say so and leave
        // the user's work as it is instead of ending the program.
        const char* lines[] = {"Unexpected Condition 05A!", "The flight's target site was not found."};
        OK_Box(lines, 2, 1);
        set_help_context();
        return 0;
    }

    const int maxx = fg_getmaxx(), maxy = fg_getmaxy();
    fg_setclip(0, maxx, 0, maxy);  // the widgets count from the whole screen
    targeting_dlg d{};
    d.f = f;
    d.site = site;
    d.x1 = maxx / 2 - 242;
    d.y1 = maxy / 2 - 192;
    d.x2 = d.x1 + 484;
    d.y2 = d.y1 + 384;
    d.xr = d.x1 + 368;
    d.xc = d.xr + (d.x2 - d.xr) / 2;

    SavedArea saved;
    if (!saved.save(d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1)) {
        std::printf("Not enuf mem for tempbuff.\n");
        std::fflush(stdout);
        set_help_context();
        return 0;
    }
    UnseenDrawing unseen;
    fg_setclip(0, maxx, 0, maxy);

    fgf_select(regsys);
    d.ok.init(d.x2 - 100, d.y2 - 22, " OK ", 0);
    d.helpb.init(d.x2 - 60, d.y2 - 22, " Help ", 0);
    d.pattern.init(d.x2 - 109, d.y2 - 39, " Attack Pattern ", 0);
    d.qty = f->count < 0 ? 0 : (f->count > 6 ? 6 : f->count);
    for (int i = 0; i < d.qty; ++i) {
        const int yi = d.y1 + 102 + 31 * (i + 1);
        d.rows[i].init(d.xr + 5, yi, row_names[i]);
        d.row_panels[i].init(d.xr + 5, yi + 4, 102, 13, 0, 1, 249);
    }
    if (d.qty > 0)
        d.rows[0].set_check();
    d.draw_fixed();
    d.spread = site->get_max_spread();
    d.draw_picture();
    unseen.show();
    flushkey();
    box_opened();

    int changed = 0;
    bool lead_changed = false;
    bool done = false;
    bool picture_due = false;
    while (!done) {
        if (picture_due) {
            OffPage off(true);
            d.draw_picture();
            off.finish(d.x1 + 7, d.x1 + 368, d.y1 + 17, d.y1 + 378);
            picture_due = false;
        }
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts == 1) {
            const int row = d.current_row();
            if (d.ok.hit()) {
                d.ok.react();
                done = true;
            } else if (d.helpb.hit()) {
                d.helpb.react();
                ::help.show();
            } else if (d.pattern.hit()) {
                if (lead_changed) {
                    changed |= check_pattern(f);
                    lead_changed = false;
                }
                f->Set_Attk_Pattern_Specified(1);
                d.pattern.react();
                attk_pttrn_dlg(f);
                Help::curr_context = 8;
            } else if (mousex >= d.x1 + 7 && mousex <= d.x1 + 368 && mousey >= d.y1 + 17 &&
                       mousey <= d.y1 + 378) {
                ::target* hit = nullptr;
                for (int i = 0; i < site_structure_count(site) && hit == nullptr; ++i)
                    if (site->targets[i] != nullptr && site->targets[i]->hit(mousex, mousey))
                        hit = site->targets[i];
                if (hit != nullptr && row < d.qty) {
                    for (int i = 0; i < site_structure_count(site); ++i)
                        if (site->targets[i] != nullptr)
                            site->targets[i]->clear_courter(f, static_cast<char>(row));
                    hit->set_courter(f, static_cast<char>(row));
                    f->Set_Assigned_Tgt(row, hit);
                    if (row == 0)
                        lead_changed = true;
                    changed = 1;
                    note_change();
                    d.write_row_target(row, true);
                    picture_due = true;
                }
                wait_buttons_released(1);
            } else {
                for (int i = 0; i < d.qty; ++i) {
                    if (!d.rows[i].is_checked() && d.rows[i].hit()) {
                        for (int j = 0; j < d.qty; ++j)
                            if (d.rows[j].is_checked()) {
                                d.rows[j].uncheck();
                                d.write_row_target(j, false);
                            }
                        d.rows[i].check();
                        d.write_row_target(i, true);
                        picture_due = true;
                        break;
                    }
                }
            }
        }
        if (box_key() == 1)
            done = true;
    }

    if (lead_changed) {
        changed |= check_pattern(f);
        f->Set_Attk_Pattern_Specified(1);
    }
    saved.restore();
    fg_setclip(0, maxx, 0, maxy);
    box_closed();
    set_help_context();
    return changed;
}
