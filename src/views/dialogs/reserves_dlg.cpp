/*
 * Moves aircraft of one airbase between available and reserve, one per press, in a modal box. run
 * counts the base's aircraft per type with count_base_aircraft and keeps one row for each type
 * present. It then sizes and centres the box from the row count and loops on the left mouse button
 * until OK or Enter. Each row holds its own available and reserve counts, which reserve_unit and
 * activate_unit change along with the unit they take from the base. draw_counts redraws a row's
 * two numbers, raised for the chosen row. When the base has no aircraft rows, nothing is shown and
 * 0 is returned.
 */
#include "views/dialogs/reserves_dlg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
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
#include "kit/radio.h"
#include "kit/widget.h"
#include "views/site_figures.h"
#include "windows/help_context.h"

namespace {

constexpr int HELP_RESERVES = 11;

class reserves_dialog {
public:
    explicit reserves_dialog(base& b) : b_(b) {}
    int run();

private:
    // One aircraft type of the base. The counts are kept in step with the units moved, and radio
    // is created in run once the box's position is known.
    struct row {
        int type;
        int available;
        int reserve;
        std::unique_ptr<Gradio> radio;
    };

    void draw();
    void draw_counts(size_t i, bool erase);
    void select(size_t i);
    void reserve_unit();
    void activate_unit();

    base& b_;
    std::vector<row> rows_;
    // An index into rows_; run checks row 0 first.
    size_t chosen_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Button ok_, help_, activate_, reserve_;
    int changed_ = 0;
};

// One count of a row: raised for the chosen row, plain otherwise, "-" for 0.
void draw_count(int x, int y, int value, bool raised)
{
    // A zero shows as "-" and is never raised.
    if (value == 0)
        print3d(x, y, "-", 0);
    else
        print3d(x, y, std::to_string(value).c_str(), raised ? 1 : 0);
}

void reserves_dialog::draw_counts(size_t i, bool erase)
{
    const row& r = rows_[i];
    // The counts share the radio's baseline, one pixel higher.
    const int y = r.radio->y - 1;
    fgf_select(regsys);
    fgf_justify(-1, -1);
    // Paints both count cells in colour 249, from one text height above the baseline to one pixel
    // below it, so a shorter number leaves no digits behind.
    if (erase) {
        const int h = fgf_height("H", 1);
        fg_setcolor(249);
        for (int x : {left_ + 109, left_ + 175})
            fg_clprect(x - 1, x + 30, y - h + 1, y + 1);
    }
    draw_count(left_ + 109, y, r.available, i == chosen_);
    draw_count(left_ + 175, y, r.reserve, i == chosen_);
    // Restores the justification that draw uses for the radios.
    fgf_justify(-1, 1);
}

void reserves_dialog::draw()
{
    const int centre = left_ + width_ / 2;
    fgf_select(boldsys);
    Bevel frame;
    frame.init(left_, top_, width_, height_, 1, "Manage Reserves");
    frame.show();
    fgf_select(regsys);
    for (Button* b : {&ok_, &help_, &activate_, &reserve_})
        b->show();
    fgf_justify(0, 1);
    print3d(centre, top_ + 19, b_.name, 1);
    // The column heads stand on top + 39, so that they end where the first
    // row begins (its counts are erased from top + 40 down).
    fgf_select(tiny);
    fgf_justify(0, -1);
    printflat(left_ + 109, top_ + 39, "AVAILABLE", 15);
    printflat(left_ + 175, top_ + 39, "IN RESERVE", 15);
    fgf_select(regsys);
    fgf_justify(-1, 1);
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].radio->show();
        draw_counts(i, false);
    }
}

void reserves_dialog::select(size_t i)
{
    fgf_select(regsys);
    // Both the old and the new row are redrawn because the raised style follows chosen_.
    const size_t old = chosen_;
    rows_[old].radio->uncheck();
    chosen_ = i;
    rows_[i].radio->check();
    draw_counts(old, true);
    draw_counts(i, true);
}

void reserves_dialog::reserve_unit()
{
    row& r = rows_[chosen_];
    // Beeps when the row shows none available or the base yields no such unit; the counts are then
    // left alone.
    FULL_MOBILE_TYPE* u = r.available > 0 ? base_available_unit(b_, r.type) : nullptr;
    if (u == nullptr) {
        beep();
        return;
    }
    // Counts and screen change before the unit does. For example, a press on a row with available
    // 4 and reserve 0 leaves it at 3 and 1.
    --r.available;
    ++r.reserve;
    draw_counts(chosen_, true);
    changed_ = 1;
    note_change(12);
    u->status = UNIT_RESERVED;
    u->pilot.pos.x = b_.pos.x;
    u->pilot.pos.y = b_.pos.y;
    // A reserved unit takes the base's position and has no home site (-1).
    u->home_site = -1;
}

