// The Advisors menu's items: each puts the menus away, runs its advisor
// over the side the user picks and closes every menu level (-2).
#include "campaign/advisors/advisor.h"
#include "campaign/advisors/supply_advisor.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"

int menu_adv_air()
{
    Hide_Menu();
    Advisor_Dlg(0, -1, advisor_dp, 2, 0);
    return -2;
}

int menu_adv_sea()
{
    Hide_Menu();
    Advisor_Dlg(2, -1, advisor_dp, 2, 0);
    return -2;
}

int menu_adv_grd()
{
    Hide_Menu();
    Advisor_Dlg(1, -1, advisor_dp, 2, 0);
    return -2;
}

int menu_adv_sply()
{
    Hide_Menu();
    Supply_Advisor_Dlg(-1, advisor_dp, 2, 0);
    return -2;
}
