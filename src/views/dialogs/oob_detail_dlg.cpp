// The order-of-battle detail dialog: one radio entry per unit type of the
// side, with the side's count of that type, and buttons that add or delete
// one unit of the selected type per press.
#include "views/dialogs/oob_detail_dlg.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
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

namespace {

// Width of the dialog in every layout; only the height and the inner offsets change from one
// layout to another.
constexpr int DIALOG_W = 350;
constexpr int HELP_OOB_DETAIL = 15;

// One message box: count is how many leading entries of lines OK_Box gets, and the first of those
// is the box's title.
struct message_text {
    int count;
    const char* lines[5];
};

const message_text& text_of(oob_message which)
{
    static const message_text texts[] = {
        {5, {"Aircraft In Use!", "You have tried to remove too many aircraft.",
             "These aircraft are already tasked for this", "flight period.  Please delete some missions",
             "if you wish to further reduce this air force."}},
        {5, {"Ground Units In Use!", "You have tried to remove too many ground units.",
             "These units are already tasked for this period.", "Please delete some ground missions if you wish",
             "to further reduce this army."}},
        {5, {"Ships In Use!", "You have tried to remove too many sea units.",
             "These units are already tasked for this period.", "Please delete some sea missions if you wish to",
             "further reduce this navy."}},
        {4, {"No Bases for Aircraft!", "This Allegiance currently does not occupy",
             "a single air base.  There is nowhere to", "place any aircraft."}},
        {3, {"Can't Delete All Stormlancers!", "You must maintain at least 10% Class 1 aircraft",
             "in NATO to allow for SLX placement in KORVAN."}},
        {3, {"No Place for Ships!", "There is no ship of the allied fleet", "beside which a new ship can be placed."}},
        {5, {"Aircraft In Use!", "You have tried to remove an aircraft that", "is already tasked for this flight period.",
             "Please delete some missions if you wish", "to further reduce this aircraft type."}},
        {5, {"Ship In Use!", "You have tried to remove a sea unit that is",
             "already tasked for this period.  Please delete", "some sea missions if you wish to further ",
             "reduce this ship type."}},
        {5, {"Ground Unit In Use!", "You have tried to remove a ground units that is",
             "already tasked for this period.  Please delete", "some ground missions if you wish to further",
             "reduce this unit type."}},
    };
    // The enumerator is used directly as the index, so the table's nine entries must keep the
    // order of oob_message.
    return texts[which];
}

enum layout_variant { WEST, FINLAND, EAST };

// Sides 1 and 4 share the EAST layout and side 3 gets FINLAND. Every other side, including 0, 2
// and 5 among those OOB_Dtl_Dlg accepts, gets WEST.
layout_variant variant_of(int side)
{
    if (side == 1 || side == 4)
        return EAST;
    return side == 3 ? FINLAND : WEST;
}

// Positions of one layout, relative to the dialog's left edge x, top y and
// bottom row.
struct layout {
    // run adds the *_x fields to the left edge and subtracts the *_up fields from the bottom edge;
    // the remaining fields are measured down from the top.
    int height;
    int air_panel_h, sea_panel_h, ground_panel_y, ground_panel_h;
    int land_label_y, ground_row;
    int inc_x, inc_up, dec_x, dec_up, ok_x, ok_up, help_x, help_up;
};

const layout& layout_of(layout_variant v)
{
    // One row per layout_variant in enum order, with fields in struct order. WEST, for example, is
    // 329 high, and its OK button sits at x + 55, 22 above the bottom.
    static const layout layouts[] = {
        {329, 237, 107, 150, 163, 152, 161, 35, 54, 34, 39, 55, 22, 100, 22},
        {314, 237, 107, 150, 129, 152, 161, 35, 39, 34, 24, 208, 24, 263, 24},
        {314, 202, 130, 174, 129, 175, 184, 35, 71, 34, 56, 45, 37, 98, 37},
    };
    return layouts[v];
}

// The unit types the layout lists for a medium.
std::vector<int> types_of(layout_variant v, int medium)
{
    std::vector<int> t;
    auto range = [&t](int first, int last) {
        for (int i = first; i <= last; ++i)
            t.push_back(i);
    };
    // Type numbers come in contiguous ranges. WEST lists aircraft 0–19, ships 36–42 and ground
    // units 49–61. FINLAND has the same aircraft and ships with ground units 62–71. EAST lists
    // aircraft 20–35, ships 36–37 and 43–48, and ground units 62–71.
    if (medium == MEDIUM_AIR) {
        range(v == EAST ? 20 : 0, v == EAST ? 35 : 19);
    } else if (medium == MEDIUM_SEA) {
        if (v == EAST) {
            range(36, 37);
            range(43, 48);
        } else {
            range(36, 42);
        }
    } else {
        range(v == WEST ? 49 : 62, v == WEST ? 61 : 71);
    }
    return t;
}

const char* type_name(int type)
{
    // Splits by the same ranges the rest of the dialog uses: types below FIRST_SHIP_TYPE are
    // aircraft, then ships up to FIRST_GROUND_TYPE, then ground units.
    if (type < FIRST_SHIP_TYPE)
        return AC_Type(type);
    return type < FIRST_GROUND_TYPE ? Sea_Type(type) : Gr_Type(type);
}

// Owns one modal run. run fills counts_ from the unit pool and builds one radio entry per listed
// type, with the tag as the unit type and the value as the count. It then draws and loops on the
// mouse until OK or Enter. increase and decrease change the pool and the selected entry's shown
// value.
class detail_dialog {
public:
    explicit detail_dialog(int side) : side_(side), v_(variant_of(side)), L_(layout_of(v_)) {}
    int run();

private:
    void draw();
    void select(size_t i);
    // C and D of one press; false when the dialog closes.
    bool increase();
    void decrease();
    void set_decrease_for(int value);

