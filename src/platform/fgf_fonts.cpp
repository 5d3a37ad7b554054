// Fonts in our VKF1 format (little-endian):
//   0  "VKF1"        4 first code F     5 last code L     6 ascent A
//   7 descent D      8 default advance  9 flags           10 two zero bytes
//   12 per glyph F..L: advance u8, width W u8 (0..32), left offset s8, 0
//   then per glyph A + D rows of ceil(W / 8) bytes, top row first, most
//   significant bit leftmost.
// Ascent counts the rows from the cell top down to and including the
// baseline row; descent the rows below it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/fg_internal.h"

namespace {

constexpr size_t kFontHeader = 12;

struct Font {
    plat::FontData data;
};

// Font slots; handle h lives in slot h - 1, and handle 0 means no font.
std::unique_ptr<Font> g_fonts[plat::kFontHandles];

Font* font(int handle)
{
    if (handle < 1 || handle > plat::kFontHandles) return nullptr;
    return g_fonts[handle - 1].get();
}

const plat::FontGlyph* glyph(const Font& f, unsigned char c)
{
    // Codes outside first..last have no glyph and draw nothing.
    if (c < f.data.first || c > f.data.last) return nullptr;
    return &f.data.glyphs[size_t(c - f.data.first)];
}

int advance(const Font& f, unsigned char c)
{
    const plat::FontGlyph* g = glyph(f, c);
    // A character without a glyph still moves the pen by the font's default advance.
    return g ? g->advance : f.data.default_advance;
}

int define(const uint8_t* bytes, size_t size)
{
    auto f = std::make_unique<Font>();
    // The file is decoded fully before a slot is looked for. 0 is returned both for bad data and
    // when all slots are taken, and the decoded font is then dropped.
    if (!plat::decode_vkf1(bytes, size, f->data)) return 0;
    for (int i = 0; i < plat::kFontHandles; ++i) {
        if (!g_fonts[i]) {
            g_fonts[i] = std::move(f);
            return i + 1;
        }
    }
    return 0;
}

size_t printed_length(const char* s, int n)
{
    if (!s || n <= 0) return 0;
    // Stops at the first NUL or after n bytes, whichever comes first.
    return strnlen(s, size_t(n));
}

void print(const char* s, int n, bool clipped)
{
    using namespace plat::gfx;
    Font* f = font(st().font);
    size_t len = printed_length(s, n);
    if (!f || len == 0) return;
    int width = 0;
    for (size_t i = 0; i < len; ++i) width += advance(*f, static_cast<unsigned char>(s[i]));
    int cell = f->data.ascent + f->data.descent;
    int x = st().cx, y = st().cy;
    // Justification example for width 30 and cx 100: hj 0 starts at 85; hj 1 starts at 71, so the
    // last column lands on 100; hj -1 starts at 100.
    if (st().hj == 0) x -= width / 2;
    else if (st().hj > 0) x -= width - 1;
    int top;
    // vj > 0 puts the cell top at cy, and vj 0 centres the cell on cy. vj < 0 puts the baseline
    // row on cy: ascent 8 with cy 50 gives top 43, and baseline row 43 + 7 = 50.
    if (st().vj > 0) top = y;
    else if (st().vj == 0) top = y - cell / 2;
    else top = y - f->data.ascent + 1;

    Surface surf = active_surface();
    if (!surf.px) return;
    // fgf_print ignores the clip rectangle and cuts only to the surface; fgf_printc also applies
    // the clip.
    plat::ClipRect c = clipped ? effective_clip(surf) : plat::ClipRect{0, surf.w - 1, 0, surf.h - 1};
    uint8_t colour = uint8_t(st().colour);
    int pen = x;
    for (size_t i = 0; i < len; ++i) {
        unsigned char ch = static_cast<unsigned char>(s[i]);
        const plat::FontGlyph* g = glyph(*f, ch);
        if (g) {
            // The left offset shifts only where the glyph is drawn; the pen still moves by the
            // advance alone.
            int gx = pen + g->left;
            for (int r = 0; r < cell; ++r) {
                int py = top + r;
                if (py < c.miny || py > c.maxy) continue;
                // Decoded bits hold one byte per pixel, width bytes per row, cell rows in all.
                const uint8_t* bits = g->bits.data() + size_t(r) * g->width;
                uint8_t* row = surf.px + size_t(py) * surf.w;
                for (int j = 0; j < g->width; ++j) {
                    int px = gx + j;
                    // Only set bits are drawn, so the background shows through around the glyph.
                    if (bits[j] && px >= c.minx && px <= c.maxx) row[px] = colour;
                }
            }
        }
        pen += advance(*f, ch);
    }
    touched(surf);
}

}  // namespace

