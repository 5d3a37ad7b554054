// Shared state of the graphics layer, private to src/platform/fg_*.cpp.
#pragma once

#include <cstdint>

#include "platform/fg.h"

namespace plat::gfx {

// A drawable surface: a video page or an open virtual buffer.
struct Surface {
    uint8_t* px = nullptr;
    int w = 0;
    int h = 0;
    bool is_visual = false;             // a video page that is being shown
};

struct Vb {
    bool used = false;
    uint8_t* mem = nullptr;
    int w = 0;
    int h = 0;
};

struct State {
    int mode = 3;
    int active = 0;
    int visual = 0;
    int hidden = -1;                    // -1: 1 - visual
    Vb vb[kVbHandles];
    int open_vb = -1;
    int colour = 0;
    int cx = 0, cy = 0;
    ClipRect clip{0, kScreenW - 1, 0, kScreenH - 1};
    int box_dx = 1, box_dy = 1;
    bool transparent[256]{};
    uint8_t pal[768]{};
    uint32_t pal_serial = 0;
    int font = 0;
    int hj = -1, vj = -1;
    bool kerning = true;
    ModeSupport support = ModeSupport::Normal;
};

State& st();
uint8_t* page_buf(int page);        // page must be valid

Surface page_surface(int page);
Surface active_surface();
// Clip rectangle intersected with the surface bounds (may be empty).
ClipRect effective_clip(const Surface& s);
// Tell the backend when the surface is the visual page.
void touched(const Surface& s);
void palette_changed();
void reset_fonts();
void reset_libraries();

// Copies the rectangle (sx1..sx2, sy1..sy2) of src to dst with its top-left at
// (dx, dy), cut to both surfaces; rows are moved like memmove. When skip is
// given, source pixels whose colour is flagged are left out.
void copy_block(const Surface& src, int sx1, int sx2, int sy1, int sy2,
                const Surface& dst, int dx, int dy, const bool* skip = nullptr);

}  // namespace plat::gfx

#include <string>
#include <vector>

namespace plat::gfx {

// Reads a whole existing file (name as given, then a case-insensitive match
// of its last component, "\" as separator). False when it cannot be opened.
bool read_existing_file(const char* name, std::vector<uint8_t>& out, size_t max_bytes = size_t(1) << 30);
// Reads at most n bytes from the start of an existing file; -1 when it
// cannot be opened, else the count read.
long read_existing_prefix(const char* name, uint8_t* out, size_t n);
// Writes a file through a temporary in the same directory and a rename.
bool write_file_replacing(const char* name, const std::vector<uint8_t>& bytes);

// Draws a decoded picture on the active surface with the kit's flags; the
// origin is the buffer's (0, 0) when into_vb and a buffer is open.
int show_picture(const PcxPicture& pic, int flags, bool into_vb);
// Decodes and shows PCX bytes: 0 shown, 2 not a supported picture.
int show_pcx_bytes(const uint8_t* data, size_t size, int flags, bool into_vb);

}  // namespace plat::gfx
