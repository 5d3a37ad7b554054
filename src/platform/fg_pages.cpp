// Mode set-up, video pages, palette and the layer's readable state.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/fg_internal.h"

namespace plat::gfx {
namespace {


// Indices 0..15 get the text colours, 16..31 a grey ramp of i * 63 / 15 (index 17 gets 4, index 31
// gets 63), and 32..255 a colour cube with 8 red, 7 green and 4 blue levels. All values are 6-bit
// DAC levels from 0 to 63.
void default_palette(uint8_t* pal)
{
    // The 16 text colours, a grey ramp, then a colour cube, so that a picture
    // drawn before any palette load is still visible.
    static const uint8_t ega[16][3] = {
        {0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},
        {42, 0, 0},  {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) pal[i * 3 + c] = ega[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) pal[(16 + i) * 3 + c] = uint8_t(i * 63 / 15);
    for (int i = 32; i < 256; ++i) {
        // Red steps fastest, then green, then blue. For index 255, k = 223 gives red 223 % 8 = 7,
        // green (223 / 8) % 7 = 6 and blue 223 / 56 = 3, so every component reaches 63.
        int k = i - 32;  // 224 = 8 x 7 x 4
        pal[i * 3 + 0] = uint8_t((k % 8) * 63 / 7);
        pal[i * 3 + 1] = uint8_t(((k / 8) % 7) * 63 / 6);
        pal[i * 3 + 2] = uint8_t((k / 56) * 63 / 3);
    }
}

// Pixel memory for every video page, one byte per pixel, kScreenW bytes per row.
uint8_t g_pages[kPageCount][kScreenW * kScreenH];

State initial_state()
{
    State s;
    default_palette(s.pal);
    return s;
}

// Built during static initialisation, so the default palette is present before any call into the
// layer.
State g_state = initial_state();

bool graphics_mode_number(int mode) { return mode >= 20 && mode <= 29; }

// Clears every page to colour 0. It returns drawing and display to page 0, drops any hidden-page
// choice and open virtual buffer, and resets the clip and cursor. The palette and the
// virtual-buffer table are left alone.
void clear_graphics_screen()
{
    State& s = g_state;
    std::memset(g_pages, 0, sizeof g_pages);
    s.active = 0;
    s.visual = 0;
    s.hidden = -1;
    s.open_vb = -1;
    s.clip = {0, kScreenW - 1, 0, kScreenH - 1};
    s.cx = s.cy = 0;
}

}  // namespace

State& st() { return g_state; }
uint8_t* page_buf(int page) { return g_pages[page]; }

Surface page_surface(int page)
{
    // A page number out of range falls back to page 0 rather than failing.
    int p = (page >= 0 && page < kPageCount) ? page : 0;
    return {g_pages[p], kScreenW, kScreenH, p == g_state.visual};
}

// While a virtual buffer is open, all drawing goes to it instead of the active page; a buffer is
// never marked visual.
Surface active_surface()
{
    State& s = g_state;
    if (s.open_vb >= 0) {
        const Vb& v = s.vb[s.open_vb];
        return {v.mem, v.w, v.h, false};
    }
    return page_surface(s.active);
}

// Example: with a clip of maxx 500 and an open buffer 100 wide, maxx becomes 99. When the clip
// lies wholly outside the surface, the result has min greater than max, and callers must treat
// that as empty.
ClipRect effective_clip(const Surface& surf)
{
    const ClipRect& c = g_state.clip;
    return {std::max(c.minx, 0), std::min(c.maxx, surf.w - 1),
            std::max(c.miny, 0), std::min(c.maxy, surf.h - 1)};
}

void touched(const Surface& surf)
{
    // Text mode 3 shows no graphics, so only a change to the shown page while in a graphics mode
    // is reported to the backend.
    if (surf.is_visual && g_state.mode != 3) plat::visual_touched();
}

void palette_changed()
{
    // The serial grows on every palette write, so readers of palette_serial can tell that the
    // colours changed without comparing all 768 bytes.
    ++g_state.pal_serial;
    if (g_state.mode != 3) plat::present_now();
}

void copy_block(const Surface& src, int sx1, int sx2, int sy1, int sy2,
                const Surface& dst, int dx, int dy, const bool* skip)
{
    // Cut example: sx1 = -3 with dx = 10 becomes sx1 = 0 with dx = 13. With dst.w = 100, dx = 95
    // and sx1..sx2 = 0..20, sx2 is cut to 4, so five columns land on destination columns 95..99.
    if (!src.px || !dst.px) return;
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    // Cut to the source surface, moving the destination along.
    if (sx1 < 0) { dx -= sx1; sx1 = 0; }
    if (sy1 < 0) { dy -= sy1; sy1 = 0; }
    sx2 = std::min(sx2, src.w - 1);
    sy2 = std::min(sy2, src.h - 1);
    // Cut to the destination surface.
    if (dx < 0) { sx1 -= dx; dx = 0; }
    if (dy < 0) { sy1 -= dy; dy = 0; }
    sx2 = std::min(sx2, sx1 + (dst.w - 1 - dx));
    sy2 = std::min(sy2, sy1 + (dst.h - 1 - dy));
    int w = sx2 - sx1 + 1;
    int h = sy2 - sy1 + 1;
    // Reached when the rectangle falls wholly off either surface; nothing is drawn and the backend
    // is not told.
    if (w <= 0 || h <= 0) return;
    auto row_copy = [&](int r) {
        const uint8_t* sp = src.px + size_t(sy1 + r) * src.w + sx1;
        uint8_t* dp = dst.px + size_t(dy + r) * dst.w + dx;
        if (skip) {
            for (int i = 0; i < w; ++i)
                if (!skip[sp[i]]) dp[i] = sp[i];
        } else {
            std::memmove(dp, sp, size_t(w));
        }
    };
    // Within one surface, a downward move copies from the bottom row up.
    if (src.px == dst.px && dy > sy1) {
        for (int r = h - 1; r >= 0; --r) row_copy(r);
    } else {
        for (int r = 0; r < h; ++r) row_copy(r);
    }
    touched(dst);
}

}  // namespace plat::gfx

using namespace plat::gfx;

// ---- Mode and set-up ----

int fg_initpm() { return 0; }
int fg_svgainit(int) { return 1; }
int fg_getmode() { return st().mode; }

int fg_testmode(int mode, int)
{
    switch (st().support) {
    case plat::ModeSupport::RefuseAll: return 0;
    // Text mode 3 stays allowed, so a program can always return to text.
    case plat::ModeSupport::Only20: return mode == 20 || mode == 3 ? 1 : 0;
    case plat::ModeSupport::Normal: break;
    }
    // In normal support, modes 20..29 and 3 are accepted; the second argument is ignored.
    return (mode == 3 || graphics_mode_number(mode)) ? 1 : 0;
}

void fg_setmode(int mode)
{
    State& s = st();
    // Mode -1 and numbers outside 3 and 20..29 leave the mode unchanged.
    if (mode == -1) return;
    if (mode == 3) {
        s.mode = 3;
        // Entering text mode closes any open virtual buffer but keeps its definition and the page
        // contents.
        s.open_vb = -1;
        plat::backend().text_mode();
        return;
    }
    if (!graphics_mode_number(mode)) return;
    // The palette is kept across mode sets.
    s.mode = mode;
    // A graphics mode set always starts from blank pages with page 0 shown and active.
    clear_graphics_screen();
    plat::present_now();
}

void fg_reset() {}

void fg_erase()
{
    // Clears the open virtual buffer instead of the active page when one is open.
    Surface surf = active_surface();
    if (!surf.px) return;
    std::memset(surf.px, 0, size_t(surf.w) * surf.h);
    touched(surf);
}

// Follows the active surface, so it reports the open buffer's size while one is open.
int fg_getmaxx() { return active_surface().w - 1; }
int fg_getmaxy() { return active_surface().h - 1; }

// ---- Video pages ----

static bool valid_page(int p) { return p >= 0 && p < plat::kPageCount; }

void fg_setpage(int page)
{
    if (valid_page(page)) st().active = page;
}
int fg_getpage() { return st().active; }

void fg_setvpage(int page)
{
    if (!valid_page(page)) return;
    st().visual = page;
    if (st().mode != 3) plat::present_now();
}
int fg_getvpage() { return st().visual; }

void fg_sethpage(int page)
{
    if (valid_page(page)) st().hidden = page;
}
// Answers through hidden_page, which works out a default when no hidden page has been set.
int fg_gethpage() { return plat::hidden_page(); }

void fg_copypage(int source, int dest)
{
    if (!valid_page(source) || !valid_page(dest) || source == dest) return;
    std::memcpy(page_buf(dest), page_buf(source), size_t(plat::kScreenW) * plat::kScreenH);
    touched(page_surface(dest));
}

void fg_transfer(int minx, int maxx, int miny, int maxy, int newx, int newy,
                 int source, int dest)
{
    if (!valid_page(source) || !valid_page(dest)) return;
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    // The copied rectangle's bottom-left corner lands at (newx, newy). For miny 10, maxy 19 and
    // newy 50, the top row goes to 41 and the rows fill 41..50.
    copy_block(page_surface(source), minx, maxx, miny, maxy, page_surface(dest),
               newx, newy - (maxy - miny));
}

void fg_restore(int minx, int maxx, int miny, int maxy)
{
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    int h = plat::hidden_page();
    // Copying a page onto itself would change nothing.
    if (h == st().visual) return;
    copy_block(page_surface(h), minx, maxx, miny, maxy, page_surface(st().visual),
               minx, miny);
}

// ---- Palette ----

static int comp(int v) { return std::clamp(v, 0, 63); }

void fg_setrgb(int index, int red, int green, int blue)
{
    // Components are clamped to 0..63, so red 80 is stored as 63. An index outside 0..255 is
    // ignored.
    if (index < 0 || index > 255) return;
    uint8_t* p = st().pal + index * 3;
    p[0] = uint8_t(comp(red));
    p[1] = uint8_t(comp(green));
    p[2] = uint8_t(comp(blue));
    palette_changed();
}

void fg_getrgb(int index, int* red, int* green, int* blue)
{
    // An out-of-range index reads entry 0 instead.
    if (index < 0 || index > 255) index = 0;
    const uint8_t* p = st().pal + index * 3;
    if (red) *red = p[0];
    if (green) *green = p[1];
    if (blue) *blue = p[2];
}

void fg_setdacs(int start, int count, const unsigned char* rgb)
{
    if (!rgb || start < 0 || start > 255 || count <= 0) return;
    // The count is cut at the table's end: start 250 with count 10 writes 6 entries, so rgb must
    // hold count * 3 bytes. Each byte keeps only its low six bits (70 becomes 6), unlike
    // fg_setrgb, which clamps.
    count = std::min(count, 256 - start);
    for (int i = 0; i < count * 3; ++i) st().pal[start * 3 + i] = uint8_t(rgb[i] & 63);
    palette_changed();
}

void fg_getdacs(int start, int count, unsigned char* rgb)
{
    if (!rgb || start < 0 || start > 255 || count <= 0) return;
    count = std::min(count, 256 - start);
    std::memcpy(rgb, st().pal + start * 3, size_t(count) * 3);
}

// ---- Readable state ----

namespace plat {

const uint8_t* page_pixels(int page)
{
    return valid_page(page) ? page_buf(page) : nullptr;
}
uint8_t* page_pixels_mutable(int page)
{
    return valid_page(page) ? page_buf(page) : nullptr;
}
int visual_page() { return st().visual; }
int active_page() { return st().active; }
// When no hidden page has been chosen, the page other than the visual one among 0 and 1 is used:
// visual 1 gives 0.
int hidden_page() { return st().hidden >= 0 ? st().hidden : 1 - st().visual; }
const uint8_t* palette_rgb6() { return st().pal; }
uint32_t palette_serial() { return st().pal_serial; }
ClipRect clip_rect() { return st().clip; }
int cursor_x() { return st().cx; }
int cursor_y() { return st().cy; }
int current_colour() { return st().colour; }
int box_depth_x() { return st().box_dx; }
int box_depth_y() { return st().box_dy; }
int selected_font() { return st().font; }
int justify_horizontal() { return st().hj; }
int justify_vertical() { return st().vj; }
bool kerning_on() { return st().kerning; }
bool is_transparent(int c) { return c >= 0 && c < 256 && st().transparent[c]; }
int graphics_mode() { return st().mode; }
int open_vb() { return st().open_vb; }

VbInfo vb_info(int handle)
{
    VbInfo info;
    // An out-of-range or unused handle yields a default-constructed VbInfo.
    if (handle < 0 || handle >= kVbHandles || !st().vb[handle].used) return info;
    const Vb& v = st().vb[handle];
    info.defined = true;
    info.memory = v.mem;
    info.width = v.w;
    info.height = v.h;
    return info;
}

int vb_defined_count()
{
    int n = 0;
    for (const Vb& v : st().vb) n += v.used ? 1 : 0;
    return n;
}

void set_mode_support(ModeSupport support) { st().support = support; }

// Unloads every font and library and restores the start-up state with the default palette. Mode
// support is set back to Normal. The serial goes one past the old value so that readers see a
// change even though the state was rebuilt. Pages 0 and 1 are cleared.
void reset_graphics()
{
    State& s = st();
    ModeSupport support = ModeSupport::Normal;
    reset_fonts();
    reset_libraries();
    uint32_t serial = s.pal_serial;
    s = initial_state();
    s.support = support;
    s.pal_serial = serial + 1;
    std::memset(page_buf(0), 0, size_t(kScreenW) * kScreenH);
    std::memset(page_buf(1), 0, size_t(kScreenW) * kScreenH);
}

}  // namespace plat

