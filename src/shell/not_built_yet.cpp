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

int (*save_files_test_stand_in)(int) = nullptr;

int not_built_yet_save_files(int backup)
{
    if (save_files_test_stand_in != nullptr)
        return save_files_test_stand_in(backup);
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


void not_built_yet_File_Box(const char* wildcard, char* name, const char*)
{
    std::fprintf(stderr, "PLACEHOLDER: File_Box (%s) is not built yet\n", wildcard);
    std::snprintf(name, 5, "NONE");
}

int not_built_yet_cnvrt_cmpn_mis_2_sim()
{
    not_built_yet_note("cnvrt_cmpn_mis_2_sim");
    return 0;
}

void not_built_yet_file_help_screen()
{
    not_built_yet_note("file_help_screen (the help viewer)");
}

void not_built_yet_Choose_Win_Dlg()
{
    not_built_yet_note("Choose_Win_Dlg (the window list)");
}
