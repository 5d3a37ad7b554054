// The shell's placeholders for services not built yet (see the header).
#include "shell/not_built_yet.h"

#include <cstdio>

#include "platform/fg.h"
#include "shell/helpers.h"

void not_built_yet_note(const char* what)
{
    std::fprintf(stderr, "PLACEHOLDER: %s is not built yet\n", what);
    std::fflush(stderr);
}

void not_built_yet_print3d(int x, int y, const char* text, int style, int colour)
{
    switch (style) {
    case 0: printflat(x, y, text, 29); break;
    case 1: printflat(x, y, text, 15); break;
    default: printflat(x, y, text, colour); break;
    }
}

namespace {

void lines_to_stderr(const char* kind, const char* const* lines, int count)
{
    std::fprintf(stderr, "PLACEHOLDER: %s is not built yet:", kind);
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, " [%s]", lines[i]);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int not_built_yet_message_box(const char* const* lines, int count, int)
{
    lines_to_stderr("OK_Box", lines, count);
    return 1;
}

int not_built_yet_question_box(const char* const* lines, int count, int, int, int)
{
    lines_to_stderr("OK_Cancel_Box", lines, count);
    return 0;
}

int not_built_yet_save_files(int)
{
    not_built_yet_note("save_files (the save sequence)");
    return -2;
}

int not_built_yet_Set_Player_AC_Dlg(int)
{
    not_built_yet_note("Set_Player_AC_Dlg");
    return -1;
}

void not_built_yet_set_player_flight_zero()
{
    not_built_yet_note("set_player_flight_zero");
}

int not_built_yet_player_flight_choosable()
{
    return 0;
}


void not_built_yet_progress_frame(int x, int y, const char* title)
{
    fg_setcolor(249);
    fg_clprect(x, x + 260, y, y + 60);
    fg_setcolor(25);
    fg_clprect(x + 15, x + 245, y + 19, y + 39);
    printflat(x + 130, y + 9, title, 29);
}
