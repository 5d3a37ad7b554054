// The graphics half of the platform layer: our own stand-in for the DOS
// graphics kit the program was written against (fg_* drawing, fgi_* picture
// library, fgf_* fonts), with the kit's names and argument orders.
//
// Screen model: two video pages of 640 x 400 palette indexes, y growing
// downwards, rectangles inclusive at both ends and given in the kit's order
// (minx, maxx, miny, maxy). Block calls place their destination by its
// lower-left corner. While a virtual buffer is open, every drawing, reading,
// image, text and picture-load call works on that buffer instead of the
// active page.
//
// These are ordinary C++ functions: the program adds overloads of some of
// these names (fg_clprect(rect), fg_transfer(rect, char, char), ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Mode and set-up -------------------------------------------------------
int fg_initpm();                      // no effect; 0
int fg_svgainit(int chipset);         // no effect; 1
int fg_getmode();                     // 3 until a graphics mode is set
void fg_setmode(int mode);            // 20..29: 640x400x256; -1: unchanged; 3: text
int fg_testmode(int mode, int pages); // 1 when the mode is available
void fg_reset();                      // no effect
void fg_erase();                      // fills the active surface with colour 0
int fg_getmaxx();                     // 639 (open buffer: its width - 1)
int fg_getmaxy();                     // 399 (open buffer: its height - 1)

// ---- Video pages -----------------------------------------------------------
void fg_setpage(int page);            // the drawing (active) page
int fg_getpage();
void fg_setvpage(int page);           // the visual page; presented at once
int fg_getvpage();
void fg_sethpage(int page);           // hidden page; until set it is 1 - visual
int fg_gethpage();
void fg_copypage(int source, int dest);
// Copies page `source` rectangle to page `dest` with the destination's
// lower-left corner at (newx, newy); overlapping copies behave like memmove.
void fg_transfer(int minx, int maxx, int miny, int maxy, int newx, int newy,
                 int source, int dest);
// The rectangle of the hidden page onto the visual page, same place.
void fg_restore(int minx, int maxx, int miny, int maxy);

// ---- Virtual buffers over caller memory (top row first, stride = width) ----
void fg_vbinit();
int fg_vbdefine(unsigned char* buffer, int width, int height); // 0..31, -1
inline int fg_vbdefine(char* buffer, int width, int height)
{
    return fg_vbdefine(reinterpret_cast<unsigned char*>(buffer), width, height);
}
void fg_vbundef(int handle);
int fg_vbopen(int handle);            // 0, or -1 for an undefined handle
int fg_vbclose();
// Active page -> open buffer; destination lower-left (newx, newy) in the buffer.
void fg_vbcut(int minx, int maxx, int miny, int maxy, int newx, int newy);
// Open buffer -> active page; destination lower-left (newx, newy) on the page.
void fg_vbpaste(int minx, int maxx, int miny, int maxy, int newx, int newy);
void fg_vbcopy(int minx, int maxx, int miny, int maxy, int newx, int newy,
               int source, int dest);
void fg_tcdefine(int colour, int attr); // attr 1: transparent, 0: opaque
// As fg_vbpaste, leaving out the transparent colours.
void fg_vbtcxfer(int minx, int maxx, int miny, int maxy, int newx, int newy);
// Nearest-neighbour scaling: dest (i, j) takes source (i*sw/dw, j*sh/dh).
void fg_scale(const unsigned char* source, unsigned char* dest,
              int sw, int sh, int dw, int dh);

