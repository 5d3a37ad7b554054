// OK_Box and OK_Cancel_Box: one frame, the body lines centred, and a row of
// buttons.
#include "kit/msgbox.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/modal.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"

// Null unless a test sets it. When set, every message_box call appends a shown_box here before the
// limit and display checks, so boxes that are refused or never drawn are still recorded.
std::vector<shown_box>* box_record = nullptr;

namespace {

enum box_kind { KIND_OK, KIND_OK_CANCEL, KIND_YES_NO_CANCEL };
enum answer { NONE, YES, NO, CANCEL };

// When there is a title, lines[0] is skipped because it is the title. A null line is stored as an
// empty string. The kind gives the button count, so KIND_OK_CANCEL records 2.
void record_box(const char* title, const char* const* lines, int count, box_kind kind, int help_ctx,
                int enter_answer)
{
    shown_box b;
    b.title = title != nullptr ? title : "";
    for (int i = title != nullptr ? 1 : 0; i < count; ++i)
        b.lines.emplace_back(lines[i] != nullptr ? lines[i] : "");
    b.buttons = kind == KIND_OK ? 1 : kind == KIND_OK_CANCEL ? 2 : 3;
    b.help = help_ctx;
    b.enter = enter_answer;
    box_record->push_back(b);
}

// enter_answer: what Enter answers (1 yes, 0 cancel, -1 no).
int message_box(const char* const* lines, int count, int titled, box_kind kind, int help_ctx,
                int enter_answer = 1)
{
    // A negative count is treated as 0, so no line is read and the box has no title.
    if (count < 0) count = 0;
    const char* title = (titled && count > 0) ? lines[0] : nullptr;
    if (box_record != nullptr)
        record_box(title, lines, count, kind, help_ctx, enter_answer);
    // If box_limits_ok refuses more than 12 lines, nothing is shown. An OK box answers 1 and the
    // question boxes answer 0, as if Cancel were chosen.
    if (!box_limits_ok(count, 12, "qtyitems < 13", title)) return kind == KIND_OK ? 1 : 0;

    // If a box cannot be shown, its lines go to box_lines_to_stderr, with the same answers as the
    // refused case.
    if (!box_can_show()) {
        box_lines_to_stderr(lines, count);
        return kind == KIND_OK ? 1 : 0;
    }
    std::optional<UnseenDrawing> unseen;
    // Only question boxes create an UnseenDrawing, and its show() runs once the body lines are
    // drawn.
    if (kind != KIND_OK) unseen.emplace();

    // Measure: the title in the bold font, the body in the regular font.
    int first_body = title ? 1 : 0;
    int widest = 0;
    if (title) {
        fgf_select(boldsys);
        widest = measure(title);
    }
    // Every body line is measured as given, a highlighted line with its "!".
    fgf_select(regsys);
    for (int i = first_body; i < count; ++i)
        widest = std::max(widest, measure(lines[i] ? lines[i] : ""));
    int row = box_row();
    bool with_help = help_ctx != -1;
    // Width is the widest text plus 40; for example, widest 160 gives W 200. A Yes/No/Cancel box
    // is at least 200 wide, or 260 with Help, so its wider button row fits.
    int W = widest + 40;
    if (kind == KIND_YES_NO_CANCEL) W = std::max(W, with_help ? 260 : 200);
    // count already includes the title line. Example: row 15 with a title and 3 lines gives 15 *
    // (3 + 5) = 120.
    int H = row * (count + (title ? 5 : 4));
    int left = fg_getmaxx() / 2 - W / 2;
    int top = fg_getmaxy() / 2 - H / 2;
    int cx = left + W / 2;


    // Buttons: the text form of init counts from the clip rectangle's corner;
    // with a Help button they are moved to their absolute places.
    int by = top + H - 25;
    // All four buttons exist for every kind. Those that are never initialised are never
    // hit-tested, because each hit test below is guarded by kind or with_help.
    Button ok, cancel, no, helpb;
    // plain is the x offset from cx without a Help button; helped is the offset used when Help is
    // present.
    struct Place {
        Button* b;
        const char* text;
        int plain, helped;
    };
    std::vector<Place> places;
    switch (kind) {
    case KIND_OK:
        places = {{&ok, " OK ", -15, -45}};
        break;
    case KIND_OK_CANCEL:
        places = {{&ok, " OK ", -55, -90}, {&cancel, " Cancel ", -5, -40}};
        break;
    case KIND_YES_NO_CANCEL:
        places = {{&ok, " Yes ", -85, -100}, {&no, " No ", -24, -50}, {&cancel, " Cancel ", 30, -7}};
        break;
    }
    if (with_help) {
        // The Help button goes after the other buttons, for example at cx + 57 in a Yes/No/Cancel
        // box.
        int off = kind == KIND_OK ? 10 : kind == KIND_OK_CANCEL ? 25 : 57;
        places.push_back({&helpb, " Help ", off, off});
    }
    fgf_select(regsys);
    // The area starts as the frame and takes in each button, so the screen saved just below covers
    // the frame and the button row together.
    box_area area(left, top, W, H);
    for (const Place& p : places) {
        p.b->init(cx + (with_help ? p.helped : p.plain), by, p.text, 0);
        if (with_help) p.b->repos(cx + p.helped, by);
        area.take_in(*p.b);
    }

    SavedArea saved;
    area.save(saved);
    Bevel frame;
    if (title) frame.init(left, top, W, H, 1, title);
    else frame.init(left, top, W, H, 1);
    frame.show();
    if (with_help) Help::curr_context = help_ctx;
    fgf_select(regsys);
    for (const Place& p : places) p.b->show();

    // Body lines, raised, centred on cx one row apart.
    int base = top + (title ? 25 : 12);
    int flash_line = -1;
    fgf_justify(0, 0);
    for (int i = first_body; i < count; ++i) {
        const char* t = lines[i] ? lines[i] : "";
        int y = base + (i - first_body + 1) * row;
        // The "!" mark works only in question boxes; an OK box prints it as text. When several
        // lines are marked, flash_line ends on the last one.
        if (kind != KIND_OK && t[0] == '!') {
            print3d(cx, y, t + 1, 1, KC_BEVEL, 40);
            flash_line = i;
        } else {
            print3d(cx, y, t, 1);
        }
    }
    if (unseen) unseen->show();
    flushkey();
    box_opened();

    answer a = NONE;
    // Every 10 clock ticks the highlighted line is redrawn, switching between KC_WHITE and 40; no
    // other part of the box is redrawn.
    long flash_tick = fg_getclock();
    int flash_white = 0;
    while (a == NONE) {
        if (flash_line >= 0) {
            long now = fg_getclock();
            if (now - flash_tick >= 10) {
                flash_white = !flash_white;
                flash_tick = now;
                fgf_select(regsys);
                fgf_justify(0, 0);
                int y = base + (flash_line - first_body + 1) * row;
                print3d(cx, y, lines[flash_line] + 1, 1, KC_BEVEL, flash_white ? KC_WHITE : 40);
            }
        }
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only mousebuts == 1 is handled. OK is tested first, and after any click the loop waits
        // for release so one press gives one answer.
        if (mousebuts == 1) {
            if (ok.hit()) {
                ok.react();
                a = YES;
            } else if (kind != KIND_OK && cancel.hit()) {
                cancel.react();
                a = CANCEL;
            } else if (kind == KIND_YES_NO_CANCEL && no.hit()) {
                no.react();
                a = NO;
            } else if (with_help && helpb.hit()) {
                helpb.react();
                help.show();
            }
            wait_buttons_released(1, true);
        }
        if (a != NONE) break;
        fg_intkey(&key, &aux);
        // When both codes are 0 there was no key, so the loop rests until input instead of
        // spinning.
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        // The 0/126 pair takes a screen shot and leaves the box open.
        if (key == 0 && aux == 126) {
            box_screen_shot();
        } else if (key == 13) {
            // Enter gives YES for an OK box or when enter_answer > 0. It gives NO only for
            // enter_answer < 0 in a Yes/No/Cancel box; otherwise it gives CANCEL. So enter_answer
            // -1 in an OK/Cancel box answers CANCEL.
            a = kind == KIND_OK || enter_answer > 0 ? YES : enter_answer < 0 && kind == KIND_YES_NO_CANCEL ? NO : CANCEL;
        } else if (key == 27) {
            a = CANCEL;
        }
    }

    if (kind == KIND_OK) {
        wait_buttons_released(3, true);
    }
    // The screen under the box is restored before box_closed is called.
    saved.restore();
    box_closed();
    // An OK box answers 1 even when it is closed with Escape.
    if (kind == KIND_OK) return 1;
    return a == YES ? 1 : a == NO ? -1 : 0;
}

}  // namespace

int OK_Box(const char* const* lines, int count, int titled, int help_ctx)
{
    return message_box(lines, count, titled, KIND_OK, help_ctx);
}

int OK_Box(const char* const* lines, int count, int titled)
{
    return OK_Box(lines, count, titled, -1);
}

int OK_Cancel_Box(const char* const* lines, int count, int titled, int yes_no_cancel, int help_ctx)
{
    // This form leaves enter_answer at its default of 1, so Enter answers OK or Yes.
    return message_box(lines, count, titled, yes_no_cancel ? KIND_YES_NO_CANCEL : KIND_OK_CANCEL,
                       help_ctx);
}

int OK_Cancel_Box(const char* const* lines, int count, int titled, int yes_no_cancel, int help_ctx,
                  int enter_answer)
{
    return message_box(lines, count, titled, yes_no_cancel ? KIND_YES_NO_CANCEL : KIND_OK_CANCEL,
                       help_ctx, enter_answer);
}

int OK_Cancel_Box(const char* const* lines, int count, int titled)
{
    return OK_Cancel_Box(lines, count, titled, 0, -1);
}

// The name is ignored; the call always answers 1.
int testbox(const char*)
{
    return 1;
}