    int side_;
    layout_variant v_;
    // Bound in the constructor from v_, so v_ must stay declared before L_.
    const layout& L_;
    int x_ = 0, y_ = 0, bottom_ = 0;
    // Counts per unit type, taken once at the start of run; after that, each entry's own value is
    // the count on screen.
    int counts_[NUM_UNIT_TYPES] = {};
    std::vector<std::unique_ptr<Gradio_extra>> entries_;
    // An index into entries_, not a unit type. It starts at 0, the first air entry, which run
    // checks.
    size_t selected_ = 0;
    Button inc_, dec_, ok_, help_;
    // Set once any unit was added or deleted; this is run's result.
    int changed_ = 0;
};

void detail_dialog::set_decrease_for(int value)
{
    // A zero count leaves nothing to delete, so Decrease is greyed.
    if (value > 0)
        dec_.en_able();
    else
        dec_.dis_able();
}

void detail_dialog::select(size_t i)
{
    // Moves the check mark from the old entry to the new one and sets Decrease for the new count;
    // Increase is always enabled after a selection.
    fgf_select(regsys);
    entries_[selected_]->uncheck();
    selected_ = i;
    entries_[selected_]->check();
    inc_.en_able();
    set_decrease_for(entries_[selected_]->get_value());
}

void detail_dialog::draw()
{
    fgf_select(regsys);
    Bevel frame;
    frame.init(x_, y_, DIALOG_W, L_.height, 1, "Order of Battle Detail");
    frame.show();
    fgf_select(regsys);
    Panel air, sea, ground;
    air.init(x_ + 13, y_ + 30, 158, L_.air_panel_h, 0, 1, 151);
    sea.init(x_ + 178, y_ + 30, 158, L_.sea_panel_h, 0, 1, 151);
    ground.init(x_ + 178, y_ + L_.ground_panel_y, 158, L_.ground_panel_h, 0, 1, 151);
    air.show();
    sea.show();
    ground.show();
    inc_.show();
    ok_.show();
    help_.show();
    fgf_justify(0, 1);
    print3d(x_ + 175, y_ + 19, Country_Name(side_), 1);
    printflat(x_ + 92, y_ + 32, "Air");
    printflat(x_ + 257, y_ + 32, "Sea");
    printflat(x_ + 257, y_ + L_.land_label_y, "Land");
    for (auto& e : entries_)
        e->show();
    // Decrease follows the selected count when the dialog is first drawn, the same way select and
    // decrease keep it afterwards.
    dec_.set_able(entries_[selected_]->get_value() > 0 ? 1 : 0);
    dec_.show();
}

bool detail_dialog::increase()
{
    // A full unit pool is refused with a beep only, and the dialog stays open.
    if (Num_Mobiles >= MAX_MOBILES) {
        beep();
        return true;
    }
    Gradio_extra& e = *entries_[selected_];
    const int t = e.get_tag();
    oob_add_result added = OOB_NO_PLACE;
    // Ships are placed without a base or sites; OOB_NO_PLACE is the one result that gets a message
    // here.
    if (t >= FIRST_SHIP_TYPE && t < FIRST_GROUND_TYPE) {
        added = oob_add_unit(t, side_, nullptr, {}, OOB_DIALOG);
        if (added == OOB_NO_PLACE)
            oob_tell(OOB_MSG_NO_SHIP_PLACE);
    } else if (t >= FIRST_GROUND_TYPE) {
        const std::vector<Target_Site*> sites = oob_ground_sites(side_);
        // A side with no ground sites closes the dialog, because run's loop ends on the false
        // return.
        if (sites.empty())
            return false;
        added = oob_add_unit(t, side_, nullptr, sites, OOB_DIALOG);
    } else {
        // New aircraft go to the side's base with the fewest aircraft; with no base at all,
        // nothing is added.
        base* at = oob_fewest_aircraft_base(side_);
        if (at == nullptr)
            oob_tell(OOB_MSG_NO_BASES);
        else
            added = oob_add_unit(t, side_, at, {}, OOB_DIALOG);
    }
    // Only OOB_ADDED changes the shown count, so any other result leaves the entry and changed_ as
    // they were.
    if (added != OOB_ADDED)
        return true;
    fgf_select(regsys);
    // The count on screen is raised locally rather than recounted from the pool. For example, 4
    // becomes 5, and Decrease is enabled because 5 is above zero.
    e.Update(e.get_value() + 1);
    dec_.en_able();
    changed_ = 1;
    return true;
}

void detail_dialog::decrease()
{
    Gradio_extra& e = *entries_[selected_];
    const int k = e.get_value();
    // An entry at zero beeps and deletes nothing.
    if (k < 1) {
        beep();
        return;
    }
    const int t = e.get_tag();
    const int medium = oob_medium_of(t);
    // When oob_del_unit refuses, the message shown depends on the medium of the selected type.
    if (!oob_del_unit(medium, t, side_, OOB_DIALOG)) {
        oob_tell(medium == MEDIUM_AIR   ? OOB_MSG_AIRCRAFT_TYPE_IN_USE
                 : medium == MEDIUM_SEA ? OOB_MSG_SHIP_TYPE_IN_USE
                                        : OOB_MSG_GROUND_TYPE_IN_USE);
        return;
    }
    fgf_select(regsys);
    // A deletion from 1 leaves the entry showing 0, and Decrease is greyed.
    e.Update(k - 1);
    set_decrease_for(k - 1);
    changed_ = 1;
}

int detail_dialog::run()
{
    Help::curr_context = HELP_OOB_DETAIL;
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        // Only units that oob_counted assigns to the side, and whose type fits inside counts_, are
        // counted; any other unit is skipped rather than used as an index.
        if (oob_counted(u, side_) && u->type >= 0 && u->type < NUM_UNIT_TYPES)
            ++counts_[u->type];
    }
    // Centres the dialog: on a 640-wide screen, x_ is 320 - 175 = 145.
    x_ = fg_getmaxx() / 2 - DIALOG_W / 2;
    y_ = fg_getmaxy() / 2 - L_.height / 2;
    bottom_ = y_ + L_.height;

