// The new-mission map pickers' shared loop, driven by script, and the
// screen block kept under the point marker.
#include "planning/map_picker.h"

#include <vector>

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

}  // namespace
