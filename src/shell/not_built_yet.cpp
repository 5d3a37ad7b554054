// Services of shell/ that are not built yet. The menu commands among them
// put the menus away, say so once on standard error and close every menu
// level (-2).
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "kit/not_built_yet.h"

namespace {

int command_not_built(const char* name)
{
    Hide_Menu();
    not_built_yet(name);
    return -2;
}

}  // namespace

int menu_adv_sply() { return command_not_built("the supply advisor"); }
