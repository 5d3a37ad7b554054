// Which sides count as enemies, neutrals and friends of NATO, and the
// display options that hide the enemy and neutral sides from the windows.
#include "views/view_options.h"

#include "files/config_file.h"
#include "model/alleg_array.h"
#include "model/lists.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"
#include "kit/checkbox.h"
#include "kit/radio.h"
#include "kit/requests.h"
#include "windows/mwindow.h"

int Enemy_2_NATO[6] = {};
int Neutral_2_NATO[6] = {};
int Friendly_2_NATO[6] = {};

namespace {

constexpr int SIDES = 6;
constexpr int SIM_MODE = 2;
constexpr int RUSSIA = 1;

// Side from's attitude towards side to; 0 while the campaign's attitudes are
// not loaded.
int attitude(int from, int to)
{
    const signed char* row = Alleg_Array[from];
    return row != nullptr ? row[to + 1] : 0;
}

// The side's two attitudes towards NATO: its own and NATO's towards it.
struct towards_nato {
    int a;
    int b;
};
towards_nato attitudes_of(int side)
{
    return {attitude(side, 0), attitude(0, side)};
}

// The side boxes of the mission lists (windows 3, 4, 5) and the side radios
// of the Order of Battle (window 15), where the windows have them.
template <class F>
void for_side_boxes(int side, F f)
{
    for (int w : {WIN_AIR_MISSIONS, WIN_SEA_MISSIONS, WIN_GROUND_MISSIONS})
        if (Window[w] != nullptr && Window[w]->side_boxes[side] != nullptr)
            f(*Window[w]->side_boxes[side]);
    if (Window[WIN_ORDER_OF_BATTLE] != nullptr && Window[WIN_ORDER_OF_BATTLE]->alleg_boxes[side] != nullptr)
        f(*Window[WIN_ORDER_OF_BATTLE]->alleg_boxes[side]);
}

// Hides every side flagged in the table: its boxes unticked and greyed.
void hide_sides(const int (&flagged)[SIDES])
{
    for (int s = 0; s < SIDES; ++s) {
        if (flagged[s] == 0)
            continue;
        for_side_boxes(s, [](Gcheckbox& box) {
            box.set_uncheck();
            box.set_gray();
        });
        Hide_Allegiance[s] = 1;
    }
}

}  // namespace

void determine_enemy()
{
    for (int s = 0; s < SIDES; ++s) {
        if (Global_Mode == SIM_MODE) {
            Enemy_2_NATO[s] = s == RUSSIA ? 1 : 0;
            continue;
        }
        const towards_nato t = attitudes_of(s);
        Enemy_2_NATO[s] = s != 0 && (t.a < 0 || t.b < 0) ? 1 : 0;
    }
}

void determine_neutral()
{
    for (int s = 0; s < SIDES; ++s) {
        if (Global_Mode == SIM_MODE) {
            Neutral_2_NATO[s] = s >= 2 ? 1 : 0;
            continue;
        }
        const towards_nato t = attitudes_of(s);
        Neutral_2_NATO[s] = s != 0 && t.a == 0 && t.b == 0 ? 1 : 0;
    }
}

void determine_friendly()
{
    for (int s = 0; s < SIDES; ++s) {
        if (Global_Mode == SIM_MODE || s == 0) {
            Friendly_2_NATO[s] = s == 0 ? 1 : 0;
            continue;
        }
        const towards_nato t = attitudes_of(s);
        Friendly_2_NATO[s] = t.a > 0 && t.b > 0 ? 1 : 0;
    }
}

void set_views()
{
    determine_enemy();
    determine_neutral();
    determine_friendly();
    // Every side starts shown, not only the friends: a side hidden before
    // would otherwise stay hidden after its option is switched off again.
    for (int& h : Hide_Allegiance)
        h = 0;
    for (int s = 0; s < SIDES; ++s)
        for_side_boxes(s, [](Gcheckbox& box) { box.set_ungray(); });
    if ((File_Config.display & CFG_DISPLAY_ENEMY) == 0)
        hide_sides(Enemy_2_NATO);
    if ((File_Config.display & CFG_DISPLAY_NEUTRAL) == 0)
        hide_sides(Neutral_2_NATO);

    // The lists may now leave out the selected mission: each open list
    // drops its selection.
    if (Narrowcast(WIN_AIR_MISSIONS)) {
        Global_Air_Mission = GAM_Subscript = -1;
        Global_Air_Flight = Global_Air_Wypt = 0;
    }
    if (Narrowcast(WIN_SEA_MISSIONS)) {
        Global_Sea_Mission = GSM_Subscript = -1;
        Global_Sea_Group = Global_Sea_Wypt = 0;
    }
    if (Narrowcast(WIN_GROUND_MISSIONS)) {
        Global_Grd_Mission = GGM_Subscript = -1;
        Global_Grd_Group = Global_Grd_Wypt = 0;
    }
    Global_Airbase = GAB_Subscript = -1;
    Global_Port = GP_Subscript = -1;
    Global_Target = GT_Subscript = -1;

    for (int w : {WIN_THEATRE_MAP, WIN_PROFILE, WIN_ARMAMENTS, WIN_FLIGHT_CONTROL, WIN_AIR_BASE, WIN_SITE_STATUS,
                  WIN_SUPPLY, WIN_ORDER_OF_BATTLE, WIN_ALLIANCES})
        Narrowcast(w);
    sply_occs_nd_updt = 1;
    Set_Mission_Globals();
    reset_scanner_wins();
    rebuild_screen = 1;
}
