// Switching between the program's modes.
#include <vector>

#include "shell/modes.h"
#include "support/window_fixture.h"
#include "windows/map_features.h"
#include "windows/mwindow.h"

namespace {

using ModeSwitch = WindowTest;

// The map's redraw flag at each forgetting of the painted map: the picture
// rebuild forgets it too, and the switch marks the map right after that.
std::vector<int> flags_seen;

void note_flag(int)
{
    flags_seen.push_back(Window[WIN_THEATRE_MAP]->redraw_flag);
}

TEST_F(ModeSwitch, CampaignAndNoModeForgetThePaintedMapAfterThePicture)
{
    clear_map_painted_test_stand_in = note_flag;
    for (int (*to_mode)(int) : {set_no_mode, set_cmpn_mode}) {
        flags_seen.clear();
        Window[WIN_THEATRE_MAP]->redraw_flag = 0;
        EXPECT_EQ(to_mode(0), 1);
        EXPECT_EQ(flags_seen, (std::vector<int>{0, 1}));
    }
    clear_map_painted_test_stand_in = nullptr;
}

}  // namespace
