// The Armaments window: the selected flight's aircraft drawn from above with
// its stores at their stations, a table of store rows by station columns
// whose small boxes load and empty the stations, the load's weight against
// the aircraft's limit, and the Clear All and Default Load buttons.
#include "views/window_kinds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/tables.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/store_rules.h"
#include "planning/weapons.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/minicheckbox.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "views/flight_common.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"
#include "windows/picture_canvas.h"

namespace {

// Each station has one box per store row, so the boxes form a kStations by kRows grid.
constexpr int kRows = MAX_STORE_ROWS;
constexpr int kStations = MAX_STORE_STATIONS;

// The top row of each store row's texts as last drawn; the click reads it.
int store_row_y[kRows] = {};

// Boxes are stored station by station, kRows to a station: station 2, row 3 is box 2 * kRows + 3.
// The station must be below kStations and the row below kRows, or the index runs past the boxes
// that create makes.
minicheckbox& store_box_widget(mwindow& win, int station, int row)
{
    return *win.widgets->minichecks[static_cast<size_t>(station * kRows + row)];
}

// The width and height of the picture area. The table's columns and rows below it are laid out
// from these.
int PW(const mwindow& win) { return win.img_w; }
int PH(const mwindow& win) { return win.img_h; }

// ---- Built-in store pictures ----------------------------------------------
// Seen from above, nose up; one palette index a pixel, 0 transparent,
// bottom row first.
// A store's body along the middle column with fins at its tail.
void store_body(Canvas& p, int top, int bottom, int half, int colour, int fin)
{
    // The body spans the half columns either side of the middle, 2 * half pixels wide, and its top
    // row is colour 15. Each fin pixel steps one column further out and one row away from the
    // bottom. With fin 2 there are pixels at (cx - half - 1, bottom) and (cx - half - 2, bottom -
    // 1), mirrored on the right.
    const int cx = p.w / 2;
    for (int y = top; y <= bottom; ++y)
        for (int x = cx - half; x <= cx + half - 1; ++x)
            p.set(x, y, y == top ? 15 : colour);
    for (int d = 1; d <= fin; ++d) {
        p.set(cx - half - d, bottom - d + 1, colour);
        p.set(cx + half - 1 + d, bottom - d + 1, colour);
    }
}

// Category 1 gives 185, category 0 gives 54, and any other category gives 120. An out-of-range
// store counts as category 3, so it also gives 120. draw_changing picks its row colours with the
// same mapping.
int class_colour(int store)
{
    const int c = store >= 0 && store < NUM_WEAPONS ? WEP[store].category : 3;
    return c == 1 ? 185 : c == 0 ? 54 : 120;
}

// Built on the first call, with one 26 x 16 canvas per store kind. Store 10 has length 8 + 3 = 11,
// so its body runs from row 3 to row 12, 2 pixels wide, with 3 fin pixels a side.
const Canvas& allweps(int store)
{
    static const std::vector<Canvas> all = [] {
        std::vector<Canvas> v;
        for (int s = 0; s < NUM_WEAPONS; ++s) {
            Canvas p(26, 16);
            const int len = 8 + s % 7;  // lengths vary with the store kind
            store_body(p, 8 - len / 2, 7 + len / 2, 1 + s % 2, class_colour(s), 2 + s % 3);
            v.push_back(std::move(p));
        }
        return v;
    }();
    // A store outside the weapon table gets the picture of store 0.
    return all[static_cast<size_t>(store >= 0 && store < NUM_WEAPONS ? store : 0)];
}

// Built once: a 36 x 17 canvas holding a body 6 pixels wide with single-pixel fins, pasted for
// every fuel-tank store.
const Canvas& fuel()
{
    static const Canvas pic = [] {
        Canvas p(36, 17);
        store_body(p, 1, 15, 3, 120, 1);
        return p;
    }();
    return pic;
}

// Built once. It is the single picture pasted for every non-tank store on aircraft whose station
// points are listed.
const Canvas& TESTWEP()
{
    static const Canvas pic = [] {
        Canvas p(26, 13);
        store_body(p, 1, 11, 1, 185, 2);
        return p;
    }();
    return pic;
}

// Draws the canvas at (x, y) through fg_clpimage, so parts outside the clipping region are left
// out.
void paste(const Canvas& p, int x, int y)
{
    fg_move(x, y);
    fg_clpimage(p.px.data(), p.w, p.h);
}

// Stores 27 and 28 get the tank picture. A click on them also flags the Flight Control window and
// the screen for redrawing.
bool is_fuel_tank(int s) { return s == 27 || s == 28; }

// ---- Values ------------------------------------------------------------------
int load_weight(const flight* f)
{
    int wt = 0;
    for (int8_t s : f->pylons)
        if (s > 0 && s < NUM_WEAPONS)
            wt += WEP[s].weight;
    return wt;
}

// Store 6 on aircraft type 3 reads "Hellfire"; every other pairing uses the weapon table's name.
const char* store_name(const flight* f, int s)
{
    if (s == 6 && f->ac_type == 3)
        return "Hellfire";
    return WEP[s].name;
}

// Pylons among the first n that carry s, times the flight's aircraft count. For example, two
// pylons on a flight of 4 show 8.
int in_flight(const flight* f, int s, int n)
{
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (f->pylons[i] == s)
            ++k;
    return k * f->count;
}

// The type's station count, held to the range 0 to kStations so that it can index pylons and
// boxes.
int stations(const flight* f)
{
    const int n = AC[f->ac_type].stations;
    return n < 0 ? 0 : (n > kStations ? kStations : n);
}

void fill(int colour, int x1, int x2, int y1, int y2)
{
    fg_setcolor(colour);
    fg_clprect(x1, x2, y1, y2);
}

// Wep Wt and Remaining; a plain Remaining has its top at y+65, a coloured
// one at `coloured_y` (y+64 in the full drawing, y+65 after a click).
void draw_weights(mwindow& win, const flight* f, int coloured_y)
{
    // Remaining is max_load minus the load. At 0 or below it is drawn with colour 64, below 100
    // with colour 14, otherwise plain. For example, 5000 - 4950 = 50 takes colour 14.
    const int x = win.x, y = win.y;
    char text[24];
    const int wt = load_weight(f);
    std::snprintf(text, sizeof text, "%d", wt);
    fgf_justify(-1, 1);
    print3d(x + 329, y + 52, text, 1);
    const int rest = AC[f->ac_type].max_load - wt;
    std::snprintf(text, sizeof text, "%d", rest);
    if (rest <= 0)
        print3d(x + 329, coloured_y, text, 1, KC_BEVEL, 64);
    else if (rest < 100)
        print3d(x + 329, coloured_y, text, 1, KC_BEVEL, 14);
    else
        print3d(x + 329, y + 65, text, 1);
}

// The name and In Flt count of row j, raised when the count is not 0.
void draw_row_texts(mwindow& win, const flight* f, int j, int s, int n)
{
    // The row's top comes from store_row_y, so draw_changing must have laid out the rows before
    // this is called.
    const int x = win.x, pw = PW(win), yj = store_row_y[j];
    char text[16];
    const int count = in_flight(f, s, n);
    std::snprintf(text, sizeof text, "%d", count);
    fgf_justify(0, 1);
    if (count != 0) {
        print3d(x + pw + 50, yj, store_name(f, s), 1);
        print3d(x + pw + 137, yj, text, 1);
    } else {
        printflat(x + pw + 50, yj, store_name(f, s), 15);
        printflat(x + pw + 137, yj, text, 15);
    }
    fgf_justify(-1, 1);
}

// Rounded up: a name 7 pixels wide gives 4.
int half_name_width(const flight* f, int s)
{
    const char* name = store_name(f, s);
    return (fgf_width(name, static_cast<int>(std::strlen(name))) + 1) / 2;
}

// The boxes of station i as drawing step 12 sets them.
void set_station_boxes(mwindow& win, const flight* f, int i, const std::vector<int>& rows, bool draw)
{
    // Every box is cleared, ungreyed and given its in-use state first, so nothing left over from
    // an earlier flight remains. Only in-use boxes are drawn, and a ticked box is never greyed.
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        minicheckbox& b = store_box_widget(win, i, j);
        const store_box st = store_box_state(f, i, rows[j]);
        b.set_uncheck();
        b.ungray();
        b.set_inuse(st.inuse ? 1 : 0);
        if (!st.inuse)
            continue;
        if (st.ticked)
            b.check();
        else if (st.greyed)
            b.gray();
        if (draw)
            b.show();
    }
}