void reserves_dialog::activate_unit()
{
    row& r = rows_[chosen_];
    FULL_MOBILE_TYPE* u = r.reserve > 0 ? base_reserve_unit(b_, r.type) : nullptr;
    if (u == nullptr) {
        beep();
        return;
    }
    --r.reserve;
    ++r.available;
    draw_counts(chosen_, true);
    changed_ = 1;
    note_change(12);
    // Activation clears the unit's assignment, gives it the base's site as home, and then calls
    // set_owning_site.
    u->status = UNIT_OK;
    u->clear_assignment();
    u->home_site = static_cast<int8_t>(b_.site_id);
    u->set_owning_site();
}

int reserves_dialog::run()
{
    Help::curr_context = HELP_RESERVES;
    const base_aircraft counts = count_base_aircraft(b_, true);
    const int first = base_first_ac_type(b_.allegiance);
    // Only types whose slot is marked met get a row. A row's type is the allegiance's first
    // aircraft type plus the slot, so slot 2 with a first type of 20 is type 22.
    for (int i = 0; i < BASE_AC_ROWS; ++i)
        if (counts.met[i])
            rows_.push_back({first + i, counts.available[i], counts.reserve[i], nullptr});
    if (rows_.empty()) {
        set_help_context();
        return 0;
    }
    UnseenDrawing unseen;

    fgf_select(boldsys);
    // The width is the title's width or 175, whichever is larger, plus 40; a 120-wide title gives
    // 215.
    width_ = std::max(fgf_width("Manage Reserves", 15), 175) + 40;
    fgf_select(regsys);
    const int h = box_row();
    // Seven row heights are added to the list for the title, the column heads and the two button
    // rows. With 3 rows and h = 16, the box is 160 high.
    height_ = h * (static_cast<int>(rows_.size()) + 7);
    left_ = fg_getmaxx() / 2 - width_ / 2;
    top_ = fg_getmaxy() / 2 - height_ / 2;
    SavedArea saved;
    if (!saved.save(left_, top_, width_, height_)) {
        std::printf("Not enuf mem for tempbuff.\n");
        unseen.show();
        set_help_context();
        return 0;
    }

    const int centre = left_ + width_ / 2;
    const int bottom = top_ + height_;
    const char* activate_text = " Activate Unit ";
    ok_.init(centre - 37, bottom - 22, " OK ", 0);
    help_.init(centre + 4, bottom - 22, " Help ", 0);
    activate_.init(centre, bottom - 43, activate_text, 0);
    reserve_.init(centre + 5, bottom - 43, " Reserve Unit ", 0);
    ok_.repos(centre - 37, bottom - 22);
    help_.repos(centre + 4, bottom - 22);
    // Activate is moved left of centre by its label width plus 15, mirroring Reserve Unit at
    // centre + 5.
    activate_.repos(centre - (fgf_width(activate_text, 15) + 15), bottom - 43);
    reserve_.repos(centre + 5, bottom - 43);
    for (size_t k = 0; k < rows_.size(); ++k) {
        rows_[k].radio = std::make_unique<Gradio>();
        // Row k's radio stands at top + 40 + h * (k + 1), so the first radio sits one row below
        // the column heads.
        const int ry = top_ + 40 + h * (static_cast<int>(k) + 1);
        rows_[k].radio->init(left_ + 25, ry, actype[rows_[k].type]);
        rows_[k].radio->repos(left_ + 25, ry);
        rows_[k].radio->set_bkcolor(249);
    }
    rows_[0].radio->set_check();

    draw();
    unseen.show();
    box_ready();

    for (;;) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only the left button alone counts; a press that includes the right button is ignored.
        if (mousebuts == 1) {
            if (ok_.hit()) {
                ok_.react();
                break;
            }
            if (help_.hit()) {
                help_.react();
                help.show();
            } else if (reserve_.hit()) {
                reserve_.react();
                reserve_unit();
            } else if (activate_.hit()) {
                activate_.react();
                activate_unit();
            } else {
                // A click on the row that is already chosen does nothing.
                for (size_t k = 0; k < rows_.size(); ++k)
                    if (k != chosen_ && rows_[k].radio->hit()) {
                        select(k);
                        break;
                    }
            }
            wait_buttons_released(1);
        }
        // Enter closes the box like OK; moves already made stay.
        if (box_enter_key())
            break;
    }

    saved.restore();
    box_closed();
    rows_.clear();
    set_help_context();
    return changed_;
}

}  // namespace

int reserves_dlg(int base_index)
{
    // An index outside Airbase, or an empty slot, returns 0 without a dialog.
    if (base_index < 0 || base_index >= airbase_qty || Airbase[base_index] == nullptr)
        return 0;
    reserves_dialog d(*Airbase[base_index]);
    return d.run();
}
