// The window object: construction and the set-up of each window kind.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/fg.h"
#include "kit/button.h"
#include "windows/content_widgets.h"
#include "windows/frame_buttons.h"
#include "windows/mwindow.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/picture_files.h"
#include "kit/requests.h"
#include "windows/map_source.h"
#include "windows/minimised_slots.h"

// Per-window tables indexed by window number (0 to NUM_WINDOWS-1); init fills winbuffer[number]
// for the picture kinds and deletes any buffer already there before allocating.
mwindow* Window[NUM_WINDOWS] = {};
char* winbuffer[NUM_WINDOWS] = {};
char* image_holder[NUM_WINDOWS] = {};
// Byte size of the last picture loaded by init, (pcx_maxy+1)*(pcx_maxx+1), shared by all windows.
int wwsize = 0;
int mwindow::last_alg_displyd = -1;

namespace {

// One row of kKindSizes: a window kind and the width and height natural_size gives it.
struct KindSize {
    int kind, w, h;
};

// The size every non-scrollable kind takes, whatever start-up passes.
constexpr KindSize kKindSizes[] = {
    {WIN_PROFILE, 605, 125},      {WIN_ARMAMENTS, 420, 300},   {WIN_FLIGHT_CONTROL, 420, 125},
    {WIN_AIR_BASE, 391, 298},     {WIN_ALLIANCES, 470, 175},   {WIN_SITE_STATUS, 351, 266},
    {WIN_SUPPLY, 490, 324},       {WIN_OCCUPATION, 393, 324},  {WIN_VICTORY, 600, 364},
    {WIN_ORDER_OF_BATTLE, 168, 341},
};

// Zero-fills all n bytes, then copies at most n-1 characters, so the field is always terminated; a
// null text leaves it empty. n must be at least 1.
void copy_text(char* field, size_t n, const char* text)
{
    std::memset(field, 0, n);
    if (text)
        std::strncpy(field, text, n - 1);
}

// The window's background file lives in the private working directory from
// the start, holding one byte until its static picture is written.
void create_background_file(char* field, size_t n, const char* name)
{
    // The field keeps the work path even when fopen fails; in that case no file is created and
    // nothing reports it.
    copy_text(field, n, plat::work_path(name).c_str());
    if (FILE* fp = std::fopen(field, "wb")) {
        std::fputc(0x01, fp);
        std::fclose(fp);
    }
}

}  // namespace

// Linear search of kKindSizes; for a kind not listed it returns false and leaves *w and *h
// untouched.
bool natural_size(int kind, int* w, int* h)
{
    for (const KindSize& k : kKindSizes)
        if (k.kind == kind) {
            *w = k.w;
            *h = k.h;
            return true;
        }
    return false;
}

mwindow::mwindow()
{
    // The field gets its real path when init calls create_background_file.
    copy_text(bkgrnd_file, sizeof bkgrnd_file, "DKOVAXXXXXX");
}

// Deletes every frame button and the widget set, so these pointers must be null or owned by this
// window.
mwindow::~mwindow()
{
    Button* all[] = {max_btn, min_btn, close_btn, resize_btn, down_btn, up_btn,
                     left_btn, right_btn, feature_btn, zoomin_btn, zoomout_btn};
    for (Button* b : all)
        delete b;
    delete widgets;
}

// Puts the slot into the not-in-use state with win_number -1 and all frame buttons null; widgets
// is neither deleted nor reset here.
void mwindow::setup_empty_slot()
{
    drawn_once = 0;
    max_btn = min_btn = close_btn = resize_btn = down_btn = up_btn = nullptr;
    left_btn = right_btn = feature_btn = zoomin_btn = zoomout_btn = nullptr;
    scrollable = 0;
    title_len = 0;
    copy_text(title, sizeof title, " ");
    copy_text(short_title, sizeof short_title, " ");
    copy_text(bkgrnd2_name, sizeof bkgrnd2_name, " ");
    win_type = -1;
    x = y = w = h = 0;
    scroll_x = scroll_y = 0;
    frame_w = frame_h = 0;
    img_w = img_h = 0;
    pcx_status = 0;
    pcx_minx = pcx_maxx = pcx_miny = pcx_maxy = 0;
    hthumb_len = hthumb_pos = vthumb_len = vthumb_pos = 0;
    last_code = 0;
    minimized = 0;
    has_bkgrnd2 = 0;
    saved_x = saved_w = saved_y = saved_h = 0;
    icon_slot = 0;
    win_number = -1;
    set_active(WIN_NOT_IN_USE);
    zoomfactor = 1.0f;
    zoom_int = 0;
    src_size = 0;
    src_vb = -1;
    cache_vb = -1;
    outer = rect{-1, -1, -1, -1};
    focus_level = BACK_LEVEL;
    redraw_flag = 1;
}

