// Definitions of the shell stand-ins (included once per test program).
#include <cstring>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "files/file_services.h"
#include "support/fake_shell.h"
#include "files/config_file.h"
#include "model/lists.h"
#include "kit/requests.h"
#include "windows/minimised_slots.h"
#include "kit/kit_globals.h"
#include "model/campaign_marker.h"

// Each inner vector holds the lines of one message the file code asked to show, in the order the
// messages arrived. fake_shell_reset empties it.
std::vector<std::vector<std::string>> fake_ok_boxes;

void fake_shell_reset()
{
    Global_Mode = 0;
    command_ovrd = 0;
    Global_Reserved_Sanctity = 0;
    SoundOff = 1;
    rebuild_screen = 0;
    mousex = mousey = mousebuts = leftcount = rightcount = 0;
    key = aux = 0;
    mouse_ovrd = 0;
    std::strcpy(simfile, "NONE");
    std::strcpy(cmpn_time_str, " ");
    fake_ok_boxes.clear();
    std::memset(free_spot, 0, sizeof free_spot);
    // Installed last, after the list is cleared, so every file message from here on is recorded in
    // fake_ok_boxes instead of being shown.
    set_file_ui_hook([](const std::vector<std::string>& lines) { fake_ok_boxes.push_back(lines); });
}