    SavedArea saved;
    // If the screen under the dialog cannot be saved, nothing is drawn, the help context is reset
    // and 0 is returned.
    if (!saved.save(x_, y_, DIALOG_W, L_.height)) {
        std::printf("Not enuf mem for tempbuff.\n");
        set_help_context();
        return 0;
    }

    fgf_select(regsys);
    const int hH = fgf_height("H", 1);
    // Stacks one entry per type downward from the given first row, each one text height ("H")
    // below the last.
    auto add_entries = [&](const std::vector<int>& types, int ex, int first_bottom) {
        int row = first_bottom;
        for (int t : types) {
            auto e = std::make_unique<Gradio_extra>();
            e->init(ex, row, type_name(t), 125, counts_[t], t, 151);
            entries_.push_back(std::move(e));
            row += hH;
        }
    };
    // Air fills the left panel. Sea and ground share the right column, and ground starts at the
    // layout's ground_row below the sea list.
    add_entries(types_of(v_, MEDIUM_AIR), x_ + 20, y_ + 42 + hH);
    add_entries(types_of(v_, MEDIUM_SEA), x_ + 185, y_ + 42 + hH);
    add_entries(types_of(v_, MEDIUM_GROUND), x_ + 185, y_ + L_.ground_row + hH);
    // Sets the first check without drawing it; draw shows it.
    entries_[0]->set_check();