// ---- Drawing and clipping --------------------------------------------------
void fg_setcolor(int colour);
int fg_getcolor();
void fg_move(int x, int y);
void fg_moverel(int dx, int dy);
int fg_getxpos();
int fg_getypos();
void fg_draw(int x, int y);           // line from the cursor; cursor moves
void fg_drawrel(int dx, int dy);
void fg_drawx(int x, int y);          // exclusive-or line; each pixel once
void fg_drawrelx(int dx, int dy);
void fg_point(int x, int y);
int fg_getpixel(int x, int y);        // -1 outside the active surface
void fg_circle(int radius);           // at the cursor, outline
void fg_circlef(int radius);          // at the cursor, filled
void fg_clprect(int minx, int maxx, int miny, int maxy); // filled, clipped
void fg_boxdepth(int xdepth, int ydepth);
void fg_box(int minx, int maxx, int miny, int maxy);     // outline, clipped
void fg_boxx(int minx, int maxx, int miny, int maxy);    // XOR outline
void fg_setclip(int minx, int maxx, int miny, int maxy);
void fg_getclip(int* minx, int* maxx, int* miny, int* maxy);

// ---- Images: one byte a pixel, bottom row first -----------------------------
// Lower-left corner at the graphics cursor; colour 0 is transparent.
void fg_clpimage(const unsigned char* bitmap, int width, int height); // clipped
void fg_drwimage(const unsigned char* bitmap, int width, int height); // unclipped
void fg_getimage(unsigned char* bitmap, int width, int height);
void fg_putimage(const unsigned char* bitmap, int width, int height); // opaque
void fg_invert(unsigned char* bitmap, int width, int height); // reverse rows

// ---- Palette (components 0..63) ---------------------------------------------
void fg_setrgb(int index, int red, int green, int blue);
void fg_getrgb(int index, int* red, int* green, int* blue);
void fg_setdacs(int start, int count, const unsigned char* rgb);
void fg_getdacs(int start, int count, unsigned char* rgb);

// ---- PCX pictures -----------------------------------------------------------
// flags bit 0: leave the palette as it is; bit 1: top-left at the graphics
// cursor instead of the header's (xmin, ymin).
// Results: 0 shown, 1 cannot open, 2 not a supported PCX.
int fg_showpcx(const char* file, int flags);
int fg_loadpcx(const char* file, int flags); // into the open buffer at (0, 0)
int fg_pcxhead(const char* file, unsigned char* header); // 0, -1, -2
void fg_pcxrange(const unsigned char* header, int* minx, int* maxx, int* miny,
                 int* maxy);
int fg_pcxpal(const char* file, unsigned char* palette); // 256 or negative
// Writes the rectangle of the active page; 0 written, 1 failed.
int fg_makepcx(int minx, int maxx, int miny, int maxy, const char* file);

// ---- Picture library --------------------------------------------------------
int fgi_open(const char* library);    // handle >= 1, 0 on failure
void fgi_close(int handle);
int fgi_showpcx(const char* name, int flags, int handle); // as fg_showpcx
int fgi_loadpcx(const char* name, int flags, int handle); // as fg_loadpcx
// Member size (0 when absent); also places the read position at its start.
long fgi_filesize(const char* name, int handle);
int fgi_readnext(unsigned char* buffer, int count, int handle); // bytes read

// ---- Fonts (our VKF1 format) ------------------------------------------------
int fgf_load(const char* file);       // handle 1..16, 0 on failure
// The bytes are copied. The length bounds every read of the font data, so
// that a damaged font is refused instead of read past its end.
int fgf_define(const unsigned char* bytes, long length);
void fgf_unload(int handle);          // -1: every font
int fgf_select(int handle);           // returns the previously selected one
int fgf_getfont();
void fgf_justify(int horizontal, int vertical);
// Sum of the advances of the first n characters; characters at or past the
// terminator count as a space.
int fgf_width(const char* text, int n);
int fgf_height(const char* text, int n); // cell height; 0 for empty text
void fgf_print(const char* text, int n);  // at the cursor; cursor unchanged
void fgf_printc(const char* text, int n); // the same, clipped
void fgf_kerning(int on);