namespace plat {

std::vector<uint8_t> encode_vkf1(const FontData& font)
{
    // An empty vector means the font cannot be written: a reversed code range, a glyph count that
    // does not match it, a width above 32, or a bitmap of the wrong size.
    if (font.first > font.last) return {};
    size_t count = size_t(font.last - font.first + 1);
    if (font.glyphs.size() != count) return {};
    int cell = font.ascent + font.descent;
    std::vector<uint8_t> out(kFontHeader, 0);
    std::memcpy(out.data(), "VKF1", 4);
    out[4] = font.first;
    out[5] = font.last;
    out[6] = font.ascent;
    out[7] = font.descent;
    out[8] = font.default_advance;
    out[9] = font.flags;
    for (const FontGlyph& g : font.glyphs) {
        if (g.width > 32 || g.bits.size() != size_t(cell) * g.width) return {};
        out.push_back(g.advance);
        out.push_back(g.width);
        out.push_back(uint8_t(g.left));
        out.push_back(0);
    }
    for (const FontGlyph& g : font.glyphs) {
        // Rows are packed leftmost pixel in the top bit. Width 10 gives 2 bytes per row, and pixel
        // 9 sets bit 0x40 of the second byte.
        size_t stride = (g.width + 7u) / 8u;
        for (int r = 0; r < cell; ++r) {
            size_t at = out.size();
            out.resize(at + stride, 0);
            for (int j = 0; j < g.width; ++j)
                if (g.bits[size_t(r) * g.width + size_t(j)]) out[at + size_t(j) / 8] |= uint8_t(0x80 >> (j % 8));
        }
    }
    return out;
}

bool decode_vkf1(const uint8_t* data, size_t size, FontData& out)
{
    if (!data || size < kFontHeader || std::memcmp(data, "VKF1", 4) != 0) return false;
    FontData f;
    f.first = data[4];
    f.last = data[5];
    f.ascent = data[6];
    f.descent = data[7];
    f.default_advance = data[8];
    f.flags = data[9];
    if (f.first > f.last) return false;
    size_t count = size_t(f.last - f.first + 1);
    size_t cell = size_t(f.ascent) + f.descent;
    // The glyph table ends here and the bitmaps begin. For first 32 and last 126 there are 95
    // glyphs, so bitmaps start at 12 + 380 = 392.
    size_t pos = kFontHeader + 4 * count;
    if (pos > size) return false;
    f.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + kFontHeader + 4 * i;
        FontGlyph& g = f.glyphs[i];
        g.advance = e[0];
        g.width = e[1];
        g.left = int8_t(e[2]);
        if (g.width > 32) return false;
    }
    for (FontGlyph& g : f.glyphs) {
        size_t stride = (g.width + 7u) / 8u;
        // Each glyph's bitmap is checked against the bytes left before it is read.
        if (stride * cell > size - pos) return false;
        g.bits.assign(cell * g.width, 0);
        for (size_t r = 0; r < cell; ++r) {
            const uint8_t* row = data + pos + r * stride;
            for (size_t j = 0; j < g.width; ++j)
                g.bits[r * g.width + j] = (row[j / 8] >> (7 - j % 8)) & 1;
        }
        pos += stride * cell;
    }
    // Trailing bytes after the last bitmap make the file invalid as well. Because decoding goes
    // into a local, out is unchanged whenever false is returned.
    if (pos != size) return false;
    out = std::move(f);
    return true;
}

}  // namespace plat

namespace plat::gfx {
void reset_fonts()
{
    for (auto& f : g_fonts) f.reset();
}
}  // namespace plat::gfx

using plat::gfx::st;

int fgf_load(const char* file)
{
    std::vector<uint8_t> bytes;
    // Font files are limited to 16 MiB; a larger or unreadable file gives handle 0.
    if (!plat::gfx::read_existing_file(file, bytes, size_t(1) << 24)) return 0;
    return define(bytes.data(), bytes.size());
}

int fgf_define(const unsigned char* bytes, long length)
{
    if (!bytes || length <= 0) return 0;
    return define(bytes, size_t(length));
}

void fgf_unload(int handle)
{
    // -1 unloads every font and deselects.
    if (handle == -1) {
        plat::gfx::reset_fonts();
        st().font = 0;
        return;
    }
    if (!font(handle)) return;
    g_fonts[handle - 1].reset();
    if (st().font == handle) st().font = 0;
}

int fgf_select(int handle)
{
    int previous = st().font;
    // 0 deselects; an unknown handle leaves the selection as it was, but the previous handle is
    // still returned.
    if (handle == 0 || font(handle)) st().font = handle;
    return previous;
}

int fgf_getfont() { return st().font; }

void fgf_justify(int horizontal, int vertical)
{
    // Values are clamped to -1, 0 and 1, so 5 acts as 1.
    st().hj = std::clamp(horizontal, -1, 1);
    st().vj = std::clamp(vertical, -1, 1);
}

int fgf_width(const char* text, int n)
{
    Font* f = font(st().font);
    if (!f || n <= 0) return 0;
    size_t len = printed_length(text, n);
    int w = 0;
    // Always measures n characters; positions past the string's end count as spaces. "AB" with n =
    // 4 gives A + B + two space advances.
    for (int i = 0; i < n; ++i)
        w += advance(*f, size_t(i) < len ? static_cast<unsigned char>(text[i]) : ' ');
    return w;
}

int fgf_height(const char* text, int n)
{
    Font* f = font(st().font);
    // The height is the full cell, the same for every string, or 0 for an empty string or no
    // selected font.
    if (!f || printed_length(text, n) == 0) return 0;
    return f->data.ascent + f->data.descent;
}

void fgf_print(const char* text, int n) { print(text, n, false); }
void fgf_printc(const char* text, int n) { print(text, n, true); }
void fgf_kerning(int on) { st().kerning = on != 0; }