// ---- The stores picture -----------------------------------------------------
// Draws the backdrop, the aircraft and its loaded stores; 0 after a picture
// file that cannot be read (the user is told), else 1.
int stores_picture(mwindow& win)
{
    // A fully covered window draws nothing and counts as success.
    if (win.totally_obscured())
        return 1;
    const int x = win.x, y = win.y;
    set_mouse(0);
    fg_setclip(0, 639, 0, 399);
    // The drawing goes to the other page. off.finish copies the given rectangle to the screen.
    OffPage off(true);
    // Colour 0 is transparent, so the empty pixels of the store pictures leave the aircraft
    // showing.
    fg_tcdefine(0, 1);
    fg_move(x + 3, y + 22);
    showpcx(win.bkgrnd2_name[0] != '\0' ? win.bkgrnd2_name : "ARMBACK2.PCX", 3);
    flight* f = selected_air_flight();
    if (selected_air_mission() == nullptr || f == nullptr || !valid_ac_type(f->ac_type)) {
        off.finish(x + 3, x + 253, y + 22, y + 95);
        return 1;
    }
    const AC_DATA_TYPE& ac = AC[f->ac_type];
    const bool listed = ac.station_pt_count > 0;
    // These colours stay transparent while the aircraft picture is copied; colour 44 does too when
    // station points are listed. opaque_again undoes this before each later return.
    for (int c : {248, 250, 252, 254})
        fg_tcdefine(c, 1);
    if (listed)
        fg_tcdefine(44, 1);
    auto opaque_again = [&] {
        for (int c : {248, 250, 252, 254, 44})
            fg_tcdefine(c, 0);
    };

    unsigned char header[128];
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    // pcxhead returns 0 once the header is read. The header gives the picture's extent for the
    // work buffer.
    const bool header_ok = pcxhead(ac.picture, reinterpret_cast<char*>(header)) == 0;
    std::vector<unsigned char> work;
    int handle = -1;
    if (header_ok) {
        fg_pcxrange(header, &minx, &maxx, &miny, &maxy);
        // A buffer is only made for pictures that fit the 640 x 400 screen. Otherwise handle stays
        // -1 and the error path below is taken.
        if (maxx >= 0 && maxy >= 0 && maxx < 640 && maxy < 400) {
            work.assign(static_cast<size_t>((maxx + 1) * (maxy + 1)), 0);
            handle = fg_vbdefine(work.data(), maxx + 1, maxy + 1);
        }
    }
    if (handle < 0) {
        // The picture cannot be read, or no buffer could be had for it: the
        // backdrop stays and the user is told.
        opaque_again();
        off.finish(x + 3, x + 254, y + 22, y + 97);
        beep();
        const char* lines[] = {"Trouble opening image file!", "There is a problem with file access."};
        OK_Box(lines, 2, 1);
        set_mouse(0);
        return 0;
    }
    // Centres the picture in the 251-pixel area: a picture spanning 200 pixels gets xoff 25.
    const int xoff = (251 - (maxx - minx)) / 2;
    fg_vbopen(handle);
    loadpcx(ac.picture, 0);
    // The transparent transfer skips the colours set transparent above, so the backdrop shows
    // through them.
    if (maxx >= 2 && maxy >= 2)
        fg_vbtcxfer(0, maxx - 2, 0, maxy - 2, x + xoff + 3, y + maxy + 22);
    fg_vbclose();
    fg_vbundef(handle);

    const int n = stations(f);
    if (!listed) {
        // A marker_count of -1 means one marker per station.
        int N = ac.marker_count == -1 ? n : ac.marker_count;
        if (N > kStations)
            N = kStations;
        const ac_point* P = ac.layout_pts;
        const int half = N / 2;
        if (N > 0 && half > 0) {
            // Even stations walk from P[0] toward P[2] and odd ones from P[1] away from it, each
            // step being 1/half of the span. K rises after each odd station, so stations 2k and
            // 2k+1 take step k. With N = 4, stations 0 and 1 sit at P[0] and P[1], and stations 2
            // and 3 one step further out.
            const double a = std::abs(P[1].x - P[2].x) / static_cast<double>(half);
            const double b = std::abs(P[1].y - P[2].y) / static_cast<double>(half);
            const double c = std::abs(P[0].x - P[2].x) / static_cast<double>(half);
            const double d = std::abs(P[0].y - P[2].y) / static_cast<double>(half);
            std::vector<coord> at(static_cast<size_t>(N));
            int K = 0;
            for (int i = 0; i < N; ++i) {
                if (i % 2 == 0) {
                    at[i] = coord{static_cast<int>(P[0].x - K * c), static_cast<int>(P[0].y + K * d)};
                } else {
                    at[i] = coord{static_cast<int>(P[1].x + K * a), static_cast<int>(P[1].y - K * b)};
                    ++K;
                }
            }
            // Aircraft type 5 reorders stations 8 to 11. Station 8 takes 10's point, 9 takes 8's,
            // 10 takes 11's, and 11 takes 9's.
            if (f->ac_type == 5 && N >= 12) {
                const coord p8 = at[8], p9 = at[9], p10 = at[10], p11 = at[11];
                at[8] = p10;
                at[9] = p8;
                at[10] = p11;
                at[11] = p9;
            }
            for (int i = 0; i < N; ++i) {
                const int s = f->pylons[i];
                if (s <= 0 || s >= NUM_WEAPONS)
                    continue;
                // An x of -1 in P[0] or P[1] marks a side that has no markers, so its stores are
                // not drawn.
                if ((i % 2 == 0 && P[0].x == -1) || (i % 2 == 1 && P[1].x == -1))
                    continue;
                if (is_fuel_tank(s))
                    paste(fuel(), x + xoff + 3 + at[i].x - 18, y + 22 + at[i].y + 9);
                else
                    paste(allweps(s), x + xoff + 3 + at[i].x - 13, y + 22 + at[i].y + 8);
            }
        }
    } else {
        // Listed aircraft give each station its own point, drawn for no more than kStations
        // stations.
        const int L = ac.station_pt_count < kStations ? ac.station_pt_count : kStations;
        for (int i = 0; i < L; ++i) {
            const int s = f->pylons[i];
            if (s <= 0 || s >= NUM_WEAPONS)
                continue;
            const ac_point& p = ac.station_pts[i];
            if (is_fuel_tank(s))
                paste(fuel(), x + 3 + p.x - 18, y + 22 + p.y + 18);
            else
                paste(TESTWEP(), x + 3 + p.x - 13, y + 22 + p.y + 13);
        }
    }
    // The transparent colours must be reset before the page is finished, or later drawing would
    // skip them.
    opaque_again();
    off.finish(x + 3, x + 253, y + 22, y + 95);
    return 1;
}

