// The shell's placeholders for services not built yet (see the header).
#include "shell/not_built_yet.h"

#include <cstdio>

#include "platform/fg.h"
#include "shell/ui/helpers.h"

void not_built_yet_note(const char* what)
{
    std::fprintf(stderr, "PLACEHOLDER: %s is not built yet\n", what);
    std::fflush(stderr);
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


int not_built_yet_cnvrt_cmpn_mis_2_sim()
{
    not_built_yet_note("cnvrt_cmpn_mis_2_sim");
    return 0;
}