// ---- Layer state for backends, tools and tests --------------------------------
namespace plat {

constexpr int kScreenW = 640;
constexpr int kScreenH = 400;
constexpr int kPageCount = 2;
constexpr int kVbHandles = 32;
constexpr int kFontHandles = 16;

// Pixels of a video page: 640 x 400, row-major, top row first.
const uint8_t* page_pixels(int page);
uint8_t* page_pixels_mutable(int page); // for test set-up
int visual_page();
int active_page();
int hidden_page();                      // as fg_restore would use it
const uint8_t* palette_rgb6();          // 768 bytes, components 0..63
uint32_t palette_serial();              // bumped on every palette change

struct ClipRect {
    int minx, maxx, miny, maxy;
};
ClipRect clip_rect();
int cursor_x();
int cursor_y();
int current_colour();
int box_depth_x();
int box_depth_y();
int selected_font();
int justify_horizontal();
int justify_vertical();
bool kerning_on();
bool is_transparent(int colour);
int graphics_mode();

struct VbInfo {
    bool defined = false;
    const uint8_t* memory = nullptr;
    int width = 0;
    int height = 0;
};
int open_vb();                          // -1 when none is open
VbInfo vb_info(int handle);
int vb_defined_count();

enum class ModeSupport { Normal, RefuseAll, Only20 };
void set_mode_support(ModeSupport support);

// Back to start-up: text mode, pages 0, default palette, no buffers, no
// fonts, no libraries, default clip, colour, cursor, box depth, justification.
void reset_graphics();

// ---- Writers and codecs for tools and tests ----

// A PCX file (version 5, RLE, 8 bits, 1 plane, even bytes-per-line, the
// 768-byte palette at the end) of w x h pixels (top row first) with the
// header origin (xmin, ymin). pal6 is 768 bytes of 0..63 components.
std::vector<uint8_t> encode_pcx(const uint8_t* pixels, int w, int h,
                                const uint8_t* pal6, int xmin = 0, int ymin = 0);

struct PcxPicture {
    int minx = 0, maxx = -1, miny = 0, maxy = -1;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;        // width x height, top row first
    bool has_palette = false;
    std::array<uint8_t, 768> pal6{};
};
// 0 decoded, 2 not a supported PCX (or damaged).
int decode_pcx(const uint8_t* data, size_t size, PcxPicture& out);

struct LibraryMember {
    std::string name;                   // up to 12 characters
    std::vector<uint8_t> bytes;
};
// The picture-library container: directory blocks of 33 entries of 24 bytes
// (32 members and a link), chained past 32 members, then the member data.
std::vector<uint8_t> build_library(const std::vector<LibraryMember>& members);
// Writes it safely-ish: returns false when the file cannot be written.
bool write_library(const std::string& path, const std::vector<LibraryMember>& members);

struct FontGlyph {
    uint8_t advance = 0;
    uint8_t width = 0;                  // bitmap width 0..32
    int8_t left = 0;                    // pen to first bitmap column
    std::vector<uint8_t> bits;          // (ascent + descent) x width, 0/1, top row first
};
struct FontData {
    uint8_t first = 32;
    uint8_t last = 126;
    uint8_t ascent = 0;
    uint8_t descent = 0;
    uint8_t default_advance = 0;
    uint8_t flags = 0;                  // bit 0: monospaced
    std::vector<FontGlyph> glyphs;      // last - first + 1
};
std::vector<uint8_t> encode_vkf1(const FontData& font);
bool decode_vkf1(const uint8_t* data, size_t size, FontData& out);

// A PNG picture of a page shown through the current palette, for people to
// look at. Returns false when the file cannot be written.
bool write_page_png(int page, const std::string& path);
// The same in two steps: a page as the palette shows it now (640 x 400 RGB
// triples, empty for a page that does not exist), and such a picture written.
std::vector<uint8_t> page_rgb(int page);
bool write_rgb_png(const std::vector<uint8_t>& rgb, const std::string& path);
std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, int w, int h);

}  // namespace plat