// ---- Window hooks --------------------------------------------------------------
void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    // panels[0] frames the picture area and also becomes the window's main panel.
    m.panel(win.img_w + 2, win.img_h + 2, 25, 0, win.x + 2, win.y + 21);
    m.button("Clear All", 249, win.x + 261, win.y + 79);
    m.button("Default Load", 249, win.x + 339, win.y + 79);
    m.counter(1, "Flight:", 9, CB_SIGNED, 249);
    // One box for every station and row, kStations * kRows in all, in the order store_box_widget
    // indexes them.
    for (int i = 0; i < kStations * kRows; ++i) {
        auto c = std::make_unique<minicheckbox>();
        c->init(0, 0);
        win.widgets->minichecks.push_back(std::move(c));
    }
    win.main_panel = win.widgets->panels[0].get();
}

void place(mwindow& win)
{
    kind_widgets& k = *win.widgets;
    k.panels[0]->repos(win.x + 2, win.y + 21);
    k.buttons[0]->repos(win.x + 261, win.y + 79);
    k.buttons[1]->repos(win.x + 339, win.y + 79);
    k.counters[0]->repos(win.x + 214, win.y + 6);
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    // The size is set on every drawing, so the clearing below always covers 420 x 300.
    win.w = 420;
    win.h = 300;
    fgf_select(regsys);
    fg_tcdefine(0, 1);
    fg_setcolor(249);
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    fgf_justify(-1, 1);
    printflat(x + 6, y + 7, "Mission:");
    printflat(x + 74, y + 7, "Type:");
    printflat(x + 259, y + 7, "Role:");
    printflat(x + 330, y + 7, "Target:");
    fg_setcolor(15);
    fg_boxdepth(1, 1);
    // The frame around the A/C Type to Remaining fields. The depth is restored to the window's
    // frame afterwards.
    fg_box(x + 261, x + win.w - 2, y + 21, y + 76);
    fg_boxdepth(win.frame_w, win.frame_h);
    fgf_justify(1, 1);
    printflat(x + 320, y + 24, "A/C Type:");
    printflat(x + 320, y + 37, "A/C Qty:");
    printflat(x + 320, y + 51, "Wep Wt:");
    printflat(x + 320, y + 64, "Remaining:");
    fgf_justify(-1, 1);
    win.widgets->buttons[0]->show();
    win.widgets->buttons[1]->show();
    win.widgets->panels[0]->show();
}