// Set-up for a picture window; returns 1 in every case, including when an out-of-range number only
// empties the slot.
int mwindow::init(int x_, int y_, int w_, int h_, int scrollable_, const char* image, int number,
                  int scroll_x_, int scroll_y_, const char* title_, const char* bkgrnd,
                  const char* spare)
{
    if (number < 0 || number >= NUM_WINDOWS) {
        setup_empty_slot();
        return 1;
    }
    drawn_once = 0;
    outer = rect{-1, -1, -1, -1};
    win_number = static_cast<signed char>(number);
    win_type = 0;
    minimized = 0;
    set_active(WIN_CLOSED);

    create_background_file(bkgrnd_file, sizeof bkgrnd_file, bkgrnd ? bkgrnd : "");
    copy_text(spare_file, sizeof spare_file, spare);
    copy_text(title, sizeof title, title_);
    title_len = static_cast<int>(std::strlen(title));
    copy_text(short_title, sizeof short_title, " ");
    scrollable = scrollable_;
    redraw_flag = 1;

    // Only these three kinds load a picture; for any other kind img_w and img_h keep their earlier
    // values.
    if (number == WIN_THEATRE_MAP || number == WIN_PROFILE || number == WIN_ARMAMENTS) {
        copy_text(image_name, sizeof image_name, image);
        // A result of -1 means the file could not be opened and -2 means it is not PCX; both end
        // the program.
        pcx_status = pcxhead(image_name, pcx_header);
        if (pcx_status == -1)
            abort_program((std::string("Can't open graphic: ") + image_name).c_str());
        if (pcx_status == -2)
            abort_program("Graphic is not a PCX file.");
        fg_pcxrange(reinterpret_cast<unsigned char*>(pcx_header), &pcx_minx, &pcx_maxx, &pcx_miny,
                    &pcx_maxy);
        if (pcx_maxx < pcx_minx || pcx_maxy < pcx_miny || pcx_minx < 0 || pcx_miny < 0)
            abort_program("Graphic is not a PCX file.");
        // The header's extent decides the buffer; a picture larger than the
        // map's buffer is no window picture of this program (and its size
        // would not even fit the size fields).
        long long size = static_cast<long long>(pcx_maxy + 1) * (pcx_maxx + 1);
        if (size > MAP_BUFFER_SIZE)
            abort_program((std::string("Graphic too large: ") + image_name).c_str());
        wwsize = static_cast<int>(size);
        if (winbuffer[number]) {
            corner_write("Unexpected!!");
            delete[] winbuffer[number];
        }
        long bytes = wwsize;
        // The map's buffer is always the full MAP_BUFFER_SIZE, because its zoomed pictures share
        // it.
        if (number == WIN_THEATRE_MAP)
            bytes = MAP_BUFFER_SIZE;  // the map's buffer holds its zoomed pictures too
        winbuffer[number] = new char[bytes]();
        // The virtual buffer is (max-min+1) pixels on each side, which is never larger than the
        // allocation, because min is at least 0.
        src_vb = fg_vbdefine(winbuffer[number], pcx_maxx - pcx_minx + 1, pcx_maxy - pcx_miny + 1);
        src_size = wwsize;
        // img_w and img_h are max minus min, so they are one less than the pixel counts.
        img_w = pcx_maxx - pcx_minx;
        img_h = pcx_maxy - pcx_miny;
        if (src_vb < 0)
            abort_program("Cannot Allocate Virtual Buffer.");
        fg_vbopen(src_vb);
        loadpcx(image_name, 1);
        fg_vbclose();
    }

    x = x_;
    y = y_;
    w = w_;
    h = h_;
    frame_w = 13;
    frame_h = 12;
    // A value of -1 centres the view on the picture: with img_w 600 and w 200, scroll_x is 300 -
    // 100 = 200.
    scroll_x = scroll_x_ == -1 ? img_w / 2 - w / 2 : scroll_x_;
    scroll_y = scroll_y_ == -1 ? img_h / 2 - h / 2 : scroll_y_;
    // minimized was cleared above, so every non-scrollable window takes the picture's extent here.
    if (!scrollable && !minimized) {
        scroll_x = scroll_y = 0;
        w = img_w;
        h = img_h;
    }
    // The frame buttons are made while w and h still hold this size; a kind listed in kKindSizes
    // then takes its listed size, whether or not it is scrollable.
    create_frame_buttons(*this);
    int kw, kh;
    if (natural_size(number, &kw, &kh)) {
        w = kw;
        h = kh;
    }
    // The kind's widgets, made with the regular font.
    delete widgets;
    widgets = new kind_widgets();
    // The regular font is selected only while the kind's create hook runs, and the previous font
    // is restored afterwards.
    const int old_font = fgf_select(regsys);
    if (contents->create)
        contents->create(*this);
    fgf_select(old_font);
    return 1;
}

