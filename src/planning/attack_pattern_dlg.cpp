// The "Attack Pattern" dialog and the drawing of a pattern around its
// target: six routes with their release points, labels and the distance of
// the run-in.
#include "planning/attack_pattern_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/attack_patterns.h"
#include "model/flight.h"
#include "model/lists.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/widget.h"

namespace {

// listed is capped at this, so variants past the seventh get no radio and cannot be chosen.
constexpr int kMaxListed = 7;  // room in the variant list

// Linear search of a_pttns; the first pattern matching both kind and variant wins, and null is
// returned when none matches.
const ATTK_PTTRN_TYPE* pattern_of(int kind, int variant)
{
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind && p->variant == variant)
            return p;
    return nullptr;
}

// Counts the patterns of the kind, which sets how many variant radios are made.
int variants_of(int kind)
{
    int n = 0;
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind)
            ++n;
    return n;
}

// The release node of a route: its last node whose action is 1 or 2; -1 none.
int release_node(const ATTK_ROUTE_TYPE& r, int nodes)
{
    // Later matches overwrite earlier ones, so the last strike node is returned.
    int k = -1;
    for (int i = 0; i < nodes; ++i)
        if (r.node[i].action == ATTK_STRIKE || r.node[i].action == ATTK_STRIKE_THEN_TURN)
            k = i;
    return k;
}

// Clamps the stored count to 0..ROUTE_NODES, so every loop over nodes stays within the node array.
int node_count(const ATTK_ROUTE_TYPE& r) { return r.qty_nodes < 0 ? 0 : (r.qty_nodes > ROUTE_NODES ? ROUTE_NODES : r.qty_nodes); }

// Two significant digits in the shortest form: 0.54, 5.4, 12, 120.
void miles_text(double miles, char* out, size_t n)
{
    // At 100 or more the value is rounded to two significant digits: 347 gives a step of 10 and
    // prints 350; below 100, %.2g prints 5.4 for 5.43 and 0.54 for 0.543.
    if (miles >= 100) {
        const double step = std::pow(10.0, std::floor(std::log10(miles)) - 1);
        std::snprintf(out, n, "%.0f miles", std::round(miles / step) * step);
    } else {
        std::snprintf(out, n, "%.2g miles", miles);
    }
}

}  // namespace

void eks_it(int x, int y, int colour)
{
    // Draws a filled disc of radius 3 rather than a cross: every point whose dx squared plus dy
    // squared is at most 9.
    fg_setcolor(colour);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx * dx + dy * dy <= 9)
                fg_point(x + dx, y + dy);
}

