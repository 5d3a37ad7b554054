// The Simulator menu: a new or opened simulation, saving it, its victory
// conditions and its briefing; and the Help menu's About box.
#include "shell/sim_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/briefing.h"
#include "files/briefing_file.h"
#include "files/mission_file.h"
#include "model/lists.h"
#include "model/mission_rows.h"
#include "model/sim_conditions.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "planning/sim_briefing.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/preferences.h"
#include "shell/save_sequence.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/file_box.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/picture_files.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "views/dialogs/briefing_editor.h"
#include "views/dialogs/sim_victory.h"

namespace {

void set_simfile(const char* name)
{
    std::snprintf(simfile, sizeof simfile, "%s", name);
}

// Generate and Edit Briefing need the mission's name: an unnamed mission is
// saved first. False when that save did not happen.
bool named_mission()
{
    if (std::strcmp(simfile, "NONE") != 0)
        return true;
    if (save_files(0) < 1)
        return false;
    save_as = 0;
    return true;
}

}  // namespace

bool sim_files_offered()
{
    for (const std::string& name : plat::dir_scan("*.CFG"))
        if (!excluded_cfg_name(name))
            return true;
    beep();
    const char* lines[] = {"No files!", "There are no valid Simulator files", "in the current directory."};
    OK_Box(lines, 3, 1);
    Broadcast();
    return false;
}

int read_sim_file(const char* name)
{
    const int ok = read_mission_file(name);
    if (ok && redo_allegiances)
        match_sites_2_alleg();
    return ok;
}

int open_sim_mission(const char* name)
{
    if (!read_sim_file(name))
        return 0;
    // The briefing beside the file belongs to the mission just read: a flag
    // left by the mission before (a New Simulation) would ask to update it.
    global_regen_brf = 0;
    regen_brf_player = 0;
    regen_brf_conds = 0;
    reset_scanner_wins();
    Set_Mission_Globals();
    choose_player_flight_of_file();
    return 1;
}

void name_new_simulation()
{
    save_as = 1;
    sim_vic_cond_set = 0;
    player_ac_set = 0;
    set_simfile("NONE");
    global_regen_brf = 1;
}

// ---- File ------------------------------------------------------------------------

int menu_file_pref()
{
    Hide_Menu();
    Config_Dlg(0);
    return -2;
}

// ---- Simulator -------------------------------------------------------------------

int menu_sim_new()
{
    Hide_Menu();
    // The hourglass stays shown through the clearing; the next rebuild of
    // the screen brings the arrow back.
    mouse_to(0);
    mouse_ovrd = 1;
    if (set_sim_mode(1) == 0)
        return -2;
    name_new_simulation();
    Broadcast();
    return -2;
}

// The chosen name is kept apart from simfile until the file has been read:
// a cancel, a file that is no mission, a refused switch of mode keep the
// mission and its name; a failed read leaves an empty, unnamed mission, so
// that no later save writes over the file that could not be read.
int menu_sim_open()
{
    Hide_Menu();
    if (!sim_files_offered())
        return -2;
    char chosen[260] = "";
    File_Box("*.CFG", chosen, "Select a Simulator File");
    if (std::strcmp(chosen, "NONE") == 0)
        return -2;
    if (sim_file_valid(chosen) == 0)
        return -2;
    if (set_sim_mode(1) == 0)
        return -2;
    if (open_sim_mission(chosen))
        set_simfile(chosen);
    else
        set_simfile("NONE");
    Broadcast();
    return -2;
}

int menu_sim_save()
{
    Hide_Menu();
    if (save_files(0) >= 1)
        save_as = 0;
    return -2;
}

int menu_sim_save_as()
{
    Hide_Menu();
    const std::string remembered = simfile;
    save_as = 1;
    // A cancelled or failed save keeps save_as: the next save asks again.
    if (save_files(0) < 1)
        return -2;
    save_as = 0;
    if (std::strstr(simfile, "NONE") != nullptr)
        set_simfile(remembered.c_str());
    else
        generate_sim_brf("UNKNOWN", 0);
    return -2;
}

int menu_sim_set_vict()
{
    Hide_Menu();
    Sim_Vict_Dlg();
    return -2;
}

int menu_sim_gen_brf()
{
    Hide_Menu();
    if (named_mission())
        generate_sim_brf();
    return -2;
}

int menu_sim_edit_brf()
{
    Hide_Menu();
    if (named_mission())
        edit_sim_brf(simfile);
    return -2;
}

// ---- Help ------------------------------------------------------------------------

void About_Dialog()
{
    const int cx = fg_getmaxx() / 2;
    const int cy = fg_getmaxy() / 2;
    const int x1 = cx - 223, y1 = cy - 159;
    UnseenDrawing unseen;
    SavedArea saved;
    saved.save(x1, y1, 447, 319);
    fgf_select(regsys);
    Bevel frame;
    frame.init(x1, y1, 447, 319, 1, "About Varnok Command");
    frame.show();
    fg_move(cx - 218, cy - 144);
    showpcx("kovalog2.pcx", 3);
    fgf_select(regsys);
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    Button ok;
    ok.init(cx + 175, cy + 138, " OK ", 0);
    ok.show();
    fgf_justify(0, -1);
    print3d(cx, cy + 86, "Release .0053", 1);
    fgf_justify(-1, 0);
    unseen.show();
    flushkey();
    box_opened();

    for (;;) {
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if ((mousebuts & 1) != 0 && ok.hit()) {
            ok.react();
            break;
        }
        if (box_key() != 0)
            break;
    }
    wait_buttons_released(3);
    saved.restore();
    box_closed();
    rebuild_screen = 1;
}

int menu_hlp_about()
{
    Hide_Menu();
    About_Dialog();
    return -2;
}