// Set-up for a list window (win_type 1); the unnamed int* argument is ignored.
int mwindow::init(int x_, int y_, int w_, int h_, int first_row, const char* title_, int number,
                  int*, const char* bkgrnd, const char* spare)
{
    drawn_once = 0;
    pcx_minx = pcx_maxx = pcx_miny = pcx_maxy = 0;
    img_w = img_h = 0;
    last_code = 0;
    hthumb_len = hthumb_pos = vthumb_len = vthumb_pos = 0;
    minimized = 0;
    has_bkgrnd2 = 0;
    saved_x = saved_w = saved_y = saved_h = 0;
    icon_slot = 0;
    focus_level = BACK_LEVEL;
    win_number = static_cast<signed char>(number);
    set_active(WIN_CLOSED);
    zoomfactor = 1.0f;
    zoom_int = 0;
    src_size = 0;
    src_vb = cache_vb = -1;
    redraw_flag = 0;
    win_type = 1;
    create_frame_buttons(*this);
    outer = rect{-1, -1, -1, -1};
    create_background_file(bkgrnd_file, sizeof bkgrnd_file, bkgrnd ? bkgrnd : "");
    copy_text(spare_file, sizeof spare_file, spare);
    x = x_;
    y = y_;
    w = w_;
    h = h_;
    scroll_y = first_row;
    filt_x = x + 4;
    // The filter area sits 89 pixels above the window's bottom edge: with y 50 and h 300, filt_y
    // is 261.
    filt_y = y + h - 89;
    list_count = 0;
    redraw_flag = 1;
    // The kind's widgets and its first filtered list, made with the regular font.
    delete widgets;
    widgets = new kind_widgets();
    const int old_font = fgf_select(regsys);
    if (contents->list_setup)
        contents->list_setup(*this);
    fgf_select(old_font);
    // list_first and list_sel are set only after list_setup has returned.
    list_first = first_row;
    list_sel = 0;
    scrollable = 0;
    copy_text(title, sizeof title, title_);
    title_len = static_cast<int>(std::strlen(title));
    copy_text(short_title, sizeof short_title, " ");
    minimized = 0;
    frame_w = 12;
    frame_h = 12;
    return 1;
}

// Six boxes per row at 95-pixel steps, with rows stacking upward from y 382. For slot 7: x = 1*95
// + 5 = 100 and y = 382 - 17 = 365. A negative slot is treated as slot 0.
coord minimised_box_place(int slot)
{
    if (slot < 0)
        slot = 0;
    return coord{(slot % 6) * 95 + 5, 399 - 17 - 17 * (slot / 6)};
}

// Saves the window's geometry for restore_from_box, takes a free box slot, and shrinks the window
// to a 75x12 box.
void mwindow::minimise_to_box()
{
    saved_x = x;
    saved_w = w;
    saved_y = y;
    saved_h = h;
    icon_slot = get_free_spot();
    coord at = minimised_box_place(icon_slot);
    x = at.x;
    y = at.y;
    w = 75;
    h = 12;
    minimized = 1;
    cut_short_title();
}

void mwindow::cut_short_title()
{
    // The box shows the title, or the longest start of it narrower than 71
    // pixels in the bold font.
    int old_font = fgf_select(boldsys);
    int n = title_len;
    // A title no wider than 71 pixels is kept whole. A wider one is cut one character at a time
    // until it measures under 71 pixels, or down to nothing.
    if (fgf_width(title, n) > 71) {
        while (n > 0 && fgf_width(title, n) >= 71)
            --n;
    }
    // Zeroing the field first keeps the copied n bytes terminated.
    copy_text(short_title, sizeof short_title, "");
    std::memcpy(short_title, title, static_cast<size_t>(n));
    fgf_select(old_font);
}

// Puts back the saved geometry, returns the box slot to the free pool, and flags a redraw.
void mwindow::restore_from_box()
{
    x = saved_x;
    w = saved_w;
    y = saved_y;
    h = saved_h;
    minimized = 0;
    set_free_spot(icon_slot);
    redraw_flag = 1;
}
