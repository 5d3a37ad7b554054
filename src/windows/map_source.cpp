// The Theatre Map's source image: the unzoomed copy of its picture, the
// rebuilding of the zoomed image, the pasting of the view and the freeing and
// re-creating of the large buffer around the campaign engine's work.
#include "windows/map_source.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fg.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"
#include "kit/picture_files.h"
#include "kit/requests.h"
#include "windows/map_features.h"

// Stays null until stuff_mapholder first runs; stuff_vb and stuff_n_rescale do nothing and return
// 0 while it is null.
char* mapholder = nullptr;

namespace {

constexpr int MAP_PIXELS = 400;

// Truncates toward zero: an extent of 400 at zoom 1.728 gives 691, so the largest picture takes
// 691 x 691 = 477,481 bytes.
int map_vb_size(float zoom, int extent)
{
    return static_cast<int>(static_cast<float>(extent) * zoom);
}

// Copies a w x h block between two top-row-first pictures.
void copy_block(const char* src, int src_w, int sx, int sy, char* dst, int dst_w, int dst_h, int dx,
                int dy, int w, int h)
{
    // Destination rows above or below the picture are skipped whole, and a row is cut only at the
    // right edge.
    for (int row = 0; row < h; ++row) {
        int ty = dy + row;
        if (ty < 0 || ty >= dst_h)
            continue;
        int n = w;
        if (dx + n > dst_w)
            n = dst_w - dx;
        if (n <= 0)
            continue;
        std::memcpy(dst + static_cast<long>(ty) * dst_w + dx,
                    src + static_cast<long>(sy + row) * src_w + sx, static_cast<size_t>(n));
    }
}

}  // namespace

const char* mapname(int i)
{
    static const char* const names[] = {"MAPTEST.PCX", "MAP1.PCX", "MAP2.PCX", "MAP3.PCX",
                                        "MAP4.PCX",    "MAP5.PCX", "MAP6.PCX"};
    return i >= 0 && i <= 6 ? names[i] : names[0];
}

// The whole field is zeroed first and at most n - 1 characters are copied, so the field always
// ends in a zero byte; n must be at least 1.
void copy_map_name(char* field, size_t n, const char* name)
{
    std::memset(field, 0, n);
    std::strncpy(field, name, n - 1);
}

int stuff_mapholder()
{
    // When the drawing page is the visible one, the picture is loaded on the other page of the
    // pair so that it does not show on screen; the drawing page is restored at the end.
    int before = fg_getpage();
    int V = fg_getvpage();
    if (before == V)
        fg_setpage(1 - V);
    mwindow* map = Window[WIN_THEATRE_MAP];
    fg_move(0, 0);
    if (map)
        showpcx(map->image_name, 3);
    delete[] mapholder;
    mapholder = new char[MAP_PIXELS * MAP_PIXELS];
    // The 400 x 400 block is read from the page's lower-left corner and then row-flipped by
    // fg_invert, which leaves mapholder top row first.
    fg_move(0, 399);
    fg_getimage(reinterpret_cast<unsigned char*>(mapholder), MAP_PIXELS, MAP_PIXELS);
    fg_invert(reinterpret_cast<unsigned char*>(mapholder), MAP_PIXELS, MAP_PIXELS);
    fg_setpage(before);
    return 1;
}

int mwindow::stuff_vb()
{
    // For the map, the buffer is redefined at 400 x 400 and filled with the unzoomed copy, so this
    // path only suits zoom 1.0; it is the only path that returns 1.
    if (win_number == WIN_THEATRE_MAP) {
        if (!winbuffer[WIN_THEATRE_MAP] || !mapholder)
            return 0;
        if (src_vb >= 0)
            fg_vbundef(src_vb);
        src_vb = fg_vbdefine(winbuffer[WIN_THEATRE_MAP], MAP_PIXELS, MAP_PIXELS);
        std::memcpy(winbuffer[WIN_THEATRE_MAP], mapholder, MAP_PIXELS * MAP_PIXELS);
        return 1;
    }
    if (win_number == WIN_PROFILE && src_vb >= 0) {
        fg_vbopen(src_vb);
        loadpcx(image_name, 1);
        fg_vbclose();
    }
    return 0;
}

