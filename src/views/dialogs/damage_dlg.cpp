/*
 * Runs the modal "Damage Detail" dialog for one site. damage_dlg looks up the Target_Site for a
 * kind and index, and damage_dialog::run lists the site's shown structures twice: as pictures on a
 * panel and as rows of strengths. It then loops on mouse input until OK or Enter. Repair and Raze
 * go through set_strength, which writes into the site's strengths and asks for the picture to be
 * redrawn. The redraw is done on the hidden page and copied over. When the dialog closes after a
 * change, the site's status is recomputed from the listed strengths.
 */
#include "views/dialogs/damage_dlg.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "files/config_file.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/target.h"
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
#include "windows/target_pictures.h"

namespace {

constexpr int HELP_DAMAGE = 25;
constexpr int DIALOG_W = 519;
constexpr int DIALOG_H = 384;
constexpr int AREA = 355;

// A negative or too large index gives null, and damage_dlg then returns 0 without a dialog. Kinds
// other than port and airfield index the Target list.
Target_Site* site_of(int kind, int index)
{
    if (index < 0)
        return nullptr;
    if (kind == SITE_PORT)
        return index < port_qty ? Port[index] : nullptr;
    if (kind == SITE_AIRFIELD)
        return index < airbase_qty ? Airbase[index] : nullptr;
    return index < other_tgt_qty ? Target[index] : nullptr;
}

// Kinds without a picture of their own share the default background.
const char* background_of(int kind)
{
    switch (kind) {
    case 5: return "TGT_WTR.pcx";
    case SITE_PORT: return "TGT_SHR0.pcx";
    case 13: return "TGT_DAM.pcx";
    default: return "tgtbak.pcx";
    }
}

// The mouse is left hidden after the box; every caller returns straight after.
void tell(const char* const* lines, int count)
{
    beep();
    OK_Box(lines, count, 1);
    set_mouse(0);
}

class damage_dialog {
public:
    explicit damage_dialog(Target_Site& s) : s_(s) {}
    int run();

private:
    // slot indexes s_.targets and s_.strengths, and it differs from the list position once a null
    // or hidden target has been skipped. row is created only after run's early exits.
    struct entry {
        target* t;
        int slot;
        std::unique_ptr<Gradio_extra> row;
    };

    void draw_picture(bool place);
    void select(size_t i);
    void set_strength(size_t i, int value);
    void repair_or_raze(int value, bool all);
    void pick_on_picture();

