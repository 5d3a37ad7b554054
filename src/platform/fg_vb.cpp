// Virtual buffers: handles over caller-owned memory (top row first, stride =
// width), block transfers between buffers and pages, and scaling.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/fg_internal.h"

using namespace plat::gfx;

namespace {

bool valid_vb(int h) { return h >= 0 && h < plat::kVbHandles && st().vb[h].used; }

// The handle must already be valid; callers check with valid_vb or open_vb first.
Surface vb_surface(int h)
{
    const Vb& v = st().vb[h];
    return {v.mem, v.w, v.h, false};
}

void norm(int& a, int& b)
{
    if (a > b) std::swap(a, b);
}

}  // namespace

void fg_vbinit()
{
    // Forgets every handle and closes any open buffer; the buffer memory belongs to the caller and
    // is not touched.
    for (Vb& v : st().vb) v = Vb{};
    st().open_vb = -1;
}

// Takes the lowest free handle and returns -1 when the arguments are invalid or all kVbHandles
// slots are in use. The buffer must hold width * height bytes with rows width bytes apart.
int fg_vbdefine(unsigned char* buffer, int width, int height)
{
    if (!buffer || width <= 0 || height <= 0) return -1;
    for (int h = 0; h < plat::kVbHandles; ++h) {
        Vb& v = st().vb[h];
        if (!v.used) {
            v = Vb{true, buffer, width, height};
            return h;
        }
    }
    return -1;
}

void fg_vbundef(int handle)
{
    if (!valid_vb(handle)) return;
    st().vb[handle] = Vb{};
    // Undefining the open buffer also closes it, so drawing returns to the active page.
    if (st().open_vb == handle) st().open_vb = -1;
}

int fg_vbopen(int handle)
{
    if (!valid_vb(handle)) return -1;
    // From here on, drawing goes to this buffer through active_surface until fg_vbclose or
    // fg_vbundef.
    st().open_vb = handle;
    return 0;
}

int fg_vbclose()
{
    st().open_vb = -1;
    return 0;
}

void fg_vbcut(int minx, int maxx, int miny, int maxy, int newx, int newy)
{
    if (st().open_vb < 0) return;
    norm(minx, maxx);
    norm(miny, maxy);
    // Copies from the active page into the open buffer. As in fg_transfer, (newx, newy) is the
    // bottom-left corner of the destination rectangle.
    copy_block(page_surface(st().active), minx, maxx, miny, maxy,
               vb_surface(st().open_vb), newx, newy - (maxy - miny));
}

void fg_vbpaste(int minx, int maxx, int miny, int maxy, int newx, int newy)
{
    if (st().open_vb < 0) return;
    norm(minx, maxx);
    norm(miny, maxy);
    copy_block(vb_surface(st().open_vb), minx, maxx, miny, maxy,
               page_surface(st().active), newx, newy - (maxy - miny));
}

void fg_vbcopy(int minx, int maxx, int miny, int maxy, int newx, int newy,
               int source, int dest)
{
    // Works between any two defined buffers whether or not one is open.
    if (!valid_vb(source) || !valid_vb(dest)) return;
    norm(minx, maxx);
    norm(miny, maxy);
    copy_block(vb_surface(source), minx, maxx, miny, maxy, vb_surface(dest),
               newx, newy - (maxy - miny));
}

void fg_tcdefine(int colour, int attr)
{
    if (colour < 0 || colour > 255) return;
    // Any nonzero attr marks the colour transparent; 0 clears it.
    st().transparent[colour] = attr != 0;
}

void fg_vbtcxfer(int minx, int maxx, int miny, int maxy, int newx, int newy)
{
    if (st().open_vb < 0) return;
    norm(minx, maxx);
    norm(miny, maxy);
    // Like fg_vbpaste, but source pixels in colours marked by fg_tcdefine leave the page pixel
    // unchanged.
    copy_block(vb_surface(st().open_vb), minx, maxx, miny, maxy,
               page_surface(st().active), newx, newy - (maxy - miny),
               st().transparent);
}

// Nearest-neighbour scaling with each destination pixel taking source column i * sw / dw and row j
// * sh / dh. For sw 4 and dw 6, the columns are 0, 0, 1, 2, 2, 3. The 64-bit product keeps large
// sizes from overflowing int.
void fg_scale(const unsigned char* source, unsigned char* dest, int sw, int sh,
              int dw, int dh)
{
    if (!source || !dest || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    std::vector<int> col(static_cast<size_t>(dw));
    for (int i = 0; i < dw; ++i) col[size_t(i)] = int(int64_t(i) * sw / dw);
    for (int j = 0; j < dh; ++j) {
        const unsigned char* srow = source + size_t(int64_t(j) * sh / dh) * sw;
        unsigned char* drow = dest + size_t(j) * dw;
        for (int i = 0; i < dw; ++i) drow[i] = srow[col[size_t(i)]];
    }
}
