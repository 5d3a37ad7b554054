#include "windows/not_built_yet.h"

#include <cstdio>

void not_built_yet_reset_scanner_wins()
{
    std::fprintf(stderr, "PLACEHOLDER reset_scanner_wins: mission lists not built yet\n");
}

void not_built_yet_Set_Mission_Globals()
{
    std::fprintf(stderr, "PLACEHOLDER Set_Mission_Globals: mission lists not built yet\n");
}

#include "windows/mwindow.h"

void not_built_yet_frame_buttons(mwindow& win)
{
    std::fprintf(stderr, "PLACEHOLDER frame buttons of window %d: widget kit not built yet\n",
                 win.win_number);
}

void not_built_yet_content_widgets(mwindow& win)
{
    std::fprintf(stderr, "PLACEHOLDER content widgets of window %d: widget kit not built yet\n",
                 win.win_number);
}

void not_built_yet_mission_list_setup(mwindow& win)
{
    std::fprintf(stderr, "PLACEHOLDER mission-list set-up of window %d: not built yet\n",
                 win.win_number);
}