    inc_.init(x_ + L_.inc_x, bottom_ - L_.inc_up, " Increase Selected ", 0);
    dec_.init(x_ + L_.dec_x, bottom_ - L_.dec_up, " Decrease Selected ", 0);
    ok_.init(x_ + L_.ok_x, bottom_ - L_.ok_up, " OK ", 0);
    help_.init(x_ + L_.help_x, bottom_ - L_.help_up, " Help ", 0);
    inc_.repos(x_ + L_.inc_x, bottom_ - L_.inc_up);
    dec_.repos(x_ + L_.dec_x, bottom_ - L_.dec_up);
    ok_.repos(x_ + L_.ok_x, bottom_ - L_.ok_up);
    help_.repos(x_ + L_.help_x, bottom_ - L_.help_up);

    // Drawing goes to an unseen page and is shown in one step.
    UnseenDrawing unseen;
    draw();
    unseen.show();
    box_ready();

    bool open = true;
    while (open) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Either mouse button (bit 1 or bit 2) counts as a press.
        if (mousebuts & 3) {
            if (ok_.hit()) {
                ok_.react();
                break;
            }
            // Help does not end the pass; the other checks still run against the same mouse
            // position.
            if (help_.hit()) {
                help_.react();
                help.show();
            }
            // A press on Increase or Decrease never changes the selection. A click on the entry
            // that is already selected does nothing.
            if (!dec_.hit() && !inc_.hit()) {
                for (size_t i = 0; i < entries_.size(); ++i)
                    if (entries_[i]->hit() && i != selected_) {
                        select(i);
                        break;
                    }
            }
            if (inc_.hit()) {
                inc_.react();
                open = increase();
            } else if (dec_.hit()) {
                dec_.react();
                decrease();
            }
            // One unit a press: the buttons wait for the left button only,
            // and a held right button would add one on every pass.
            wait_buttons_released(3);
        }
        if (!open)
            break;
        // Enter closes the dialog like OK; either way, the changes already made stay in the pool.
        if (box_enter_key())
            break;
    }

    // Restores the saved screen, then drops the entries before the help context is reset.
    saved.restore();
    box_closed();
    entries_.clear();
    set_help_context();
    return changed_;
}

}  // namespace

void oob_tell(oob_message which)
{
    const message_text& m = text_of(which);
    beep();
    OK_Box(m.lines, m.count, 1);
    set_mouse(0);
}

int OOB_Dtl_Dlg(int side)
{
    // A side outside 0–5 returns 0 without a dialog.
    if (side < 0 || side > 5)
        return 0;
    detail_dialog d(side);
    return d.run();
}