// Whether there is a flight to show: without one the window draws its empty
// state, which is not kept as its picture.
bool flight_shown()
{
    const flight* f = selected_air_flight();
    return selected_air_mission() != nullptr && f != nullptr && valid_ac_type(f->ac_type);
}

// The picture is kept only while a flight is shown, so the empty state is drawn again next time.
bool picture_kept(const mwindow&)
{
    return flight_shown();
}

void draw_changing(mwindow& win, int)
{
    // Set again here because draw_changing can run without draw_fixed.
    win.w = 420;
    win.h = 300;
    const int x = win.x, y = win.y, w = win.w, h = win.h, pw = PW(win), ph = PH(win);
    fgf_select(regsys);
    // The areas that are cleared and drawn; copied to the visual page when
    // the drawing went to the other page.
    const int areas[][4] = {{x + 2, x + w - 1, y + ph + 27, y + h - 1}, {x + pw + 9, x + w - 1, y + ph + 21, y + ph + 28},
                            {x + 48, x + 69, y + 7, y + 20},           {x + 104, x + 171, y + 7, y + 20},
                            {x + 287, x + 321, y + 7, y + 20},         {x + 371, x + w - 3, y + 7, y + 20},
                            {x + 323, x + w - 3, y + 22, y + 73}};
    // When the drawing went to the hidden page, copy_areas transfers each cleared area to the
    // visual page and makes that page the active one.
    OffPage off(true);
    auto copy_areas = [&] {
        if (!off.active())
            return;
        const int visual = fg_getvpage();
        for (const auto& a : areas)
            fg_transfer(a[0], a[1], a[2], a[3], a[0], a[3], off.page(), visual);
        fg_setpage(visual);
    };
    for (const auto& a : areas)
        fill(249, a[0], a[1], a[2], a[3]);
    fgf_justify(0, 1);
    printflat(x + pw + 50, y + ph + 21, "Weapon", 15);
    printflat(x + pw + 137, y + ph + 21, "In Flt", 15);
    fgf_justify(-1, 1);

    plane_mission* m = selected_air_mission();
    flight* f = selected_air_flight();
    kind_widgets& k = *win.widgets;
    // Without a flight only the empty frame is drawn, and the cleared areas are still copied.
    if (!flight_shown()) {
        k.panels[0]->repos(x + 2, y + 21);
        k.panels[0]->show();
        copy_areas();
        return;
    }

    char text[32];
    // Mission numbers are shown counting from 1.
    std::snprintf(text, sizeof text, "%d", m->number + 1);
    print3d(x + 50, y + 8, text, 1);
    print3d(x + 106, y + 8, Mission_Type(m->mis_type), 1);
    // The role's field ends before "Target:": a name too wide for it
    // ("Mob Strk", "SeadStrk") is given in its short form.
    const char* role = Flight_Type(f->task);
    if (x + 289 + fgf_width(role, static_cast<int>(std::strlen(role))) > x + 321)
        role = Abbr_Flight_Type(f->task);
    print3d(x + 289, y + 8, role, 1);
    // The target name is clipped at the window's right edge.
    fg_setclip(x + 370, x + w - 3, 0, 399);
    print3d(x + 373, y + 8, tgt_area_type(f->tgt_area_type), 1);
    fg_setclip(0, 639, 0, 399);

    print3d(x + 329, y + 25, AC_Type(f->ac_type), 1);
    std::snprintf(text, sizeof text, "%d", f->count);
    print3d(x + 329, y + 38, text, 1);
    draw_weights(win, f, y + 64);

    const std::vector<int> rows = store_rows(f->ac_type);
    const int n = stations(f);
    const int R = static_cast<int>(rows.size());
    if (R > 0 && n > 0) {
        // ss is the gap between station columns and rs the height of one store row. With pw 250
        // and 8 stations, ss = 28 and the first column sits at x + 31. Each row's top is placed
        // half a band above the end of its band of height rs.
        const int ss = (pw - 24) / n;
        const int x0 = x + 17 + ss / 2;
        const int rs = (h - ph - 35) / R;
        for (int j = 0; j < R; ++j)
            store_row_y[j] = y + ph + 27 - rs / 2 + (j + 1) * rs;
        for (int j = 0; j < R; ++j) {
            const int s = rows[j];
            const int cat = WEP[s].category;
            const int base = cat == 1 ? 185 : cat == 0 ? 54 : 120;
            const int light = base + 2;
            const int yj = store_row_y[j];
            const int hw = half_name_width(f, s);
            fg_setcolor(base);
            // The line runs from the first column to just before the arrowhead at the name's left.
            line(x0, yj + 3, x + pw + 50 - hw - 7, yj + 3);
            // Left-pointing arrowhead, outlined in the light colour.
            const int lx = x + pw + 42 - hw, rx = x + pw + 52 + hw, ty = yj + 1;
            fg_setcolor(base);
            for (int dx = 1; dx <= 5; ++dx)
                line(lx + dx, ty + 2 - dx * 2 / 5, lx + dx, ty + 2 + dx * 2 / 5);
            fg_setcolor(light);
            line(lx, ty + 2, lx + 5, ty + 4);
            line(lx + 5, ty + 4, lx + 5, ty);
            line(lx + 5, ty, lx, ty + 2);
            fg_setcolor(base);
            for (int dx = 0; dx <= 5; ++dx)
                line(rx + dx, ty + (dx * 2) / 5, rx + dx, ty + 4 - (dx * 2) / 5);
            line(x + pw + 55 + hw, yj + 3, x + pw + 131, yj + 3);
            // Clears the In Flt field before its count is written.
            fill(249, x + pw + 130, x + pw + 144, yj - 2, yj + 8);
            draw_row_texts(win, f, j, s, n);
        }
        // station_columns maps each station to the column its boxes stand in.
        const std::vector<int> col = station_columns(f->ac_type, n);
        fg_setcolor(0);
        for (int c = 0; c < n; ++c)
            line(x0 + c * ss, y + ph + 29, x0 + c * ss, store_row_y[R - 1] + 3);
        // All kRows boxes of each shown station are reset, so rows beyond the type's R stay
        // unused. Only boxes in real rows are moved.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < kRows; ++j) {
                minicheckbox& b = store_box_widget(win, i, j);
                b.set_uncheck();
                b.ungray();
                b.set_inuse(0);
                if (j < R)
                    b.repos(x0 + col[i] * ss - 3, store_row_y[j]);
            }
        for (int i = 0; i < n; ++i)
            set_station_boxes(win, f, i, rows, true);
    }
    // The counter shows the selected flight out of the mission's m->count flights.
    k.counters[0]->repos(x + 214, y + 6);
    k.counters[0]->update(Global_Air_Flight, m->count);
    // The areas are copied before the counter and the picture are drawn, because those two draw
    // themselves.
    copy_areas();
    k.counters[0]->show();
    set_mouse(0);
    stores_picture(win);
}