// Draws the pattern into the box x1..x2, y1..y2 with a 13-pixel inset; the pattern's node origin
// is the target, placed at the centre of the inset area and then moved by the fit shift.
void draw_pttn(int kind, int variant, int x1, int x2, int y1, int y2)
{
    const float L = x1 + 13, R = x2 - 13, T = y1 + 13, B = y2 - 13;
    const float W = std::fabs(R - L), H = std::fabs(B - T);
    const ATTK_PTTRN_TYPE* p = pattern_of(kind, variant);
    if (p == nullptr)
        return;
    // One bounding box over the nodes of all routes sets a single scale S, the larger of its two
    // extents.
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    bool first = true;
    for (const ATTK_ROUTE_TYPE& r : p->route)
        for (int i = 0; i < node_count(r); ++i) {
            const ATTK_NODE_TYPE& nd = r.node[i];
            if (first || nd.x < minx) minx = nd.x;
            if (first || nd.x > maxx) maxx = nd.x;
            if (first || nd.y < miny) miny = nd.y;
            if (first || nd.y > maxy) maxy = nd.y;
            first = false;
        }
    // A pattern whose nodes all lie on one point is drawn at the scale of 1.
    float S = static_cast<float>(maxx - minx > maxy - miny ? maxx - minx : maxy - miny);
    if (S <= 0)
        S = 1;
    // Both axes divide by the same S but stretch to W and H, and y is flipped because screen y
    // grows downward: with S of 1000 and W of 274, a node at x 500 lands 137 pixels right of cx.
    float cx = L + static_cast<int>(W) / 2;
    float cy = T + static_cast<int>(H) / 2;
    auto sx = [&](const ATTK_NODE_TYPE& nd) { return cx + W * nd.x / S; };
    auto sy = [&](const ATTK_NODE_TYPE& nd) { return cy - H * nd.y / S; };

    // Fit: the largest overshoot of each axis moves the target point back.
    int shift_x = 0, shift_y = 0;
    for (const ATTK_ROUTE_TYPE& r : p->route)
        for (int i = 0; i < node_count(r); ++i) {
            const float px = sx(r.node[i]), py = sy(r.node[i]);
            int dx = 0, dy = 0;
            // Each node's overshoot past an edge is measured as the distance back inside; a node
            // 20 pixels left of L gives dx of 20.
            if (px < L) dx = static_cast<int>(L - px);
            else if (px > R) dx = static_cast<int>(R - px);
            if (py < T) dy = static_cast<int>(T - py);
            else if (py > B) dy = static_cast<int>(B - py);
            // Only the largest overshoot on each axis is kept, and it moves the target point, so
            // one shift brings the farthest node back in.
            if (std::abs(dx) > std::abs(shift_x)) shift_x = dx;
            if (std::abs(dy) > std::abs(shift_y)) shift_y = dy;
        }
    cx += shift_x;
    cy += shift_y;

    // Routes are drawn last to first so route 1 ends on top; each is drawn twice, first as a black
    // copy 2 pixels down and right as a shadow, then in colour 31 minus its index, with its
    // release node marked in colour 14.
    for (int k = PATTERN_ROUTES - 1; k >= 0; --k) {
        const ATTK_ROUTE_TYPE& r = p->route[k];
        const int n = node_count(r);
        const int rel = release_node(r, n);
        for (int pass = 0; pass < 2; ++pass) {
            const int off = pass == 0 ? 2 : 0;
            fg_setcolor(pass == 0 ? 0 : 31 - k);
            for (int i = 0; i + 1 < n; ++i) {
                fg_move(static_cast<int>(sx(r.node[i])) + off, static_cast<int>(sy(r.node[i])) + off);
                fg_draw(static_cast<int>(sx(r.node[i + 1])) + off, static_cast<int>(sy(r.node[i + 1])) + off);
            }
            if (rel >= 0)
                eks_it(static_cast<int>(sx(r.node[rel])) + off, static_cast<int>(sy(r.node[rel])) + off,
                       pass == 0 ? 0 : 14);
        }
    }
    // The target marker goes over every route, shadow first, then in colour 4.
    eks_it(static_cast<int>(cx) + 2, static_cast<int>(cy) + 2, 0);
    eks_it(static_cast<int>(cx), static_cast<int>(cy), 4);

    // Labels.
    const bool special = kind == 1 && variant == 6;
    std::vector<coord> numbers;
    int label_colour = 31;
    for (int k = 0; k < PATTERN_ROUTES; ++k) {
        const ATTK_ROUTE_TYPE& r = p->route[k];
        const int n = node_count(r);
        // Only route 1 carries INGRESS at its first node and EGRESS at its last. A label left of
        // the target is right-justified unless that would pass L+10; a label right of it flips
        // when it would pass R-40.
        if (k == 0 && n > 0) {
            for (int e = 0; e < 2; ++e) {
                const ATTK_NODE_TYPE& nd = r.node[e == 0 ? 0 : n - 1];
                const int x = static_cast<int>(sx(nd)), y = static_cast<int>(sy(nd));
                const char* text = e == 0 ? "INGRESS" : "EGRESS";
                if (e == 0 && special && nd.x >= 0) {
                    fgf_justify(-1, 0);
                    print3d(x + 5, y + 20, text, 1);
                } else if (nd.x < 0) {
                    const bool flip = x - 5 < L + 10;
                    fgf_justify(flip ? -1 : 1, 0);
                    print3d(flip ? x + 5 : x - 5, y, text, 1);
                } else {
                    const bool flip = x + 5 > R - 40;
                    fgf_justify(flip ? 1 : -1, 0);
                    print3d(flip ? x - 5 : x + 5, y, text, 1);
                }
            }
        }
        // A route number is written beside the node before each strike node, on the side away from
        // the target.
        for (int i = 0; i + 1 < n; ++i) {
            const int a = r.node[i + 1].action;
            if (a != ATTK_STRIKE && a != ATTK_STRIKE_THEN_TURN)
                continue;
            const bool left = r.node[i].x < 0;
            const int y = static_cast<int>(sy(r.node[i]));
            int x = static_cast<int>(sx(r.node[i])) + (left ? -5 : 5);
            // While any earlier number lies within 5 pixels on both axes, the label moves 7 pixels
            // further out; the check repeats until no number is hit.
            for (bool moved = true; moved;) {
                moved = false;
                for (const coord& c : numbers)
                    if (std::abs(c.x - x) <= 5 && std::abs(c.y - y) <= 5) {
                        x += left ? -7 : 7;
                        moved = true;
                    }
            }
            numbers.push_back(coord{x, y});
            char text[4];
            std::snprintf(text, sizeof text, "%d", k + 1);
            fgf_justify(left ? 1 : -1, 0);
            // Each number drawn takes the next lower colour, starting at 31.
            print3d(x, y, text, 1, KC_BEVEL, label_colour--);
        }
    }

    // The distance of the run-in, from the target to route 1's first node.
    if (!special && node_count(p->route[0]) > 0) {
        const ATTK_NODE_TYPE& nd = p->route[0].node[0];
        const int sy0 = static_cast<int>(sy(nd));
        const int icy = static_cast<int>(cy);
        const int l = static_cast<int>(L);
        for (int pass = 0; pass < 2; ++pass) {
            const int o = pass == 0 ? 2 : 0;
            fg_setcolor(pass == 0 ? 0 : 15);
            line(l + 10 + o, sy0 + o, l + 20 + o, sy0 + o);
            line(l + 10 + o, icy + o, l + 20 + o, icy + o);
            line(l + 15 + o, icy + o, l + 15 + o, sy0 + o);
        }
        char text[32];
        miles_text(std::abs(nd.y) / 687.0, text, sizeof text);
        fgf_justify(-1, 0);
        print3d(l + 20, (sy0 < icy ? sy0 : icy) + std::abs(sy0 - icy) / 2, text, 1);
    }
    // Puts the justification back for the caller's text.
    fgf_justify(-1, 1);
}

