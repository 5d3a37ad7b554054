// The new-mission map pickers' shared loop, driven by script, and the
// screen block kept under the point marker.
#include "planning/map_picker.h"

#include <utility>
#include <vector>

#include "kit/widget.h"
#include "support/headless_test.h"

namespace {

class MapPicker : public HeadlessTest {};

// Left open, a picker rests in each pass that found nothing (as the desktop
// does) instead of polling a whole processor away, and answers the next key
// at once.
TEST_F(MapPicker, LeftOpenItRestsAndAnswersTheNextKey)
{
    fg_setmode(24);
    map_picker pk(116);
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(27, 0);
    EXPECT_EQ(pk.run([] {}, [](int, int) {}, [] { return true; }), -1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 2 - 2);   // one rest a pass of two reads
}

// The point marker's block: the 49 x 49 pixels round the point, saved
// before the marker is drawn and put back exactly, the pixels just outside
// left as they are.
TEST_F(MapPicker, TheBlockUnderTheMarkerIsPutBackExactly)
{
    fg_setmode(24);
    map_picker pk(116);
    const int cx = 300, cy = 200;
    for (int y = cy - 30; y <= cy + 30; ++y)
        for (int x = cx - 30; x <= cx + 30; ++x) {
            fg_setcolor(1 + (x * 7 + y * 3) % 200);
            fg_point(x, y);
        }
    auto colour_at = [](int x, int y) { return static_cast<int>(fg_getpixel(x, y)); };
    std::vector<int> before;
    for (int y = cy - 25; y <= cy + 25; ++y)
        for (int x = cx - 25; x <= cx + 25; ++x)
            before.push_back(colour_at(x, y));

    pk.save_block(cx, cy);
    fg_setcolor(250);
    fg_clprect(cx - 25, cx + 25, cy - 25, cy + 25);  // the marker and a ring round the block
    pk.restore_block();

    size_t i = 0;
    for (int y = cy - 25; y <= cy + 25; ++y)
        for (int x = cx - 25; x <= cx + 25; ++x, ++i) {
            const bool inside = x >= cx - 24 && x <= cx + 24 && y >= cy - 24 && y <= cy + 24;
            ASSERT_EQ(colour_at(x, y), inside ? before[i] : 250) << x << "," << y;
        }
}

// The map frame: a thin raised frame at y 19, 409 wide and 370 high, five
// pixels left of the map (x 111 round the airbase and target pickers' map
// at 116, x 110 round the port and zone pickers' map at 115); its edges are
// the frame's outermost pixels, the screen beyond them is left as it was.
TEST_F(MapPicker, TheMapFrameStandsRoundTheMap)
{
    for (const auto [origin, x1] : {std::pair{116, 111}, std::pair{115, 110}}) {
        fg_setmode(24);
        fg_setcolor(7);
        fg_clprect(0, 639, 0, 399);
        map_picker pk(origin);
        pk.draw_frame("Add New Mission", 150, 70, "Start mission from which airbase?", "Please select on the map.",
                      39, 54);
        fg_setclip(0, 639, 0, 399);
        const int y1 = 19, x2 = x1 + 409, y2 = 19 + 370, ym = 250, xm = 300;
        const struct {
            int x, y, colour;
        } probes[] = {
            {x1 - 1, ym, 7},        {x1, ym, KC_LIGHT},  {x1 + 2, ym, KC_BEVEL},  // left side
            {x2 - 2, ym, KC_BEVEL}, {x2, ym, KC_DARK},   {x2 + 1, ym, 7},         // right side
            {xm, y2 - 2, KC_BEVEL}, {xm, y2, KC_DARK},   {xm, y2 + 1, 7},         // bottom
            {xm, y1 - 1, 7},        {xm, y1, KC_LIGHT},  {xm, y1 + 2, KC_BEVEL},  // top, right of the caption
        };
        for (const auto& p : probes)
            EXPECT_EQ(fg_getpixel(p.x, p.y), p.colour) << origin << ": " << p.x << "," << p.y;
    }
}

}  // namespace