    Target_Site& s_;
    std::vector<entry> entries_;
    size_t selected_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    quadord frame_;
    Panel picture_;
    Button ok_, help_, repair_, raze_;
    bool redraw_picture_ = false;
    // Set to 1 by the first written strength; run returns it.
    int changed_ = 0;
};

// The picture panel with the background, every listed structure (placed
// anew when `place`), the destroyed marks and the selection box.
void damage_dialog::draw_picture(bool place)
{
    picture_.show();
    fg_move(left_ + 8, top_ + 18);
    fg_showpcx(background_of(s_.kind), 3);
    fg_setclip(left_ + 6, right_ - 6, top_ + 10, bottom_ - 6);
    const int cx = left_ + 187, cy = top_ + 197;
    for (size_t i = 0; i < entries_.size(); ++i) {
        target* t = entries_[i].t;
        if (place) {
            // While placing, ttl_oth_nearby holds each structure's list position before it is
            // shown. Only the first MAX_OTH_NEARBY structures are recorded in oth_nearby, though
            // every one is shown.
            target::ttl_oth_nearby = static_cast<int>(i);
            target_show(t, cx, AREA, cy, AREA, frame_);
            if (i < MAX_OTH_NEARBY)
                target::oth_nearby[i] = t;
        } else {
            target_show(t, cx, AREA, cy, AREA, frame_, 1);
        }
    }
    // The marks are drawn in a second pass so that they lie over every picture. A strength below
    // 50 counts as destroyed: 49 is marked, 50 is not.
    for (const entry& e : entries_)
        if (s_.strengths[e.slot] < 50)
            target_show_dead_X(e.t, cx, AREA, cy, AREA, frame_);
    const target* sel = entries_[selected_].t;
    fg_setcolor(1);
    fg_boxdepth(2, 2);
    fg_box(sel->pic_x - 10, sel->pic_x + 10, sel->pic_y - 10, sel->pic_y + 10);
    fg_boxdepth(1, 1);
    // The clip goes back to the full screen so later drawing is not cut to the panel.
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
}

void damage_dialog::select(size_t i)
{
    fgf_select(regsys);
    // Only the old and the new row change their check. The redraw is requested even for the same
    // index.
    if (i != selected_) {
        entries_[selected_].row->uncheck();
        entries_[i].row->check();
    }
    selected_ = i;
    redraw_picture_ = true;
}

void damage_dialog::set_strength(size_t i, int value)
{
    entry& e = entries_[i];
    // An unchanged value returns early, so repairing a full structure neither sets changed_ nor
    // calls note_change.
    if (s_.strengths[e.slot] == value)
        return;
    fgf_select(regsys);
    e.row->Update(value);
    s_.strengths[e.slot] = value;
    changed_ = 1;
    note_change();
    redraw_picture_ = true;
}

void damage_dialog::repair_or_raze(int value, bool all)
{
    if (!all) {
        set_strength(selected_, value);
        return;
    }
    // "All" means every listed entry; hidden targets keep their strengths.
    for (size_t i = 0; i < entries_.size(); ++i)
        set_strength(i, value);
}

void damage_dialog::pick_on_picture()
{
    // The current selection is skipped so that a click on overlapping pictures picks another one.
    // Among the others, the last hit in list order wins.
    size_t hit = selected_;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (i != selected_ && entries_[i].t->hit(mousex, mousey))
            hit = i;
    if (hit != selected_)
        select(hit);
    wait_buttons_released(3);
}

int damage_dialog::run()
{
    Help::curr_context = HELP_DAMAGE;
    for (int i = 0; i < s_.target_qty && i < MAX_SITE_TGTS && entries_.size() < MAX_SITE_TGTS; ++i) {
        target* t = s_.targets[i];
        if (t != nullptr && !tgt_type_hidden(t->type))
            entries_.push_back({t, i, nullptr});
    }

    // The off-map check comes first, so an off-map site reports that even when it has no
    // structures.
    if (pos_off_map(s_.pos.x, s_.pos.y)) {
        const bool uk = (File_Config.flags0 & CFG0_UK_SPELLING) != 0;
        const char* lines[] = {"Site Is Off Map!",
                               uk ? "This site is a supply base outside the theatre."
                                  : "This site is a supply base outside the theater.",
                               "There are no targets available."};
        tell(lines, 3);
        set_help_context();
        return 0;
    }
    if (entries_.empty()) {
        const char* lines[] = {"No Targets Found!", "There are no structures at this site."};
        tell(lines, 2);
        set_help_context();
        return 0;
    }

    UnseenDrawing unseen;
    // The dialog is centred: 259 and 192 are half of 519 and 384, rounded down.
    left_ = fg_getmaxx() / 2 - 259;
    top_ = fg_getmaxy() / 2 - 192;
    right_ = left_ + DIALOG_W;
    bottom_ = top_ + DIALOG_H;
    SavedArea saved;
    // The screen under the dialog is saved for restore. On failure nothing is drawn and the result
    // is 0.
    if (!saved.save(left_, top_, DIALOG_W, DIALOG_H)) {
        std::printf("Not enuf mem for tempbuff.\n");
        unseen.show();
        set_help_context();
        return 0;
    }

    fgf_select(boldsys);
    Bevel box;
    box.init(left_, top_, DIALOG_W, DIALOG_H, 1, "Damage Detail");
    box.show();
    fgf_select(regsys);
    picture_.init(left_ + 7, top_ + 17, 361, 361, 0, 1, 193);
    ok_.init(right_ - 114, bottom_ - 22, " OK ", 0);
    help_.init(right_ - 73, bottom_ - 22, " Help ", 0);
    repair_.init(right_ - 135, bottom_ - 37, " Repair ", 0);
    raze_.init(right_ - 73, bottom_ - 37, "  Raze  ", 0);
    ok_.repos(right_ - 114, bottom_ - 22);
    help_.repos(right_ - 73, bottom_ - 22);
    repair_.repos(right_ - 135, bottom_ - 37);
    raze_.repos(right_ - 73, bottom_ - 37);
    for (Button* b : {&ok_, &help_, &repair_, &raze_})
        b->show();

    fgf_justify(0, 1);
    print3d(left_ + 443, top_ + 19, s_.name, 1);
    fgf_justify(-1, 1);
    print3d(left_ + 393, top_ + 32, "Target", 0);
    print3d(right_ - 40, top_ + 32, "Status", 0);
    const int n = static_cast<int>(entries_.size());
    // The row spacing shrinks with the count: up to 14 rows use 11 pixels, 15 to 30 use 10, more
    // use 9. For example, 20 rows put the last one at top + 51 + 190.
    const int step = n < 15 ? 11 : n <= 30 ? 10 : 9;
    for (int i = 0; i < n; ++i) {
        entry& e = entries_[static_cast<size_t>(i)];
        e.row = std::make_unique<Gradio_extra>();
        e.row->init(left_ + 373, top_ + 51 + step * i, tgt_type_long(e.t->type), 120, s_.strengths[e.slot], i, 249);
        e.row->repos(left_ + 373, top_ + 51 + step * i);
    }
    // The first row is checked to match selected_ = 0.
    entries_[0].row->set_check();
    for (entry& e : entries_)
        e.row->show();

    // One spread for the whole site, so every picture shares a scale.
    frame_ = s_.get_max_spread();
    draw_picture(true);
    unseen.show();
    box_ready();

    for (;;) {
        if (redraw_picture_) {
            redraw_picture_ = false;
            // Drawing on the hidden page and transferring the panel's rectangle shows the new
            // picture all at once.
            const int visual = fg_getvpage();
            fg_setpage(1 - visual);
            draw_picture(false);
            fg_setpage(visual);
            rect r;
            picture_.get_extremes(&r);
            fg_transfer(r.x1, r.x2, r.y1, r.y2, r.x1, r.y2, 1 - visual, visual);
        }
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only the left (1) or the right (2) button alone is handled. The right button applies
        // Repair or Raze to every entry. OK breaks before the release wait.
        if (mousebuts == 1 || mousebuts == 2) {
            const bool right_button = mousebuts == 2;
            if (ok_.hit()) {
                ok_.react();
                break;
            }
            if (help_.hit()) {
                help_.react();
                help.show();
            } else if (repair_.hit()) {
                repair_.react();
                repair_or_raze(100, right_button);
            } else if (raze_.hit()) {
                raze_.react();
                repair_or_raze(0, right_button);
            } else if (picture_.hit()) {
                pick_on_picture();
            } else {
                // List rows are tested last; a click on the selected row does nothing.
                for (size_t i = 0; i < entries_.size(); ++i)
                    if (entries_[i].row->hit() && i != selected_) {
                        select(i);
                        break;
                    }
            }
            wait_buttons_released(3);
        }
        if (box_enter_key())
            break;
    }

    saved.restore();
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    box_closed();
    // -1 when all are 0, 1 when all are 100, else 2. For example, strengths 0 and 100 give 2. The
    // status is untouched when nothing changed.
    if (changed_) {
        bool all_zero = true, all_full = true;
        for (const entry& e : entries_) {
            all_zero = all_zero && s_.strengths[e.slot] == 0;
            all_full = all_full && s_.strengths[e.slot] == 100;
        }
        s_.status = static_cast<int8_t>(all_zero ? -1 : all_full ? 1 : 2);
    }
    // Frees the row widgets before returning.
    entries_.clear();
    set_help_context();
    return changed_;
}

}  // namespace

int damage_dlg(int kind, int index)
{
    Target_Site* s = site_of(kind, index);
    if (s == nullptr)
        return 0;
    damage_dialog d(*s);
    return d.run();
}