// Returns 0 without a dialog for a null flight, a variant that cannot be determined, or no memory
// to save the screen; otherwise it returns 1 once OK is pressed or box_key reports 1.
int attk_pttrn_dlg(flight* f)
{
    if (f == nullptr)
        return 0;
    const int maxx = fg_getmaxx(), maxy = fg_getmaxy();
    int cminx = 0, cmaxx = 0, cminy = 0, cmaxy = 0;
    fg_getclip(&cminx, &cmaxx, &cminy, &cmaxy);
    // Every way out puts the caller's clip region back.
    struct clip_back {
        int a, b, c, d;
        ~clip_back() { fg_setclip(a, b, c, d); }
    } restore_clip{cminx, cmaxx, cminy, cmaxy};
    fg_setclip(0, maxx, 0, maxy);
    // The weapons are checked against the pattern before the variant is read; a variant of -1 is
    // determined once more, and if it is still -1 no dialog is shown.
    vrfy_weps_2_pttn(f);
    Help::curr_context = 45;
    if (f->attk_variant == -1)
        f->Determine_Pttrn_Variant();
    if (f->attk_variant == -1)
        return 0;
    // The dialog is 480 by 220 pixels, centred on the screen; the picture takes the left side, and
    // the variant list and description take the right from xr.
    const int x1 = maxx / 2 - 240, y1 = maxy / 2 - 110, x2 = x1 + 480, y2 = y1 + 220;
    const int cx = x1 + 240, xr = x1 + 308, xc = xr + (x2 - xr) / 2;

    SavedArea saved;
    // The screen under the dialog is saved first and put back when the dialog closes.
    if (!saved.save(x1, y1, x2 - x1, y2 - y1)) {
        corner_write("Not enuf mem for tempbuff.\n");
        return 0;
    }
    UnseenDrawing unseen;
    const int kind = f->attk_kind;
    const int start_variant = f->attk_variant;
    int shown = start_variant;

    Bevel frame;
    frame.init(x1, y1, x2 - x1, y2 - y1, 1, "Attack Pattern");
    frame.show();
    Panel picture;
    picture.init(x1 + 7, y1 + 17, 301, 197, 0, 1, 193);
    Panel desc;
    desc.init(xr + 4, y1 + 125, x2 - 10 - (xr + 4), 23, 0, 1, 21);
    fgf_select(regsys);
    fgf_justify(0, 1);
    // A kind outside 0..6 shows the name of kind 0.
    print3d(xc, y1 + 20, pattern_name[kind >= 0 && kind < 7 ? kind : 0], 1);
    print3d(xc, y1 + 38, "Pattern Variant", 0);

    const int count = variants_of(kind);
    const int listed = count < kMaxListed ? count : kMaxListed;
    // Rows are 10 pixels apart when there are more than six variants so that seven fit, and 11
    // otherwise.
    const int step = count > 6 ? 10 : 11;
    std::vector<Gradio> radios(static_cast<size_t>(listed));
    for (int i = 0; i < listed; ++i) {
        radios[i].init(xr + 15, y1 + 60 + i * step, variant_name(kind, i));
        // Radio i stands for variant i; the flight's variant is checked only if it is among the
        // listed ones.
        if (i == shown)
            radios[i].set_check();
        radios[i].show();
    }

    // Redraws only what changes with the variant: the background picture, then the pattern clipped
    // to the picture so overshooting lines are cut, then the description, whose second line is
    // skipped when empty.
    auto draw_changing = [&] {
        picture.show();
        fg_move(x1 + 8, y1 + 18);
        showpcx("apttnbk.pcx", 3);
        fg_setclip(x1 + 8, x1 + 307, y1 + 18, y1 + 213);
        draw_pttn(kind, shown, x1 + 8, x1 + 307, y1 + 18, y1 + 213);
        fg_setclip(0, maxx, 0, maxy);
        desc.show();
        const ATTK_PTTRN_TYPE* p = pattern_of(kind, shown);
        const char* d0 = p != nullptr ? p->desc0 : "No description.";
        const char* d1 = p != nullptr ? p->desc1 : "-";
        fgf_select(regsys);
        fgf_justify(-1, 1);
        print3d(xr + 8, y1 + 126, d0, 1);
        if (d1[0] != '\0')
            print3d(xr + 8, y1 + 137, d1, 1);
    };
    draw_changing();

    fgf_justify(1, 0);
    print3d(xc + 38, y1 + 161, "\"Release By\" Point:", 1);
    print3d(xc + 38, y1 + 176, "Target Point:", 1);
    // Legend markers, each a black shadow 2 pixels down and right and then colour 14 for release
    // or 4 for the target, matching the pattern drawing.
    eks_it(xc + 48, y1 + 163, 0);
    eks_it(xc + 46, y1 + 161, 14);
    eks_it(xc + 48, y1 + 178, 0);
    eks_it(xc + 46, y1 + 176, 4);
    fgf_justify(-1, 1);
    Button ok, helpb;
    ok.init(cx + 105, y2 - 25, " OK ", 0);
    helpb.init(cx + 160, y2 - 25, " Help ", 0);
    ok.show();
    helpb.show();
    set_mouse(1);
    flushkey();
    unseen.show();
    box_opened();

    bool done = false;
    while (!done) {
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts != 0) {
            if (ok.hit()) {
                ok.react();
                done = true;
            } else if (helpb.hit()) {
                helpb.react();
                ::help.show();
            } else {
                for (int i = 0; i < listed; ++i) {
                    // A click on the radio that is already checked does nothing.
                    if (!radios[i].is_checked() && radios[i].hit()) {
                        for (Gradio& r : radios)
                            if (r.is_checked())
                                r.uncheck();
                        radios[i].check();
                        shown = i;
                        OffPage off(true);
                        // The hidden page still holds the screen from before
                        // the dialog: bring the block up to date first, so the
                        // copy back carries only the redrawn picture and text.
                        if (off.active())
                            fg_transfer(x1 + 7, x2 - 10, y1 + 17, y1 + 214, x1 + 7, y1 + 214,
                                        fg_getvpage(), off.page());
                        draw_changing();
                        off.finish(x1 + 7, x2 - 10, y1 + 17, y1 + 214);
                        break;
                    }
                }
            }
        }
        // box_key returning 1 also ends the dialog, just as OK does.
        if (box_key() == 1)
            done = true;
    }
    // Only a changed variant is stored, with the pattern reset and a change noted.
    if (shown != start_variant) {
        f->attk_variant = shown;
        f->reset_attack_pattern();
        note_change();
    }
    // The pattern is marked as specified even when the variant is unchanged.
    f->Set_Attk_Pattern_Specified(1);
    saved.restore();
    box_closed();
    return 1;
}