// Clear All and Default Load: pressed while the mouse stays on the button.
bool pressed(Button& b)
{
    // react runs on the visual page so that the press shows even while drawing goes to the hidden
    // page; the page is restored afterwards.
    const int page = fg_getpage();
    const int visual = fg_getvpage();
    fg_setpage(visual);
    const int r = b.react();
    fg_setpage(page);
    return r != 0 && b.hit();
}

int click(mwindow& win, int, int)
{
    plane_mission* m = selected_air_mission();
    flight* f = selected_air_flight();
    if (m == nullptr || f == nullptr || !valid_ac_type(f->ac_type))
        return 0;
    fgf_select(regsys);
    kind_widgets& k = *win.widgets;
    if (k.buttons[0]->hit()) {
        if (pressed(*k.buttons[0])) {
            win.redraw_flag = 1;
            Clear_Weps();
            note_change(4);
            win.update_graphic();
        }
        return click_finished;
    }
    if (k.buttons[1]->hit()) {
        if (pressed(*k.buttons[1])) {
            win.redraw_flag = 1;
            Load_Default(f);
            note_change(4);
            win.update_graphic();
        }
        return click_finished;
    }
    if (k.counters[0]->hit()) {
        // Held with the right button it repeats at the kit's pace, not on
        // every pass of the main loop.
        if (!k.counters[0]->step_due(mousebuts))
            return click_finished;
        const int page = fg_getpage();
        // As in pressed, the counter reacts on the visual page.
        fg_setpage(fg_getvpage());
        const int v = k.counters[0]->react();
        fg_setpage(page);
        // Only a change to an existing flight is taken. A waypoint number beyond the new flight's
        // waypoints falls back to 0 before Broadcast.
        if (v != -1 && v != Global_Air_Flight && v < m->count && m->flights[v] != nullptr) {
            win.redraw_flag = 1;
            Global_Air_Flight = v;
            if (Global_Air_Wypt >= m->flights[v]->wpt_count)
                Global_Air_Wypt = 0;
            Broadcast();
        }
        return click_finished;
    }

    const std::vector<int> rows = store_rows(f->ac_type);
    const int n = stations(f);
    const int R = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < R; ++j) {
            minicheckbox& b = store_box_widget(win, i, j);
            if (!b.get_inuse() || b.is_grayed() || !b.hit())
                continue;
            // Waiting for release makes one click one edit.
            wait_buttons_released(1);
            const int s = rows[j];
            // Counts are taken before the edit so that only rows whose In Flt count changed are
            // redrawn.
            std::vector<int> before_counts(static_cast<size_t>(R));
            for (int r = 0; r < R; ++r)
                before_counts[r] = in_flight(f, rows[r], n);
            // store_click returns the stations it changed. An empty list means nothing changed, so
            // there is nothing to redraw or mark.
            const std::vector<int> changed = store_click(f, i, s);
            if (changed.empty())
                return click_finished;
            // A store edit is unsaved work.
            note_change(4);
            // Tanks are also drawn by the Flight Control window, which is flagged, and the screen
            // is rebuilt.
            if (is_fuel_tank(s)) {
                if (Window[WIN_FLIGHT_CONTROL] != nullptr)
                    Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
                rebuild_screen = 1;
            }
            set_mouse(0);
            // Only changed stations below n have boxes to set.
            for (int st : changed)
                if (st < n)
                    set_station_boxes(win, f, st, rows, true);
            const int x = win.x, y = win.y, pw = PW(win);
            // Clears the Wep Wt and Remaining fields. Remaining is then redrawn at y + 65, the
            // click's place for a coloured value.
            fill(249, x + 327, x + 383, y + 51, y + 73);
            draw_weights(win, f, y + 65);
            for (int r = 0; r < R; ++r) {
                if (in_flight(f, rows[r], n) == before_counts[r])
                    continue;
                const int yr = store_row_y[r];
                const int hw = half_name_width(f, rows[r]);
                // Both the count and the name are cleared, because the name switches between
                // raised and flat with the count.
                fill(249, x + pw + 130, x + pw + 144, yr, yr + 9);
                fill(249, x + pw + 50 - hw, x + pw + 50 + hw, yr, yr + 9);
                draw_row_texts(win, f, r, rows[r], n);
            }
            // The picture is flagged for redrawing and then drawn again with the new stores.
            win.redraw_flag = 1;
            stores_picture(win);
            return click_finished;
        }
    return click_finished;
}

}  // namespace

// picture_kept lets the window keep its drawn picture only while a flight is shown.
const window_contents armaments_contents{.create = create,
                                         .place = place,
                                         .draw_fixed = draw_fixed,
                                         .draw_changing = draw_changing,
                                         .picture_kept = picture_kept,
                                         .click = click};
