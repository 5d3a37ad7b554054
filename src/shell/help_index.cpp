// The Help menu's topic list.
#include "files/config_file.h"
#include "shell/menu_commands.h"
#include "kit/help.h"
#include "kit/file_box.h"
#include "windows/help_context.h"

// Lets the user pick a help topic from idx, with entry 28 spelt the UK way when configured, then
// shows that topic; a cancelled pick shows nothing, and both paths return 1.
int help_index_dlg()
{
    if (File_Config.flags0 & CFG0_UK_SPELLING) idx[28] = "Theatre Map";
    char buffer[40] = {};
    int chosen = pick_list_dlg("Choose a Help Topic", buffer, NUM_HELP_TOPICS, idx, 0);
    if (chosen < 0) return 1;
    Help::curr_context = chosen;
    help.show(true);
    set_help_context();
    return 1;
}
