// The new-mission map pickers' shared loop, driven by script.
#include "planning/map_picker.h"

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

}  // namespace