// The zoom used is always zoomfactor; zoom_arg only decides whether px and py are screen points
// (-1) or unzoomed map points.
int mwindow::stuff_n_rescale(float zoom_arg, int px, int py)
{
    if (win_number != WIN_THEATRE_MAP || !mapholder || !winbuffer[WIN_THEATRE_MAP])
        return 0;
    pcxhead(image_name, pcx_header);
    int x1, x2, y1, y2;
    fg_pcxrange(reinterpret_cast<unsigned char*>(pcx_header), &x1, &x2, &y1, &y2);
    // The map pictures are 400 x 400; anything else is read as that size so
    // that the buffers below hold what they are given.
    if (x1 != 0 || y1 != 0 || x2 != MAP_PIXELS - 1 || y2 != MAP_PIXELS - 1) {
        x1 = y1 = 0;
        x2 = y2 = MAP_PIXELS - 1;
    }
    // A zoom whose picture would not fit the buffer falls back to no zoom.
    if (static_cast<long>(map_vb_size(zoomfactor, x2 - x1 + 1)) * map_vb_size(zoomfactor, y2 - y1 + 1) >
        MAP_BUFFER_SIZE) {
        zoomfactor = 1.0f;
        zoom_int = 0;
    }
    const float zoom = zoomfactor;
    pcx_minx = x1;
    pcx_maxx = x2;
    pcx_miny = y1;
    pcx_maxy = y2;
    // Above 1,024 pixels the picture is scaled in four 200 x 200 quarters instead of in one call.
    bool big = y2 * zoom > 1024.0f || x2 * zoom > 1024.0f;

    set_mouse(0);
    if (src_vb >= 0)
        fg_vbundef(src_vb);
    wwsize = (x2 + 1) * (y2 + 1);
    src_size = static_cast<int>(wwsize * zoom * zoom);
    const int vw = map_vb_size(zoom, x2 - x1 + 1);
    const int vh = map_vb_size(zoom, y2 - y1 + 1);
    char* image = winbuffer[WIN_THEATRE_MAP];
    src_vb = fg_vbdefine(image, vw, vh);

    // At the largest zoom the picture comes from "bigmap3.pcx", not from mapholder.
    if (zoom == MAX_ZOOMFACTOR) {
        fg_vbopen(src_vb);
        fg_loadpcx("bigmap3.pcx", 1);
        fg_vbclose();
    } else if (big) {
        std::vector<char> quarter(200 * 200);
        const int q = static_cast<int>(200 * zoom);
        std::vector<char> scaled(static_cast<size_t>(q) * q);
        const int bottom = static_cast<int>(MAP_PIXELS * zoom) - 1;
        // Quarter q is placed at the left or right and top or bottom of the image; at zoom 2, q is
        // 400, bottom is 799 and the lower quarters start at row 400.
        for (int quad = 0; quad < 4; ++quad) {
            int sx = (quad % 2) * 200, sy = (quad / 2) * 200;
            copy_block(mapholder, MAP_PIXELS, sx, sy, quarter.data(), 200, 200, 0, 0, 200, 200);
            fg_scale(reinterpret_cast<const unsigned char*>(quarter.data()),
                     reinterpret_cast<unsigned char*>(scaled.data()), 200, 200, q, q);
            int dx = (quad % 2) ? q : 0;
            int dy = (quad / 2) ? bottom - q + 1 : 0;
            copy_block(scaled.data(), q, 0, 0, image, vw, vh, dx, dy, q, q);
        }
    } else if (zoom == 1.0f) {
        std::memcpy(image, mapholder, MAP_PIXELS * MAP_PIXELS);
    } else {
        fg_scale(reinterpret_cast<const unsigned char*>(mapholder), reinterpret_cast<unsigned char*>(image),
                 MAP_PIXELS, MAP_PIXELS, vw, vh);
    }

    // The last pixel index is scaled rather than the width: at zoom 1.2, 399 becomes 478, so img_w
    // is 479 while the buffer is 480 wide.
    x2 = static_cast<int>(x2 * zoom);
    y2 = static_cast<int>(y2 * zoom);
    pcx_maxx = x2;
    pcx_maxy = y2;
    img_w = x2 - x1 + 1;
    img_h = y2 - y1 + 1;
    redraw_flag = 1;
    // The window never shows more than the image, so its size shrinks and a screen rebuild is
    // asked for.
    if (w > img_w) {
        w = img_w;
        rebuild_screen = 1;
    }
    if (h > img_h) {
        h = img_h;
        rebuild_screen = 1;
    }
    if (zoom_arg == -1.0f) {
        // The screen point is turned into an image point at the old zoom, scaled by one 1.2 step
        // and centred: px - x = 100 with scroll_x 50 and w 200 gives 180 - 100 = 80.
        if (px != -1)
            scroll_x = static_cast<int>(((px - x) + scroll_x) * 1.2f) - w / 2;
        if (py != -1)
            scroll_y = static_cast<int>(((py - y) + scroll_y) * 1.2f) - h / 2;
    } else {
        if (px != -1)
            scroll_x = static_cast<int>(px * zoom) - w / 2;
        if (py != -1)
            scroll_y = static_cast<int>(py * zoom) - h / 2;
    }
    // The lower bound is tested again after the upper one, because a window as wide as the image
    // gives img_w - w - 1 = -1.
    if (scroll_x < 0)
        scroll_x = 0;
    if (scroll_x + w > img_w - 1)
        scroll_x = img_w - w - 1;
    if (scroll_y < 0)
        scroll_y = 0;
    if (scroll_y + h > img_h - 1)
        scroll_y = img_h - h - 1;
    if (scroll_x < 0)
        scroll_x = 0;
    if (scroll_y < 0)
        scroll_y = 0;
    set_mouse(0);
    return 1;
}

void mwindow::refresh_sourceimage()
{
    // At zoom 1.0 the plain copy is enough; otherwise the image is rebuilt keeping the scroll
    // position. Both paths drop the icons and painted marks so they are made again over the fresh
    // picture.
    if (win_number == WIN_THEATRE_MAP) {
        if (zoomfactor == 1.0f)
            stuff_vb();
        else
            stuff_n_rescale(-1.0f, -1, -1);
        clear_images(0);
        clear_map_painted(0);
        update_pasted_background();
    } else if (win_number == WIN_PROFILE) {
        stuff_vb();
        clear_images(1);
        clear_map_painted(1);
    }
}

void mwindow::repaint()
{
    set_mouse(0);
    // Draws nothing while the source buffer is gone, as after manip_map_mem(1).
    if (src_vb < 0)
        return;
    if (has_bkgrnd2) {
        // Colour 0 is made transparent, so the background picture shows through the source image's
        // colour-0 pixels.
        fg_tcdefine(0, 1);
        fg_move(x, y);
        showpcx(bkgrnd2_name, 3);
        fg_vbopen(src_vb);
        fg_vbtcxfer(0, img_w, 0, img_h, x, y + img_h);
        fg_vbclose();
        return;
    }
    if (win_number == WIN_PROFILE) {
        fg_vbopen(src_vb);
        fg_vbpaste(0, img_w, 0, img_h, x + 35, y + img_h + 21);
        fg_vbclose();
        return;
    }
    const int sx = scroll_x, sy = scroll_y;
    // The top-left 65 x 25 corner is pasted first, the scale bar is drawn over it, and the rest is
    // pasted around that corner, so the bar is not overwritten.
    if (win_number == WIN_THEATRE_MAP && (mapo & MAPO_SCALE_MASK)) {
        fg_vbopen(src_vb);
        fg_vbpaste(sx, sx + 64, sy, sy + 24, x, y + 24);
        fg_vbclose();
        show_scale(0);
        fg_vbopen(src_vb);
        fg_vbpaste(sx + 65, sx + vis_w, sy, sy + 24, x + 65, y + 24);
        fg_vbpaste(sx, sx + vis_w, sy + 25, sy + vis_h, x, y + vis_h);
        fg_vbclose();
        return;
    }
    // The scroll is pulled back so the view stays inside the zoomed picture: at zoom 1 with vis_h
    // 300 and scroll_y 200, scroll_y becomes 99.
    if (zoomfactor * 399.0f < scroll_y + vis_h)
        scroll_y = static_cast<int>(zoomfactor * 399.0f - vis_h);
    if (zoomfactor * 399.0f < scroll_x + vis_w)
        scroll_x = static_cast<int>(zoomfactor * 399.0f - vis_w);
    fg_vbopen(src_vb);
    fg_vbpaste(scroll_x, scroll_x + vis_w, scroll_y, scroll_y + vis_h, x, y + vis_h);
    fg_vbclose();
}

// s == 1 frees the map's large buffer and its virtual buffer, and returns 0 when there is none.
// Any other value makes the buffer again and rebuilds the image at the current zoom, returning 0
// when a buffer already exists.
int manip_map_mem(int s)
{
    mwindow* map = Window[WIN_THEATRE_MAP];
    if (s == 1) {
        if (!winbuffer[WIN_THEATRE_MAP])
            return 0;
        if (map && map->src_vb >= 0) {
            fg_vbundef(map->src_vb);
            map->src_vb = -1;
        }
        delete[] winbuffer[WIN_THEATRE_MAP];
        winbuffer[WIN_THEATRE_MAP] = nullptr;
        return 1;
    }
    // The buffer is the Theatre Map window's picture: without that window
    // (a run with no screen) there is nothing to give it back to, and a
    // buffer made here would only be lost when the windows are set up.
    if (winbuffer[WIN_THEATRE_MAP] || map == nullptr)
        return 0;
    // mem_req records the size asked for, which mem_warn prints.
    mem_req = MAP_BUFFER_SIZE;
    winbuffer[WIN_THEATRE_MAP] = new char[MAP_BUFFER_SIZE]();
    // This 400 x 400 definition is replaced at once by stuff_n_rescale's own definition at the
    // current zoom.
    map->src_vb = fg_vbdefine(winbuffer[WIN_THEATRE_MAP], MAP_PIXELS, MAP_PIXELS);
    map->stuff_n_rescale(-1.0f, -1, -1);
    return 1;
}

// The default holds the 691 x 691 picture of zoom 1.728 (477,481 bytes), which is three zoom steps
// of 1.2.
long MAP_BUFFER_SIZE = 477800;
int MAX_ZOOM_INT = 3;
float MAX_ZOOMFACTOR = 1.728f;
